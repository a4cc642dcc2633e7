#pragma once
// A small drawing surface: what the layout engine, the centred labels of the
// button grid and the print job need from a graphics context. QPainterCanvas
// draws for real (screen picture, printer page, PDF); RecordingCanvas keeps
// every line and string with its coordinates for tests.
//
// Sizes are in the context's own units: pixels on screen, points on paper.
// A font size is given in those units too (a size of 18 is 18 units high).

#include <QColor>
#include <QFont>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class QPainter;

class Canvas {
  public:
    virtual ~Canvas() = default;

    virtual void setFont(const QString& name, double size, bool bold = false) = 0;
    virtual void setBold(bool bold) = 0;
    virtual void setColor(const QColor& color) = 0;
    virtual QString fontName() const = 0;
    virtual double fontSize() const = 0;
    virtual bool bold() const = 0;

    // Metrics of the current font.
    virtual double textWidth(const QString& text) const = 0;
    virtual double textHeight() const = 0;
    virtual double textAscent() const = 0;

    // Text with the left end of its baseline at (x, y).
    virtual void drawText(double x, double y, const QString& text) = 0;
    // The same text narrowed to scaleX of its width (0 < scaleX < 1), for a
    // text that must be shown whole in a column too narrow for it.
    virtual void drawNarrowText(double x, double y, const QString& text, double scaleX) = 0;
    // A line between two inclusive end points.
    virtual void drawLine(double x1, double y1, double x2, double y2) = 0;
    virtual void fillRect(double x, double y, double w, double h, const QColor& color) = 0;

    // Size of the drawing area (the page, the picture).
    virtual double width() const = 0;
    virtual double height() const = 0;
    // Starts a new page; false when the device cannot.
    virtual bool nextPage() = 0;
};

// Draws the text with its left end at x, whole: narrowed to `room` when it is
// wider. An amount is never cut to its grid column or its totals box.
void DrawWholeText(Canvas& g, double x, double y, const QString& text, double room);

// The installed font that stands in for a font the layouts name
// ("アニト-Ｌ等幅" and "ヒラギノ明朝 Pro W3" are usually missing).
QFont ResolveFont(const QString& name, double size, bool bold);
// Registers the substitutions once per process (needs a QGuiApplication).
void InstallFontSubstitutions();

class QPainterCanvas : public Canvas {
  public:
    // width/height: the drawing area in the painter's logical units.
    QPainterCanvas(QPainter& painter, double width, double height);
    ~QPainterCanvas() override;
    QPainterCanvas(const QPainterCanvas&) = delete;
    QPainterCanvas& operator=(const QPainterCanvas&) = delete;

    // For pages (a PDF, a printer), where most texts repeat (dates, account
    // names, the digits of the amounts): each distinct text is shaped once in
    // each font and kept as glyphs, and the glyphs of texts drawn one after
    // another in one font and pen go to the painter as one run, placed where
    // the painter would have placed the text. The canvas then owns the
    // painter's font and pen while it draws, and flush() puts the texts still
    // held onto the page: before the painter ends, or before anything draws
    // on the painter past the canvas.
    void keepShapedTexts();
    void flush();

    void setFont(const QString& name, double size, bool bold = false) override;
    void setBold(bool bold) override;
    void setColor(const QColor& color) override;
    QString fontName() const override { return m_fontName; }
    double fontSize() const override { return m_fontSize; }
    bool bold() const override { return m_bold; }
    double textWidth(const QString& text) const override;
    double textHeight() const override;
    double textAscent() const override;
    void drawText(double x, double y, const QString& text) override;
    void drawNarrowText(double x, double y, const QString& text, double scaleX) override;
    void drawLine(double x1, double y1, double x2, double y2) override;
    void fillRect(double x, double y, double w, double h, const QColor& color) override;
    double width() const override { return m_width; }
    double height() const override { return m_height; }
    bool nextPage() override;

    // Called by nextPage(); a printer canvas sets it to start a new sheet.
    std::function<bool()> onNextPage;

    QPainter& painter() { return m_painter; }

  private:
    void applyFont();
    QPainter& m_painter;
    double m_width, m_height;
    QString m_fontName;
    double m_fontSize = 12;
    bool m_bold = false;
    struct Shaping;
    std::unique_ptr<Shaping> m_shaping; // with keepShapedTexts()
};

// Records every operation. Text metrics are fixed and simple so that tests can
// predict every coordinate: each character is `charWidth` units wide (2 x for
// characters outside Latin-1, like a full-width kanji), the text height is
// `lineHeight` and the ascent `ascent`, whatever the font.
class RecordingCanvas : public Canvas {
  public:
    struct Op {
        enum Kind { Text, Line, Fill, NewPage } kind;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        QString text;
        QString font;
        double size = 0;
        bool bold = false;
        int page = 1;
        QColor color;      // the pen of a text
        double scaleX = 1; // a narrowed text: x2 is then its right end
    };

    RecordingCanvas(double width, double height) : m_width(width), m_height(height) {}

    double charWidth = 5;   // half-width character
    double lineHeight = 11; // text height
    double ascent = 9;

    void setFont(const QString& name, double size, bool bold = false) override {
        m_font = name;
        m_size = size;
        m_bold = bold;
    }
    void setBold(bool bold) override { m_bold = bold; }
    void setColor(const QColor& color) override { m_color = color; }
    QString fontName() const override { return m_font; }
    double fontSize() const override { return m_size; }
    bool bold() const override { return m_bold; }
    double textWidth(const QString& text) const override;
    double textHeight() const override { return lineHeight; }
    double textAscent() const override { return ascent; }
    void drawText(double x, double y, const QString& text) override;
    void drawNarrowText(double x, double y, const QString& text, double scaleX) override;
    void drawLine(double x1, double y1, double x2, double y2) override;
    void fillRect(double x, double y, double w, double h, const QColor&) override;
    double width() const override { return m_width; }
    double height() const override { return m_height; }
    bool nextPage() override;

    QVector<Op> ops;
    int page = 1;

    QVector<Op> texts() const;
    QVector<Op> lines() const;

  private:
    void record(Op::Kind kind, double x1, double y1, double x2, double y2, const QString& text = {},
                double scaleX = 1);
    double m_width, m_height;
    QString m_font;
    double m_size = 12;
    bool m_bold = false;
    QColor m_color = Qt::black;
};
