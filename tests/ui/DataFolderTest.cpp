// Which folder the window opens on, the folder chosen in the window and kept
// for the next run, and what the window shows when a folder cannot be used:
// a folder that does not exist is never made.

#include "DataFolder.h"
#include "LedgerWindowFixture.h"
#include "Menu.h"
#include "PrintSettings.h"

#include <QAction>
#include <QDir>
#include <QSettings>

using DataFolder::State;

class DataFolderTest : public LedgerWindowFixture {
  protected:
    QTemporaryDir config; // the user's configuration, for the kept folder
    QTemporaryDir other;  // a second set of books

    void SetUp() override {
        LedgerWindowFixture::SetUp();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    }
    QString otherBasic() const { return other.path() + QLatin1Char('/'); }

    // The window with its folder dialog and message box answered by the test.
    struct Answers {
        QStringList problems;
        QStringList asked;  // captions of the folder dialog
        QStringList starts; // the folders it opened in
        QString answer;     // the folder the user picks; empty: cancels
    };
    std::unique_ptr<Mototyou> openAnswering(const QString& folder, Answers& a) {
        auto w = std::make_unique<Mototyou>(folder);
        w->pickMonthAtOpening = false;
        w->showProblem = [&a](const QString& m) { a.problems << m; };
        w->chooseFolder = [&a](const QString& caption, const QString& start) {
            a.asked << caption;
            a.starts << start;
            return a.answer;
        };
        w->show();
        w->Event_Opening();
        return w;
    }
};

TEST_F(DataFolderTest, FolderForOpeningByItsRules) {
    QTemporaryDir empty, program;
    const QString books = basic(), missing = basic() + QStringLiteral("typo");
    const QString bare = empty.path() + QLatin1Char('/');
    struct Case {
        QString data, saved, programFolder;
        QString path;
        State state;
    };
    const Case cases[] = {
        {books, bare, bare, books, State::Books},           // --data first, whatever is kept
        {empty.path(), books, books, bare, State::NoChart}, // --data without its trailing "/"
        {missing, books, books, missing + QLatin1Char('/'), State::Missing},
        {QString(), books, bare, books, State::Books}, // the kept folder next
        {QString(), missing, books, missing + QLatin1Char('/'), State::Missing},
        {QString(), QString(), books, books, State::Books}, // books beside the program
        // An installed program: its folder holds no chart, so it is not used.
        {QString(), QString(), program.path(), QString(), State::NotChosen},
        {QString(), QString(), QStringLiteral("/usr/bin"), QString(), State::NotChosen},
    };
    for (const Case& c : cases) {
        const DataFolder::Choice choice = DataFolder::ForOpening(c.data, c.saved, c.programFolder);
        EXPECT_EQ(choice.path, c.path) << c.data.toStdString() << " | " << c.saved.toStdString();
        EXPECT_EQ(choice.state, c.state) << c.data.toStdString() << " | " << c.saved.toStdString();
    }
    EXPECT_EQ(DataFolder::Normalised(QStringLiteral("/tmp/a/../b//")), QStringLiteral("/tmp/b/"));
    EXPECT_EQ(DataFolder::Normalised(QStringLiteral("rel")), QDir::current().absoluteFilePath("rel") + "/");
}

// The fault: a mistyped --data made the folder and 設定 in it, and showed an empty window.
TEST_F(DataFolderTest, MissingFolderIsNeverMadeTheUserIsToldAndAsked) {
    const QString typo = basic() + QStringLiteral("typo/books");
    Answers a; // the user cancels the folder dialog
    auto w = openAnswering(typo, a);
    EXPECT_FALSE(QFileInfo::exists(basic() + QStringLiteral("typo")));
    EXPECT_EQ(a.problems, QStringList{QStringLiteral("データフォルダが見つかりません: ") + typo});
    EXPECT_EQ(a.asked, QStringList{QStringLiteral("データフォルダを選んでください")});
    EXPECT_EQ(a.starts, QStringList{dir.path()}); // where the mistyped folder would be
    // The window behind the dialog was laid out already.
    EXPECT_EQ(w->DateField->text(), QStringLiteral("2014年05月現在"));
    EXPECT_TRUE(w->session().dataFolder().isEmpty());
    EXPECT_TRUE(w->DataFolderNotice->isVisible());
    EXPECT_TRUE(w->DataFolderNotice->text().startsWith(QStringLiteral("データフォルダが選ばれていません")));
    EXPECT_FALSE(w->MainButton->isVisible());
    // Nothing is read from anywhere else (the current folder) either.
    w->MainButton_MouseClick(1, 1);
    EXPECT_EQ(w->MainList->Cell.usedRows(), 0);
    EXPECT_TRUE(DataFolder::Saved().isEmpty());
}

TEST_F(DataFolderTest, FolderChosenAfterAMissingOneIsOpenedAndKept) {
    Answers a;
    a.answer = basic();
    auto w = openAnswering(basic() + QStringLiteral("typo"), a);
    EXPECT_EQ(a.problems.size(), 1);
    EXPECT_EQ(w->session().dataFolder(), basic());
    EXPECT_EQ(w->MainButton->ButtonName.at(1, 1), QStringLiteral("現金"));
    EXPECT_TRUE(w->MainButton->isVisible());
    EXPECT_FALSE(w->DataFolderNotice->isVisible());
    EXPECT_EQ(DataFolder::Saved(), basic());

    // The next run without --data opens on it, asking nothing.
    Answers next;
    auto again = openAnswering(QString(), next);
    EXPECT_TRUE(next.asked.isEmpty());
    EXPECT_TRUE(next.problems.isEmpty());
    EXPECT_EQ(again->session().dataFolder(), basic());
    clickButton(*again, 1, 1);
    EXPECT_EQ(shownCsv(*again), booksCsv(QStringLiteral("現金"), 1));
}

TEST_F(DataFolderTest, FolderWithoutAChartSaysSoWhereTheButtonsWouldBe) {
    Answers a;
    auto w = openAnswering(otherBasic(), a);
    EXPECT_TRUE(a.problems.isEmpty());
    EXPECT_TRUE(a.asked.isEmpty());
    EXPECT_EQ(w->DataFolderNotice->text(), QStringLiteral("勘定科目のファイルがありません"));
    EXPECT_TRUE(w->DataFolderNotice->isVisible());
    EXPECT_FALSE(w->MainButton->isVisible());
    EXPECT_EQ(w->DataFolderNotice->geometry(), QRect(20, 507, 1074, 408));
    // A folder that holds no books is left as it is.
    EXPECT_FALSE(QFileInfo::exists(otherBasic() + QStringLiteral("設定")));
}

// A chart that is there but cannot be read is not taken for a missing one:
// the notice names it.
TEST_F(DataFolderTest, UnreadableChartIsNamedWhereTheButtonsWouldBe) {
    const QString chart = otherBasic() + QStringLiteral("設定/勘定科目");
    ASSERT_TRUE(QDir().mkpath(chart)); // a folder in its place: unreadable as a file, root included
    Answers a;
    auto w = openAnswering(otherBasic(), a);
    EXPECT_EQ(w->DataFolderNotice->text(), QStringLiteral("勘定科目のファイルを読めませんでした: ") +
                                               QDir::toNativeSeparators(chart) +
                                               QStringLiteral(" (フォルダです)"));
    EXPECT_TRUE(w->DataFolderNotice->isVisible());
    EXPECT_FALSE(w->MainButton->isVisible());
}

TEST_F(DataFolderTest, MenuEntryOpensAnotherFolderAndReloadsTheChart) {
    books::WriteChart(otherBasic(), {{QStringLiteral("当座預金"), QStringLiteral("0")},
                                     {QStringLiteral("買掛金"), QStringLiteral("1")}});
    books::WriteFile(otherBasic() + QStringLiteral("設定/元帳プリンター設定"),
                     QByteArray("version=1\npaper=B5\n"));
    Answers a;
    auto w = openAnswering(basic(), a);
    clickButton(*w, 1, 2); // 売上, drawn down
    ASSERT_FALSE(w->KariTotal->text().isEmpty() && w->KasiTotal->text().isEmpty());

    QAction* entry = Menu::Instance()->Entry(QStringLiteral("FileOpenData"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), QStringLiteral("データフォルダを開く(&O)..."));
    EXPECT_TRUE(entry->isEnabled());
    a.answer = other.path();
    entry->trigger();

    EXPECT_EQ(w->session().dataFolder(), otherBasic());
    EXPECT_EQ(DataFolder::Saved(), otherBasic());
    EXPECT_EQ(Grobal::gPrintSettings, QStringLiteral("version=1\npaper=B5\n"));
    // The new chart, every button up, an empty list.
    EXPECT_EQ(w->MainButton->ButtonName.at(1, 1), QStringLiteral("当座預金"));
    EXPECT_EQ(w->MainButton->ButtonName.at(1, 2), QStringLiteral("買掛金"));
    EXPECT_TRUE(w->MainButton->ButtonName.at(1, 4).isEmpty()); // 仕入 of the old chart is gone
    EXPECT_EQ(w->MainButton->ButtonStatus.at(1, 2), 0);
    EXPECT_EQ(w->MainButton->PushButtonCol, -1);
    EXPECT_TRUE(w->KamokuName->text().isEmpty());
    EXPECT_EQ(w->MainList->Cell.usedRows(), 0);
    for (QLabel* total : {w->KariTotal, w->KasiTotal, w->AllKariTotal, w->AllKasiTotal})
        EXPECT_TRUE(total->text().isEmpty());
    // The whole grid is drawn again from the new tables at the next paint.
    EXPECT_FALSE(w->MainButton->stillMouseDown);
    clickButton(*w, 1, 2);
    EXPECT_EQ(w->KamokuName->text(), QStringLiteral("買掛金"));

    // A folder that holds no books, then back to books: the notice comes and
    // goes, and the folder picked by mistake is neither changed nor kept.
    QTemporaryDir empty;
    a.answer = empty.path();
    entry->trigger();
    EXPECT_TRUE(w->DataFolderNotice->isVisible());
    EXPECT_TRUE(QDir(empty.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    EXPECT_EQ(DataFolder::Saved(), otherBasic());
    a.answer = basic();
    entry->trigger();
    EXPECT_FALSE(w->DataFolderNotice->isVisible());
    EXPECT_TRUE(w->MainButton->isVisible());
    EXPECT_EQ(w->MainButton->ButtonName.at(1, 1), QStringLiteral("現金"));

    // Cancelling the dialog changes nothing.
    a.answer.clear();
    entry->trigger();
    EXPECT_EQ(w->session().dataFolder(), basic());
}
