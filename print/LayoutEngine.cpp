#include "LayoutEngine.h"

#include "FunctionM.h"
#include "PageStyle.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace FunctionM {

std::array<qint64, 4> lHeadFootLine{};
std::array<qint64, 2> lMaxPage{};
std::array<qint64, 2> lPageLineNumber{};
qint64 lSegmentNumber = 0;
std::array<qint64, 501> lSegmentSizeBuffer{};
std::array<qint64, 501> lSegmentSize{};
std::array<QString, 501> lSegmentString;
std::array<QString, 501> lSegmentPosition;
QString lCellSegment;
std::array<QString, 2> lPrintFont;
std::array<qint64, 501> lPrintData{};

namespace {

// The engine's columns are laid out up to this many.
constexpr int kMaxColumns = 50;
// Table drawings sit this far right of the centred position.
constexpr qint64 kTableShift = 30;
// A right-aligned text keeps this much clear of its column's left rule.
constexpr qint64 kRuleGap = 2;
// A filled page holds at least this many lines, heading band included.
constexpr qint64 kFewestFilledLines = 4;

// Field i (from 1) of a separated list; empty past the end.
QString field(const QStringList& fields, int i) {
    return i >= 1 && i <= fields.size() ? fields[i - 1] : QString();
}

qint64 number(const QString& text) {
    return Trunc(TextToNumber(text));
}

} // namespace

QString BodyFontName() {
    return QStringLiteral("ヒラギノ明朝 Pro W3");
}

void OpenPrint(Canvas& g, qint64 x, qint64 y, const QString& headFootLines, const QString& pageLines,
               const QString& widths, const QString& headings, const QString& alignments,
               const QString& fontName, const QString& fontSize) {
    gScreenX = x;
    gScreenY = y;

    const QStringList headFoot = headFootLines.split(QLatin1Char(';'));
    for (int i = 0; i < 4; ++i)
        lHeadFootLine[i] = number(field(headFoot, i + 1));
    const QStringList pages = pageLines.split(QLatin1Char(';'));
    for (int i = 0; i < 2; ++i)
        lMaxPage[i] = number(field(pages, i + 1));

    lPageLineNumber[0] = 1;
    lPageLineNumber[1] = 1;

    // A new table forgets the columns of the previous one, so that a table
    // with fewer columns does not inherit the widths beyond its own.
    lSegmentSizeBuffer.fill(0);
    lSegmentSize.fill(0);
    lSegmentString.fill(QString());
    lSegmentPosition.fill(QString());

    const QStringList widthFields = widths.split(QLatin1Char(';'));
    const QStringList headingFields = headings.split(QLatin1Char('\t'));
    const QStringList alignmentFields = alignments.split(QLatin1Char(';'));
    // The column count is the run of non-empty widths from the start. Any heading or alignment
    // given after the first empty width is never read.
    int c = 0;
    for (; c < static_cast<int>(lSegmentSizeBuffer.size()); ++c) {
        const QString w = field(widthFields, c + 1);
        if (w.isEmpty())
            break;
        lSegmentSizeBuffer[c] = number(w);
        lSegmentString[c] = field(headingFields, c + 1);
        lSegmentPosition[c] = field(alignmentFields, c + 1);
    }
    lSegmentNumber = c;

    lPrintFont[0] = fontName;
    lPrintFont[1] = fontSize;
    g.setFont(fontName, TextToNumber(fontSize), g.bold());

    const QString square = QStringLiteral("■");
    lPrintData[0] = Trunc(g.width());
    lPrintData[1] = Trunc(g.height());
    // The unit u is half the width of "■" plus 1, and every column width is measured in this unit.
    lPrintData[2] = Trunc(g.textWidth(square) / 2 + 1);
    lPrintData[3] = Trunc(g.textWidth(square));
    lPrintData[4] = Trunc(g.textHeight());
    const qint64 W = lPrintData[0];
    const qint64 u = lPrintData[2];
    const qint64 h = lPrintData[4];

    QStringList printed;
    qint64 total = 0;
    for (int col = 0; col < kMaxColumns && lSegmentSizeBuffer[col] >= 1; ++col) {
        // Each column is printed at its width plus 2 units, so 16 units at u = 6 give 108.
        // lSegmentSize collects the running left offsets of the columns.
        const qint64 width = (lSegmentSizeBuffer[col] + 2) * u;
        printed << QString::number(width);
        total += width;
        lSegmentSize[col + 1] = total;
    }
    lCellSegment = printed.join(QLatin1Char(';'));

    if (PageStyle::Current().options.fillPage) {
        // As many lines as the paper holds at the table's own line height,
        // two lines' room kept for the foot; the table is not shifted, so that
        // the margins either side of it are equal.
        gScreenX = x - kTableShift;
        // A page that warns in red above its foot keeps one line more for it.
        const qint64 footLines = PageStyle::CurrentWarning().isEmpty() ? 2 : 3;
        // Lines per page are the rows of height h that fit below the table top, minus the foot
        // lines, and never fewer than kFewestFilledLines. A height of 800, a top of 60 and h = 20
        // give 37 - 2 = 35.
        for (int i = 0; i < 2; ++i) {
            const qint64 top = lHeadFootLine[static_cast<size_t>(2 * i)] + 20;
            lMaxPage[i] =
                std::max<qint64>(kFewestFilledLines, h > 0 ? Trunc((g.height() - top) / h) - footLines : 0);
        }
    }
    lPrintData[5] = h * lMaxPage[0];
    // L centres the summed column widths on the page: W = 600 with a total of 500 gives 50.
    lPrintData[6] = Trunc((W - total) / 2.0);
    lSegmentSize[0] = 0;
    lPrintData[7] = lHeadFootLine[0] + 20;
    // R mirrors L, so the right margin matches the left one.
    lPrintData[8] = Trunc(W - (W - lSegmentSize[lSegmentNumber]) / 2.0);
}

qint64 AddPrint(Canvas& g, const QString& row) {
    return AddPrint(g, row.split(QLatin1Char('\t')));
}

qint64 AddPrint(Canvas& g, const QStringList& cells) {
    const qint64 h = lPrintData[4];
    // The first page uses lMaxPage[0], and every later page uses lMaxPage[1].
    const int k = lPageLineNumber[0] == 1 ? 0 : 1;
    // A page is full when the line counter reaches its line count. ListPrint then closes that
    // page's frame down to this line, and the next page's table starts at the head line for later
    // pages.
    if (lMaxPage[k] == lPageLineNumber[1]) {
        ListPrint(g, lPageLineNumber[1]);
        g.nextPage();
        ++lPageLineNumber[0];
        lPageLineNumber[1] = 1;
        lPrintData[5] = h * lMaxPage[1];
        lPrintData[7] = lHeadFootLine[2] + 20;
    }

    // The counter moves before the row is drawn. The row on line n therefore sits between T +
    // h(n-1) and T + hn, with its baseline 2 above the lower rule.
    ++lPageLineNumber[1];
    const qint64 n = lPageLineNumber[1];

    g.setFont(BodyFontName(), kBodyFontSize, false);

    const qint64 L = lPrintData[6];
    const qint64 y = lPrintData[7] + h * n - 2;
    // The columns end at the first one without an alignment code. An unknown code skips only that
    // one cell.
    for (int c = 0; c <= kMaxColumns; ++c) {
        const QString& code = lSegmentPosition[c];
        if (code.isEmpty())
            break;
        const QString cell = c < kMaxColumns ? field(cells, c + 1) : QString();
        qint64 x;
        if (code == QLatin1String("L"))
            x = L + lSegmentSize[c] + 4;
        else if (code == QLatin1String("M"))
            x = L + lSegmentSize[c] + 3;
        else if (code == QLatin1String("R"))
            x = L + lSegmentSize[c];
        else
            continue;
        OutPrintP(g, x, y, cell, code);
    }
    // The page number is read after any page break, so a row that opened a new page reports the
    // new page.
    return lPageLineNumber[0];
}

// With 35 lines on the page and the counter at 10, 25 more rows fit.
qint64 LinesLeftOnPage() {
    return lMaxPage[lPageLineNumber[0] == 1 ? 0 : 1] - lPageLineNumber[1];
}

void ListPrint(Canvas& g, qint64 n) {
    // AddPrint switched to the body font, so the table's own font is set again before the headings
    // are drawn.
    g.setFont(lPrintFont[0], TextToNumber(lPrintFont[1]), g.bold());
    const qint64 W = lPrintData[0];
    const qint64 L = lPrintData[6];
    const qint64 T = lPrintData[7];
    const qint64 h = lPrintData[4];

    // The heading band is one line tall starting at T, and the body box runs from its foot down to
    // line n. The right edge W - L - 1 mirrors the left margin.
    gsPrintV(g, L, T, W - L - 1, T + h, lCellSegment);
    gsPrintV(g, L, T + h, W - L - 1, T + h * n, lCellSegment);

    // An empty heading ends the headings; a column without one has " ".
    for (int c = 0; c <= kMaxColumns && !lSegmentString[c].isEmpty(); ++c)
        CenterPrintP(g, lSegmentString[c], L + lSegmentSize[c], L + lSegmentSize[c + 1] + 4, T, T + h - 2);

    ++lPageLineNumber[1];
}

void gsPrintV(Canvas& g, qint64 a, qint64 b, qint64 c, qint64 d, const QString& widths) {
    OutPlotP(g, a, b, c, b);
    OutPlotP(g, a, d, c, d);
    OutPlotP(g, a, b, a, d);
    const QStringList fields = widths.split(QLatin1Char(';'));
    // Vertical rules are placed at the running sum of the widths, for at most 255 widths. The
    // right side of the box is drawn only by the rule after the last width.
    for (int i = 1; i <= 255; ++i) {
        const QString f = field(fields, i);
        if (f.isEmpty())
            break;
        a = Trunc(a + TextToNumber(f));
        OutPlotP(g, a, b, a, d);
    }
}

void OutPlotP(Canvas& g, qint64 x1, qint64 y1, qint64 x2, qint64 y2) {
    g.drawLine(x1 + gScreenX + kTableShift, y1 + gScreenY, x2 + gScreenX + kTableShift, y2 + gScreenY);
}

// Each character is replaced one UTF-16 unit for one, so the text keeps its length.
QString PrintedText(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0x061C || u == 0x200E || u == 0x200F ||
            (u >= 0x2028 && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069))
            c = QLatin1Char(' ');
    }
    return out;
}

void OutPrintP(Canvas& g, qint64 x, qint64 y, const QString& shownText, const QString& code) {
    if (shownText.isEmpty())
        return;
    const QString text = PrintedText(shownText);
    const qint64 X = x + gScreenX + kTableShift;
    const qint64 Y = y + gScreenY;
    const QString align = TrimSpaces(code);
    if (align == QLatin1String("M"))
        Module1::wDrawString(g, text, X, Y, 60);
    else if (align == QLatin1String("R"))
        Module1::rDrawString(g, text, X + 80, Y, X + kRuleGap);
    else
        g.drawText(X, Y, text);
}

void CenterPrintP(Canvas& g, const QString& shownText, qint64 xa, qint64 xb, qint64 ya, qint64 yb) {
    const QString text = PrintedText(shownText);
    const auto [x, y] = CenteredOrigin(g, text, xa, xb, ya, yb);
    OutPrintP(g, x, y, text, QStringLiteral("L"));
}

} // namespace FunctionM

namespace Module1 {

QStringList Characters(const QString& text) {
    QStringList out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A lone surrogate with no partner after it becomes an entry of its own.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out << text.mid(i, 2);
            ++i;
        } else {
            out << QString(text[i]);
        }
    }
    return out;
}

int LegacyByteLength(const QString& character) {
    // Anything longer than one UTF-16 unit, such as a surrogate pair, counts as two bytes.
    if (character.size() != 1)
        return 2;
    const char16_t u = character[0].unicode();
    // ASCII (0x5C is ¥ there, the backslash has its own byte), no-break space,
    // ©, ™ and the half-width katakana are single bytes in MacJapanese.
    if (u < 0x80 || u == 0x00A0 || u == 0x00A5 || u == 0x00A9 || u == 0x2122 || (u >= 0xFF61 && u <= 0xFF9F))
        return 1;
    return 2;
}

void wDrawString(Canvas& g, const QString& text, double x, double y, double span) {
    const QStringList chars = Characters(text);
    const qsizetype n = chars.size();
    if (n == 0)
        return;
    if (n == 1) {
        g.drawText(x + span / 2 - g.textWidth(chars[0]) / 2, y, chars[0]);
        return;
    }
    const double wl = g.textWidth(chars.last());
    // The characters start (span - wl) / (n - 1) apart, so the last one ends at x + span. With
    // span 60, three characters and a last one 10 wide, they start at 0, 25 and 50.
    for (qsizetype i = 1; i <= n; ++i)
        g.drawText(x + (span - wl) / (n - 1) * (i - 1), y, chars[i - 1]);
}

void rDrawString(Canvas& g, const QString& text, double x, double y, double leftmost) {
    const double d = std::trunc(g.textWidth(QStringLiteral("00")) / 2);
    const QStringList chars = Characters(text);
    int c = 0;
    for (const QString& ch : chars)
        c += LegacyByteLength(ch);
    // The c > 0 test keeps an empty text out of the division by c × d.
    if (x - (c + 1) * d < leftmost && c > 0) {
        // Too long for the column: every pitch shrinks alike, the right end stays.
        const double scale = std::max(x - d - leftmost, 0.0) / (c * d);
        int e = 0;
        for (const QString& ch : chars) {
            g.drawNarrowText(x - d - (c - e) * d * scale, y, ch, scale);
            e += LegacyByteLength(ch);
        }
        return;
    }
    int e = 0; // bytes before the character
    for (const QString& ch : chars) {
        // Each character starts (c + 1 - e) pitches left of x, so the text ends one pitch before
        // x. For example, "12" with d = 5 at x = 100 puts its characters at 85 and 90.
        g.drawText(x - (c + 1 - e) * d, y, ch);
        e += LegacyByteLength(ch);
    }
}

} // namespace Module1
