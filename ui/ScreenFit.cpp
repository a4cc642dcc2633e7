#include "ScreenFit.h"

#include "ScalableControl.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {
// Below this the window would be unreadable anyway; it still fits.
constexpr double kSmallestFactor = 0.1;
} // namespace

ScreenFit::ScreenFit(QWidget* window, QWidget* surface)
    : QObject(window), m_window(window), m_surface(surface) {
    m_layoutSize = surface->size();
    for (QWidget* child : surface->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow())
            m_pieces.push_back(
                {child, child->geometry(), child->font(), child->testAttribute(Qt::WA_SetFont)});
    window->installEventFilter(this);
}

double ScreenFit::FactorFor(QSize layout, QSize chrome, QSize area) {
    if (layout.isEmpty())
        return 1.0;
    const double across = (area.width() - chrome.width()) / static_cast<double>(layout.width());
    const double down = (area.height() - chrome.height()) / static_cast<double>(layout.height());
    // Thousandths, rounded down, so that rounding the shrunk sizes never
    // takes a pixel more than the area has.
    const double factor = std::floor(std::min({1.0, across, down}) * 1000.0) / 1000.0;
    return std::max(factor, kSmallestFactor);
}

QRect ScreenFit::CentredOver(QSize frame, const QRect& anchor, const QRect& area) {
    QRect placed(QPoint(0, 0), frame);
    placed.moveCenter(anchor.center());
    return PlaceInside(placed, area);
}

QMargins ScreenFit::FrameMarginsOf(const QWidget* window, const QWidget* like) {
    if (!window)
        return {};
    if (window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return {};
    QMargins margins;
    if (const QWindow* handle = window->windowHandle())
        margins = handle->frameMargins();
    else {
        const QRect frame = window->frameGeometry(), inner = window->geometry();
        margins = QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                           frame.right() - inner.right(), frame.bottom() - inner.bottom());
    }
    if (!margins.isNull() || window->isVisible())
        return margins;
    // Not framed yet: as the program's other windows are.
    for (const QWidget* other : {like, static_cast<const QWidget*>(window->parentWidget())})
        if (other && other->window() != window && other->window()->isVisible())
            if (const QMargins theirs = FrameMarginsOf(other->window()); !theirs.isNull())
                return theirs;
    return margins;
}

QRect ScreenFit::FrameGeometryOf(const QWidget* window) {
    return window->geometry().marginsAdded(FrameMarginsOf(window));
}

void ScreenFit::MoveFrameTo(QWidget* window, QPoint frameTopLeft, const QMargins& margins) {
    if (window->isVisible()) // placed by its inside: Qt's idea of the frame may be stale
        window->setGeometry(QRect(frameTopLeft + QPoint(margins.left(), margins.top()), window->size()));
    else // the window manager puts the frame's corner there when it frames the window
        window->move(frameTopLeft);
}

QRect ScreenFit::PlaceInside(QRect frame, const QRect& area) {
    if (frame.right() > area.right())
        frame.moveRight(area.right());
    if (frame.bottom() > area.bottom())
        frame.moveBottom(area.bottom());
    if (frame.left() < area.left())
        frame.moveLeft(area.left());
    if (frame.top() < area.top())
        frame.moveTop(area.top());
    return frame;
}

void ScreenFit::ApplyFactor(double factor) {
    if (factor == m_factor)
        return;
    m_factor = factor;
    // Edges are scaled, not sizes, so that boxes that touch keep touching.
    const auto at = [factor](int v) { return static_cast<int>(std::lround(v * factor)); };
    for (const Piece& piece : m_pieces) {
        QWidget* w = piece.widget;
        if (!w)
            continue;
        const QRect g = piece.geometry;
        const int left = at(g.left()), top = at(g.top());
        w->setGeometry(left, top, std::max(1, at(g.left() + g.width()) - left),
                       std::max(1, at(g.top() + g.height()) - top));
        if (factor == 1.0) {
            w->setFont(piece.ownFont ? piece.font : QFont());
        } else {
            QFont font = piece.font;
            if (font.pixelSize() > 0)
                font.setPixelSize(std::max(1, at(font.pixelSize())));
            else
                font.setPointSizeF(font.pointSizeF() * factor);
            w->setFont(font);
        }
        if (auto* control = qobject_cast<ScalableControl*>(w))
            control->SetLayoutScale(factor == 1.0 ? QSize() : g.size(), factor);
    }
    const QSize surface(at(m_layoutSize.width()), at(m_layoutSize.height()));
    m_surface->setFixedSize(surface);
    if (m_surface != m_window) {
        if (QLayout* layout = m_window->layout()) {
            layout->invalidate();
            layout->activate();
        }
        m_window->setFixedSize(m_window->sizeHint());
    }
}

QMargins ScreenFit::FrameMargins() const {
    return FrameMarginsOf(m_window);
}

void ScreenFit::FitInto(const QRect& available, const QRect& screen) {
    const QMargins margins = FrameMargins();
    // A later fit keeps the window where it is, by its centre.
    const QPoint centre = m_window->geometry().marginsAdded(m_fittedMargins).center();
    m_fittedMargins = margins;
    // What does not shrink: the menu bar and the window frame.
    const QSize chrome = m_window->size() - m_surface->size() +
                         QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    ApplyFactor(FactorFor(m_layoutSize, chrome, available.size()));

    QRect frame(QPoint(0, 0), m_window->size().grownBy(margins));
    if (!m_fitted) {
        // Centred on the whole screen, as the window always opened.
        frame.moveTopLeft(screen.topLeft() +
                          QPoint(static_cast<int>(std::trunc(screen.width() / 2.0 - frame.width() / 2.0)),
                                 static_cast<int>(std::trunc(screen.height() / 2.0 - frame.height() / 2.0))));
    } else {
        frame.moveCenter(centre);
    }
    MoveFrameTo(m_window, PlaceInside(frame, available).topLeft(), margins);
    m_fitted = true;
}

void ScreenFit::FitToScreen(QScreen* screen) {
    if (screen)
        m_screen = screen;
    QScreen* s = m_screen ? m_screen.data() : m_window->screen();
    if (!s)
        s = QGuiApplication::primaryScreen();
    if (!s)
        return;
    FitInto(s->availableGeometry(), s->geometry());
    WatchScreen();
}

// A panel that appears or a change of resolution fits the window again.
void ScreenFit::WatchScreen() {
    QScreen* s = m_screen ? m_screen.data() : m_window->screen();
    if (s == m_watchedScreen)
        return;
    if (m_watchedScreen)
        disconnect(m_watchedScreen, nullptr, this, nullptr);
    m_watchedScreen = s;
    if (s) {
        connect(s, &QScreen::availableGeometryChanged, this, [this] { FitToScreen(); });
        connect(s, &QScreen::geometryChanged, this, [this] { FitToScreen(); });
    }
}

bool ScreenFit::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window)
        return false;
    if (event->type() == QEvent::Show) {
        QWindow* handle = m_window->windowHandle();
        if (handle && handle != m_handle) {
            m_handle = handle;
            // Moved to another screen: fit to that one, in place.
            connect(handle, &QWindow::screenChanged, this, [this](QScreen* s) {
                m_screen = nullptr;
                if (s)
                    FitToScreen();
            });
        }
        if (!m_fitted)
            FitToScreen();
        // The window manager frames the window a moment after it is shown,
        // and tells no event of it when the window stays put.
        for (const int ms : {250, 1000})
            QTimer::singleShot(ms, this, [this] { RefitForFrame(); });
    } else if (event->type() == QEvent::Move || event->type() == QEvent::WindowActivate) {
        RefitForFrame();
    }
    return false;
}

void ScreenFit::RefitForFrame() {
    // With the frame counted, the title bar never lies above the screen nor
    // the bottom edge below it.
    if (m_fitted && m_window->isVisible() && FrameMargins() != m_fittedMargins)
        QTimer::singleShot(0, this, [this] { FitToScreen(); });
}
