#include "game/clock.h"

#include "controls/boxes.h"
#include "game/board_form.h"
#include "game/pairs.h"

namespace duovak {

std::int32_t TimeLeft = 0;

void StartClock() {
    TimeLeft = GameSeconds;
    Form1->Timer1().setEnabled(true);
}

void Timer1Timer() {
    TimeLeft = TimeLeft - 1;
    Form1->label1().setCaption(QString::number(TimeLeft));
    if (TimeLeft == 0) {
        Form1->Timer1().setEnabled(false);
        boxes().message(QStringLiteral("Helaas, de tijd is om"));
    }
    for (int k = 1; k <= CellCount; ++k)
        if (!Form1->Shape(markerOf(k)).visible())
            return;
    Form1->Timer1().setEnabled(false);
    boxes().message(QStringLiteral("Gefeliciteerd, je hebt gewonnen!Je hebt er ") +
                    QString::number(GameSeconds - TimeLeft) +
                    QStringLiteral(" seconden over gedaan."));
}

} // namespace duovak
