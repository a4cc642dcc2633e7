#include "CalendarWindow.h"

#include "FunctionM.h"
#include "MonthCalendarClass.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

CalendarWindow::CalendarWindow(CalendarHost& host, QWidget* parent, std::optional<QDate> changeFrom)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          (changeFrom ? Qt::WindowCloseButtonHint : Qt::WindowType(0))),
      m_host(host), m_mustPick(!changeFrom) {
    setWindowTitle(QStringLiteral("カレンダー"));
    setFixedSize(960, 300);
    setModal(true);

    Calendar = new MonthCalendarClass(this);
    Calendar->setObjectName(QStringLiteral("Calendar"));
    Calendar->setGeometry(96, 24, 768, 256);

    PushButton1 = new QPushButton(QStringLiteral("◀"), this);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setGeometry(20, 24, 64, 256);
    PushButton1->setAutoDefault(false);

    PushButton2 = new QPushButton(QStringLiteral("▶"), this);
    PushButton2->setObjectName(QStringLiteral("PushButton2"));
    PushButton2->setGeometry(876, 24, 64, 256);
    PushButton2->setAutoDefault(false);

    // Held down, the arrows keep stepping: years away are a press, not a hundred clicks.
    for (QPushButton* arrow : {PushButton1, PushButton2})
        arrow->setAutoRepeat(true);
    // Read aloud, a triangle says nothing of what the arrow does.
    PushButton1->setAccessibleName(QStringLiteral("前の月"));
    PushButton1->setAccessibleDescription(QStringLiteral("表示する3か月を1か月前へ (PageUp)"));
    PushButton2->setAccessibleName(QStringLiteral("次の月"));
    PushButton2->setAccessibleDescription(QStringLiteral("表示する3か月を1か月後へ (PageDown)"));
    Calendar->setAccessibleName(QStringLiteral("月"));
    Calendar->setAccessibleDescription(QStringLiteral("← → で月を選び Return で決めます"));
    setTabOrder(PushButton1, Calendar);
    setTabOrder(Calendar, PushButton2);

    PushButton3 = new QPushButton(QStringLiteral("OK"), this);
    PushButton3->setObjectName(QStringLiteral("PushButton3"));
    PushButton3->setGeometry(435, -53, 60, 20);
    PushButton3->setAutoDefault(false);
    PushButton3->setFocusPolicy(Qt::NoFocus);

    DateBufferField = new QLabel(this);
    DateBufferField->setObjectName(QStringLiteral("DateBufferField"));
    DateBufferField->setGeometry(111, -49, 108, 16);

    StaticText2 = new QLabel(QStringLiteral("1998年12月現在"), this);
    StaticText2->setObjectName(QStringLiteral("StaticText2"));
    StaticText2->setGeometry(532, -49, 104, 16);
    // Above the window nobody sees them; hidden, a screen reader does not read them either.
    for (QWidget* outOfSight : {static_cast<QWidget*>(PushButton3), static_cast<QWidget*>(DateBufferField),
                                static_cast<QWidget*>(StaticText2)})
        outOfSight->setVisible(false);

    connect(PushButton1, &QPushButton::clicked, this, &CalendarWindow::PushButton1_Pressed);
    connect(PushButton2, &QPushButton::clicked, this, &CalendarWindow::PushButton2_Pressed);
    connect(PushButton3, &QPushButton::clicked, this, &CalendarWindow::PushButton3_Pressed);
    connect(Calendar, &MonthCalendarClass::MouseClick, this, &CalendarWindow::Calendar_MouseClick);

    // Opening: the month the ledger shows, and the window centred on the main
    // screen. The calendar opens on today's month at start-up, and on the
    // month shown when the picker changes it.
    DateBufferField->setText(m_host.DateFieldText());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move(static_cast<int>(FunctionM::Trunc(s.width() / 2.0 - width() / 2.0)),
             static_cast<int>(FunctionM::Trunc(s.height() / 2.0 - height() / 2.0)));
    }
    if (changeFrom)
        Calendar->OpenOn(*changeFrom);
    else
        Calendar->Opening();
    Calendar->setFocus(); // the keyboard starts on the months
}

void CalendarWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_PageUp)
        PushButton1_Pressed();
    else if (event->key() == Qt::Key_PageDown)
        PushButton2_Pressed();
    else
        return QDialog::keyPressEvent(event);
    event->accept();
}

void CalendarWindow::reject() {
    if (!m_mustPick)
        QDialog::reject();
}

void CalendarWindow::PushButton1_Pressed() {
    Calendar->DecMonth();
    Calendar->Redraw();
}

void CalendarWindow::PushButton2_Pressed() {
    Calendar->IncMonth();
    Calendar->Redraw();
}

// The ledger of the new month is built when the user next picks an account;
// until then the list and the totals stay empty.
void CalendarWindow::ApplyMonthText() {
    m_host.SetDateFieldText(DateBufferField->text());
    m_host.MainListClear();
    m_host.RefreshMainList();
    m_host.SetScrollBarValue(1);
}

void CalendarWindow::Calendar_MouseClick() {
    DateBufferField->setText(
        FunctionM::MonthFieldText(static_cast<int>(Calendar->Year), static_cast<int>(Calendar->Month)));
    ApplyMonthText();
    m_host.RequestRepaint();
    accept();
}

void CalendarWindow::PushButton3_Pressed() {
    ApplyMonthText();
    accept();
}
