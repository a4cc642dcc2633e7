#pragma once
// An outlined rectangle on a canvas. The layouts give an outline's size as
// the distance between its edges: a frame "width - 1 wide" at 0 runs along
// the first and the last pixel column of a control.

#include "Canvas.h"

inline void DrawOutline(Canvas& g, double x, double y, double w, double h) {
    const double r = x + w, b = y + h;
    g.drawLine(x, y, r, y);
    g.drawLine(r, y, r, b);
    g.drawLine(r, b, x, b);
    g.drawLine(x, b, x, y);
}
