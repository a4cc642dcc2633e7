// What the printing modes put on paper, read back from their PDFs as a user
// would see them: texts from the books in their columns, the journal's 頁繰越
// chain, the trend's page, the paper's rim, and books that could not be read.
#include "BooksFixture.h"
#include "Ledger.h"
#include "PageStyle.h"
#include "ProgramRun.h"

#include <QDir>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A word pdftotext -bbox finds, with its page.
struct Word {
    int page = 0;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    QString text;
};

struct Page {
    double width = 0, height = 0;
};

books::SlipLine Line(const QString& day, const QString& debit, const QString& credit, int amount,
                     const QString& description = QStringLiteral("摘要"), const QString& text2 = {},
                     const QString& division = QStringLiteral("0")) {
    books::SlipLine l;
    l.date = QStringLiteral("2014/04/") + day;
    l.debitAccount = debit;
    l.creditAccount = credit;
    l.debitAmount = l.creditAmount = QString::number(amount);
    l.description = description;
    l.text2 = text2;
    l.division = division;
    return l;
}

class PaperProcessTest : public ::testing::Test {
  protected:
    QTemporaryDir config; // the user's settings, apart from the real ones
    QTemporaryDir out;

    void SetUp() override {
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        // The settings' folder is fixed at their first use in this process.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    }

    RunResult Run(const QString& data, const QStringList& arguments) const {
        return RunMototyou(QStringList{"--data", data} + arguments,
                           RunOptions().with("XDG_CONFIG_HOME", config.path()));
    }

    // The text of each page.
    static QStringList Pages(const QString& pdf, bool layout = false) {
        QStringList arguments{pdf, QStringLiteral("-")};
        if (layout)
            arguments.prepend(QStringLiteral("-layout"));
        QStringList pages =
            RunProgram(QStringLiteral("pdftotext"), arguments).text().split(QLatin1Char('\f'));
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }

    // Every word with its box, and the size of each page.
    static QVector<Word> Words(const QString& pdf, QVector<Page>* pages = nullptr) {
        const QString html =
            RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")})
                .text();
        static const QRegularExpression page(
            QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">"));
        static const QRegularExpression word(
            QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                           "yMax=\"([0-9.]+)\">([^<]*)</word>"));
        QVector<Word> words;
        int at = 0;
        for (const QString& line : html.split(QLatin1Char('\n'))) {
            if (const auto m = page.match(line); m.hasMatch()) {
                ++at;
                if (pages)
                    *pages << Page{m.captured(1).toDouble(), m.captured(2).toDouble()};
            } else if (const auto w = word.match(line); w.hasMatch()) {
                words << Word{at,
                              w.captured(1).toDouble(),
                              w.captured(2).toDouble(),
                              w.captured(3).toDouble(),
                              w.captured(4).toDouble(),
                              w.captured(5)};
            }
        }
        return words;
    }

    QString OutPath(const QString& name) const { return out.path() + QLatin1Char('/') + name; }
};

// A control character where paper shows it: a space.
QString AsShown(QString text) {
    for (QChar& c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    return text;
}

// Books whose every printed text holds control characters, and their twin
// with a space in place of each. (Inside the texts: the ledgers trim the
// spaces at a cell's ends, which would set the twin apart.)
void WriteBooks(const QString& basic, bool hostile) {
    const auto t = [hostile](const QString& text) { return hostile ? text : AsShown(text); };
    ASSERT_TRUE(books::WriteChart(basic, {{QStringLiteral("現金"), QStringLiteral("0")},
                                          {t(QStringLiteral("売\t上")), QStringLiteral("4")},
                                          {t(QStringLiteral("雑\x1b[2J費")), QStringLiteral("5")}}));
    ASSERT_TRUE(books::WriteCarriedForward(basic, "2014", "04", {{QStringLiteral("現金"), "1000", "0"}}));
    ASSERT_TRUE(books::WriteSlips(
        basic, "2014", "04",
        {Line("05", QStringLiteral("現金"), t(QStringLiteral("売\t上")), 12000, t(QStringLiteral("摘\t=1+1")),
              t(QStringLiteral("改\r\n行")), t(QStringLiteral("1\t1"))),
         Line("07", t(QStringLiteral("雑\x1b[2J費")), QStringLiteral("現金"), 3000,
              t(QStringLiteral("削\x7f除\x0c頁")), t(QStringLiteral("題\x1b]0;題\x07題")))}));
}

} // namespace

// Every printed report of books whose texts hold tabs, line breaks and a
// terminal's codes prints exactly what it prints when each is a space: the
// same words in the same places, every amount and balance in its column.
TEST_F(PaperProcessTest, HostileTextsPrintAsSpacesInEveryColumnOfEveryPrintedReport) {
    QTemporaryDir hostile, shown;
    WriteBooks(hostile.path() + QLatin1Char('/'), true);
    WriteBooks(shown.path() + QLatin1Char('/'), false);
    struct Mode {
        const char* name;
        QStringList arguments;
        QStringList pdfs; // written under the output folder
    };
    const Mode modes[] = {
        {"ledgers", {"--month", "2014-04", "--mode", "all", "--pdf", "@/a.pdf"}, {"a.pdf"}},
        {"trial balance", {"--month", "2014-04", "--trial-balance", "--pdf", "@/a.pdf"}, {"a.pdf"}},
        {"journal", {"--journal", "--from", "2014-04", "--to", "2014-04", "--pdf", "@/a.pdf"}, {"a.pdf"}},
        {"trend", {"--trend", "--year", "2014", "--pdf", "@/a.pdf"}, {"a.pdf"}},
        {"archive",
         {"--archive", "@/archive", "--year", "2014", "--force-check"},
         {"archive/総勘定元帳_2014.pdf", "archive/仕訳帳_2014.pdf"}},
    };
    for (const bool carry : {false, true}) {
        for (const Mode& mode : modes) {
            SCOPED_TRACE(testing::Message() << mode.name << (carry ? " with 頁繰越" : ""));
            QTemporaryDir hostileOut, shownOut;
            auto arguments = [&](const QTemporaryDir& folder) {
                QStringList a = mode.arguments;
                a.replaceInStrings(QStringLiteral("@"), folder.path());
                if (carry)
                    a << QStringLiteral("--page-carry") << QStringLiteral("--page-numbers");
                return a;
            };
            const RunResult h = Run(hostile.path(), arguments(hostileOut));
            const RunResult s = Run(shown.path(), arguments(shownOut));
            ASSERT_EQ(h.status, s.status) << h.err.toStdString();
            ASSERT_LE(h.status, 1) << h.err.toStdString();
            for (const QString& pdf : mode.pdfs) {
                SCOPED_TRACE(pdf.toStdString());
                const QVector<Word> a = Words(hostileOut.path() + QLatin1Char('/') + pdf);
                const QVector<Word> b = Words(shownOut.path() + QLatin1Char('/') + pdf);
                ASSERT_FALSE(a.isEmpty());
                ASSERT_EQ(a.size(), b.size());
                for (qsizetype i = 0; i < a.size(); ++i) {
                    EXPECT_EQ(a[i].text, b[i].text);
                    EXPECT_EQ(a[i].page, b[i].page) << a[i].text.toStdString();
                    EXPECT_DOUBLE_EQ(a[i].xMin, b[i].xMin) << a[i].text.toStdString();
                    EXPECT_DOUBLE_EQ(a[i].yMin, b[i].yMin) << a[i].text.toStdString();
                }
            }
        }
    }
    // A 摘要 that starts with a tab: the text after it is there, with the
    // balance after it (12,000 on 1,000 carried forward) on the same line.
    QTemporaryDir folder;
    const QString basic = folder.path() + QLatin1Char('/');
    ASSERT_TRUE(books::WriteChart(basic, {{QStringLiteral("現金"), QStringLiteral("0")},
                                          {QStringLiteral("売上"), QStringLiteral("4")}}));
    ASSERT_TRUE(books::WriteCarriedForward(basic, "2014", "04", {{QStringLiteral("現金"), "1000", "0"}}));
    ASSERT_TRUE(books::WriteSlips(
        basic, "2014", "04",
        {Line("05", QStringLiteral("現金"), QStringLiteral("売上"), 12000, QStringLiteral("\t=1+1"))}));
    ASSERT_EQ(
        Run(folder.path(), {"--month", "2014-04", "--mode", "all", "--pdf", folder.path() + "/l.pdf"}).status,
        0);
    const QString first = Pages(folder.path() + "/l.pdf", true).value(0);
    static const QRegularExpression line(QStringLiteral("=1\\+1 .*12,?000 +0 +13,000"));
    EXPECT_TRUE(line.match(first).hasMatch()) << first.toStdString();
}

// --journal --pdf --page-carry on a month of about 800 lines in slips of many
// sizes: every page but the last ends with 次頁へ繰越, every page but the first
// opens with 前頁より繰越, and the two carry the same figures.
TEST_F(PaperProcessTest, TheJournalsCarryRowsChainEveryPageOfAFullMonth) {
    QTemporaryDir data;
    const QString basic = data.path() + QLatin1Char('/');
    ASSERT_TRUE(books::WriteChart(basic, {{QStringLiteral("現金"), QStringLiteral("0")},
                                          {QStringLiteral("売上"), QStringLiteral("4")},
                                          {QStringLiteral("仕入"), QStringLiteral("5")}}));
    QVector<books::SlipLine> lines;
    const int sizes[] = {1, 3, 12, 30, 2, 34, 5, 33, 8, 35, 1, 20, 17, 29, 4, 36, 6, 2, 40, 9};
    int slip = 0;
    while (lines.size() < 800) {
        const int size = sizes[slip % std::size(sizes)];
        const QString day = QStringLiteral("%1").arg(1 + slip % 28, 2, 10, QLatin1Char('0'));
        // One debit per line against one credit of the whole on the slip's last line.
        for (int k = 1; k < size; ++k) {
            books::SlipLine l = Line(day, QStringLiteral("仕入"), {}, 100 * k);
            l.creditAmount.clear();
            lines << l;
        }
        books::SlipLine last = Line(day, QStringLiteral("仕入"), QStringLiteral("現金"), 100 * size);
        last.creditAmount = QString::number(100 * size * (size + 1) / 2);
        lines << last;
        ++slip;
    }
    ASSERT_TRUE(books::WriteSlips(basic, "2014", "04", lines));
    const QString pdf = OutPath(QStringLiteral("j.pdf"));
    const RunResult r = Run(data.path(), {"--journal", "--from", "2014-04", "--to", "2014-04", "--pdf", pdf,
                                          "--page-numbers", "--page-carry"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList pages = Pages(pdf, true);
    ASSERT_GE(pages.size(), 20);
    static const QRegularExpression figures(QStringLiteral("[0-9][0-9,]*"));
    auto figuresOf = [](const QString& page, const QString& label) {
        for (const QString& line : page.split(QLatin1Char('\n')))
            if (line.contains(label)) {
                QStringList out;
                for (auto it = figures.globalMatch(line); it.hasNext();)
                    out << it.next().captured();
                return out;
            }
        return QStringList{QStringLiteral("none")};
    };
    for (int p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(testing::Message() << "page " << p + 1 << " of " << pages.size());
        EXPECT_EQ(pages[p].count(QStringLiteral("次頁へ繰越")), p + 1 < pages.size() ? 1 : 0);
        EXPECT_EQ(pages[p].count(QStringLiteral("前頁より繰越")), p > 0 ? 1 : 0);
        if (p > 0) {
            const QStringList previous = figuresOf(pages[p], QStringLiteral("前頁より繰越"));
            EXPECT_EQ(previous, figuresOf(pages[p - 1], QStringLiteral("次頁へ繰越")));
            EXPECT_EQ(previous.size(), 2) << previous.join(' ').toStdString();
        }
        EXPECT_TRUE(pages[p].contains(QStringLiteral("%1 / %2").arg(p + 1).arg(pages.size())));
    }
}

// The trend is printed in the page style of every printing mode: the company
// kept for the folder or named on the command line, page numbers through the
// charts, the filled page with the charts' axes and titles, all on the paper.
TEST_F(PaperProcessTest, TheTrendTakesTheCompanyAndThePageOptionsOnEveryPage) {
    QTemporaryDir data;
    const QString basic = data.path() + QLatin1Char('/');
    WriteBooks(basic, false);
    PageStyle::SaveCompany(basic, {QStringLiteral("株式会社 丘の上"), QStringLiteral("Okanoue K.K.")});
    struct Case {
        QStringList arguments;
        QStringList everyPage;
        QStringList nowhere;
        bool numbered;
    };
    const Case cases[] = {
        {{}, {"丘の上", "Okanoue K.K."}, {"楠野", "Kusuno"}, false},
        {{"--company", "合同会社 海辺", "--page-numbers", "--fill-page"},
         {"海辺"},
         {"丘の上", "Okanoue"},
         true},
        {{"--company", "海辺", "--company-latin", "Umibe LLC", "--page-numbers", "--page-carry"},
         {"海辺", "Umibe LLC"},
         {"丘の上"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const QString pdf = OutPath(QStringLiteral("t.pdf"));
        const RunResult r =
            Run(data.path(), QStringList{"--trend", "--year", "2014", "--pdf", pdf} + c.arguments);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        const QStringList pages = Pages(pdf);
        ASSERT_EQ(pages.size(), 4) << "the table, then the charts of 現金, 売上 and 雑費";
        for (int p = 0; p < pages.size(); ++p) {
            SCOPED_TRACE(p + 1);
            for (const QString& text : c.everyPage)
                EXPECT_TRUE(pages[p].contains(text)) << text.toStdString() << "\n" << pages[p].toStdString();
            for (const QString& text : c.nowhere)
                EXPECT_FALSE(pages[p].contains(text)) << text.toStdString();
            EXPECT_EQ(pages[p].contains(QStringLiteral("%1 / 4").arg(p + 1)), c.numbered);
            if (p > 0) {
                // A chart keeps its title and its month axis.
                EXPECT_TRUE(pages[p].contains(QStringLiteral("残高"))) << pages[p].toStdString();
                EXPECT_TRUE(pages[p].contains(QStringLiteral("2014-04"))) << pages[p].toStdString();
                EXPECT_TRUE(pages[p].contains(QStringLiteral("2015-03"))) << pages[p].toStdString();
            }
        }
    }
}

// Nothing is printed within 4 mm of the paper's edge, on the default page and
// on a filled one, in every printing mode.
TEST_F(PaperProcessTest, NothingIsPrintedWithinFourMillimetresOfThePapersEdge) {
    QTemporaryDir data;
    WriteBooks(data.path() + QLatin1Char('/'), false);
    const double rim = 4 * 72 / 25.4;
    const QStringList modes[] = {
        {"--month", "2014-04", "--mode", "all"},
        {"--month", "2014-04", "--trial-balance"},
        {"--journal", "--from", "2014-04", "--to", "2014-04"},
        {"--trend", "--year", "2014"},
    };
    for (const QStringList& mode : modes)
        for (const QStringList& options :
             {QStringList{"--page-numbers"}, QStringList{"--fill-page", "--page-numbers"}}) {
            SCOPED_TRACE((mode + options).join(' ').toStdString());
            const QString pdf = OutPath(QStringLiteral("r.pdf"));
            ASSERT_EQ(Run(data.path(), mode + options + QStringList{"--pdf", pdf}).status, 0);
            QVector<Page> pages;
            const QVector<Word> words = Words(pdf, &pages);
            ASSERT_FALSE(words.isEmpty());
            bool sawCompany = false;
            for (const Word& w : words) {
                const Page& page = pages.value(w.page - 1);
                EXPECT_GE(w.xMin, rim) << w.text.toStdString();
                EXPECT_LE(w.xMax, page.width - rim) << w.text.toStdString();
                EXPECT_GE(w.yMin, rim) << w.text.toStdString();
                EXPECT_LE(w.yMax, page.height - rim) << w.text.toStdString();
                sawCompany = sawCompany || w.text.contains(QStringLiteral("楠野彩陶舎"));
            }
            EXPECT_TRUE(sawCompany);
        }
}

// A PDF over a month whose books cannot be read says so on every page, in the
// program's words (status 1 as before): it never passes for a month without books.
TEST_F(PaperProcessTest, EveryPageOfAnUnreadableMonthSaysItsBooksCouldNotBeRead) {
    QTemporaryDir data;
    const QString basic = data.path() + QLatin1Char('/');
    WriteBooks(basic, false);
    ASSERT_TRUE(books::WriteCarriedForward(basic, "2014", "05", {{QStringLiteral("現金"), "10000", "0"}}));
    const QString slips = ledger::SlipFilePath(basic, QStringLiteral("2014年05月現在"));
    ASSERT_TRUE(QDir().mkpath(slips));
    const QStringList modes[] = {
        {"--month", "2014-05", "--mode", "all"},
        {"--month", "2014-05", "--trial-balance"},
        {"--journal", "--from", "2014-04", "--to", "2014-05"},
        {"--trend", "--year", "2014"},
    };
    for (const QStringList& mode : modes)
        for (const QStringList& options : {QStringList{}, QStringList{"--fill-page", "--page-carry"}}) {
            SCOPED_TRACE((mode + options).join(' ').toStdString());
            const QString pdf = OutPath(QStringLiteral("u.pdf"));
            QFile::remove(pdf);
            const RunResult r = Run(data.path(), mode + options + QStringList{"--pdf", pdf});
            EXPECT_EQ(r.status, 1) << r.err.toStdString();
            const QStringList pages = Pages(pdf);
            ASSERT_FALSE(pages.isEmpty());
            for (int p = 0; p < pages.size(); ++p)
                EXPECT_TRUE(pages[p].contains(QStringLiteral("読めない帳簿のファイルがあり")))
                    << p + 1 << "\n"
                    << pages[p].toStdString();
        }
}
