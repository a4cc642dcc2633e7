// Reading the books: nothing is ever made in the data folder, and a year
// folder that is there but is no folder hides its months' books — every
// reader says so instead of showing empty months.
#include "BooksCheck.h"
#include "BooksFixture.h"
#include "BooksMonth.h"
#include "PeriodLedger.h"
#include "Search.h"

#include <QDir>
#include <QFile>

#include <functional>

using ledger::FileState;

namespace {

const QString kMarch2015 = QStringLiteral("2015年03月現在");

struct BrokenYearFolder {
    const char* name;
    std::function<bool(const QString& folder)> make; // puts it where the year folder should be
};

const BrokenYearFolder kBrokenYearFolders[] = {
    {"a plain file", [](const QString& f) { return books::WriteFile(f, "not a folder"); }},
    {"a link to itself", [](const QString& f) { return QFile::link(f, f); }},
    {"a link to nowhere", [](const QString& f) { return QFile::link(f + QStringLiteral("-gone"), f); }},
    {"a link to a file",
     [](const QString& f) {
         return books::WriteFile(f + QStringLiteral(".txt"), "x") &&
                QFile::link(f + QStringLiteral(".txt"), f);
     }},
};

} // namespace

class BooksReadingTest : public BooksFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(books::WriteChart(basic(), {{QStringLiteral("現金"), QStringLiteral("0")},
                                                {QStringLiteral("売上"), QStringLiteral("4")}}));
        // December of fiscal 2014 with its slips and what it carries into January.
        ASSERT_TRUE(books::WriteSlips(basic(), "2014", "12",
                                      {{QStringLiteral("2014/12/10"),
                                        QStringLiteral("500"),
                                        QStringLiteral("現金"),
                                        QStringLiteral("現金売上"),
                                        {},
                                        QStringLiteral("売上"),
                                        QStringLiteral("500")}}));
    }
    QString yearFolder(const QString& year) const {
        return basic() + QStringLiteral("振替伝票データ/") + year;
    }
    QStringList entries() const {
        return QDir(basic() + QStringLiteral("振替伝票データ"))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }
};

TEST_F(BooksReadingTest, ReadingAMonthWithoutBooksMakesNothing) {
    const QString month = QStringLiteral("2030年07月現在");
    const std::pair<const char*, std::function<void()>> readers[] = {
        {"the parsed month", [&] { ledger::ParsedMonth::Load(basic(), month); }},
        {"a division's month", [&] { ledger::ParsedMonth::Load(basic(), month, 1, QStringLiteral("本店")); }},
        {"the month cache", [&] { ledger::MonthCache().Month(basic(), month); }},
        {"the ledger from the files", [&] { build(month, QStringLiteral("現金")); }},
        {"the period",
         [&] {
             ledger::MonthCache cache;
             ledger::LoadPeriod(cache, basic(), ledger::FiscalYearPeriod(2030));
         }},
        {"the books check",
         [&] {
             ledger::MonthCache cache;
             ledger::CheckBooks(basic(), ledger::Chart(basic()), {month}, cache);
         }},
        {"the search",
         [&] {
             ledger::SearchQuery q;
             q.from = QDate(2030, 4, 1);
             q.to = QDate(2031, 3, 31);
             ledger::SearchBooks(basic(), q);
         }},
    };
    for (const auto& [name, read] : readers) {
        read();
        EXPECT_EQ(entries(), QStringList{QStringLiteral("2014")}) << name;
    }
    // Without even 振替伝票データ, nothing is made either.
    ASSERT_TRUE(QDir(basic() + QStringLiteral("振替伝票データ")).removeRecursively());
    const auto loaded = ledger::ParsedMonth::Load(basic(), month);
    EXPECT_EQ(loaded->slipFileState(), FileState::Missing);
    EXPECT_FALSE(QFileInfo::exists(basic() + QStringLiteral("振替伝票データ")));
}

TEST_F(BooksReadingTest, AMissingYearFolderIsAMonthWithoutBooks) {
    const auto month = ledger::ParsedMonth::Load(basic(), kMarch2015);
    EXPECT_EQ(month->slipFileState(), FileState::Missing);
    EXPECT_EQ(month->carriedForwardFileState(), FileState::Missing);
    EXPECT_EQ(ledger::ProbeBooksFile(month->slipFilePath()), FileState::Missing);
    EXPECT_TRUE(month->unreadableFiles().isEmpty());
}

TEST_F(BooksReadingTest, AYearFolderThatIsNoFolderMakesItsFilesUnreadable) {
    for (const BrokenYearFolder& broken : kBrokenYearFolders) {
        SCOPED_TRACE(broken.name);
        ASSERT_TRUE(broken.make(yearFolder(QStringLiteral("2015"))));
        const auto month = ledger::ParsedMonth::Load(basic(), kMarch2015);
        EXPECT_EQ(month->slipFileState(), FileState::Unreadable);
        EXPECT_EQ(month->carriedForwardFileState(), FileState::Unreadable);
        EXPECT_EQ(ledger::ProbeBooksFile(month->slipFilePath()), FileState::Unreadable);
        EXPECT_EQ(month->unreadableFiles(),
                  (QStringList{month->slipFilePath(), month->carriedForwardFilePath()}));

        // The search names the months it could not look into.
        ledger::SearchQuery q;
        q.from = QDate(2014, 12, 1);
        q.to = QDate(2015, 3, 31);
        const ledger::SearchResult found = ledger::SearchBooks(basic(), q);
        EXPECT_EQ(found.unreadableFiles.size(), 3) << "January to March";
        EXPECT_EQ(found.hits.size(), 1u) << "December is searched";

        // The books check names them and finds nothing it cannot know.
        ledger::MonthCache cache;
        const ledger::BooksCheckResult checked =
            ledger::CheckBooks(basic(), ledger::Chart(basic()),
                               {QStringLiteral("2014年12月現在"), QStringLiteral("2015年01月現在"),
                                QStringLiteral("2015年02月現在")},
                               cache);
        EXPECT_TRUE(checked.findings.empty());
        EXPECT_EQ(checked.unreadableFiles.size(), 4) << checked.unreadableFiles.join(' ').toStdString();

        QFile::remove(yearFolder(QStringLiteral("2015")));
        QFile::remove(yearFolder(QStringLiteral("2015")) + QStringLiteral(".txt"));
    }
}

// A month whose slips cannot be read would check as an empty month: each
// carried account a 繰越不一致 with both its neighbours. It is named instead.
TEST_F(BooksReadingTest, TheBooksCheckStopsAtAnUnreadableMonth) {
    const QVector<books::CarriedForward> carried = {
        {QStringLiteral("現金"), QStringLiteral("1000"), QStringLiteral("0")},
        {QStringLiteral("売上"), QStringLiteral("0"), QStringLiteral("1000")}};
    ASSERT_TRUE(books::WriteCarriedForward(basic(), "2014", "11", carried));
    ASSERT_TRUE(books::WriteCarriedForward(basic(), "2014", "12", carried));
    ASSERT_TRUE(
        books::WriteCarriedForward(basic(), "2015", "01",
                                   {{QStringLiteral("現金"), QStringLiteral("1500"), QStringLiteral("0")},
                                    {QStringLiteral("売上"), QStringLiteral("0"), QStringLiteral("1500")}}));
    const QStringList months{QStringLiteral("2014年11月現在"), QStringLiteral("2014年12月現在"),
                             QStringLiteral("2015年01月現在")};
    auto check = [&] {
        ledger::MonthCache cache;
        return ledger::CheckBooks(basic(), ledger::Chart(basic()), months, cache);
    };
    ASSERT_TRUE(check().findings.empty()) << "the books agree";

    const QString slips = ledger::SlipFilePath(basic(), QStringLiteral("2014年12月現在"));
    ASSERT_TRUE(QFile::remove(slips));
    ASSERT_TRUE(QDir().mkpath(slips)); // a folder in the file's place
    const ledger::BooksCheckResult result = check();
    EXPECT_TRUE(result.findings.empty()) << result.findings.size() << " findings of an unread month";
    EXPECT_EQ(result.unreadableFiles, QStringList{slips});
}
