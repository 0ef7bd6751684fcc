#include "app/window/form_access.h"

#include "access/board_access.h"
#include "app/window/form1.h"

#include <QCoreApplication>
#include <QFile>
#include <QScrollArea>

namespace duovak {

FormAccess::FormAccess(TForm1& form) : form_(form), view_(form.board().view()) {
    std::vector<QRect> cells;
    for (int k = 1; k <= CellCount; ++k)
        cells.push_back(duovak::cellRect(k));
    BoardSurface& surface = form_.surface();
    surface.setKeyCells(std::move(cells), 7);
    // The board is the one place that takes keys; the scroll area would
    // only take the arrows away from it.
    form_.scrollArea().setFocusPolicy(Qt::NoFocus);
    surface.setFocus();
    // The window has no caption; a reader names it as the desktop does, by
    // the program title that start-up made the application's name.
    form_.setAccessibleName(QCoreApplication::applicationName());

    // The one road from the board to the reader: the window's observer of
    // the board, which reads its view again. Pictures change under covers
    // only, which a reader does not hear.
    access_ = new BoardAccess(surface, *this);
    form_.board().addObserver(*this);
}

FormAccess::~FormAccess() {
    form_.board().removeObserver(*this);
    delete access_.data();
}

void FormAccess::cellStateChanged(int, CellState) {
    if (access_)
        access_->refresh();
}

void FormAccess::partChanged(BoardPart part) {
    if (access_ && part.kind() == BoardPart::Kind::Overlay)
        access_->turnChanged();
}

void FormAccess::secondsShown(std::int32_t seconds) {
    if (access_)
        access_->secondsShown(seconds);
}

void FormAccess::clockRunningChanged(bool) {
    if (access_)
        access_->clockSwitched();
}

void FormAccess::clockStarted() {
    if (access_)
        access_->gameStarted();
}

int FormAccess::cellCount() const {
    return CellCount;
}

QRect FormAccess::cellRect(int k) const {
    return duovak::cellRect(k);
}

CellState FormAccess::cellState(int k) const {
    return view_.cellState(k);
}

QString FormAccess::pictureName(int k) const {
    const QString name = QFile::decodeName(form_.picture(k).fileName());
    return name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
}

bool FormAccess::turnOver() const {
    return view_.overlay().visible();
}

QString FormAccess::clockText() const {
    const auto seconds = view_.secondsShown();
    return seconds ? QString::number(*seconds) : QString();
}

QRect FormAccess::clockRect() const {
    return form_.Label2().rect().united(form_.label1().rect());
}

bool FormAccess::clockRunning() const {
    return view_.clockRunning();
}

int FormAccess::secondsLeft() const {
    return view_.timeLeft();
}

} // namespace duovak
