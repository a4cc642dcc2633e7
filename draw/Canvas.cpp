#include "Canvas.h"

#include <QFontMetricsF>
#include <QPainter>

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

void DrawWholeText(Canvas& g, double x, double y, const QString& text, double room) {
    const double wide = g.textWidth(text);
    if (room > 0 && wide > room)
        g.drawNarrowText(x, y, text, room / wide);
    else
        g.drawText(x, y, text);
}

QPainterCanvas::QPainterCanvas(QPainter& painter, double width, double height)
    : m_painter(painter), m_width(width), m_height(height) {}

void QPainterCanvas::applyFont() {
    m_painter.setFont(ResolveFont(m_fontName, m_fontSize, m_bold));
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
    m_painter.setPen(QPen(color, 0));
}

double QPainterCanvas::textWidth(const QString& text) const {
    return QFontMetricsF(m_painter.font(), m_painter.device()).horizontalAdvance(text);
}
double QPainterCanvas::textHeight() const {
    return QFontMetricsF(m_painter.font(), m_painter.device()).height();
}
double QPainterCanvas::textAscent() const {
    return QFontMetricsF(m_painter.font(), m_painter.device()).ascent();
}

void QPainterCanvas::drawText(double x, double y, const QString& text) {
    m_painter.drawText(QPointF(x, y), text);
}

void QPainterCanvas::drawNarrowText(double x, double y, const QString& text, double scaleX) {
    m_painter.save();
    m_painter.translate(x, y);
    m_painter.scale(scaleX, 1);
    m_painter.drawText(QPointF(0, 0), text);
    m_painter.restore();
}

void QPainterCanvas::drawLine(double x1, double y1, double x2, double y2) {
    if (x1 == x2 && y1 == y2)
        m_painter.drawPoint(QPointF(x1, y1));
    else
        m_painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void QPainterCanvas::fillRect(double x, double y, double w, double h, const QColor& color) {
    m_painter.fillRect(QRectF(x, y, w, h), color);
}

bool QPainterCanvas::nextPage() {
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
