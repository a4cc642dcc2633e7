#pragma once
// Keeps a window whose controls are placed in fixed pixels (the ledger
// window, the month picker) whole inside the available area of its screen.
// Where the area is smaller than the window, the layout is shrunk by one
// factor: every control gets its rectangle and its font times the factor,
// and the self-drawn controls paint their layout through it (ScalableControl),
// so text is drawn at the smaller size and stays sharp. The window is placed
// centred on its screen and then moved inside the available area.

#include <QFont>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QVector>

class QScreen;
class QWindow;
class QWidget;

class ScreenFit : public QObject {
    Q_OBJECT

  public:
    // window: the top-level window; surface: the widget whose children are
    // placed in layout pixels (the central widget of a main window, or the
    // dialog itself). Their present rectangles and fonts are the layout.
    ScreenFit(QWidget* window, QWidget* surface);

    // The largest factor, at most 1, at which `layout` plus `chrome` (menu
    // bar, window frame: parts that do not shrink) fits inside `area`.
    static double FactorFor(QSize layout, QSize chrome, QSize area);
    // `frame` moved the least distance that puts it inside `area` (when it
    // is larger, its top-left corner is kept inside).
    static QRect PlaceInside(QRect frame, const QRect& area);

    double Factor() const { return m_factor; }
    // Shrinks the layout by `factor` (1 restores it).
    void ApplyFactor(double factor);
    // Fits the window into `available` and places it centred on `screen`
    // (the whole screen, as the window has always been centred), inside
    // `available`.
    void FitInto(const QRect& available, const QRect& screen);
    // The same for a screen: the window's own, or `screen` when given.
    void FitToScreen(QScreen* screen = nullptr);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Piece {
        QPointer<QWidget> widget;
        QRect geometry;
        QFont font;
        bool ownFont;
    };
    QMargins FrameMargins() const;
    void WatchScreen();

    QWidget* m_window;
    QWidget* m_surface;
    QSize m_layoutSize;
    QVector<Piece> m_pieces;
    double m_factor = 1.0;
    QMargins m_fittedMargins; // the window frame the last fit allowed for
    QPointer<QScreen> m_watchedScreen;
    QPointer<QScreen> m_screen; // the screen asked for, if any
    QPointer<QWindow> m_handle; // the native window whose screen is followed
    bool m_fitted = false;
};
