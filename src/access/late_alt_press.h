#pragma once

#include <QObject>

namespace duovak {

// Qt's screen-reader bridge holds every key press until the reader's
// registry has answered and then delivers it again, while shortcuts are
// matched on the raw key at once. When the registry answers late, the Alt
// of a quick Alt+letter comes back after the letter has opened its menu,
// goes to that menu and closes it. Installed on the application, this drops
// such a press: an Alt that went down before a menu opened and is delivered
// only after it. An Alt pressed while a menu is open still closes it.
class LateAltPressFilter : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool altDown_ = false;   // an Alt went down; its press has not come yet
    bool menuSince_ = false; // and a menu has opened since
};

} // namespace duovak
