#pragma once

#include "access/board_reading.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <vector>

namespace duovak {

class BoardAccess;
class BoardSurface;

// The board as a screen reader sees it: a pane whose children are the 34
// cells (index k - 1 for cell k) and, in the 35th slot, the clock.
class BoardAccessible : public QAccessibleWidget {
  public:
    explicit BoardAccessible(BoardSurface* surface);
    ~BoardAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    QString text(QAccessible::Text t) const override;

    QAccessibleInterface* cell(int k) const { return child(k - 1); }
    QAccessibleInterface* clock() const { return child(cellCount()); }

  private:
    BoardSurface* surface() const;
    const BoardAccess* access() const;
    int cellCount() const;
    mutable std::vector<QAccessible::Id> children_;
};

// Creates the interface of a board surface; Qt asks it for every object.
QAccessibleInterface* boardAccessibleFactory(const QString& className, QObject* object);
// Installs the factory, once; before the first surface is made.
void installBoardAccessibility();

} // namespace duovak
