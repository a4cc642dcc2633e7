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
    // Where a window whose frame is `frame` big opens over a window whose
    // frame is `anchor`: centred on it, then moved the least into `area`.
    static QRect CentredOver(QSize frame, const QRect& anchor, const QRect& area);
    // The window manager's frame round a top-level window as the platform
    // knows it now (the widget's own idea lags behind until the window
    // moves). Before the window has its frame, the frame of `like` (a window
    // of the same program, framed by the same manager) stands for it, and
    // failing that the frame of the window's parent; a frameless window has none.
    static QMargins FrameMarginsOf(const QWidget* window, const QWidget* like = nullptr);
    // The window's rectangle with that frame round it.
    static QRect FrameGeometryOf(const QWidget* window);
    // Moves the window so that its frame's top-left corner is at `frameTopLeft`,
    // whether or not the window manager has framed it yet.
    static void MoveFrameTo(QWidget* window, QPoint frameTopLeft, const QMargins& margins);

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
    // Fits again once the window manager's frame is other than the one fitted.
    void RefitForFrame();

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
