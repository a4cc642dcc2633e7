// The windows' traps: keys typed into the search's dates that brought the
// whole program down or went to the wrong field, Esc on a drop-down, Return on
// a button, the page keys of long lists, a slip window waiting for its slip,
// print options kept by a print given up, a PDF written without a word, a
// refused search leaving the old hits, and where the period ledger opens.

#include "LedgerWindowFixture.h"

#include "BooksCheckWindow.h"
#include "BooksWatcher.h"
#include "JournalWindow.h"
#include "Menu.h"
#include "MonthViews.h"
#include "PageStyle.h"
#include "PeriodLedgerWindow.h"
#include "PrintMenu.h"
#include "SearchWindow.h"
#include "SlipWindow.h"
#include "TrendWindow.h"
#include "TrialBalanceWindow.h"
#include "ViewList.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QWindow>

#include <vector>

namespace {

// One key as the keyboard sends it: to the widget that has the focus. A
// token in angle brackets is a key ("<Ctrl+A>", "<Return>"); anything else is
// typed character by character.
void Press(const QString& token) {
    if (token.startsWith(QLatin1Char('<')) && token.endsWith(QLatin1Char('>'))) {
        const QKeyCombination key = QKeySequence(token.mid(1, token.size() - 2))[0];
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << token.toStdString();
        QTest::sendKeyEvent(QTest::Click, focus, key.key(), QString(), key.keyboardModifiers());
    } else {
        for (const QChar ch : token) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr) << token.toStdString();
            QTest::keyClick(focus, ch.toLatin1());
        }
    }
    QApplication::processEvents();
}

bool IsRed(const QLabel* label) {
    return label->palette().color(QPalette::WindowText) == AlarmColor();
}

QString PdfWritten(const QString& path) {
    return QStringLiteral("PDF を書き出しました: ") + QFileInfo(path).absoluteFilePath();
}

} // namespace

class WindowTrapsTest : public LedgerWindowFixture {
  protected:
    std::unique_ptr<SearchWindow> searchWindow(const QString& month = QStringLiteral("2014年05月現在")) {
        auto s = std::make_unique<SearchWindow>(basic(), month);
        s->show();
        QApplication::setActiveWindow(s.get()); // the offscreen platform does not activate windows itself
        s->FromDate->setFocus();
        QApplication::processEvents();
        return s;
    }
    static bool searched(SearchWindow& s) {
        return QTest::qWaitFor([&] { return !s.isSearching(); }, 10000);
    }
};

// Typed into 期間 as a user types: a refused date, then anything at all, never
// brings the program down; Tab goes from the start to the end, never between
// the parts of one date, so that an end typed after Tab never lands on the start.
TEST_F(WindowTrapsTest, TypingIntoTheSearchDatesNeverCrashesAndTabLeavesTheField) {
    struct Typing {
        const char* name;
        std::vector<const char*> keys;
        QDate from, to;      // the fields' dates at the end
        bool refusedFrom;    // the start stays refused, in red
        const char* focused; // the field with the keyboard at the end
        bool searched;       // the last Return ran the search over from..to
    };
    const QDate mayFirst(2014, 5, 1), mayLast(2014, 5, 31);
    const Typing cases[] = {
        {"refused, then Ctrl+A and a month",
         {"2026-13-01", "<Return>", "<Ctrl+A>", "2014-04", "<Tab>", "2014-06", "<Return>"},
         QDate(2014, 4, 1),
         QDate(2014, 6, 30),
         false,
         "ToDate",
         true},
        {"keys the typing leaves over a refused date",
         {"2026-13-01", "<Return>", "<Up>", "<Down>", "<PageUp>", "<PageDown>", "<Home>", "<End>", "<F4>",
          "<Ctrl+A>", "2014-05-03", "<Return>"},
         QDate(2014, 5, 3),
         mayLast,
         false,
         "FromDate",
         true},
        {"start, Tab, end",
         {"2013-06-07", "<Tab>", "2014-03", "<Return>"},
         QDate(2013, 6, 7),
         QDate(2014, 3, 31),
         false,
         "ToDate",
         true},
        {"end, then Shift+Tab back to the start",
         {"2013-06-07", "<Tab>", "2014-03-31", "<Shift+Backtab>", "2013-07-01", "<Return>"},
         QDate(2013, 7, 1),
         QDate(2014, 3, 31),
         false,
         "FromDate",
         true},
        {"Tab without typing leaves the whole date",
         {"<Tab>", "2014-09", "<Return>"},
         mayFirst,
         QDate(2014, 9, 30),
         false,
         "ToDate",
         true},
        {"a refused start stays refused after Tab",
         {"2014-99", "<Tab>", "2014-06", "<Return>"},
         mayFirst,
         QDate(2014, 6, 30),
         true,
         "ToDate",
         false},
    };
    for (const Typing& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = searchWindow();
        s->FromDate->selectAll();
        QSignalSpy finished(s.get(), &SearchWindow::searchFinished);
        for (const char* key : c.keys)
            Press(QString::fromUtf8(key));
        ASSERT_TRUE(searched(*s));
        EXPECT_EQ(s->FromDate->date(), c.from);
        EXPECT_EQ(s->ToDate->date(), c.to);
        EXPECT_EQ(s->FromDate->IsRefused(), c.refusedFrom);
        const QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        const TypedDateEdit* field = c.focused == std::string("ToDate") ? s->ToDate : s->FromDate;
        EXPECT_TRUE(focus == field || field->isAncestorOf(focus)) << focus->objectName().toStdString();
        EXPECT_EQ(finished.count(), c.searched ? 1 : 0);
        if (c.searched) {
            // The hits are the period's: the months searched run from the start's to the end's.
            const QStringList months = ledger::SearchMonthTexts(c.from, c.to);
            EXPECT_FALSE(IsRed(s->Message)) << s->Message->text().toStdString();
            EXPECT_TRUE(s->Message->text().endsWith(QStringLiteral(" 件")) ||
                        s->Message->text().contains(QStringLiteral("件（")))
                << s->Message->text().toStdString();
            for (const QString& month : s->Result().monthTexts)
                EXPECT_TRUE(months.contains(month)) << month.toStdString();
        } else {
            EXPECT_TRUE(IsRed(s->Message));
        }
    }
}

// Esc on an open drop-down closes the drop-down; the window and its hits stay.
// The key goes in as the window system hands it over, shortcuts first.
TEST_F(WindowTrapsTest, EscOnAnOpenDropDownClosesTheDropDownOnly) {
    struct DropDown {
        const char* name;
        std::function<ReportWindow*()> open;
        std::function<QComboBox*(ReportWindow*)> box;
    };
    const DropDown cases[] = {
        {"期間元帳's first month",
         [&] { return new PeriodLedgerWindow(basic(), QStringLiteral("2014年05月現在")); },
         [](ReportWindow* w) { return static_cast<PeriodLedgerWindow*>(w)->FirstMonth; }},
        {"期間元帳's last month",
         [&] { return new PeriodLedgerWindow(basic(), QStringLiteral("2014年05月現在")); },
         [](ReportWindow* w) { return static_cast<PeriodLedgerWindow*>(w)->LastMonth; }},
        {"仕訳検索's 科目", [&] { return new SearchWindow(basic(), QStringLiteral("2014年05月現在")); },
         [](ReportWindow* w) { return static_cast<SearchWindow*>(w)->AccountList; }},
    };
    for (const DropDown& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<ReportWindow> window = c.open();
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        if (auto* search = qobject_cast<SearchWindow*>(window.data())) {
            ASSERT_TRUE(search->StartSearch());
            ASSERT_TRUE(searched(*search));
            ASSERT_EQ(search->Result().hits.size(), 3u);
        }
        QApplication::setActiveWindow(window);
        QComboBox* box = c.box(window);
        box->setFocus();
        box->showPopup();
        QApplication::processEvents();
        QWidget* dropped = QApplication::activePopupWidget();
        ASSERT_NE(dropped, nullptr);
        // The window system hands the key to the drop-down, which holds the keyboard.
        QTest::keyClick(dropped->windowHandle(), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the drop-down is closed";
        ASSERT_FALSE(window.isNull());
        EXPECT_TRUE(window->isVisible()) << "the window stays";
        if (auto* search = qobject_cast<SearchWindow*>(window.data())) {
            EXPECT_EQ(search->ResultList->Cell.usedRows(), 3);
        }
        // A second Esc, with nothing dropped down, puts the window away.
        QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_TRUE(window.isNull() || !window->isVisible());
        delete window.data();
    }
}

// Return on a button that has the keyboard presses that button; the list's
// marked row (which Return on the list opens) is left alone.
TEST_F(WindowTrapsTest, ReturnOnAFocusedButtonPressesIt) {
    struct Window {
        const char* name;
        std::function<ReportWindow*(Mototyou&)> open;
    };
    const Window windows[] = {
        {"試算表", [](Mototyou& w) -> ReportWindow* { return OpenTrialBalance(w); }},
        {"仕訳帳",
         [this](Mototyou& w) -> ReportWindow* {
             return OpenJournalWindow(&w, basic(), w.DateField->text());
         }},
        {"期間元帳",
         [this](Mototyou& w) -> ReportWindow* {
             return OpenPeriodLedgerWindow(&w, basic(), w.DateField->text());
         }},
        {"振替伝票", [](Mototyou& w) -> ReportWindow* { return OpenSlipOfRow(w, 2); }},
    };
    auto w = open();
    clickButton(*w, 1, 1); // 現金
    for (const Window& c : windows) {
        for (const char* button : {"CloseButton", "PrintButton", "CsvButton"}) {
            SCOPED_TRACE(std::string(c.name) + " " + button);
            QPointer<ReportWindow> window = c.open(*w);
            ASSERT_FALSE(window.isNull());
            auto* pressed = window->findChild<QPushButton*>(QString::fromLatin1(button));
            if (!pressed)
                continue; // the slip window has 閉じる alone
            QStringList asked;
            window->choosePageOptions = [&](PageStyle::Options&) {
                asked << QStringLiteral("options");
                return false;
            };
            window->choosePrinter = [&](QPrinter&) {
                asked << QStringLiteral("printer");
                return false;
            };
            window->chooseCsvFile = [&](const QString&) {
                asked << "csv";
                return std::optional<ReportWindow::CsvTarget>();
            };
            QSignalSpy chosen(window.data(), &ReportWindow::SourceChosen);
            window->Grid->MarkRow(1);
            QApplication::setActiveWindow(window);
            pressed->setFocus();
            QTest::keyClick(pressed, Qt::Key_Return);
            QApplication::processEvents();
            EXPECT_EQ(chosen.count(), 0) << "the marked row is not opened";
            const QString name = QString::fromLatin1(button);
            if (name == QStringLiteral("CloseButton")) {
                EXPECT_TRUE(window.isNull() || !window->isVisible());
            } else {
                EXPECT_TRUE(!window.isNull() && window->isVisible());
                EXPECT_EQ(asked,
                          QStringList{name == QStringLiteral("CsvButton") ? QStringLiteral("csv")
                                                                          : QStringLiteral("options")});
            }
            if (!window.isNull())
                window->close();
            QApplication::processEvents();
        }
    }
}

// PageUp and PageDown move the mark a page and the page with it, Home and
// End to the ends, in every view's list; Return then opens the row marked.
TEST_F(WindowTrapsTest, PageKeysMoveTheMarkAPageAndToTheEnds) {
    QVector<books::SlipLine> slips;
    for (int i = 0; i < 150; ++i)
        slips.push_back(slip(1 + i % 28, QStringLiteral("現金"), QStringLiteral("売上"), 100 + i,
                             QStringLiteral("行%1").arg(i)));
    books::WriteSlips(basic(), "2014", "05", slips);
    auto w = open();
    clickButton(*w, 1, 1);
    JournalWindow* journal = OpenJournalWindow(w.get(), basic(), w->DateField->text());
    ViewList* list = journal->JournalList;
    const qint64 last = list->Cell.usedRows();
    const qint64 lines = list->VisibleRows();
    ASSERT_GT(last, 3 * lines);
    const qint64 page = lines - 1;
    const qint64 bottom = journal->GridScrollBar->maximum(); // the top row with the last row in view
    ASSERT_EQ(bottom, last - lines + 1);
    QApplication::setActiveWindow(journal);
    list->setFocus();
    struct Step {
        Qt::Key key;
        qint64 marked, top;
    };
    const Step steps[] = {
        {Qt::Key_PageDown, 1 + page, 1 + page}, // from the first line in view when nothing is marked
        {Qt::Key_PageDown, 1 + 2 * page, 1 + 2 * page},
        {Qt::Key_Up, 2 * page, 2 * page},
        {Qt::Key_PageUp, page, page},
        {Qt::Key_PageUp, 1, 1},
        {Qt::Key_PageUp, 1, 1},
        {Qt::Key_End, last, bottom},
        {Qt::Key_PageDown, last, bottom},
        {Qt::Key_PageUp, last - page, bottom - page},
        {Qt::Key_Home, 1, 1},
    };
    for (const Step& s : steps) {
        QTest::keyClick(list, s.key);
        EXPECT_EQ(list->ClickPosY, s.marked) << s.key;
        EXPECT_EQ(list->TopIndex, s.top) << s.key;
        EXPECT_EQ(journal->GridScrollBar->value(), list->TopIndex) << s.key;
    }
    QTest::keyClick(list, Qt::Key_End);
    QSignalSpy chosen(journal, &ReportWindow::SourceChosen);
    QTest::keyClick(list, Qt::Key_PageUp);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(1).toLongLong(), last - page);

    // Every view's list alike: End marks the last row, Home the first; the
    // trend's list has the keys from its window.
    const std::vector<std::pair<const char*, std::function<ReportWindow*()>>> views = {
        {"試算表", [&] { return OpenTrialBalance(*w); }},
        {"期間元帳", [&] { return OpenPeriodLedgerWindow(w.get(), basic(), w->DateField->text()); }},
        {"月次推移表",
         [&] {
             Menu::Instance()->Entry(QStringLiteral("Trend"))->trigger();
             return w->findChild<TrendWindow*>();
         }},
        {"検索",
         [&]() -> ReportWindow* {
             auto* s = new SearchWindow(basic(), w->DateField->text(), w.get());
             s->setAttribute(Qt::WA_DeleteOnClose);
             s->show();
             s->StartSearch();
             searched(*s);
             return s;
         }},
    };
    for (const auto& [name, make] : views) {
        SCOPED_TRACE(name);
        ReportWindow* view = make();
        ASSERT_NE(view, nullptr);
        QApplication::setActiveWindow(view);
        QWidget* keys = qobject_cast<TrendWindow*>(view) ? static_cast<QWidget*>(view) : view->Grid;
        keys->setFocus();
        ASSERT_GE(view->Grid->Cell.usedRows(), 2);
        QTest::keyClick(keys, Qt::Key_End);
        EXPECT_EQ(view->Grid->ClickPosY, view->Grid->Cell.usedRows());
        QTest::keyClick(keys, Qt::Key_Home);
        EXPECT_EQ(view->Grid->ClickPosY, 1);
        EXPECT_EQ(view->Grid->TopIndex, 1);
        view->close();
        QApplication::processEvents();
    }
}

// Return (or Enter) in a month field of 仕訳帳 shows the months chosen, as 表示 does.
TEST_F(WindowTrapsTest, ReturnInTheJournalsMonthFieldsShowsTheMonths) {
    books::WriteSlips(basic(), "2014", "04",
                      {{QStringLiteral("2014/04/02"),
                        QStringLiteral("100"),
                        QStringLiteral("現金"),
                        QStringLiteral("四月"),
                        {},
                        QStringLiteral("売上"),
                        QStringLiteral("100")}});
    auto w = open();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        JournalWindow* journal = OpenJournalWindow(w.get(), basic(), QStringLiteral("2014年05月現在"));
        const size_t may = journal->Lines().hits.size();
        ASSERT_EQ(may, 3u);
        QApplication::setActiveWindow(journal);
        journal->FromMonth->setFocus();
        journal->FromMonth->setDate(QDate(2014, 4, 1));
        QTest::keyClick(journal->FromMonth, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(journal->Lines().hits.size(), may + 1) << "April and May";
        EXPECT_EQ(journal->Lines().monthTexts.first(), QStringLiteral("2014年04月現在"));
        journal->close();
        QApplication::processEvents();
    }
}

// A slip gone from books being rewritten is waited for under its number: the
// window says which slip is missing (not 「No.0」), F5 looks for it again, and
// it shows again, its line marked, once it is back.
TEST_F(WindowTrapsTest, TheSlipWindowShowsItsSlipAgainWhenItIsBack) {
    const QVector<books::SlipLine> all = {
        slip(3, QStringLiteral("現金"), QStringLiteral("売上"), 500, QStringLiteral("店頭売上"), "1"),
        slip(9, QStringLiteral("仕入"), QStringLiteral("現金"), 2000, QStringLiteral("材料"), "2"),
        slip(12, QStringLiteral("現金"), QStringLiteral("売上"), 700, QStringLiteral("教室"), "1")};
    const auto waitFor = [](const std::function<bool()>& done) { return QTest::qWaitFor(done, 5000); };
    for (const bool watched : {false, true}) {
        SCOPED_TRACE(watched ? "followed by the books watcher" : "F5 alone");
        books::WriteSlips(basic(), "2014", "05", all);
        std::unique_ptr<Mototyou> w;
        if (watched)
            w = open();
        SlipWindow* window =
            ShowSlipWindow(w.get(),
                           watched ? w->CurrentMonth()
                                   : ledger::ParsedMonth::Load(basic(), QStringLiteral("2014年05月現在")),
                           3, 1);
        ASSERT_NE(window, nullptr);
        std::unique_ptr<SlipWindow> own(watched ? nullptr : window);
        QApplication::setActiveWindow(window);
        const auto reload = [&] {
            if (watched)
                return;
            QTest::keyClick(window, Qt::Key_F5);
        };
        const QString missing = QStringLiteral("伝票 No.3 はこの月の振替伝票にありません");

        books::WriteSlips(basic(), "2014", "05", {all[0]});
        reload();
        EXPECT_TRUE(waitFor([&] { return window->SlipList->Cell.usedRows() == 0; }));
        EXPECT_TRUE(window->EndNote->text().startsWith(missing)) << window->EndNote->text().toStdString();
        EXPECT_EQ(window->NumberField->text(), QStringLiteral("伝票 No.3"));
        EXPECT_TRUE(window->DateField->text().isEmpty());
        EXPECT_TRUE(window->DebitSum->text().isEmpty());
        QApplication::setActiveWindow(window);
        QTest::keyClick(window, Qt::Key_F5); // still not there: still the same slip asked for
        EXPECT_TRUE(window->EndNote->text().startsWith(missing)) << window->EndNote->text().toStdString();

        books::WriteSlips(basic(), "2014", "05", all);
        reload();
        EXPECT_TRUE(waitFor([&] { return window->SlipList->Cell.usedRows() > 0; }));
        EXPECT_EQ(window->Sheet().number, 3);
        EXPECT_EQ(window->DebitSum->text(), QStringLiteral("700"));
        EXPECT_EQ(window->DateField->text(), QStringLiteral("日付　2014/05/12"));
        EXPECT_EQ(window->SlipList->ClickPosY, 1) << "its line marked again";
        EXPECT_FALSE(IsRed(window->EndNote));
    }
}

// The page options chosen before a print hold only when the print is made;
// a print to a PDF file ends by saying where it was written.
TEST_F(WindowTrapsTest, PrintOptionsAreKeptOnlyWhenPrintingAndAPdfIsSaidWritten) {
    QStandardPaths::setTestModeEnabled(true); // the options are the user's settings: the test's own
    struct Restore {
        PageStyle::Style style = PageStyle::Current();
        ~Restore() {
            PageStyle::SaveOptions(style.options);
            PageStyle::SetCurrent(style);
        }
    } restore;
    auto w = open();
    clickButton(*w, 1, 1);
    struct Print {
        const char* name;
        // Prints with the options chosen to the printer given; returns what was said.
        std::function<QStringList(const PageStyle::Options&, const std::function<bool(QPrinter&)>&)> run;
    };
    const auto reportPrint = [](ReportWindow* window) {
        return [window](const PageStyle::Options& chosen, const std::function<bool(QPrinter&)>& printer) {
            auto said = std::make_shared<QStringList>();
            window->choosePageOptions = [chosen](PageStyle::Options& options) {
                options = chosen;
                return true;
            };
            window->choosePrinter = printer;
            window->reportDone = [said](const QString& m) { *said << m; };
            window->reportError = [said](const QString& m) { *said << QStringLiteral("error: ") + m; };
            window->PrintButton->click();
            return *said;
        };
    };
    TrialBalanceWindow* balance = OpenTrialBalance(*w);
    JournalWindow* journal = OpenJournalWindow(w.get(), basic(), w->DateField->text());
    PeriodLedgerWindow* period = OpenPeriodLedgerWindow(w.get(), basic(), w->DateField->text());
    const Print prints[] = {
        {"元帳",
         [&](const PageStyle::Options& chosen, const std::function<bool(QPrinter&)>& printer) {
             QStringList said;
             PrintMenu menu(w->PrintRequestOfWindow(), w.get());
             menu.PageNumbers->setChecked(chosen.pageNumbers);
             menu.PageCarry->setChecked(chosen.pageCarry);
             menu.FillPage->setChecked(chosen.fillPage);
             menu.RadioButton3->click();
             menu.choosePrinter = printer;
             menu.reportDone = [&said](const QString& m) { said << m; };
             menu.PushButton1->click();
             return said;
         }},
        {"試算表", reportPrint(balance)},
        {"仕訳帳", reportPrint(journal)},
        {"期間元帳", reportPrint(period)},
    };
    const PageStyle::Options before{}, chosen{true, true, false};
    for (const Print& p : prints) {
        SCOPED_TRACE(p.name);
        PageStyle::KeepOptions(before);
        const QString pdf = dir.path() + QStringLiteral("/%1.pdf").arg(QString::fromUtf8(p.name));
        bool asked = false;
        const QStringList cancelled = p.run(chosen, [&](QPrinter&) { return !(asked = true); });
        EXPECT_TRUE(asked);
        EXPECT_TRUE(cancelled.isEmpty()) << cancelled.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(PageStyle::Current().options, before) << "a print given up keeps the options";
        EXPECT_EQ(PageStyle::SavedOptions(), before);
        EXPECT_FALSE(QFileInfo::exists(pdf));

        const QStringList printed = p.run(chosen, [&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        EXPECT_GT(QFileInfo(pdf).size(), 1000);
        ASSERT_EQ(printed.size(), 1);
        EXPECT_TRUE(printed.first().startsWith(PdfWritten(pdf))) << printed.first().toStdString();
        EXPECT_EQ(PageStyle::Current().options, chosen);
        EXPECT_EQ(PageStyle::SavedOptions(), chosen);
    }
}

// A query the search refuses leaves no hits of an earlier query behind: the
// grid, the sums and the CSV are empty, and the reason is said in red.
TEST_F(WindowTrapsTest, ARefusedQueryClearsTheOldHitsAndSaysWhyInRed) {
    struct Refusal {
        const char* name;
        std::function<void(SearchWindow&)> spoil;
        const char* message;
    };
    const Refusal cases[] = {
        {"an amount that is no amount", [](SearchWindow& s) { s.MinAmount->setText(QStringLiteral("abc")); },
         "金額の指定が正しくありません: abc"},
        {"a lower bound over the upper",
         [](SearchWindow& s) {
             s.MinAmount->setText(QStringLiteral("900"));
             s.MaxAmount->setText(QStringLiteral("100"));
         },
         "金額の下限が上限より大きくなっています"},
        {"a start after the end", [](SearchWindow& s) { s.FromDate->setDate(QDate(2014, 6, 1)); },
         "期間の始めが終わりより後になっています"},
        {"a typed date that is no date",
         [](SearchWindow& s) {
             s.FromDate->setFocus();
             s.FromDate->selectAll();
             for (const char ch : std::string("2014-02-30"))
                 QTest::keyClick(QApplication::focusWidget(), ch);
         },
         "期間の日付が正しくありません: 2014-02-30"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = searchWindow();
        ASSERT_TRUE(s->StartSearch());
        ASSERT_TRUE(searched(*s));
        ASSERT_EQ(s->ResultList->Cell.usedRows(), 3);
        EXPECT_FALSE(IsRed(s->Message));
        c.spoil(*s);
        EXPECT_FALSE(s->StartSearch());
        EXPECT_EQ(s->Message->text(), QString::fromUtf8(c.message));
        EXPECT_TRUE(IsRed(s->Message));
        EXPECT_TRUE(s->Result().hits.empty());
        EXPECT_EQ(s->ResultList->Cell.usedRows(), 0);
        EXPECT_EQ(s->MarkedHit(), -1);
        EXPECT_TRUE(s->DebitSum->text().isEmpty());
        EXPECT_TRUE(s->CreditSum->text().isEmpty());
        EXPECT_EQ(ledger::ReportCsv(s->ShownReport()).count(QLatin1Char('\n')),
                  ledger::ReportCsv(ledger::SearchReport(ledger::SearchResult())).count(QLatin1Char('\n')));
    }
}

// 期間元帳 opens on the account and the fiscal year the ledger window shows;
// a month chosen in another fiscal year takes the whole period there.
TEST_F(WindowTrapsTest, ThePeriodLedgerOpensOnTheShownAccountAndYearAndGoesToAnother) {
    books::WriteSlips(basic(), "2015", "06",
                      {{QStringLiteral("2015/06/01"),
                        QStringLiteral("40"),
                        QStringLiteral("仕入"),
                        QStringLiteral("翌年度"),
                        {},
                        QStringLiteral("現金"),
                        QStringLiteral("40")}});
    auto w = open();
    clickButton(*w, 1, 4); // 仕入
    ASSERT_EQ(w->KamokuName->text(), QStringLiteral("仕入"));
    Menu::Instance()->Entry(QStringLiteral("PeriodLedger"))->trigger();
    PeriodLedgerWindow* period = w->findChild<PeriodLedgerWindow*>();
    ASSERT_NE(period, nullptr);
    EXPECT_EQ(period->KamokuName->text(), QStringLiteral("仕入"));
    EXPECT_EQ(period->FirstMonth->currentText(), QStringLiteral("2014年04月"));
    EXPECT_EQ(period->LastMonth->currentText(), QStringLiteral("2014年05月"));

    struct Choice {
        bool first;        // chosen in the first month's box, else the last's
        const char* month; // as the box shows it
        const char* from;
        const char* to;
    };
    const Choice choices[] = {
        {true, "2015年06月", "2015年06月",
         "2016年03月"}, // May of 2015 would come before June: the year's end
        {false, "2015年09月", "2015年06月", "2015年09月"},
        {false, "2014年08月", "2014年06月", "2014年08月"}, // the same month of the other year
        {true, "2015年04月", "2015年04月", "2015年08月"},
        {true, "2015年07月", "2015年07月", "2015年08月"},
        {false, "2014年05月", "2014年04月",
         "2014年05月"}, // July of 2014 would come after May: the year's start
    };
    for (const Choice& c : choices) {
        SCOPED_TRACE(c.month);
        QComboBox* box = c.first ? period->FirstMonth : period->LastMonth;
        const int index = box->findText(QString::fromUtf8(c.month));
        ASSERT_GE(index, 0);
        box->setCurrentIndex(index); // as a pick in the drop-down
        EXPECT_EQ(period->FirstMonth->currentText(), QString::fromUtf8(c.from));
        EXPECT_EQ(period->LastMonth->currentText(), QString::fromUtf8(c.to));
        EXPECT_TRUE(period->Message->text().isEmpty()) << period->Message->text().toStdString();
        // The chosen period is the one shown.
        EXPECT_EQ(period->Ledger().label,
                  QString::fromUtf8(c.from) + QStringLiteral("〜") + QString::fromUtf8(c.to));
        EXPECT_EQ(period->KamokuName->text(), QStringLiteral("仕入"));
    }
    // The next year's line is there when its year is shown.
    period->SelectPeriod(2015, 4, 2016, 3);
    bool found = false;
    for (qint64 r = 1; r <= period->PeriodList->Cell.usedRows(); ++r)
        found =
            found || period->PeriodList->Cell.at(static_cast<int>(r), 4).contains(QStringLiteral("翌年度"));
    EXPECT_TRUE(found);
}
