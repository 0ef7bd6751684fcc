/*
 * Answers questions about the board's cells, turn and clock by reading the form's controls afresh
 * on each call, so it keeps no second copy of the game state. The constructor gives the surface
 * its cell rectangles and the focus, then creates the BoardAccess that asks through this object.
 */
#include "app/form_access.h"

#include "access/board_access.h"
#include "app/form1.h"
#include "controls/boxes.h"
#include "game/pairs.h"

#include <QFile>
#include <QScrollArea>

namespace duovak {

FormAccess::FormAccess(TForm1& form) : form_(form) {
    std::vector<QRect> cells;
    for (int k = 1; k <= CellCount; ++k)
        cells.push_back(cellRect(k));
    BoardSurface& surface = form_.surface();
    // The first rectangle belongs to cell 1, and the 7 matches the row length in cellRect.
    surface.setKeyCells(std::move(cells), 7);
    // The board is the one place that takes keys; the scroll area would
    // only take the arrows away from it.
    form_.scrollArea().setFocusPolicy(Qt::NoFocus);
    surface.setFocus();
    form_.setAccessibleName(programTitle());

    access_ = new BoardAccess(surface, *this);
    QObject::connect(&form_.Timer1(), &Timer::enabledChanged, access_.data(),
                     [access = access_.data()] { access->clockSwitched(); });
}

FormAccess::~FormAccess() {
    // It holds a reference to this object, so it goes first; the Timer1 connection ends with it.
    delete access_.data();
}

int FormAccess::cellCount() const {
    return CellCount;
}

QRect FormAccess::cellRect(int k) const {
    return duovak::cellRect(k);
}

CellState FormAccess::cellState(int k) const {
    // A shown marker decides, whatever the cover shows.
    if (form_.Shape(markerOf(k)).visible())
        return CellState::Found;
    return form_.Shape(k).visible() ? CellState::Closed : CellState::Open;
}

QString FormAccess::pictureName(int k) const {
    const QString name = QFile::decodeName(form_.Image(k).fileName());
    // Without a slash, lastIndexOf gives -1 and the whole name stays.
    return name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
}

bool FormAccess::turnOver() const {
    return form_.Shape(69).visible();
}

QString FormAccess::clockText() const {
    return form_.label1().caption();
}

QRect FormAccess::clockRect() const {
    return form_.Label2().rect().united(form_.label1().rect());
}

bool FormAccess::clockRunning() const {
    return form_.Timer1().enabled();
}

} // namespace duovak
