#include "pictures/fitting.h"

namespace duovak {

QSize fitPicture(QSize picture, QSize control) {
    const int w = picture.width();
    const int h = picture.height();
    const int cw = control.width();
    const int ch = control.height();
    if (w <= cw && h <= ch)
        return picture;
    if (w <= 0 || h <= 0)
        return {0, 0};
    // The ratio is rounded to a double first; the quotient and product are
    // then formed in extended precision and truncated toward zero.
    const double r = double(w) / double(h);
    const long double lr = r;
    auto quotient = [&](int side) { return static_cast<int>(static_cast<long double>(side) / lr); };
    auto product = [&](int side) { return static_cast<int>(static_cast<long double>(side) * lr); };
    int fw;
    int fh;
    if (h < w) {
        fw = cw;
        fh = quotient(cw);
        if (fh > ch) {
            fh = ch;
            fw = product(ch);
        }
    } else {
        fh = ch;
        fw = product(ch);
        if (fw > cw) {
            fw = cw;
            fh = quotient(cw);
        }
    }
    return {fw, fh};
}

} // namespace duovak
