// The text modes load Qt Core and the books' libraries only: no Qt Gui,
// widgets, printer, charts or qpdf. The printing and window rows are handed
// to the window program in the same process (execv, the same arguments), and
// a missing window program is said in words. The dynamic loader's own record
// (LD_DEBUG=files) names every library a run loads, plugins included.
#include "BooksFixture.h"
#include "DemoBooks.h"
#include "ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

const QStringList kGuiLibraries{QStringLiteral("libQt6Gui.so"), QStringLiteral("libQt6Widgets.so"),
                                QStringLiteral("libQt6PrintSupport.so"), QStringLiteral("libQt6Charts.so"),
                                QStringLiteral("libqpdf.so")};

struct Traced : RunResult {
    QStringList loaderRecords; // one per process: the files LD_DEBUG wrote
    QString loaded;            // every library those records name
};

Traced RunTraced(const QString& program, const QStringList& arguments, const QString& traceFolder) {
    QDir(traceFolder).removeRecursively();
    QDir().mkpath(traceFolder);
    Traced r;
    static_cast<RunResult&>(r) =
        RunProgram(program, arguments,
                   RunOptions()
                       .with(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"))
                       .with(QStringLiteral("LD_DEBUG"), QStringLiteral("files"))
                       .with(QStringLiteral("LD_DEBUG_OUTPUT"), traceFolder + QStringLiteral("/loader")));
    for (const QString& name : QDir(traceFolder).entryList(QDir::Files)) {
        r.loaderRecords << name;
        QFile f(traceFolder + QLatin1Char('/') + name);
        if (f.open(QIODevice::ReadOnly))
            r.loaded += QString::fromUtf8(f.readAll());
    }
    return r;
}

QStringList GuiLibrariesIn(const QString& loaded) {
    QStringList found;
    for (const QString& library : kGuiLibraries)
        if (loaded.contains(library))
            found << library;
    return found;
}

class TextProgramProcessTest : public BooksFixture {
  protected:
    void SetUp() override { ASSERT_GT(demo::WriteDemoBooks(basic(), demo::Options{}), 0); }
    QString trace() const { return dir.path() + QStringLiteral("/trace"); }
};

TEST_F(TextProgramProcessTest, EveryTextModeRunsWithoutQtGui) {
    const QString out = dir.path() + QStringLiteral("/out");
    const QStringList cases[] = {
        {"--accounts"},
        {"--month", "2014-05", "--account", "現金", "--csv"},
        {"--month", "2014-05", "--account", "現金", "--csv", "--encoding", "cp932"},
        {"--month", "2014-05", "--trial-balance"},
        {"--check", "--month", "2014-05"},
        {"--check", "--from", "2014-04", "--to", "2015-03"},
        {"--month", "2014-05", "--slip", "1"},
        {"--from", "2014-04", "--to", "2015-03", "--account", "現金", "--csv"},
        {"--search", "--from", "2014-04", "--to", "2015-03", "--text", "購入"},
        {"--journal", "--from", "2014-04", "--to", "2014-06"},
        {"--trend", "--year", "2014"},
        {"--export", "hledger", "--from", "2014-04", "--to", "2015-03"},
        {"--export", "yayoi", "--from", "2014-04", "--to", "2015-03", "--out", out},
        {"--export", "yayoi-opening", "--year", "2014"},
        {"--help"},
        {"--version"},
        // Refused before any books are read: still no Gui.
        {"--month", "2014-05", "--trial-balance", "--company", "株式会社"},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const Traced r =
            RunTraced(MototyouProgram(), QStringList{QStringLiteral("--data"), basic()} + arguments, trace());
        EXPECT_TRUE(r.status == 0 || r.status == 2) << r.status << " " << r.err.toStdString();
        EXPECT_FALSE(r.out.isEmpty() && r.err.isEmpty() && !QFile::exists(out));
        // The record is there and names Qt Core: the loader did write it.
        EXPECT_EQ(r.loaderRecords.size(), 1);
        EXPECT_TRUE(r.loaded.contains(QStringLiteral("libQt6Core.so"))) << r.loaded.left(400).toStdString();
        EXPECT_EQ(GuiLibrariesIn(r.loaded), QStringList());
    }
}

TEST_F(TextProgramProcessTest, PrintingRowsBecomeTheWindowProgramInTheSameProcess) {
    const QString pdf = dir.path() + QStringLiteral("/試算表.pdf");
    const Traced r =
        RunTraced(MototyouProgram(),
                  {QStringLiteral("--data"), basic(), QStringLiteral("--month"), QStringLiteral("2014-05"),
                   QStringLiteral("--trial-balance"), QStringLiteral("--pdf"), pdf},
                  trace());
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, QStringLiteral("合計残高試算表を印刷しました: %1\n").arg(pdf));
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(5) == "%PDF-");
    // One process (the program replaced itself: no shell, no child) that
    // loaded Qt Gui, which the text program never does.
    EXPECT_EQ(r.loaderRecords.size(), 1) << r.loaderRecords.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(GuiLibrariesIn(r.loaded).contains(QStringLiteral("libQt6Gui.so")));
}

TEST_F(TextProgramProcessTest, WithoutTheWindowProgramTextModesWorkAndPrintingIsRefusedInWords) {
    // The program alone in a folder of its own, as a half-copied install would leave it.
    QTemporaryDir alone;
    const QString copy = alone.path() + QStringLiteral("/mototyou");
    ASSERT_TRUE(QFile::copy(MototyouProgram(), copy));
    ASSERT_TRUE(QFile::setPermissions(copy, QFile::permissions(MototyouProgram())));

    const Traced text =
        RunTraced(copy, {QStringLiteral("--data"), basic(), QStringLiteral("--accounts")}, trace());
    EXPECT_EQ(text.status, 0) << text.err.toStdString();
    EXPECT_TRUE(text.out.startsWith("1,1,"));

    const QString pdf = dir.path() + QStringLiteral("/元帳.pdf");
    const Traced printing = RunTraced(copy,
                                      {QStringLiteral("--data"), basic(), QStringLiteral("--month"),
                                       QStringLiteral("2014-05"), QStringLiteral("--pdf"), pdf},
                                      trace());
    EXPECT_EQ(printing.status, 1);
    EXPECT_TRUE(printing.err.startsWith(
        QStringLiteral("ウィンドウと印刷のプログラムを起動できませんでした: %1/mototyou-window (")
            .arg(QDir(alone.path()).canonicalPath())))
        << printing.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(printing.out.isEmpty());
}

} // namespace
