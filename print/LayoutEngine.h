#pragma once
// The page-layout engine for ruled column tables (module FunctionM) and the
// two string-drawing routines of Module1.

#include "Canvas.h"

#include <QString>

namespace FunctionM {

// Origin shift added to every x and y the engine draws at.
extern qint64 gScreenX;
extern qint64 gScreenY;

// Text centred between xa..xb and ya..yb, drawn at x + gScreenX, y + gScreenY
// (no 30-unit shift): left edge xa + trunc((xb - xa - w) / 2), baseline
// yb - trunc((yb - ya - t) / 2), w the text's width, t its first character's.
void CenterPrint(Canvas& g, const QString& text, qint64 xa, qint64 xb, qint64 ya, qint64 yb);
// Text with its left edge at x + gScreenX and baseline y + gScreenY.
void OutPrint(Canvas& g, qint64 x, qint64 y, const QString& text);

} // namespace FunctionM
