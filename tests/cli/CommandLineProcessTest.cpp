// The program as a user runs it: exit statuses, messages on standard error,
// and what is (not) left on disk. Books are written by the books writer.
#include "BooksFixture.h"
#include "Ledger.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Result {
    bool finished = false;
    int status = -1;
    QByteArray out;
    QString err;
};

struct RunOptions {
    QString standardOutput;        // a file to write standard output into
    bool noDisplay = false;        // neither DISPLAY nor WAYLAND_DISPLAY nor a Qt platform
    QStringList unset;             // further variables to remove
    qint64 fileSizeLimitBytes = 0; // a "full disk" for the files the program writes
};

Result RunMototyou(const QStringList& arguments, const RunOptions& options = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LANG", "C.UTF-8");
    env.insert("LC_ALL", "C.UTF-8");
    QStringList unset = options.unset;
    if (options.noDisplay)
        unset << "DISPLAY"
              << "WAYLAND_DISPLAY"
              << "QT_QPA_PLATFORM";
    for (const QString& name : unset)
        env.remove(name);
    p.setProcessEnvironment(env);
    if (!options.standardOutput.isEmpty())
        p.setStandardOutputFile(options.standardOutput);
    if (options.fileSizeLimitBytes > 0) {
        const rlim_t limit = static_cast<rlim_t>(options.fileSizeLimitBytes);
        p.setChildProcessModifier([limit] {
            // Writes beyond the limit fail with EFBIG, as on a full disk, instead of a signal.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit l{limit, limit};
            setrlimit(RLIMIT_FSIZE, &l);
        });
    }
    p.start(QStringLiteral(MOTOTYOU_PROGRAM), arguments);
    Result r;
    // Only a guard against a hang (a pipe read as a file): nothing here measures time.
    r.finished = p.waitForFinished(60000);
    if (!r.finished) {
        p.kill();
        p.waitForFinished();
    }
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

bool IsCharacterDevice(const char* path) {
    struct stat st {};
    return ::stat(path, &st) == 0 && S_ISCHR(st.st_mode);
}

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

books::SlipLine Slip(const QString& day, const QString& debit, const QString& credit, const QString& amount) {
    books::SlipLine l;
    l.date = QStringLiteral("2014/05/") + day;
    l.debitAmount = amount;
    l.debitAccount = debit;
    l.description = QStringLiteral("摘要") + day;
    l.creditAccount = credit;
    l.creditAmount = amount;
    return l;
}

class CommandLineProcess : public BooksFixture {
  protected:
    QTemporaryDir out; // outside the books
    QString books() const { return dir.path(); }
    QString outPath(const QString& name) const { return out.path() + QLatin1Char('/') + name; }

    void SetUp() override {
        ASSERT_TRUE(books::WriteChart(basic(), {{"現金", "0"}, {"売上", "4"}, {"***", "0"}, {"仕入", "5"}}));
        ASSERT_TRUE(books::WriteCarriedForward(basic(), "2014", "05", {{"現金", "1000", "0"}}));
        ASSERT_TRUE(books::WriteSlips(
            basic(), "2014", "05", {Slip("03", "現金", "売上", "500"), Slip("09", "仕入", "現金", "200")}));
    }

    // Every path under the books with a digest of its bytes: a refused run changes none of it.
    QStringList Snapshot(const QString& root) const {
        QStringList entries;
        QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info(path);
            entries
                << path + QLatin1Char(' ') +
                       (info.isFile()
                            ? QString::fromLatin1(
                                  QCryptographicHash::hash(FileBytes(path), QCryptographicHash::Sha1).toHex())
                            : QStringLiteral("folder"));
        }
        entries.sort();
        return entries;
    }

    void WritePageSetup(const QByteArray& text) {
        ASSERT_TRUE(books::WriteFile(basic() + QStringLiteral("設定/元帳プリンター設定"), text));
    }
};

// Refusals: status 2, a message naming the fault, nothing on standard output,
// and neither the books nor the output folder changed.
struct RefusalCase {
    const char* name;
    QStringList arguments; // "{books}" and "{out}" stand for the folders
    const char* message;
    bool noDisplay = false;
};

} // namespace

TEST_F(CommandLineProcess, RefusedInvocationsSayWhyAndChangeNothing) {
    ASSERT_TRUE(QFile::link(basic() + QStringLiteral("設定"), outPath("settings-link")));
    const RefusalCase cases[] = {
        {"conflicting modes",
         {"--data", "{books}", "--accounts", "--csv"},
         "--accounts と --csv は同時に指定できません"},
        {"csv and pdf",
         {"--data", "{books}", "--month", "2014-05", "--account", "現金", "--csv", "--pdf", "{out}/a.pdf"},
         "--csv と --pdf は同時に指定できません"},
        {"an option twice",
         {"--data", "{books}", "--month", "2014-05", "--account", "現金", "--account", "売上", "--csv"},
         "--account は一度だけ指定できます"},
        {"an empty PDF name", {"--data", "{books}", "--month", "2014-05", "--pdf", ""}, "--pdf の値が空です"},
        {"an option as a value",
         {"--data", "{books}", "--account", "--csv"},
         "--account の後に値がありません"},
        {"a window without a display",
         {"--data", "{books}", "--month", "2014-05", "--account", "現金"},
         "ウィンドウを開くにはディスプレイが必要です",
         true},
        {"the bare window without a display",
         {"--data", "{books}"},
         "ウィンドウを開くにはディスプレイが必要です",
         true},
        {"month 0000-01",
         {"--data", "{books}", "--month", "0000-01", "--account", "現金", "--csv"},
         "月の指定が正しくありません"},
        {"month before 1920",
         {"--data", "{books}", "--month", "1919-12", "--account", "現金", "--csv"},
         "月の指定が正しくありません"},
        {"month after 2100",
         {"--data", "{books}", "--month", "2101-01", "--pdf", "{out}/a.pdf"},
         "月の指定が正しくありません"},
        {"month with a line break",
         {"--data", "{books}", "--month", "2014-06\n", "--account", "現金", "--csv"},
         "月の指定が正しくありません"},
        {"month 13",
         {"--data", "{books}", "--month", "2014-13", "--account", "現金", "--csv"},
         "月の指定が正しくありません"},
        // One range and one message for every month, year and date a mode takes.
        {"a books check before 1920",
         {"--data", "{books}", "--check", "--from", "1919-12", "--to", "2014-05"},
         "月の指定が正しくありません (YYYY-MM、1920-01 から 2100-12 まで): 1919-12"},
        {"a period ledger before 1920",
         {"--data", "{books}", "--from", "1919-04", "--to", "1919-05", "--account", "現金", "--csv"},
         "月の指定が正しくありません (YYYY-MM、1920-01 から 2100-12 まで): 1919-04"},
        {"a period ledger after 2100",
         {"--data", "{books}", "--from", "2101-04", "--to", "2101-05", "--account", "現金", "--csv"},
         "月の指定が正しくありません (YYYY-MM、1920-01 から 2100-12 まで): 2101-04"},
        {"a search from before 1920",
         {"--data", "{books}", "--search", "--from", "1919-12", "--to", "2014-05"},
         "日付の指定が正しくありません (YYYY-MM または YYYY-MM-DD、1920-01 から 2100-12 まで): 1919-12"},
        {"a search to a day after 2100",
         {"--data", "{books}", "--search", "--from", "2014-05", "--to", "2101-01-01"},
         "日付の指定が正しくありません (YYYY-MM または YYYY-MM-DD、1920-01 から 2100-12 まで): 2101-01-01"},
        {"an archive of fiscal 1919",
         {"--data", "{books}", "--archive", "{out}/a", "--year", "1919"},
         "年度の指定が正しくありません (年度の始まる年 YYYY、1920 から 2099 まで): 1919"},
        {"an archive of fiscal 2100, which ends in 2101",
         {"--data", "{books}", "--archive", "{out}/a", "--year", "2100"},
         "年度の指定が正しくありません (年度の始まる年 YYYY、1920 から 2099 まで): 2100"},
        {"an unknown account",
         {"--data", "{books}", "--month", "2014-06", "--account", "存在しない", "--csv"},
         "勘定科目「存在しない」が見つかりません"},
        {"a PDF onto the chart",
         {"--data", "{books}", "--month", "2014-05", "--pdf", "{books}/設定/勘定科目"},
         "帳簿のフォルダ (設定) の中には書き出しません"},
        {"a PDF onto the chart through a link and ..",
         {"--data", "{books}", "--month", "2014-05", "--pdf",
          "{out}/settings-link/../settings-link/勘定科目"},
         "帳簿のフォルダ (設定) の中には書き出しません"},
        {"a PDF among the slips",
         {"--data", "{books}", "--month", "2014-05", "--pdf", "{books}/振替伝票データ/2014/元帳.pdf"},
         "帳簿のフォルダ (振替伝票データ) の中には書き出しません"},
        {"a PDF onto the settings folder itself",
         {"--data", "{books}", "--month", "2014-05", "--pdf", "{books}/設定"},
         "帳簿のフォルダ (設定) の中には書き出しません"},
        {"an unknown print mode",
         {"--data", "{books}", "--month", "2014-05", "--pdf", "{out}/a.pdf", "--mode", "some"},
         "--mode には moving, all, account のいずれかを指定してください"},
        {"an account the print mode does not use",
         {"--data", "{books}", "--month", "2014-05", "--pdf", "{out}/a.pdf", "--mode", "all", "--account",
          "現金"},
         "--account は --mode account と一緒に指定します"},
        {"a data folder that does not exist",
         {"--data", "{out}/mistyped", "--accounts"},
         "データフォルダが見つかりません"},
        {"a window on a data folder that does not exist",
         {"--data", "{out}/mistyped", "--month", "2014-05"},
         "データフォルダが見つかりません"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList booksBefore = Snapshot(books()), outBefore = Snapshot(out.path());
        QStringList arguments;
        for (QString a : c.arguments)
            arguments << a.replace("{books}", books()).replace("{out}", out.path());
        RunOptions options;
        options.noDisplay = c.noDisplay;
        const Result r = RunMototyou(arguments, options);
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.status, 2) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(Snapshot(books()), booksBefore);
        EXPECT_EQ(Snapshot(out.path()), outBefore);
    }
}

TEST_F(CommandLineProcess, ModesThatReadTheChartNeedIt) {
    QTemporaryDir empty;
    const QStringList modes[] = {
        {"--accounts"},
        {"--month", "2014-05", "--account", "現金", "--csv"},
        {"--month", "2014-05", "--pdf", outPath("a.pdf")},
    };
    for (const QStringList& mode : modes) {
        const Result r = RunMototyou(QStringList{"--data", empty.path()} + mode);
        EXPECT_EQ(r.status, 2) << mode.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("勘定科目のファイルがありません"))) << r.err.toStdString();
        EXPECT_TRUE(QDir(empty.path()).isEmpty()) << "nothing made in a folder without books";
    }
    EXPECT_FALSE(QFile::exists(outPath("a.pdf")));
}

// Output that cannot be written: status 1 and a message, never a reported success.
TEST_F(CommandLineProcess, FullStandardOutputFails) {
    const QStringList invocations[] = {
        {"--data", books(), "--month", "2014-05", "--account", "現金", "--csv"},
        {"--data", books(), "--accounts"},
        {"--help"},
        {"--version"},
        {"--data", books(), "--month", "2014-05", "--trial-balance"},
        {"--data", books(), "--check", "--month", "2014-05"},
        {"--data", books(), "--month", "2014-05", "--slip", "1"},
        {"--data", books(), "--from", "2014-05", "--to", "2014-05", "--account", "現金", "--csv"},
        {"--data", books(), "--search", "--from", "2014-05", "--to", "2014-05"},
    };
    for (const QStringList& arguments : invocations) {
        RunOptions options;
        options.standardOutput = QStringLiteral("/dev/full");
        const Result r = RunMototyou(arguments, options);
        EXPECT_EQ(r.status, 1) << arguments.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("標準出力に書き出せませんでした"))) << r.err.toStdString();
    }
}

// The ledgers' PDF and the trial balance's alike.
const QStringList kPdfModes[] = {{"--mode", "all"}, {"--trial-balance"}};

TEST_F(CommandLineProcess, APdfOnAFullDeviceFailsAndTheDeviceStays) {
    for (const QStringList& mode : kPdfModes) {
        const Result r =
            RunMototyou(QStringList{"--data", books(), "--month", "2014-05", "--pdf", "/dev/full"} + mode);
        EXPECT_EQ(r.status, 1) << mode.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("PDF を書き出せませんでした: /dev/full")))
            << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QStringLiteral("印刷しました")));
        EXPECT_TRUE(IsCharacterDevice("/dev/full")) << "a rename must never replace the device";
    }
}

TEST_F(CommandLineProcess, APdfThatDoesNotFitLeavesTheOldFileAndNothingPartial) {
    for (const QStringList& mode : kPdfModes) {
        SCOPED_TRACE(mode.join(' ').toStdString());
        const QString pdf = outPath("元帳.pdf");
        ASSERT_TRUE(books::WriteFile(pdf, "the old ledger"));
        const QStringList arguments =
            QStringList{"--data", books(), "--month", "2014-05", "--pdf", pdf} + mode;
        RunOptions options;
        options.fileSizeLimitBytes = 1024; // far less than one page with its fonts
        const Result r = RunMototyou(arguments, options);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("PDF を書き出せませんでした"))) << r.err.toStdString();
        EXPECT_EQ(FileBytes(pdf), "the old ledger");
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"元帳.pdf"});

        // Without the limit the same run replaces it.
        const Result done = RunMototyou(arguments);
        EXPECT_EQ(done.status, 0) << done.err.toStdString();
        EXPECT_TRUE(FileBytes(pdf).startsWith("%PDF"));
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"元帳.pdf"});
    }
}

// A books file that is there but cannot be read (here a folder in its place,
// which no one can read as a file, root included) is named on standard error
// and fails the run in every mode that reads it; it is never a month without
// movement reported as success.
TEST_F(CommandLineProcess, UnreadableBooksFilesAreNamedAndFailTheRun) {
    const QString slips = ledger::SlipFilePath(basic(), QStringLiteral("2014年05月現在"));
    ASSERT_TRUE(QFile::remove(slips));
    ASSERT_TRUE(QDir().mkpath(slips));
    const QStringList modes[] = {
        {"--month", "2014-05", "--account", "現金", "--csv"},
        {"--month", "2014-05", "--pdf", outPath("a.pdf"), "--mode", "all"},
        {"--month", "2014-05", "--trial-balance"},
        {"--check", "--month", "2014-05"},
        {"--month", "2014-05", "--slip", "1"},
        {"--from", "2014-05", "--to", "2014-05", "--account", "現金", "--csv"},
        {"--search", "--from", "2014-05", "--to", "2014-05"},
    };
    for (const QStringList& mode : modes) {
        const Result r = RunMototyou(QStringList{"--data", books()} + mode);
        EXPECT_EQ(r.status, 1) << mode.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("帳簿のファイルを読めませんでした: ") + slips))
            << mode.join(' ').toStdString() << ": " << r.err.toStdString();
    }

    // The chart likewise.
    const QString chart = basic() + QStringLiteral("設定/勘定科目");
    ASSERT_TRUE(QFile::remove(chart));
    ASSERT_TRUE(QDir().mkpath(chart));
    for (const QStringList& mode :
         {QStringList{"--accounts"}, QStringList{"--month", "2014-05", "--trial-balance"}}) {
        const Result r = RunMototyou(QStringList{"--data", books()} + mode);
        EXPECT_EQ(r.status, 1) << mode.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("帳簿のファイルを読めませんでした: ") + chart))
            << r.err.toStdString();
    }
}

TEST_F(CommandLineProcess, APipeAsThePageSetupDoesNotHoldThePdf) {
    const QString setup = basic() + QStringLiteral("設定/元帳プリンター設定");
    ASSERT_EQ(::mkfifo(QFile::encodeName(setup).constData(), 0600), 0);
    const QString pdf = outPath("a.pdf");
    const Result r = RunMototyou({"--data", books(), "--month", "2014-05", "--pdf", pdf});
    ASSERT_TRUE(r.finished) << "blocked on the pipe";
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("用紙設定のファイルが通常のファイルではないため使いません")))
        << r.err.toStdString();
    EXPECT_TRUE(FileBytes(pdf).startsWith("%PDF"));
}

TEST_F(CommandLineProcess, ARefusedPageSetupIsNamedAndThePdfUsesA4) {
    WritePageSetup("version=1\r\npaper=B4\r\nmargins=-5;0;0;0\r\n");
    const QString pdf = outPath("a.pdf");
    const Result r = RunMototyou({"--data", books(), "--month", "2014-05", "--pdf", pdf});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("用紙設定が正しくないため既定の用紙を使います")))
        << r.err.toStdString();
    EXPECT_TRUE(FileBytes(pdf).contains("/MediaBox [0 0 595.000000 842.000000]")) << "A4 portrait";
}

// A user of the command line sees the program's words only: Qt's start-up
// remarks stay out, and control characters of arguments come out escaped.
TEST_F(CommandLineProcess, StandardErrorCarriesOnlyTheProgramsOwnWords) {
    const QString pdf = outPath("a.pdf");
    RunOptions options;
    options.unset << "XDG_RUNTIME_DIR"
                  << "QT_QPA_PLATFORM";
    const Result printed = RunMototyou({"--data", books(), "--month", "2014-05", "--pdf", pdf}, options);
    EXPECT_EQ(printed.status, 0);
    EXPECT_EQ(printed.err.toStdString(), QStringLiteral("3 科目を印刷しました: %1\n").arg(pdf).toStdString());

    const Result failed =
        RunMototyou({"--data", books(), "--month", "2014-05", "--pdf", "/dev/full"}, options);
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err.count(QLatin1Char('\n')), 1) << failed.err.toStdString();

    const Result escaped = RunMototyou({"--data", books(), "--month", "2014-05", "--account",
                                        QStringLiteral("\x1b[2J\x1b[31m赤\r"), "--csv"});
    EXPECT_EQ(escaped.status, 2);
    EXPECT_TRUE(escaped.err.contains(QStringLiteral("「\\x1b[2J\\x1b[31m赤\\r」")))
        << escaped.err.toStdString();
    EXPECT_FALSE(escaped.err.contains(QChar(0x1b)));
    EXPECT_FALSE(escaped.err.contains(QChar('\r')));
}

TEST_F(CommandLineProcess, HelpAndVersion) {
    const Result version = RunMototyou({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "総勘定元帳 3.0.0\n");
    const Result help = RunMototyou({"--help"});
    EXPECT_EQ(help.status, 0);
    const QString text = QString::fromUtf8(help.out);
    for (const char* part : {"使い方:", "--accounts", "--csv", "--pdf", "--month YYYY-MM [--account 科目名]",
                             "例: ", "終了ステータス:"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
    EXPECT_EQ(RunMototyou({"-h"}).out, help.out);
}

TEST_F(CommandLineProcess, TheMonthsAtTheEndsOfTheRangeAreLedgers) {
    for (const char* month : {"1920-01", "2100-12"}) {
        const Result r = RunMototyou({"--data", books(), "--month", month, "--account", "現金", "--csv"});
        EXPECT_EQ(r.status, 0) << month << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith("日付,科目,部門,摘要,摘要2,借方,貸方,残高\n")) << month;
    }
}

TEST_F(CommandLineProcess, TodaysModesStillPrintWhatTheyPrinted) {
    const Result accounts = RunMototyou({"--data", books(), "--accounts"});
    EXPECT_EQ(accounts.status, 0);
    EXPECT_EQ(accounts.out.toStdString(), "1,1,現金,1\n1,2,売上,5\n1,3,***,1\n1,4,仕入,6\n");
    const Result csv = RunMototyou({"--data", books(), "--month", "2014-05", "--account", "現金", "--csv"});
    EXPECT_EQ(csv.status, 0);
    EXPECT_EQ(csv.out.toStdString(), "日付,科目,部門,摘要,摘要2,借方,貸方,残高\n"
                                     ",,,前　月　繰　越,,1000,0,1000\n"
                                     "05/03,売上,0,摘要03,,500,0,1500\n"
                                     "05/09,仕入,0,摘要09,,0,200,1300\n"
                                     ",,,当月合計,,500,200,\n"
                                     ",,,累計,,1500,200,\n");
}

// Reading never makes anything in the books: a month without books leaves no
// year folder behind, whichever mode read it.
TEST_F(CommandLineProcess, ReadingAMonthWithoutBooksMakesNothingInTheBooks) {
    const struct {
        QStringList arguments;
        int status;
    } modes[] = {
        {{"--month", "2030-07", "--account", "現金", "--csv"}, 0},
        {{"--month", "2030-07", "--pdf", outPath("a.pdf"), "--mode", "all"}, 0},
        {{"--month", "2030-07", "--trial-balance"}, 0},
        {{"--month", "2030-07", "--trial-balance", "--pdf", outPath("b.pdf")}, 0},
        {{"--check", "--from", "2030-04", "--to", "2031-03"}, 0},
        {{"--month", "2030-07", "--slip", "1"}, 2},
        {{"--from", "2030-04", "--to", "2031-03", "--account", "現金", "--csv"}, 0},
        {{"--search", "--from", "2030-04", "--to", "2031-03"}, 0},
        {{"--month", "1920-01", "--account", "現金", "--csv"}, 0},
        {{"--month", "2100-12", "--account", "現金", "--csv"}, 0},
    };
    const QStringList before = Snapshot(books());
    for (const auto& mode : modes) {
        const Result r = RunMototyou(QStringList{"--data", books()} + mode.arguments);
        EXPECT_EQ(r.status, mode.status) << mode.arguments.join(' ').toStdString() << r.err.toStdString();
        EXPECT_EQ(Snapshot(books()), before) << mode.arguments.join(' ').toStdString();
    }
}

// A year folder that is there but is no folder hides January to March of the
// fiscal year: every mode names the files and fails, never shows them empty.
TEST_F(CommandLineProcess, AYearFolderThatIsNoFolderFailsEveryMode) {
    const QString year = basic() + QStringLiteral("振替伝票データ/2015");
    const QString january = ledger::SlipFilePath(basic(), QStringLiteral("2015年01月現在"));
    const QStringList modes[] = {
        {"--month", "2015-01", "--account", "現金", "--csv"},
        {"--month", "2015-01", "--pdf", outPath("a.pdf"), "--mode", "all"},
        {"--month", "2015-01", "--trial-balance"},
        {"--month", "2015-01", "--trial-balance", "--pdf", outPath("b.pdf")},
        {"--check", "--from", "2014-04", "--to", "2015-03"},
        {"--month", "2015-01", "--slip", "1"},
        {"--from", "2015-01", "--to", "2015-03", "--account", "現金", "--csv"},
        {"--search", "--from", "2014-04", "--to", "2015-03"},
        {"--archive", outPath("archive"), "--year", "2014"},
    };
    const std::pair<const char*, std::function<bool()>> kinds[] = {
        {"a plain file", [&] { return books::WriteFile(year, "not a folder"); }},
        {"a link to itself", [&] { return QFile::link(year, year); }},
    };
    for (const auto& [kind, make] : kinds) {
        ASSERT_TRUE(make()) << kind;
        for (const QStringList& mode : modes) {
            SCOPED_TRACE(std::string(kind) + ": " + mode.join(' ').toStdString());
            const Result r = RunMototyou(QStringList{"--data", books()} + mode);
            EXPECT_EQ(r.status, 1) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(january)) << r.err.toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(outPath("archive")));
        ASSERT_TRUE(QFile::remove(year));
    }
}

// --check on a month whose slips cannot be read names the file and reports
// nothing that would compare an empty month with its neighbours.
TEST_F(CommandLineProcess, TheBooksCheckStopsAtAnUnreadableMonth) {
    ASSERT_TRUE(books::WriteCarriedForward(
        basic(), "2014", "06", {{"現金", "1500", "200"}, {"売上", "0", "500"}, {"仕入", "200", "0"}}));
    const QStringList check{"--data", books(), "--check", "--from", "2014-04", "--to", "2014-06"};
    const Result clean = RunMototyou(check);
    ASSERT_EQ(clean.status, 0) << clean.out.toStdString();

    const QString slips = ledger::SlipFilePath(basic(), QStringLiteral("2014年05月現在"));
    ASSERT_TRUE(QFile::remove(slips));
    ASSERT_TRUE(QDir().mkpath(slips));
    const Result r = RunMototyou(check);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.toStdString(), "種類,年月,伝票,行,科目,借方,貸方,内容\n");
    EXPECT_EQ(r.err.toStdString(),
              QStringLiteral("帳簿のファイルを読めませんでした: %1\n").arg(slips).toStdString());
}
