#pragma once

#include "support/board_fixture.h"

#include <QAccessible>
#include <QString>
#include <QTemporaryDir>
#include <vector>

namespace duovak::testing {

// One accessibility event as a reader would have got it.
struct HeardEvent {
    QAccessible::Event type;
    QString name;               // of the object it is about
    QString description;        // the object's description when it was sent
    QAccessible::State changed; // for state changes
    QString text;               // for text updates: the new text
};

// A board window named "duovak" whose accessibility events are recorded in
// the order sent (in place of a platform's reader bridge, which the offscreen
// platform lacks).
class AccessFixture : public BoardFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

  public:
    QAccessibleInterface* window() const;
    QAccessibleInterface* boardAccessible() const;
    QAccessibleInterface* cell(int k) const { return boardAccessible()->child(k - 1); }
    QAccessibleInterface* clock() const { return boardAccessible()->child(34); }
    // What a reader says and brailles of cell k: its place and what it shows.
    QString cellText(int k) const { return cell(k)->text(QAccessible::Name); }

    // Loads a small bitmap written as `name` into cell k, as a game start does.
    void loadInto(int k, const QString& name);

    std::vector<HeardEvent>& heard() { return heard_; }
    // The recorded events of one type about the object named `name`.
    std::vector<HeardEvent> heardAbout(const QString& name, QAccessible::Event type) const;

  private:
    void record(QAccessibleEvent& event);
    QString previousName_;
    std::vector<HeardEvent> heard_;
    QTemporaryDir pictures_;
};

} // namespace duovak::testing
