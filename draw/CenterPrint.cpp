/*
 * Places text on a canvas either at a given point or centred in a box, adding the module-wide
 * shift gScreenX/gScreenY to every point drawn.
 */
#include "CenterPrint.h"

#include "FunctionM.h"

namespace FunctionM {

qint64 gScreenX = 0;
qint64 gScreenY = 0;

namespace {
QString firstCharacter(const QString& text) {
    if (text.isEmpty())
        return {};
    // Keeps a surrogate pair whole, so a character outside the BMP is measured as one character
    // rather than half of one.
    return text.left(text[0].isHighSurrogate() && text.size() > 1 ? 2 : 1);
}
} // namespace

std::pair<qint64, qint64> CenteredOrigin(const Canvas& g, const QString& text, qint64 xa, qint64 xb,
                                         qint64 ya, qint64 yb) {
    const qint64 w = Trunc(g.textWidth(text));
    const qint64 t = Trunc(g.textWidth(firstCharacter(text)));
    return {xa + Trunc((xb - xa - w) / 2.0), yb - Trunc((yb - ya - t) / 2.0)};
}

void OutPrint(Canvas& g, qint64 x, qint64 y, const QString& text) {
    g.drawText(x + gScreenX, y + gScreenY, text);
}

void CenterPrint(Canvas& g, const QString& text, qint64 xa, qint64 xb, qint64 ya, qint64 yb) {
    const auto [x, y] = CenteredOrigin(g, text, xa, xb, ya, yb);
    OutPrint(g, x, y, text);
}

} // namespace FunctionM
