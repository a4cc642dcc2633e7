#pragma once
// The ledger window opened on small books written by the books writer, with
// what the tests of the window need: clicks on account buttons where the
// user makes them (the window may be shrunk), the shown ledger as CSV and
// the same ledger built straight from the books (what --csv prints).

#define QTEST_QPA_MOUSE_HANDLING
#include "BooksFixture.h"
#include "CalendarWindow.h"
#include "CellButton.h"
#include "Grobal.h"
#include "LedgerCsv.h"
#include "MonthCalendarClass.h"
#include "Mototyou.h"
#include "aList.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <ostream>

// Readable failures: QString as text.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// The ledger window on the books of a data folder, shown and opened, the
// month picker left out.
inline std::unique_ptr<Mototyou> OpenLedgerWindow(const QString& basic) {
    auto w = std::make_unique<Mototyou>(basic);
    w->pickMonthAtOpening = false;
    w->show();
    w->Event_Opening();
    QApplication::processEvents();
    return w;
}

// The centre of account button (c, r) in the button grid's own pixels, where
// the user sees it: shrunk with the window.
inline QPoint AccountButtonCentre(const Mototyou& w, qint64 c, qint64 r) {
    const auto e = w.MainButton->ButtonEdges(c, r);
    const double f = w.MainButton->LayoutFactor();
    return QPoint(static_cast<int>((e.x0 + e.x1) / 2.0 * f), static_cast<int>((e.y0 + e.y1) / 2.0 * f));
}

// A click on account button (c, r) as the user makes it.
inline void ClickAccountButton(Mototyou& w, qint64 c, qint64 r) {
    QTest::mouseClick(w.MainButton, Qt::LeftButton, {}, AccountButtonCentre(w, c, r));
    QApplication::processEvents();
}

class LedgerWindowFixture : public BooksFixture {
  protected:
    // May 2014: 現金 with lines of two divisions and a carried-forward row
    // for the whole company and for 彩陶舎 alone, so that a ledger filtered
    // to one division cannot pass for the whole company's.
    void SetUp() override {
        MonthCalendarClass::today = [] { return QDate(2014, 5, 20); };
        books::WriteChart(basic(), {{QStringLiteral("現金"), QStringLiteral("0")},
                                    {QStringLiteral("売上"), QStringLiteral("4")},
                                    {QStringLiteral("***"), QStringLiteral("0")},
                                    {QStringLiteral("仕入"), QStringLiteral("5")},
                                    {QStringLiteral("普通預金"), QStringLiteral("0")}});
        books::WriteCarriedForward(basic(), "2014", "05",
                                   {{QStringLiteral("現金"), QStringLiteral("350000"), QStringLiteral("0")},
                                    {QStringLiteral("売上"), QStringLiteral("0"), QStringLiteral("90000")}});
        books::WriteCarriedForward(basic(), "2014", "05",
                                   {{QStringLiteral("現金"), QStringLiteral("116666"), QStringLiteral("0")}},
                                   QStringLiteral("彩陶舎"));
        books::WriteSlips(
            basic(), "2014", "05",
            {slip(3, QStringLiteral("現金"), QStringLiteral("売上"), 500, QStringLiteral("店頭売上"), "1"),
             slip(9, QStringLiteral("仕入"), QStringLiteral("現金"), 2000, QStringLiteral("材料"), "2"),
             slip(12, QStringLiteral("現金"), QStringLiteral("売上"), 700, QStringLiteral("教室"), "1")});
    }
    void TearDown() override {
        MonthCalendarClass::today = [] { return QDate::currentDate(); };
    }

    static books::SlipLine slip(int day, const QString& debit, const QString& credit, int amount,
                                const QString& description, const char* division = "0") {
        const QString text = QString::number(amount);
        return {QStringLiteral("2014/05/%1").arg(day, 2, 10, QChar('0')),
                text,
                debit,
                description,
                {},
                credit,
                text,
                QString::fromLatin1(division)};
    }

    // The window on these books (or on folder), as OpenLedgerWindow opens it.
    std::unique_ptr<Mototyou> open(const QString& folder = QString()) {
        return OpenLedgerWindow(folder.isEmpty() ? basic() : folder);
    }
    static QPoint buttonCentre(const Mototyou& w, qint64 c, qint64 r) { return AccountButtonCentre(w, c, r); }
    static void clickButton(Mototyou& w, qint64 c, qint64 r) { ClickAccountButton(w, c, r); }

    // The list and the totals of the window, as --csv would print them.
    static QString shownCsv(const Mototyou& w) {
        const ledger::LedgerTotals totals{w.KariTotal->text(), w.KasiTotal->text(), w.AllKariTotal->text(),
                                          w.AllKasiTotal->text()};
        return ledger::LedgerCsv(w.MainList->Cell, totals);
    }
    // The account's ledger built from the books for all divisions (--csv).
    QString booksCsv(const QString& account, qint64 color,
                     const QString& month = QStringLiteral("2014年05月現在")) const {
        const Built b = build(month, account, color);
        return ledger::LedgerCsv(b.Cell, b.totals);
    }

    // Answers the modal windows that open while `action` runs: the month
    // picker with Return (it picks the month it shows selected), anything
    // else (the print dialog) with Escape or close. Returns the titles seen.
    static QStringList answeringModals(const std::function<void()>& action) {
        QStringList seen;
        QTimer answer;
        answer.setInterval(20);
        QObject::connect(&answer, &QTimer::timeout, [&seen] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            seen << modal->windowTitle();
            if (auto* picker = qobject_cast<CalendarWindow*>(modal))
                QTest::keyClick(picker->Calendar, Qt::Key_Return);
            else
                modal->close();
        });
        answer.start();
        action();
        answer.stop();
        return seen;
    }
};
