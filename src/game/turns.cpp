#include "game/turns.h"

#include "controls/boxes.h"
#include "game/board.h"
#include "game/board_form.h"

namespace duovak {

void ShapeMouseDown(int k, Control& /*sender*/, const Press& /*press*/) {
    const int p = partnerOf(k);
    Form1->Shape(k).hide();
    Opened[k] = 1;
    if (Opened[p] == 1) {
        PraisePair();
        Form1->Shape(markerOf(k)).show();
        Form1->Shape(markerOf(p)).show();
        CoverAll();
    }
    if (!OddCoversShowing())
        Form1->Shape(69).show();
}

void Shape69MouseDown(Control& /*sender*/, const Press& /*press*/) {
    CoverAll();
    ClearOpened();
    Form1->Shape(69).hide();
}

bool OddCoversShowing() {
    bool odd = false;
    for (int k = 1; k <= CellCount; ++k)
        odd ^= Form1->Shape(k).visible();
    return odd;
}

void PraisePair() {
    boxes().message(QStringLiteral("goedzo je hebt er een!"));
}

} // namespace duovak
