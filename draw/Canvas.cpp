#include "Canvas.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <deque>
#include <optional>
#include <vector>

namespace {
// The layouts' fonts and what stands in for them here. The grid measures its
// columns in half-width character units, so its stand-in must be monospaced
// with half-width Latin and kana (IPAGothic is).
struct Substitution {
    const char* name;
    const char* family;
};
const Substitution kSubstitutions[] = {
    {"アニト-Ｌ等幅", "IPAGothic"},       {"アニト-Ｍ等幅", "IPAGothic"}, {"Anito L-Mono", "IPAGothic"},
    {"ヒラギノ明朝 Pro W3", "IPAMincho"}, {"ＤＦ隷書体", "IPAMincho"},    {"System", "IPAPGothic"},
};
} // namespace

QFont ResolveFont(const QString& name, double size, bool bold) {
    QString family = name;
    for (const Substitution& s : kSubstitutions)
        if (name == QString::fromUtf8(s.name))
            family = QString::fromUtf8(s.family);
    QFont font(family);
    if (name == QLatin1String("Helvetica"))
        font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, static_cast<int>(size)));
    font.setBold(bold);
    return font;
}

void InstallFontSubstitutions() {
    for (const Substitution& s : kSubstitutions)
        QFont::insertSubstitution(QString::fromUtf8(s.name), QString::fromUtf8(s.family));
    QFont::insertSubstitution(QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans"));
}

// What a canvas that keeps shaped texts holds: per font its metrics, the
// widths it was asked for and the glyphs of every text it drew; and the run
// of glyphs gathered since the painter last drew.
struct QPainterCanvas::Shaping {
    // One font's glyphs of a text, placed from the text's origin on its baseline.
    struct Run {
        QRawFont font;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    struct Shaped {
        std::vector<Run> runs;
        bool plain = false; // drawn by the painter itself (see plainOnly)
    };
    struct Font {
        QString name;
        double size = 0;
        bool bold = false;
        QFont font; // as the painter holds it
        std::optional<QFontMetricsF> metrics;
        QHash<QString, double> widths;
        QHash<QString, Shaped> texts;
    };
    std::deque<Font> fonts;
    Font* current = nullptr;
    Font* onPainter = nullptr; // the font the painter holds
    std::optional<QColor> pen;
    QRawFont runFont;
    QList<quint32> runGlyphs;
    QList<QPointF> runPositions;
};

namespace {

// The texts a font keeps shaped (and measured) at most.
constexpr qsizetype kShapedTextsKept = 50000;

// A text a line layout would treat otherwise than the painter's own drawing
// (breaks, tabs, objects, invisible format characters): drawn by the painter.
bool plainOnly(const QString& text) {
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0x2028 || u == 0x2029 || u == 0xFFFC ||
            ch.category() == QChar::Other_Format)
            return true;
    }
    return false;
}

} // namespace

void DrawWholeText(Canvas& g, double x, double y, const QString& text, double room) {
    const double wide = g.textWidth(text);
    if (room > 0 && wide > room)
        g.drawNarrowText(x, y, text, room / wide);
    else
        g.drawText(x, y, text);
}

QPainterCanvas::QPainterCanvas(QPainter& painter, double width, double height)
    : m_painter(painter), m_width(width), m_height(height) {}

QPainterCanvas::~QPainterCanvas() {
    if (m_painter.isActive())
        flush();
}

void QPainterCanvas::keepShapedTexts() {
    if (!m_shaping)
        m_shaping = std::make_unique<Shaping>();
}

void QPainterCanvas::applyFont() {
    if (!m_shaping) {
        m_painter.setFont(ResolveFont(m_fontName, m_fontSize, m_bold));
        return;
    }
    Shaping& s = *m_shaping;
    if (s.current && s.current->name == m_fontName && s.current->size == m_fontSize &&
        s.current->bold == m_bold)
        return;
    for (Shaping::Font& f : s.fonts)
        if (f.name == m_fontName && f.size == m_fontSize && f.bold == m_bold) {
            s.current = &f;
            return;
        }
    // A font met for the first time is set on the painter as an unkept canvas
    // sets it, so that it measures and draws the same.
    m_painter.setFont(ResolveFont(m_fontName, m_fontSize, m_bold));
    Shaping::Font& f = s.fonts.emplace_back();
    f.name = m_fontName;
    f.size = m_fontSize;
    f.bold = m_bold;
    f.font = m_painter.font();
    f.metrics.emplace(f.font, m_painter.device());
    s.current = s.onPainter = &f;
}

void QPainterCanvas::setFont(const QString& name, double size, bool bold) {
    m_fontName = name;
    m_fontSize = size;
    m_bold = bold;
    applyFont();
}

void QPainterCanvas::setBold(bool bold) {
    m_bold = bold;
    applyFont();
}

void QPainterCanvas::setColor(const QColor& color) {
    if (m_shaping) {
        if (m_shaping->pen == color)
            return;
        flush();
        m_shaping->pen = color;
    }
    m_painter.setPen(QPen(color, 0));
}

double QPainterCanvas::textWidth(const QString& text) const {
    if (m_shaping && m_shaping->current) {
        Shaping::Font& f = *m_shaping->current;
        const auto it = f.widths.constFind(text);
        if (it != f.widths.cend())
            return *it;
        const double w = f.metrics->horizontalAdvance(text);
        if (f.widths.size() >= kShapedTextsKept)
            f.widths.clear();
        f.widths.insert(text, w);
        return w;
    }
    return QFontMetricsF(m_painter.font(), m_painter.device()).horizontalAdvance(text);
}
double QPainterCanvas::textHeight() const {
    if (m_shaping && m_shaping->current)
        return m_shaping->current->metrics->height();
    return QFontMetricsF(m_painter.font(), m_painter.device()).height();
}
double QPainterCanvas::textAscent() const {
    if (m_shaping && m_shaping->current)
        return m_shaping->current->metrics->ascent();
    return QFontMetricsF(m_painter.font(), m_painter.device()).ascent();
}

void QPainterCanvas::flush() {
    if (!m_shaping || m_shaping->runGlyphs.isEmpty())
        return;
    Shaping& s = *m_shaping;
    QGlyphRun run;
    run.setRawFont(s.runFont);
    run.setGlyphIndexes(s.runGlyphs);
    run.setPositions(s.runPositions);
    m_painter.drawGlyphRun(QPointF(0, 0), run);
    s.runGlyphs.clear();
    s.runPositions.clear();
}

void QPainterCanvas::drawText(double x, double y, const QString& text) {
    if (!m_shaping || !m_shaping->current) {
        m_painter.drawText(QPointF(x, y), text);
        return;
    }
    if (text.isEmpty())
        return;
    Shaping& s = *m_shaping;
    Shaping::Font& f = *s.current;
    auto it = f.texts.find(text);
    if (it == f.texts.end()) {
        // A long run of pages with texts of their own on every line (a year's
        // journal: each slip number once) would keep them all: what repeats
        // is soon shaped again.
        if (f.texts.size() >= kShapedTextsKept)
            f.texts.clear();
        Shaping::Shaped shaped;
        shaped.plain = plainOnly(text);
        if (!shaped.plain) {
            // Shaped as the painter shapes a text it draws: the same font on
            // the same device, left to right, on one line.
            QTextLayout layout(text, f.font, m_painter.device());
            QTextOption option;
            option.setWrapMode(QTextOption::NoWrap);
            option.setTextDirection(m_painter.layoutDirection());
            layout.setTextOption(option);
            layout.beginLayout();
            QTextLine line = layout.createLine();
            line.setLineWidth(1e6);
            layout.endLayout();
            const double baseline = line.ascent();
            for (const QGlyphRun& glyphs : line.glyphRuns()) {
                Shaping::Run run{glyphs.rawFont(), glyphs.glyphIndexes(), glyphs.positions()};
                for (QPointF& p : run.positions)
                    p.ry() -= baseline;
                shaped.runs.push_back(std::move(run));
            }
        }
        it = f.texts.insert(text, std::move(shaped));
    }
    if (it->plain) {
        flush();
        if (s.onPainter != &f) {
            m_painter.setFont(f.font);
            s.onPainter = &f;
        }
        m_painter.drawText(QPointF(x, y), text);
        return;
    }
    for (const Shaping::Run& run : it->runs) {
        if (!s.runGlyphs.isEmpty() && s.runFont != run.font)
            flush();
        if (s.runGlyphs.isEmpty())
            s.runFont = run.font;
        s.runGlyphs.append(run.glyphs);
        for (const QPointF& p : run.positions)
            s.runPositions.append(QPointF(x + p.x(), y + p.y()));
    }
}

void QPainterCanvas::drawNarrowText(double x, double y, const QString& text, double scaleX) {
    if (m_shaping) {
        flush();
        if (m_shaping->current && m_shaping->onPainter != m_shaping->current) {
            m_painter.setFont(m_shaping->current->font);
            m_shaping->onPainter = m_shaping->current;
        }
    }
    m_painter.save();
    m_painter.translate(x, y);
    m_painter.scale(scaleX, 1);
    m_painter.drawText(QPointF(0, 0), text);
    m_painter.restore();
}

void QPainterCanvas::drawLine(double x1, double y1, double x2, double y2) {
    flush();
    if (x1 == x2 && y1 == y2)
        m_painter.drawPoint(QPointF(x1, y1));
    else
        m_painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void QPainterCanvas::fillRect(double x, double y, double w, double h, const QColor& color) {
    flush();
    m_painter.fillRect(QRectF(x, y, w, h), color);
}

bool QPainterCanvas::nextPage() {
    flush();
    return onNextPage ? onNextPage() : false;
}

double RecordingCanvas::textWidth(const QString& text) const {
    double w = 0;
    for (QChar ch : text)
        w += ch.unicode() < 0x100 ? charWidth : 2 * charWidth;
    return w;
}

void RecordingCanvas::record(Op::Kind kind, double x1, double y1, double x2, double y2, const QString& text,
                             double scaleX) {
    ops.push_back({kind, x1, y1, x2, y2, text, m_font, m_size, m_bold, page, m_color, scaleX});
}

void RecordingCanvas::drawText(double x, double y, const QString& text) {
    record(Op::Text, x, y, x, y, text);
}

void RecordingCanvas::drawNarrowText(double x, double y, const QString& text, double scaleX) {
    record(Op::Text, x, y, x + textWidth(text) * scaleX, y, text, scaleX);
}

void RecordingCanvas::drawLine(double x1, double y1, double x2, double y2) {
    record(Op::Line, x1, y1, x2, y2);
}

void RecordingCanvas::fillRect(double x, double y, double w, double h, const QColor&) {
    record(Op::Fill, x, y, x + w, y + h);
}

bool RecordingCanvas::nextPage() {
    ++page;
    record(Op::NewPage, 0, 0, 0, 0);
    return true;
}

QVector<RecordingCanvas::Op> RecordingCanvas::texts() const {
    QVector<Op> out;
    for (const Op& op : ops)
        if (op.kind == Op::Text)
            out.push_back(op);
    return out;
}

QVector<RecordingCanvas::Op> RecordingCanvas::lines() const {
    QVector<Op> out;
    for (const Op& op : ops)
        if (op.kind == Op::Line)
            out.push_back(op);
    return out;
}
