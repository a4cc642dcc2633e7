#pragma once

#include "FocusDrawn.h"
// MonthCalendarClass: three month calendars side by side (the month before
// the centre month, the centre month, the month after), each on a raised
// panel. A click in one third selects that month and raises MouseClick; the
// owner reads the choice from Year and Month. Supported years: 1920 to 2100.
// From the keyboard ← and → move the selected month (the view follows it)
// and Return picks it, raising MouseClick as a click does; once the view has
// been moved away from the selection, the keyboard starts from the centre.

#include "ScalableControl.h"

#include <QDate>
#include <QImage>

#include <array>
#include <functional>
#include <utility>

class MonthCalendarClass : public FocusDrawn<ScalableControl> {
    Q_OBJECT

  public:
    explicit MonthCalendarClass(QWidget* parent = nullptr);

    // The system date the calendar opens on; tests replace it.
    static inline std::function<QDate()> today = [] { return QDate::currentDate(); };

    qint64 Year = 0; // selected month
    qint64 Month = 0;
    qint64 CurrentYear = 0; // centre month of the view
    qint64 CurrentMonth = 0;
    QImage OffScrn;                 // the whole control
    std::array<QImage, 4> Calendar; // 0 left, 1 centre, 2 right panel; 3 unused

    void DrawCalendar(int index, qint64 year, qint64 month);
    static bool IsLeapYear(qint64 year);
    static qint64 GetDaysOfMonth(qint64 year, qint64 month);
    // Weekday of the month's first day, 0 Sunday to 6 Saturday.
    static qint64 GetDayOfWeek(qint64 year, qint64 month);
    void DecMonth();
    void IncMonth();
    void Redraw();
    void DrawAll();
    void MakeCalendar();

    // Creates the pictures at the control's present size and opens on
    // today's month, selected. Runs by itself when the control is first shown.
    void Opening();
    // The same on the month of date.
    void OpenOn(QDate date);
    bool IsOpen() const { return !OffScrn.isNull(); }

    // One month back or forward, clamping the year into 1920..2100 afterwards.
    static void WalkBack(qint64& year, qint64& month);
    static void WalkForward(qint64& year, qint64& month);
    // Which third (1 left, 2 centre, 3 right) a click at x falls in; 0 none.
    qint64 ThirdAt(double x) const;
    // Panel i (0 left, 1 centre, 2 right) in the control's layout pixels,
    // from its left and top edge to its right and bottom edge inclusive.
    QRect PanelRect(int i) const;
    // The panel that shows the selected month; -1 when it is out of view.
    int SelectedPanel() const;
    // Moves the selected month by `months` (within 1920 to 2100); the view
    // moves along when the selection would leave it. When the view has been
    // moved away from the selection, the move starts from the centre month.
    void MoveSelection(int months);
    // The year and month panel i (0 left, 1 centre, 2 right) shows.
    std::pair<qint64, qint64> PanelMonth(int panel) const;
    // Picks the month of third k (1 left, 2 centre, 3 right), as a click
    // there does: the selection, then MouseClick.
    void PickPanel(qint64 k);

  signals:
    void MouseClick();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void PicturesStale() override;

  private:
    void SelectKeyboardMonth();
    // Tells assistive technology which month the keyboard is on.
    void KeyboardMonthMoved();
    QSize MonthPictureSize() const;
    void MakePictures();
};
