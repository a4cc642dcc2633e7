// The archive dialog and books that fail the books check: the findings are
// shown first, and the archive is written only when the user carries on.

#include "ArchiveDialog.h"
#include "BooksFixture.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

// The chart holds only 現金, so the slip's credit account 売上 is unregistered and the books check
// yields exactly one finding; the same dialog is then written twice, declined and accepted.
TEST(ArchiveDialogCheck, FindingsAreShownAndTheArchiveWrittenOnlyOnContinue) {
    QTemporaryDir books, outside;
    const QString basic = books.path() + QLatin1Char('/');
    ASSERT_TRUE(books::WriteChart(basic, {{QStringLiteral("現金"), QStringLiteral("0")}}));
    // 売上 is no account of the chart: 未登録科目.
    ASSERT_TRUE(books::WriteSlips(basic, "2014", "05",
                                  {{"2014/05/03", "500", "現金", "店頭売上", "", "売上", "500"}}));
    ArchiveDialog dialog(basic, QStringLiteral("2014年05月現在"));
    // The archive goes into a second temporary directory, so a declined write can be proven by
    // that directory staying wholly empty.
    const QString target = outside.path() + QStringLiteral("/総勘定元帳_2014");
    dialog.FolderField->setText(target);
    dialog.YearBox->setValue(2014);
    QStringList reports, shown;
    dialog.report = [&](const QString& m) { reports << m; };
    for (const bool carryOn : {false, true}) {
        SCOPED_TRACE(carryOn ? "続行" : "中止");
        // This stands in for the question to the user: it records the message and the findings
        // text and answers with the pass's choice.
        dialog.confirmFindings = [&](const QString& message, const QString& findings) {
            shown << message << findings;
            return carryOn;
        };
        dialog.WriteButton->click();
        // Each click asks once, giving a message and the findings; shown is cleared below so the
        // next pass counts afresh.
        ASSERT_EQ(shown.size(), 2);
        EXPECT_TRUE(shown[0].contains(QStringLiteral("1 件の問題"))) << shown[0].toStdString();
        EXPECT_TRUE(shown[1].contains(QStringLiteral("未登録科目,2014-05,1,1,売上")))
            << shown[1].toStdString();
        shown.clear();
        // The check report lands in the target only when the user carried on.
        EXPECT_EQ(QFileInfo::exists(target + QStringLiteral("/帳簿チェック_2014.csv")), carryOn);
        if (!carryOn) {
            EXPECT_EQ(dialog.LastResult().status, YearArchive::Status::CheckFailed);
            // Declining reports nothing and leaves no entry at all in the outside directory,
            // hidden ones included, so the accepted pass starts clean.
            EXPECT_TRUE(reports.isEmpty());
            EXPECT_TRUE(QDir(outside.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        } else {
            EXPECT_EQ(dialog.LastResult().status, YearArchive::Status::Written)
                << dialog.LastResult().message.toStdString();
        }
    }
}
