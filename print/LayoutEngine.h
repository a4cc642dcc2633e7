#pragma once
// The page-layout engine for ruled column tables (module FunctionM) and the
// two string-drawing routines of Module1.
//
// One table is laid out at a time: OpenPrint describes it, AddPrint hands over
// each body row as tab-separated cells and breaks pages, ListPrint draws the
// frame and headings of the page in progress (the caller calls it once after
// the last row). The state is module-level, as the print job reads it back
// (table left, top, right, line height, current line) to draw its own rules.
//
// Table helpers (names ending in P, and gsPrintV, AddPrint, ListPrint) draw at
// x + gScreenX + 30, y + gScreenY; the plain helpers CenterPrint and OutPrint
// (draw/CenterPrint.h, shared with the account buttons) at x + gScreenX,
// y + gScreenY.

#include "CenterPrint.h"

#include <QString>
#include <QStringList>

#include <array>
#include <limits>

namespace FunctionM {

// Head/foot values: [0] top line of the first page, [2] of later pages.
extern std::array<qint64, 4> lHeadFootLine;
// Lines per page, heading band included: [0] first page, [1] later pages.
extern std::array<qint64, 2> lMaxPage;
// [0] page number from 1, [1] line on the page from 1 (the heading band).
extern std::array<qint64, 2> lPageLineNumber;
// Number of columns.
extern qint64 lSegmentNumber;
// Column widths in units, as given.
extern std::array<qint64, 501> lSegmentSizeBuffer;
// Left offset of each column from the table's left edge; [columns] = total width.
extern std::array<qint64, 501> lSegmentSize;
// Heading text and alignment code ("L", "M", "R") of each column.
extern std::array<QString, 501> lSegmentString;
extern std::array<QString, 501> lSegmentPosition;
// Printed column widths joined by ";" ("36;66;198;42;78;78;78" for the ledger).
extern QString lCellSegment;
// [0] table font name, [1] its size as text.
extern std::array<QString, 2> lPrintFont;
// Page and table geometry: [0] page width W, [1] page height, [2] unit u,
// [3] width of "■", [4] line height h, [5] h x lines of the page,
// [6] table left L, [7] table top T, [8] table right R.
extern std::array<qint64, 501> lPrintData;

// The font every body row is printed in.
QString BodyFontName(); // "ヒラギノ明朝 Pro W3"
inline constexpr double kBodyFontSize = 10;

// Starts a table on g: sets the origin shift, resets page 1 line 1, reads the
// specification strings (";"-separated, headings tab-separated), sets g's font
// and measures the unit and line height. Draws nothing, starts no page. With
// the page filled (PageStyle.h) the pages hold as many lines as fit and the
// table is centred on the canvas without the 30-unit shift.
void OpenPrint(Canvas& g, qint64 x, qint64 y, const QString& headFootLines, const QString& pageLines,
               const QString& widths, const QString& headings, const QString& alignments,
               const QString& fontName, const QString& fontSize);
// Prints one body row, its cells in column order (a missing cell is empty),
// first breaking the page when it is full (drawing the full page's frame).
// Returns the page number. A cell's text is never split: whatever it holds
// stays in its column.
qint64 AddPrint(Canvas& g, const QStringList& cells);
// The same with the cells given as one text separated by tabs (for rows the
// program makes itself, never for texts from the books).
qint64 AddPrint(Canvas& g, const QString& row);
// Body rows the current page still takes before AddPrint breaks it.
qint64 LinesLeftOnPage();
// Frame of the current page down to line n, with the column headings; then
// advances the line counter by one.
void ListPrint(Canvas& g, qint64 n);

// Ruled box a..c x b..d with a vertical rule after each ";"-separated width.
void gsPrintV(Canvas& g, qint64 a, qint64 b, qint64 c, qint64 d, const QString& widths);
// Line, table convention.
void OutPlotP(Canvas& g, qint64 x1, qint64 y1, qint64 x2, qint64 y2);
// A text as paper shows it: every control character (C0, DEL, C1, the line
// and paragraph separators and the direction controls) is a visible space, so
// that no text from the books can break a line, move a column or turn itself
// round. Everything the table helpers draw goes through it.
QString PrintedText(const QString& text);
// Text at baseline y by alignment code: "L" left edge at x, "M" spread over
// 60 units from x, "R" right-aligned digits against x + 80 (x is the column's
// left rule: a text too long to start 2 units right of it is narrowed to fit,
// never run over the rule); other codes as "L".
void OutPrintP(Canvas& g, qint64 x, qint64 y, const QString& text, const QString& code);
// Centred text, table convention: CenterPrint's position, 30 units further right.
void CenterPrintP(Canvas& g, const QString& text, qint64 xa, qint64 xb, qint64 ya, qint64 yb);

} // namespace FunctionM

namespace Module1 {

// Spreads the characters of text over span units from x: one character is
// centred; otherwise the first starts at x and the last ends at x + span.
void wDrawString(Canvas& g, const QString& text, double x, double y, double span);
// Right-aligns text on the pitch of one digit (half the width of "00"):
// every byte of the text (a full-width character counts two, as in the books'
// double-byte encoding) takes one pitch, and the text ends one pitch before x.
// A text that would start left of leftmost is narrowed, pitch and characters
// alike, to start there.
void rDrawString(Canvas& g, const QString& text, double x, double y,
                 double leftmost = -std::numeric_limits<double>::infinity());

// Characters of a text as drawn one by one (a surrogate pair is one).
QStringList Characters(const QString& text);
// Bytes a character takes in the books' double-byte encoding: 1 for ASCII and
// half-width kana, 2 for everything else.
int LegacyByteLength(const QString& character);

} // namespace Module1
