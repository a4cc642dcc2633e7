#include "LayoutEngine.h"

#include <cmath>

namespace FunctionM {

qint64 gScreenX = 0;
qint64 gScreenY = 0;

namespace {
qint64 trunc(double v) { return static_cast<qint64>(std::trunc(v)); }
} // namespace

void OutPrint(Canvas& g, qint64 x, qint64 y, const QString& text) {
    g.drawText(x + gScreenX, y + gScreenY, text);
}

void CenterPrint(Canvas& g, const QString& text, qint64 xa, qint64 xb, qint64 ya, qint64 yb) {
    const qint64 w = trunc(g.textWidth(text));
    // The first character's square cell stands for the text's height.
    const qint64 t = trunc(g.textWidth(text.left(text.isEmpty() ? 0 : (text[0].isHighSurrogate() ? 2 : 1))));
    OutPrint(g, xa + trunc((xb - xa - w) / 2.0), yb - trunc((yb - ya - t) / 2.0), text);
}

} // namespace FunctionM
