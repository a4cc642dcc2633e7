/*
 * Shows three consecutive months side by side and lets a click or the keyboard select one of them.
 * CurrentYear/CurrentMonth name the centre month of the view; Year/Month hold the selection, which
 * may lie outside the view. Each month is first drawn into its own picture in Calendar, and
 * DrawAll then composes the frame, bevels and those pictures into OffScrn, which paintEvent copies
 * to the screen. The pictures must exist (MakePictures, via OpenOn on first show) before any
 * drawing, since DrawCalendar and DrawAll return early on null images. Selection changes emit
 * MouseClick, and keyboard moves also send an accessibility focus event.
 */
#include "MonthCalendarClass.h"

#include "CanvasOutline.h"
#include "ControlsAccessibility.h"
#include "FunctionM.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>

#include <cmath>
#include <cstdlib>

using FunctionM::Trunc;

namespace {

const qint64 kFirstYear = 1920;
const qint64 kLastYear = 2100;
const QColor kPanel(224, 224, 224);

// Sunday reddish, Saturday bluish, weekdays grey.
QColor WeekdayColor(qint64 weekday) {
    if (weekday == 0)
        return QColor(192, 128, 128);
    if (weekday == 6)
        return QColor(128, 128, 192);
    return QColor(128, 128, 128);
}

} // namespace

// Strong focus lets both Tab and a click give the calendar the keyboard, which the arrow keys
// need.
MonthCalendarClass::MonthCalendarClass(QWidget* parent) : FocusDrawn(parent) {
    InstallControlsAccessibility();
    setFocusPolicy(Qt::StrongFocus);
}

// ---- calendar arithmetic ----

bool MonthCalendarClass::IsLeapYear(qint64 year) {
    // The Gregorian rule: 2000 is a leap year, 1900 is not.
    return year % 4 == 0 && !(year % 100 == 0 && year % 400 != 0);
}

qint64 MonthCalendarClass::GetDaysOfMonth(qint64 year, qint64 month) {
    static const QStringList days =
        QStringLiteral("31,28,31,30,31,30,31,31,30,31,30,31").split(QLatin1Char(','));
    // Out-of-range months yield 0 days, so the drawing loop in DrawCalendar draws nothing for
    // them.
    if (month < 1 || month > 12)
        return 0;
    return days[static_cast<int>(month - 1)].toLongLong() + ((month == 2 && IsLeapYear(year)) ? 1 : 0);
}

// Counted from 1 January 1920, a Thursday.
qint64 MonthCalendarClass::GetDayOfWeek(qint64 year, qint64 month) {
    // The starting 4 is Thursday with Sunday as 0. For January 1921, days = 365 + 4 = 369, plus 1
    // for leap 1920 = 370, and 370 % 7 = 6, a Saturday.
    qint64 days = (year - kFirstYear) * 365 + 4;
    for (qint64 y = kFirstYear; y < year; ++y)
        if (IsLeapYear(y))
            ++days;
    for (qint64 m = 1; m < month; ++m)
        days += GetDaysOfMonth(year, m);
    return days % 7;
}

// Only the year is clamped, so stepping back from January of kFirstYear gives December of
// kFirstYear.
void MonthCalendarClass::WalkBack(qint64& year, qint64& month) {
    if (--month < 1) {
        month = 12;
        --year;
    }
    if (year < kFirstYear)
        year = kFirstYear;
}

void MonthCalendarClass::WalkForward(qint64& year, qint64& month) {
    if (++month > 12) {
        month = 1;
        ++year;
    }
    if (year > kLastYear)
        year = kLastYear;
}

// Splits the layout width into equal thirds and returns 1 to 3. With width 300, x = 150 gives 2; x
// of 300 or more gives 0.
qint64 MonthCalendarClass::ThirdAt(double x) const {
    for (qint64 k = 1; k <= 3; ++k)
        if (x < (LayoutWidth() / 3.0) * static_cast<double>(k))
            return k;
    return 0;
}

// ---- pictures ----

QRect MonthCalendarClass::PanelRect(int i) const {
    // With layout width 304, pw = round(300 / 3) = 100. Panel 1 then spans L = 102 to R = 201,
    // from y = 2 down to three pixels above the bottom.
    const double pw = std::round((LayoutWidth() - 4) / 3.0);
    const qint64 L = Trunc(pw * i + 2);
    const qint64 R = Trunc(static_cast<double>(L) + pw - 1);
    const qint64 B = static_cast<qint64>(LayoutHeight()) - 3;
    return QRect(QPoint(static_cast<int>(L), 2), QPoint(static_cast<int>(R), static_cast<int>(B)));
}

int MonthCalendarClass::SelectedPanel() const {
    // Counts in months: a selection of month 12 of year Y−1 against a centre of month 1 of year Y
    // gives −1, which is panel 0. Anything farther than one month away gives −1, meaning not in
    // view.
    const qint64 offset = (Year * 12 + Month) - (CurrentYear * 12 + CurrentMonth);
    return (offset >= -1 && offset <= 1) ? static_cast<int>(offset + 1) : -1;
}

// ---- pictures ----

QSize MonthCalendarClass::MonthPictureSize() const {
    // The panel width less an 8-pixel inset; with width 304 that is Trunc(100 − 8) = 92.
    return QSize(static_cast<int>(Trunc((LayoutWidth() - 4) / 3.0 - 8)), LayoutHeight() - 12);
}

void MonthCalendarClass::MakePictures() {
    OffScrn = MakePicture(LayoutSize());
    OffScrn.fill(kPanel);
    for (QImage& image : Calendar)
        image = MakePicture(MonthPictureSize());
}

void MonthCalendarClass::Opening() {
    OpenOn(today());
}

// The pictures are made before Redraw, because drawing into null images does nothing. The view and
// the selection both start on the given date.
void MonthCalendarClass::OpenOn(QDate date) {
    MakePictures();
    Year = CurrentYear = date.year();
    Month = CurrentMonth = date.month();
    Redraw();
}

// Shrunk or moved to a screen of another density: the same view, drawn again.
void MonthCalendarClass::PicturesStale() {
    // Before the first opening there are no pictures to rebuild; showEvent will make them.
    if (!IsOpen())
        return;
    MakePictures();
    Redraw();
}

void MonthCalendarClass::DrawCalendar(int index, qint64 year, qint64 month) {
    QImage& image = Calendar[static_cast<size_t>(index)];
    if (image.isNull())
        return;
    const double Wp = MonthPictureSize().width(), Hp = MonthPictureSize().height();
    QPainter painter(&image);
    BeginLayoutPainting(painter);
    QPainterCanvas g(painter, Wp, Hp);

    g.fillRect(0, 0, Wp, Hp, kPanel);
    g.setFont(QStringLiteral("アニト-Ｍ等幅"), 16);
    double th = g.textHeight();

    // Seven equal columns across the picture less its 4-pixel borders. Text is centred by
    // estimating each character as half a text height wide.
    const double a = static_cast<double>(Trunc(Wp - 8));
    const double cw = a / 7;
    const QStringList names = QStringLiteral("SUN MON TUE WED THU FRI SAT").split(QLatin1Char(' '));
    for (int i = 0; i <= 6; ++i) {
        g.setColor(WeekdayColor(i));
        g.drawText(4 + cw * i + cw / 2 - (th / 2) * 3 / 2, th + 4, names[i]);
    }

    const double b = static_cast<double>(Trunc(Hp - 8) - 8);
    const double rh = b / 6;
    const qint64 w = GetDayOfWeek(year, month);
    // The first day starts in its weekday's column of row 0; the column wraps to the next row
    // after Saturday.
    qint64 c = w, r = Trunc(w / 7.0);
    for (qint64 d = 1; d <= GetDaysOfMonth(year, month); ++d) {
        const QString text = QString::number(d);
        g.setColor(WeekdayColor(c));
        g.drawText(4 + cw * c + cw / 2 - (th / 2) * text.size() / 2, th + 12 + rh * r + rh / 2, text);
        if (++c > 6) {
            c = 0;
            ++r;
        }
    }

    // The month's numeral, large, over the days.
    g.setColor(QColor(0, 0, 0));
    g.setFont(QStringLiteral("Helvetica"), 80);
    th = g.textHeight();
    const QString numeral = QString::number(month);
    g.drawText(4 + a / 2 - (th / 2) * numeral.size() / 2, 4 + static_cast<double>(Trunc(Hp - 8)) / 2 + th / 2,
               numeral);

    // January carries the year, so the turn of the year can be seen.
    g.setFont(g.fontName(), 32, false);
    th = g.textHeight();
    if (month == 1)
        g.drawText(4, th + 4, QString::number(year) + QLatin1Char('.'));
}

void MonthCalendarClass::MakeCalendar() {
    // WalkBack and WalkForward step the view fields themselves, so the centre month is saved and
    // restored around the walk over panels 0 to 2.
    const qint64 keepYear = CurrentYear, keepMonth = CurrentMonth;
    WalkBack(CurrentYear, CurrentMonth);
    for (int index = 0; index <= 2; ++index) {
        DrawCalendar(index, CurrentYear, CurrentMonth);
        WalkForward(CurrentYear, CurrentMonth);
    }
    CurrentYear = keepYear;
    CurrentMonth = keepMonth;
}

void MonthCalendarClass::DrawAll() {
    if (OffScrn.isNull())
        return;
    const qint64 keepYear = CurrentYear, keepMonth = CurrentMonth;
    WalkBack(CurrentYear, CurrentMonth);

    const double Wo = LayoutWidth(), Ho = LayoutHeight();
    QPainter painter(&OffScrn);
    BeginLayoutPainting(painter);
    QPainterCanvas g(painter, Wo, Ho);

    // A sunken frame round the three panels.
    const double ew = Wo - 1;
    const double eh = static_cast<double>(Trunc(Ho - 1));
    g.setColor(QColor(128, 128, 128));
    g.drawLine(0, eh, 0, 0);
    g.drawLine(0, 0, ew, 0);
    g.setColor(QColor(255, 255, 255));
    g.drawLine(ew, 0, ew, eh);
    g.drawLine(ew, eh, 0, eh);
    g.setColor(QColor(0, 0, 0));
    DrawOutline(g, 1, 1, Wo - 3, Ho - 3);
    g.fillRect(2, 2, Wo - 4, Ho - 4, kPanel);

    for (int i = 0; i <= 2; ++i) {
        const QRect panel = PanelRect(i);
        const qint64 L = panel.left(), R = panel.right(), B = panel.bottom();
        // Compares each panel's month with the selection to choose between the pressed and the
        // raised look.
        if (CurrentYear == Year && CurrentMonth == Month) {
            // The selected month: pressed, no bevel, one pixel further in.
            painter.drawImage(QPoint(static_cast<int>(L + 5), 7), Calendar[static_cast<size_t>(i)]);
        } else {
            g.setColor(QColor(255, 255, 255));
            g.drawLine(L + 1, 3, L + 1, B - 1);
            g.drawLine(L + 1, 3, R - 1, 3);
            g.setColor(QColor(192, 192, 192));
            g.drawLine(R - 1, 3, R - 1, B - 1);
            g.drawLine(R - 1, B - 1, L + 1, B - 1);
            g.setColor(QColor(160, 160, 160));
            g.drawLine(R, 2, R, B);
            g.drawLine(R, B, L, B);
            painter.drawImage(QPoint(static_cast<int>(L + 4), 6), Calendar[static_cast<size_t>(i)]);
        }
        WalkForward(CurrentYear, CurrentMonth);
    }

    CurrentYear = keepYear;
    CurrentMonth = keepMonth;
}

void MonthCalendarClass::Redraw() {
    MakeCalendar();
    DrawAll();
    update();
}

// Two of the three month pictures move over one panel; only the newly
// exposed month is drawn.
void MonthCalendarClass::DecMonth() {
    WalkBack(CurrentYear, CurrentMonth);
    // QImage is implicitly shared; painting index 0 afterwards detaches it and leaves the copy in
    // index 1 as it was.
    Calendar[2] = Calendar[1];
    Calendar[1] = Calendar[0];
    qint64 y = CurrentYear, m = CurrentMonth;
    WalkBack(y, m);
    // The new left panel is the month before the new centre.
    DrawCalendar(0, y, m);
    DrawAll();
    update();
}

void MonthCalendarClass::IncMonth() {
    WalkForward(CurrentYear, CurrentMonth);
    Calendar[0] = Calendar[1];
    Calendar[1] = Calendar[2];
    qint64 y = CurrentYear, m = CurrentMonth;
    WalkForward(y, m);
    // The new right panel is the month after the new centre.
    DrawCalendar(2, y, m);
    DrawAll();
    update();
}

// ---- events ----

void MonthCalendarClass::showEvent(QShowEvent* event) {
    // Opens on today's month only on the first show; later shows keep the view.
    if (!IsOpen())
        Opening();
    QWidget::showEvent(event);
}

void MonthCalendarClass::paintEvent(QPaintEvent*) {
    if (OffScrn.isNull())
        return;
    // A picture made for a screen of another density is rebuilt before it is drawn.
    if (!PictureFitsScreen(OffScrn))
        PicturesStale();
    // The picture already has the control's size (at the screen's density).
    QPainter painter(this);
    painter.drawImage(0, 0, OffScrn);
    // The keyboard's mark: a frame in the selection colour round the
    // selected panel (the centre one when the selection is out of view), on
    // the screen only.
    const int selected = SelectedPanel() >= 0 ? SelectedPanel() : 1;
    // The focus frame is drawn only on the widget, never into OffScrn, so it disappears on the
    // next paint after focus leaves.
    if (hasFocus()) {
        BeginLayoutPainting(painter);
        QPen pen(palette().color(QPalette::Highlight), 3);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        const QRect panel = PanelRect(selected);
        painter.drawRect(QRectF(panel).adjusted(2.5, 2.5, -1.5, -1.5));
    }
}

// A click picks the month of its third; the view itself does not move.
void MonthCalendarClass::mousePressEvent(QMouseEvent* event) {
    // Only the left button counts; a press past the last third is ignored and goes on to the
    // parent.
    const qint64 k = event->button() == Qt::LeftButton ? ThirdAt(ToLayout(event->position()).x()) : 0;
    if (k == 0)
        return event->ignore();
    event->accept();
    PickPanel(k);
}

std::pair<qint64, qint64> MonthCalendarClass::PanelMonth(int panel) const {
    // Panels 1 and 0 and 2 are the centre month, one month back and one month forward, with
    // WalkBack's and WalkForward's year clamps.
    qint64 year = CurrentYear, month = CurrentMonth;
    if (panel == 0)
        WalkBack(year, month);
    else if (panel == 2)
        WalkForward(year, month);
    return {year, month};
}

void MonthCalendarClass::PickPanel(qint64 k) {
    if (k < 1 || k > 3)
        return;
    Year = CurrentYear;
    // k of 1, 2 and 3 selects the previous, centre and next month. Month 0 and month 13 are
    // carried into the neighbouring year.
    Month = CurrentMonth + k - 2;
    if (Month == 0) {
        Month = 12;
        Year = CurrentYear - 1;
    } else if (Month == 13) {
        Month = 1;
        Year = CurrentYear + 1;
    }
    DrawAll();
    update();
    emit MouseClick();
}

void MonthCalendarClass::KeyboardMonthMoved() {
    // Nothing is sent while no assistive technology listens or the calendar lacks focus.
    if (!QAccessible::isActive() || !hasFocus())
        return;
    if (QAccessibleInterface* self = QAccessible::queryAccessibleInterface(this))
        if (QAccessibleInterface* month = self->focusChild()) {
            QAccessibleEvent focus(month, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
}

// ---- keyboard ----

// The month the keyboard is on: the selected one, or the centre month when
// the arrows have moved the view away from the selection.
void MonthCalendarClass::SelectKeyboardMonth() {
    // A visible selection stays as it is; one out of view is moved to the centre month.
    if (SelectedPanel() >= 0)
        return;
    Year = CurrentYear;
    Month = CurrentMonth;
}

void MonthCalendarClass::MoveSelection(int months) {
    SelectKeyboardMonth();
    for (int step = 0; step < std::abs(months); ++step) {
        // The walk's year clamp would jump a year; the selection stops instead.
        if (months < 0 && Year <= kFirstYear && Month <= 1)
            break;
        if (months > 0 && Year >= kLastYear && Month >= 12)
            break;
        if (months < 0)
            WalkBack(Year, Month);
        else
            WalkForward(Year, Month);
    }
    // Out of view: the selection becomes the edge panel on its side.
    if (SelectedPanel() < 0) {
        CurrentYear = Year;
        CurrentMonth = Month;
        if (months < 0)
            WalkForward(CurrentYear, CurrentMonth);
        else
            WalkBack(CurrentYear, CurrentMonth);
        Redraw();
        KeyboardMonthMoved();
        return;
    }
    // The selection is still in view, so only the composition changes and the month pictures are
    // reused.
    DrawAll();
    update();
    KeyboardMonthMoved();
}

void MonthCalendarClass::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
        MoveSelection(-1);
        break;
    case Qt::Key_Right:
        MoveSelection(1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Holding Return down emits MouseClick only once.
        if (event->isAutoRepeat())
            break;
        SelectKeyboardMonth();
        DrawAll();
        update();
        emit MouseClick();
        break;
    default:
        // Other keys go to QWidget, which passes them on to the parent.
        return QWidget::keyPressEvent(event); // PageUp, PageDown: the picker's arrows
    }
    event->accept();
}
