#pragma once
// Text placed on a canvas by its left edge or centred in a box, both shifted
// by a module-wide origin: the labels of the account buttons on screen and,
// through the layout engine, every heading and title of the printed ledger.

#include "Canvas.h"

#include <QString>
#include <QtGlobal>

#include <utility>

namespace FunctionM {

// Origin shift added to every x and y these helpers (and the layout engine) draw at.
extern qint64 gScreenX;
extern qint64 gScreenY;

// Left edge and baseline of text centred between xa..xb and ya..yb, before the
// origin shift: xa + trunc((xb - xa - w) / 2), yb - trunc((yb - ya - t) / 2),
// w the text's width, t its first character's (the character's square cell
// stands for the text's height). Either pair may be given in reverse order.
std::pair<qint64, qint64> CenteredOrigin(const Canvas& g, const QString& text, qint64 xa, qint64 xb,
                                         qint64 ya, qint64 yb);

// Text centred between xa..xb and ya..yb, drawn at x + gScreenX, y + gScreenY.
void CenterPrint(Canvas& g, const QString& text, qint64 xa, qint64 xb, qint64 ya, qint64 yb);
// Text with its left edge at x + gScreenX and baseline y + gScreenY.
void OutPrint(Canvas& g, qint64 x, qint64 y, const QString& text);

} // namespace FunctionM
