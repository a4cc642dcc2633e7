// The program as a user runs it: exit statuses, messages on standard error,
// and what is (not) left on disk. Books are written by the books writer.
#include "BooksFixture.h"
#include "CsvEncoding.h"
#include "Ledger.h"
#include "ProgramRun.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Uses stat, which follows links, and returns false when stat fails. The caller uses it to show
// that /dev/full is still the device after the run.
bool IsCharacterDevice(const char* path) {
    struct stat st {};
    return ::stat(path, &st) == 0 && S_ISCHR(st.st_mode);
}

// Returns the marker "<missing>" when the file cannot be opened. An absent file therefore never
// compares equal to an expected empty or short content.
QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Builds a May 2014 slip line with the same amount on both sides. The day is appended to the date
// and to the description: Slip("03", ...) gives 2014/05/03 and 摘要03.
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

// Runs the program as a separate process against books written into the fixture's folder. A second
// temporary folder takes outputs, so tests can prove that the books folder itself stays unchanged.
class CommandLineProcess : public BooksFixture {
  protected:
    QTemporaryDir out; // outside the books
    // The folder passed with --data. The books writer and the file paths below are given basic()
    // instead.
    QString books() const { return dir.path(); }
    QString outPath(const QString& name) const { return out.path() + QLatin1Char('/') + name; }

    // Writes a four-account chart and a May 2014 carry-forward of 1000 on the 現金 debit side. It
    // also writes two slips: a 500 sale into cash on the 3rd and a 200 purchase paid in cash on
    // the 9th. TodaysModesStillPrintWhatTheyPrinted traces these to balances of 1500 and then
    // 1300.
    void SetUp() override {
        ASSERT_TRUE(books::WriteChart(basic(), {{"現金", "0"}, {"売上", "4"}, {"***", "0"}, {"仕入", "5"}}));
        ASSERT_TRUE(books::WriteCarriedForward(basic(), "2014", "05", {{"現金", "1000", "0"}}));
        ASSERT_TRUE(books::WriteSlips(
            basic(), "2014", "05", {Slip("03", "現金", "売上", "500"), Slip("09", "仕入", "現金", "200")}));
    }

    // Writes the bytes unchanged to the page setup file in the books' settings folder, replacing
    // any earlier one.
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
    // Runs the program with no display, for the cases whose arguments would open a window.
    bool noDisplay = false;
};

} // namespace

TEST_F(CommandLineProcess, RefusedInvocationsSayWhyAndChangeNothing) {
    // A link from the output folder to the books' settings folder. One case reaches the chart
    // through this link and "..", and must still be refused as inside the books.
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
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both folders are snapshotted before each run, so any file the refused run made, even a
        // partial one, shows up as a difference.
        const QStringList booksBefore = FolderSnapshot(books()), outBefore = FolderSnapshot(out.path());
        QStringList arguments;
        // Each argument is copied before its placeholders are replaced, so the case table stays
        // unchanged for the failure messages.
        for (QString a : c.arguments)
            arguments << a.replace("{books}", books()).replace("{out}", out.path());
        RunOptions options;
        options.noDisplay = c.noDisplay;
        const RunResult r = RunMototyou(arguments, options);
        ASSERT_TRUE(r.finished);
        // Status 2 marks a refusal of the invocation. Failures while reading or writing use status
        // 1 throughout this file.
        EXPECT_EQ(r.status, 2) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(FolderSnapshot(books()), booksBefore);
        EXPECT_EQ(FolderSnapshot(out.path()), outBefore);
    }
}

TEST_F(CommandLineProcess, ModesThatReadTheChartNeedIt) {
    // A folder with no chart file at all, not even a settings folder.
    QTemporaryDir empty;
    const QStringList modes[] = {
        {"--accounts"},
        {"--month", "2014-05", "--account", "現金", "--csv"},
        {"--month", "2014-05", "--pdf", outPath("a.pdf")},
        // Without a chart every account would be unregistered and every sum
        // beside no account: the views say the one thing the ledger says.
        {"--month", "2014-05", "--trial-balance"},
        {"--check", "--month", "2014-05"},
        {"--check", "--from", "2014-04", "--to", "2014-05"},
    };
    for (const QStringList& mode : modes) {
        const RunResult r = RunMototyou(QStringList{"--data", empty.path()} + mode);
        EXPECT_EQ(r.status, 2) << mode.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("勘定科目のファイルがありません"))) << r.err.toStdString();
        // The folder must still be empty after the failure, so the run made no settings or year
        // folder while looking for the chart.
        EXPECT_TRUE(QDir(empty.path()).isEmpty()) << "nothing made in a folder without books";
    }
    // The PDF mode failed before writing, so no PDF appears in the output folder either.
    EXPECT_FALSE(QFile::exists(outPath("a.pdf")));
}

// Output that cannot be written: status 1 and a message, never a reported success.
TEST_F(CommandLineProcess, FullStandardOutputFails) {
    // Every mode that writes to standard output, --help and --version included. On /dev/full the
    // open succeeds but every write fails with no space left.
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
        const RunResult r = RunMototyou(arguments, options);
        EXPECT_EQ(r.status, 1) << arguments.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("標準出力に書き出せませんでした"))) << r.err.toStdString();
    }
}

// The ledgers' PDF and the trial balance's alike.
const QStringList kPdfModes[] = {{"--mode", "all"}, {"--trial-balance"}};

TEST_F(CommandLineProcess, APdfOnAFullDeviceFailsAndTheDeviceStays) {
    for (const QStringList& mode : kPdfModes) {
        const RunResult r =
            RunMototyou(QStringList{"--data", books(), "--month", "2014-05", "--pdf", "/dev/full"} + mode);
        EXPECT_EQ(r.status, 1) << mode.join(' ').toStdString();
        // The message must begin with the failure and the path, and no success line may follow it.
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("PDF を書き出せませんでした: /dev/full")))
            << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QStringLiteral("印刷しました")));
        // If the PDF were written to a file beside the target and renamed over it, /dev/full would
        // become a regular file. This check catches that.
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
        const RunResult r = RunMototyou(arguments, options);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("PDF を書き出せませんでした"))) << r.err.toStdString();
        // The failed run must leave the old content byte for byte, and no second file in the
        // folder, hidden ones included.
        EXPECT_EQ(FileBytes(pdf), "the old ledger");
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"元帳.pdf"});

        // Without the limit the same run replaces it.
        const RunResult done = RunMototyou(arguments);
        EXPECT_EQ(done.status, 0) << done.err.toStdString();
        EXPECT_TRUE(FileBytes(pdf).startsWith("%PDF"));
        // After the successful run there is still just one file, so nothing temporary is left
        // beside the new PDF.
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"元帳.pdf"});
    }
}

// A disk that fills while the PDF is written (a 64 KB tmpfs in a private
// mount namespace, with 16 KB left): the run fails with the cause, the old
// PDF stays byte for byte and no temporary file is left. The namespace and
// its disk end with the run, so what is left is copied out before.
TEST_F(CommandLineProcess, APdfOnAFullDiskFailsAndKeepsTheOldFile) {
    const QString disk = outPath("disk");
    const QString seen = outPath("seen");
    ASSERT_TRUE(QDir().mkpath(disk));
    ASSERT_TRUE(QDir().mkpath(seen));
    // Mounts a 64 KB tmpfs over the folder given as the shell script's first argument.
    const QString mount = QStringLiteral("mount -t tmpfs -o size=64k tmpfs \"$1\"");
    // As root a mount namespace; otherwise one inside a user namespace, where that is allowed.
    QStringList unshare;
    QString refusal;
    // A plain private mount namespace is tried first, then one inside a user namespace, where -r
    // maps the caller to root. The first candidate whose probe mount succeeds is kept. Otherwise
    // the last refusal message is kept for the skip.
    for (const QStringList& candidate : {QStringList{"unshare", "-m", "--propagation", "private"},
                                         QStringList{"unshare", "-r", "-m", "--propagation", "private"}}) {
        const RunResult probe =
            RunProgram(candidate.first(), candidate.mid(1) + QStringList{"sh", "-c", mount, "sh", disk});
        if (probe.status == 0) {
            unshare = candidate;
            break;
        }
        refusal = probe.err.trimmed();
    }
    if (unshare.isEmpty())
        GTEST_SKIP() << "no private mount namespace with a tmpfs here (unshare -m and mount are not "
                        "allowed): "
                     << refusal.toStdString();

    // Many different characters in the accounts and descriptions make the
    // PDF's font larger than a write buffer: the disk then fills in the middle
    // of one large write, which Qt's own file device took for written.
    const QString kanji = QStringLiteral(
        "一二三四五六七八九十百千万円年月日時分秒上下左右前後東西南北春夏秋冬山川海空雨雪風雲花草木林森"
        "石銀銅鉄水火土天地人口目耳手足心体頭顔声色音光電車船道橋駅町村市区県国都京島港田畑米麦茶酒肉"
        "魚鳥犬猫牛馬羊豚虫貝竹松梅桜菊紙布糸絹綿服帽靴傘鏡窓門戸家室部屋店社会議員長官民主自由平和安");
    QVector<books::ChartEntry> chart{{"現金", "0"}, {"売上", "4"}, {"***", "0"}, {"仕入", "5"}};
    QVector<books::SlipLine> slips{Slip("03", "現金", "売上", "500"), Slip("09", "仕入", "現金", "200")};
    // Takes the kanji four at a time. Each group becomes a class-5 account and a 100 slip on the
    // 12th that debits it against 現金. The description is one character counted from the end plus
    // eight from the middle. For i = 4 that is the character at size-5 followed by mid(2, 8). The
    // font must therefore hold many distinct glyphs.
    for (int i = 0; i + 4 <= kanji.size(); i += 4) {
        const QString name = kanji.mid(i, 4);
        chart.push_back({name, "5"});
        books::SlipLine l = Slip("12", name, "現金", "100");
        l.description = kanji.mid(kanji.size() - 1 - i, 1) + kanji.mid(i / 2, 8);
        slips.push_back(l);
    }
    ASSERT_TRUE(books::WriteChart(basic(), chart));
    ASSERT_TRUE(books::WriteSlips(basic(), "2014", "05", slips));

    // The old PDF and a filler take all but 16 KB of the disk.
    const QString script = mount + QStringLiteral(R"( || exit 97
disk=$1; seen=$2; pdf=$1/元帳.pdf; shift 2
printf 'the old ledger' > "$pdf" && head -c 45056 /dev/zero > "$disk/filler" || exit 98
"$@" --pdf "$pdf"; status=$?
ls -A "$disk" > "$seen/left"; cp "$pdf" "$seen/pdf"
exit $status
)");
    const QStringList modes[] = {
        {"--mode", "moving"},
        {"--mode", "all"},
        {"--mode", "account", "--account", "現金"},
        {"--trial-balance"},
    };
    for (const QStringList& mode : modes) {
        SCOPED_TRACE(mode.join(' ').toStdString());
        // Results of the previous mode are removed first, so a run that fails to copy them out
        // cannot pass on stale files.
        QFile::remove(seen + "/left");
        QFile::remove(seen + "/pdf");
        RunOptions options;
        // The script takes the disk and seen folders as its first two arguments and runs the rest
        // as the command, with --pdf on the tmpfs. It records what is left on the disk and copies
        // the PDF out before the namespace, and its disk, end.
        options.wrapper = unshare + QStringList{"sh", "-c", script, "sh", disk, seen};
        const RunResult r = RunMototyou(QStringList{"--data", books(), "--month", "2014-05"} + mode, options);
        EXPECT_EQ(r.status, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("PDF を書き出せませんでした: ") + disk))
            << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("(ディスクの空きがありません)"))) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QStringLiteral("印刷しました")));
        EXPECT_EQ(FileBytes(seen + "/pdf"), "the old ledger");
        // The listing may hold only the filler and the PDF. A leftover temporary file would add a
        // line.
        EXPECT_EQ(FileBytes(seen + "/left"), "filler\n元帳.pdf\n") << "no temporary file left";
    }

    // The same runs on a disk with room write the PDF: the disk, not the run, was too small.
    const QString pdf = outPath("元帳.pdf");
    for (const QStringList& mode : modes) {
        const RunResult r =
            RunMototyou(QStringList{"--data", books(), "--month", "2014-05", "--pdf", pdf} + mode);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        // 32768 bytes is more than the room left on the small disk, so none of these PDFs could
        // have fitted there.
        EXPECT_GT(QFileInfo(pdf).size(), 32768) << mode.join(' ').toStdString();
    }
}

// A pipe whose reader has gone (`--pdf /dev/stdout | true`): the cause is
// said and the run fails; the program is not ended by SIGPIPE without a word.
// A pipe that is read takes the PDF by its name.
TEST_F(CommandLineProcess, AClosedPipeIsNamedAsTheCause) {
    struct Case {
        QStringList arguments;
        const char* message;
    };
    const Case cases[] = {
        {{"--month", "2014-05", "--pdf", "/dev/stdout", "--mode", "all"},
         "PDF を書き出せませんでした: /dev/stdout"},
        {{"--month", "2014-05", "--pdf", "-", "--mode", "all"}, "PDF を書き出せませんでした: -"},
        {{"--month", "2014-05", "--trial-balance", "--pdf", "/dev/stdout"},
         "PDF を書き出せませんでした: /dev/stdout"},
        {{"--month", "2014-05", "--account", "現金", "--csv"}, "標準出力に書き出せませんでした"},
        {{"--month", "2014-05", "--trial-balance"}, "標準出力に書き出せませんでした"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        int fds[2];
        // With the read end closed, every write to the pipe fails with EPIPE, or raises SIGPIPE
        // where that signal is not ignored.
        ASSERT_EQ(::pipe(fds), 0);
        ::close(fds[0]); // the reader is gone before the program starts
        RunOptions options;
        // The write end becomes the program's standard output. The test's own copy is closed once
        // the run is over.
        options.standardOutputFd = fds[1];
        const RunResult r = RunMototyou(QStringList{"--data", books()} + c.arguments, options);
        ::close(fds[1]);
        ASSERT_TRUE(r.finished) << "waited for a reader that never comes";
        // Status 1 shows the program reported the failure itself. A death by SIGPIPE would show as
        // -1.
        EXPECT_EQ(r.status, 1) << "-1: ended by a signal";
        EXPECT_TRUE(r.err.startsWith(QString::fromUtf8(c.message))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("出力先が閉じられました"))) << r.err.toStdString();
    }

    // With a reader on the pipe, /dev/stdout takes the whole PDF, from its %PDF header to its
    // %%EOF trailer.
    for (const QStringList& mode : {QStringList{"--mode", "all"}, QStringList{"--trial-balance"}}) {
        const RunResult r =
            RunMototyou(QStringList{"--data", books(), "--month", "2014-05", "--pdf", "/dev/stdout"} + mode);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith("%PDF")) << mode.join(' ').toStdString();
        EXPECT_TRUE(r.out.trimmed().endsWith("%%EOF"));
    }
}

// A books file that is there but cannot be read (here a folder in its place,
// which no one can read as a file, root included) is named on standard error
// and fails the run in every mode that reads it; it is never a month without
// movement reported as success.
TEST_F(CommandLineProcess, UnreadableBooksFilesAreNamedAndFailTheRun) {
    const QString slips = ledger::SlipFilePath(basic(), QStringLiteral("2014年05月現在"));
    // The May slip file is replaced by a folder of the same name: the path exists but cannot be
    // read as a file.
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
        const RunResult r = RunMototyou(QStringList{"--data", books()} + mode);
        EXPECT_EQ(r.status, 1) << mode.join(' ').toStdString();
        // Every mode must name the path together with the reason (フォルダです), rather than treat May
        // as a month without movement.
        EXPECT_TRUE(r.err.contains(QStringLiteral("帳簿のファイルを読めませんでした: ") + slips +
                                   QStringLiteral(" (フォルダです)")))
            << mode.join(' ').toStdString() << ": " << r.err.toStdString();
    }

    // The chart likewise.
    const QString chart = basic() + QStringLiteral("設定/勘定科目");
    ASSERT_TRUE(QFile::remove(chart));
    // The chart is replaced by a folder the same way. Both modes that read it must fail with the
    // same kind of message.
    ASSERT_TRUE(QDir().mkpath(chart));
    for (const QStringList& mode :
         {QStringList{"--accounts"}, QStringList{"--month", "2014-05", "--trial-balance"}}) {
        const RunResult r = RunMototyou(QStringList{"--data", books()} + mode);
        EXPECT_EQ(r.status, 1) << mode.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("帳簿のファイルを読めませんでした: ") + chart +
                                   QStringLiteral(" (フォルダです)")))
            << r.err.toStdString();
    }
}

// Sums past 9,223,372,036,854,775,807 stop at that end: the CSV is written
// whole, and standard error says the sums are wrong, with status 1, as the
// window and the paper say it. Books whose sums fit: status 0, not a word.
TEST_F(CommandLineProcess, SumsBeyondTheRangeAreSaidWithStatusOne) {
    const QStringList modes[] = {
        {"--month", "2014-05", "--trial-balance"},
        {"--trend", "--year", "2014"},
        {"--trend", "--year", "2014", "--of", "movement"},
    };
    for (const QStringList& mode : modes) {
        // The fixture's amounts are small, so every mode succeeds with nothing on standard error.
        const RunResult fits = RunMototyou(QStringList{"--data", books()} + mode);
        EXPECT_EQ(fits.status, 0) << mode.join(' ').toStdString() << ": " << fits.err.toStdString();
        EXPECT_TRUE(fits.err.isEmpty()) << fits.err.toStdString();
    }
    const QString half = QStringLiteral("5,000,000,000,000,000,000"); // two of them do not fit
    // Two debits of 5×10^18 to 現金 add up to 10^19, which is past the int64 maximum of
    // 9223372036854775807. The sums stop at that maximum, and the output must still contain it.
    ASSERT_TRUE(books::WriteSlips(basic(), "2014", "05",
                                  {Slip("03", "現金", "売上", half), Slip("04", "現金", "売上", half)}));
    for (const QStringList& mode : modes) {
        const RunResult r = RunMototyou(QStringList{"--data", books()} + mode);
        EXPECT_EQ(r.status, 1) << mode.join(' ').toStdString();
        // The warning is the whole of standard error, one line, and the status is 1 while the
        // output is still written.
        EXPECT_EQ(r.err, QStringLiteral("桁の多すぎる金額があり、合計は正しくありません\n"))
            << mode.join(' ').toStdString();
        EXPECT_TRUE(r.out.contains("9223372036854775807")) << r.out.toStdString();
    }
}

TEST_F(CommandLineProcess, APipeAsThePageSetupDoesNotHoldThePdf) {
    const QString setup = basic() + QStringLiteral("設定/元帳プリンター設定");
    // Opening a FIFO with no writer for reading blocks. The run finishing at all shows the program
    // did not open it, and it must say why it used no page setup.
    ASSERT_EQ(::mkfifo(QFile::encodeName(setup).constData(), 0600), 0);
    const QString pdf = outPath("a.pdf");
    const RunResult r = RunMototyou({"--data", books(), "--month", "2014-05", "--pdf", pdf});
    ASSERT_TRUE(r.finished) << "blocked on the pipe";
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("用紙設定のファイルが通常のファイルではないため使いません")))
        << r.err.toStdString();
    EXPECT_TRUE(FileBytes(pdf).startsWith("%PDF"));
}

TEST_F(CommandLineProcess, ARefusedPageSetupIsNamedAndThePdfUsesA4) {
    // The B4 paper with a negative margin is refused as a whole. The PDF then has the A4 portrait
    // MediaBox of 595 by 842 points.
    WritePageSetup("version=1\r\npaper=B4\r\nmargins=-5;0;0;0\r\n");
    const QString pdf = outPath("a.pdf");
    const RunResult r = RunMototyou({"--data", books(), "--month", "2014-05", "--pdf", pdf});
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
    // Without these two variables Qt's start-up can print remarks of its own. Standard error must
    // still hold only the program's one success line.
    options.unset << "XDG_RUNTIME_DIR"
                  << "QT_QPA_PLATFORM";
    const RunResult printed = RunMototyou({"--data", books(), "--month", "2014-05", "--pdf", pdf}, options);
    EXPECT_EQ(printed.status, 0);
    EXPECT_EQ(printed.err.toStdString(), QStringLiteral("3 科目を印刷しました: %1\n").arg(pdf).toStdString());

    const RunResult failed =
        RunMototyou({"--data", books(), "--month", "2014-05", "--pdf", "/dev/full"}, options);
    EXPECT_EQ(failed.status, 1);
    // The failure to write on /dev/full is reported in exactly one line.
    EXPECT_EQ(failed.err.count(QLatin1Char('\n')), 1) << failed.err.toStdString();

    // The account name carries terminal escapes and a carriage return. The refusal must quote it
    // with each control character written out as \x1b or \r, and none of them raw.
    const RunResult escaped = RunMototyou({"--data", books(), "--month", "2014-05", "--account",
                                           QStringLiteral("\x1b[2J\x1b[31m赤\r"), "--csv"});
    EXPECT_EQ(escaped.status, 2);
    EXPECT_TRUE(escaped.err.contains(QStringLiteral("「\\x1b[2J\\x1b[31m赤\\r」")))
        << escaped.err.toStdString();
    EXPECT_FALSE(escaped.err.contains(QChar(0x1b)));
    EXPECT_FALSE(escaped.err.contains(QChar('\r')));
}

TEST_F(CommandLineProcess, HelpAndVersion) {
    const RunResult version = RunMototyou({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "総勘定元帳 3.0.0\n");
    const RunResult help = RunMototyou({"--help"});
    EXPECT_EQ(help.status, 0);
    const QString text = QString::fromUtf8(help.out);
    for (const char* part : {"使い方:", "--accounts", "--csv", "--pdf", "--month YYYY-MM [--account 科目名]",
                             "例: ", "終了ステータス:"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
    // -h gives the same text as --help.
    EXPECT_EQ(RunMototyou({"-h"}).out, help.out);
}

TEST_F(CommandLineProcess, TheMonthsAtTheEndsOfTheRangeAreLedgers) {
    // 1920-01 and 2100-12 are the first and last months accepted. With no books for them the
    // ledger is still written with its header.
    for (const char* month : {"1920-01", "2100-12"}) {
        const RunResult r = RunMototyou({"--data", books(), "--month", month, "--account", "現金", "--csv"});
        EXPECT_EQ(r.status, 0) << month << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith("日付,科目,部門,摘要,摘要2,借方,貸方,残高\n")) << month;
    }
}

TEST_F(CommandLineProcess, TodaysModesStillPrintWhatTheyPrinted) {
    const RunResult accounts = RunMototyou({"--data", books(), "--accounts"});
    EXPECT_EQ(accounts.status, 0);
    // Each line is column, row, name and one more figure. For the four accounts in column 1 the
    // rows run 1 to 4. The last figure is the chart's code plus one: 0 gives 1, 4 gives 5 and 5
    // gives 6.
    EXPECT_EQ(accounts.out.toStdString(), "1,1,現金,1\n1,2,売上,5\n1,3,***,1\n1,4,仕入,6\n");
    const RunResult csv =
        RunMototyou({"--data", books(), "--month", "2014-05", "--account", "現金", "--csv"});
    EXPECT_EQ(csv.status, 0);
    // The balance runs 1000 carried, plus 500 on the 3rd for 1500, minus 200 on the 9th for 1300.
    // 累計 adds the carried 1000 to the month's 500 debit.
    EXPECT_EQ(csv.out.toStdString(), "日付,科目,部門,摘要,摘要2,借方,貸方,残高\n"
                                     ",,,前　月　繰　越,,1000,0,1000\n"
                                     "05/03,売上,0,摘要03,,500,0,1500\n"
                                     "05/09,仕入,0,摘要09,,0,200,1300\n"
                                     ",,,当月合計,,500,200,\n"
                                     ",,,累計,,1500,200,\n");
}

// The year archive as a user runs it: never onto the books, --force only over
// an earlier archive, nothing left behind by a signal or a kill, and a full
// disk named as the cause.
namespace {

// Lists hidden and system entries too, sorted by name, so a leftover working folder such as
// .arch.part-... is counted.
QStringList Beside(const QString& folder) {
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// A year whose archive takes a while to print (hundreds of pages over many
// accounts), so that its working folder can be seen and the run signalled.
bool WriteBigYear(const QString& basic) {
    QVector<books::ChartEntry> chart;
    for (int a = 0; a < 24; ++a)
        chart.push_back({QStringLiteral("科目%1").arg(a, 2, 10, QLatin1Char('0')), QStringLiteral("0")});
    if (!books::WriteChart(basic, chart))
        return false;
    for (int m = 0; m < 12; ++m) {
        // Maps m = 0..11 to the fiscal months April 2014 to March 2015. m=0 gives (0+3)%12+1 = 4
        // in 2014, and m=9 gives 12%12+1 = 1 in 2015.
        const int year = m < 9 ? 2014 : 2015, month = (m + 3) % 12 + 1;
        QVector<books::SlipLine> lines;
        // 700 lines a month over days 1 to 28, 8400 lines in the year. Line i debits 科目(i%24) and
        // credits 科目((7i+5)%24). The difference 6i+5 is odd and never a multiple of 24, so the two
        // accounts always differ.
        for (int i = 0; i < 700; ++i) {
            books::SlipLine l;
            l.date = QStringLiteral("%1/%2/%3")
                         .arg(year)
                         .arg(month, 2, 10, QLatin1Char('0'))
                         .arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
            l.debitAccount = chart[i % 24].name;
            l.creditAccount = chart[(i * 7 + 5) % 24].name;
            l.debitAmount = l.creditAmount = QString::number(1000 + i);
            l.description = QStringLiteral("摘要%1").arg(i);
            lines << l;
        }
        if (!books::WriteSlips(basic, QString::number(year),
                               QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')), lines))
            return false;
    }
    return true;
}

// Waits until the archive's working folder stands beside the target (true),
// or the run has ended without one being seen (false).
bool WaitForWorkFolder(QProcess& p, const QString& folder) {
    // Polls the output folder up to 20000 times. Each round waits at most 3 ms for the run to end,
    // so a run that has finished makes it return false at once.
    for (int i = 0; i < 20000; ++i) {
        for (const QString& name : Beside(folder))
            if (name.startsWith(QStringLiteral(".arch.part-")))
                return true;
        if (p.state() == QProcess::NotRunning || p.waitForFinished(3))
            return false;
    }
    return false;
}

} // namespace

TEST_F(CommandLineProcess, ArchiveRefusalsLeaveEveryFileInPlace) {
    // A non-empty folder holding something other than an archive. Even with --force the refusal
    // must name the file it found there.
    ASSERT_TRUE(QDir().mkpath(outPath("arch")));
    ASSERT_TRUE(books::WriteFile(outPath("arch/決算書.txt"), "not an archive"));
    const struct {
        const char* name;
        QStringList arguments; // after --data {books} --year 2014 --force
        // The current folder of the run, so relative targets such as "." and "../.." resolve
        // inside or above the books. Empty keeps the run's default.
        QString workingFolder;
        const char* message;
    } cases[] = {
        {"the data folder",
         {"--archive", books()},
         {},
         "データフォルダそのものにはアーカイブを書き出しません"},
        {". in the data folder",
         {"--archive", "."},
         books(),
         "データフォルダそのものにはアーカイブを書き出しません"},
        {"a folder inside the books",
         {"--archive", basic() + "年度"},
         {},
         "の中にはアーカイブを書き出しません"},
        {"the folder above the books",
         {"--archive", books() + "/.."},
         {},
         "を含むフォルダにはアーカイブを書き出しません"},
        {"../.. in the settings folder",
         {"--archive", "../.."},
         basic() + "設定",
         "を含むフォルダにはアーカイブを書き出しません"},
        {"a folder that is not an archive", {"--archive", outPath("arch")}, {}, "決算書.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList booksBefore = FolderSnapshot(books()), outBefore = FolderSnapshot(out.path());
        RunOptions options;
        options.workingFolder = c.workingFolder;
        // Every case passes --force, so these refusals hold even when replacing was asked for.
        const RunResult r =
            RunMototyou(QStringList{"--data", books(), "--year", "2014", "--force"} + c.arguments, options);
        EXPECT_EQ(r.status, 2) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(FolderSnapshot(books()), booksBefore);
        EXPECT_EQ(FolderSnapshot(out.path()), outBefore);
    }

    // An earlier archive is what --force replaces.
    ASSERT_TRUE(QDir(outPath("arch")).removeRecursively());
    const QStringList archive = {"--data", books(), "--archive", outPath("arch"), "--year", "2014"};
    ASSERT_EQ(RunMototyou(archive).status, 0);
    // A file planted in the earlier archive must be replaced by the new index, which names 現金.
    ASSERT_TRUE(books::WriteFile(outPath("arch/索引.csv"), "older"));
    const RunResult replaced = RunMototyou(archive + QStringList{"--force"});
    EXPECT_EQ(replaced.status, 0) << replaced.err.toStdString();
    EXPECT_TRUE(FileBytes(outPath("arch/索引.csv")).contains("現金"));
    // Only the archive is left beside it: no working folder and no copy of the earlier archive.
    EXPECT_EQ(Beside(out.path()), QStringList{"arch"});
}

// Ctrl-C, a termination or a hang-up stops the archive and removes its work
// at once, with the status a shell expects of the signal.
TEST_F(CommandLineProcess, ASignalStopsTheArchiveAndRemovesItsWork) {
    QTemporaryDir big;
    ASSERT_TRUE(WriteBigYear(big.path() + QLatin1Char('/')));
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        // The big year makes the archive run long enough for its working folder to be seen before
        // the signal is sent.
        const auto p = StartMototyou({"--data", big.path(), "--archive", outPath("arch"), "--year", "2014"});
        ASSERT_TRUE(WaitForWorkFolder(*p, out.path())) << "the archive ended before its work could be seen";
        ASSERT_EQ(::kill(static_cast<pid_t>(p->processId()), signal), 0);
        const RunResult r = FinishRun(*p);
        ASSERT_TRUE(r.finished);
        // A shell reports 128 plus the signal number for a process ended by that signal, for
        // example 143 for SIGTERM (15).
        EXPECT_EQ(r.status, 128 + signal) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("年度アーカイブを中止しました"))) << r.err.toStdString();
        // Nothing at all is left: neither the working folder nor a partial arch.
        EXPECT_EQ(Beside(out.path()), QStringList{});
    }
}

// A run killed outright leaves its working folder; the next run clears it.
TEST_F(CommandLineProcess, AKilledArchiveLeavesNothingAfterTheNextRun) {
    QTemporaryDir big;
    ASSERT_TRUE(WriteBigYear(big.path() + QLatin1Char('/')));
    const QStringList archive = {"--data", big.path(), "--archive", outPath("arch"), "--year", "2014"};
    const auto p = StartMototyou(archive);
    ASSERT_TRUE(WaitForWorkFolder(*p, out.path())) << "the archive ended before its work could be seen";
    p->kill(); // SIGKILL
    p->waitForFinished();
    // SIGKILL cannot be caught, so exactly one entry stays: the working folder that was seen.
    ASSERT_EQ(Beside(out.path()).size(), 1);

    const RunResult next = RunMototyou(archive);
    EXPECT_EQ(next.status, 0) << next.err.toStdString();
    // The next run over the same target clears the abandoned working folder and leaves only the
    // archive.
    EXPECT_EQ(Beside(out.path()), QStringList{"arch"});
}

// On a full disk (a small file system in a mount namespace of its own) the
// archive fails naming the cause, leaves nothing partial, and the earlier
// archive stays whole; on a read-only one the folder it cannot make says why.
TEST_F(CommandLineProcess, AnArchiveOnAFullDiskFailsAndKeepsTheEarlierOne) {
    if (QProcess::execute(QStringLiteral("unshare"), {"-m", "true"}) != 0)
        GTEST_SKIP() << "no mount namespace here (unshare -m is not allowed)";
    const QString disk = outPath("disk");
    ASSERT_TRUE(QDir().mkpath(disk));
    // Exit 90 means no file system could be mounted, and the test skips. Exit 91 means the first
    // archive on the 4 MB disk failed. The script then echoes the read-only run's status with the
    // number of entries it made. Next it fills the disk to within 4096 bytes, runs a --force
    // archive and echoes that status and what the disk holds.
    const QString script = QString::fromUtf8(R"sh(
mount -t tmpfs -o size=4m tmpfs "$1" || exit 90
mkdir "$1/ro" && mount -t tmpfs -o ro,size=64k tmpfs "$1/ro" || exit 90
"$2" --data "$3" --archive "$1/arch" --year 2014 2>/dev/null || exit 91
"$2" --data "$3" --archive "$1/ro/arch" --year 2014 2>"$5"
echo "read-only=$? $(ls -A "$1/ro" | wc -l)"
avail=$(df --output=avail -B1 "$1" | tail -n 1)
head -c $((avail - 4096)) /dev/zero >"$1/filler"
"$2" --data "$3" --archive "$1/arch" --year 2014 --force 2>"$4"
echo "full=$?"
ls -A "$1"
cd "$1/arch" && sha256sum --check --strict --quiet SHA256SUMS && echo "sums=ok"
)sh");
    const RunResult r =
        RunProgram(QStringLiteral("unshare"), {"-m", "bash", "-c", script, "bash", disk, MototyouProgram(),
                                               books(), outPath("full.txt"), outPath("read-only.txt")});
    ASSERT_TRUE(r.finished);
    if (r.status == 90)
        GTEST_SKIP() << "a file system cannot be mounted here: " << r.err.toStdString();
    ASSERT_NE(r.status, 91) << "the first archive failed";
    // Read-only fails with status 1 and makes nothing. The full run fails with status 1, the disk
    // holds only arch, filler and ro, and the earlier archive still passes its own SHA256SUMS
    // check.
    EXPECT_EQ(r.text(), QStringLiteral("read-only=1 0\nfull=1\narch\nfiller\nro\nsums=ok\n"));
    const QString full = QString::fromUtf8(FileBytes(outPath("full.txt")));
    EXPECT_TRUE(full.contains(QStringLiteral("ディスクの空きがありません"))) << full.toStdString();
    EXPECT_FALSE(full.contains(QStringLiteral("trailer"))) << full.toStdString();
    const QString readOnly = QString::fromUtf8(FileBytes(outPath("read-only.txt")));
    EXPECT_TRUE(readOnly.contains(QStringLiteral("読み取り専用のディスクです"))) << readOnly.toStdString();
    EXPECT_EQ(Beside(disk), QStringList{}) << "the private file system is gone with its namespace";
}

namespace {

// Books whose texts a spreadsheet would take for formulas, and a terminal for
// its own commands: account names, 摘要, 摘要2, 部門 and a date text.
class HostileBooks : public CommandLineProcess {
  protected:
    // A text a spreadsheet would open as a formula making a link.
    static QString Hyperlink() { return QStringLiteral("=HYPERLINK(\"http://example.invalid\",\"押す\")"); }
    // An operating-system-command title change ended by BEL, followed by an erase-screen sequence.
    static QString TerminalCodes() { return QStringLiteral("\x1b]0;乗っ取り\x07\x1b[2J"); }

    void SetUp() override {
        ASSERT_TRUE(books::WriteChart(
            basic(), {{"現金", "0"}, {"=売上", "4"}, {"***", "0"}, {"@仕入", "5"}, {"-雑費", "5"}}));
        ASSERT_TRUE(books::WriteCarriedForward(basic(), "2014", "05", {{"現金", "1000", "0"}}));
        books::SlipLine sale{"2014/05/03", "500", "現金", "=2+3", Hyperlink(), "=売上", "500"};
        sale.division = QStringLiteral("+1");
        const books::SlipLine returned{"2014/05/09",    "-200", "@仕入", "-返品",
                                       TerminalCodes(), "現金", "-200"};
        // The third slip's date =05/40 and account =不明 are both invalid. --check reports them,
        // which is why check.csv expects status 1.
        const books::SlipLine unknown{"=05/40", "300", "=不明", "+手数料", "", "現金", "300"};
        ASSERT_TRUE(books::WriteSlips(basic(), "2014", "05", {sale, returned, unknown}));
    }

    // Reads each CSV back as a spreadsheet's import would (Python's csv
    // module) and sorts its cells: whole numbers, texts guarded by a leading
    // ', and any other cell that starts like a formula.
    QJsonObject ReadBack(const QStringList& files) const {
        // A cell that fully matches an integer, with an optional leading minus, counts as a number
        // before the formula test, so -200 is not bad. The file is opened as utf-8-sig, so a
        // byte-order mark does not end up in the first cell.
        static const char* const script = R"(
import csv, json, re, sys
result = {}
for path in sys.argv[1:]:
    cells = {'bad': [], 'guarded': [], 'numbers': []}
    with open(path, newline='', encoding='utf-8-sig') as f:
        for row in csv.reader(f):
            for cell in row:
                if re.fullmatch(r'-?[0-9]+', cell):
                    cells['numbers'].append(cell)
                elif cell[:1] in ('=', '+', '-', '@', '\t', '\r'):
                    cells['bad'].append(cell)
                elif cell.startswith("'"):
                    cells['guarded'].append(cell)
    result[path] = cells
print(json.dumps(result, ensure_ascii=False))
)";
        const RunResult python = RunProgram(QStringLiteral("python3"), QStringList{"-c", script} + files);
        // A failing python3 is recorded as a test failure, and the empty object returned then
        // fails the caller's size check.
        if (python.status != 0) {
            ADD_FAILURE() << "python3: " << python.err.toStdString();
            return {};
        }
        return QJsonDocument::fromJson(python.out).object();
    }
};

// Converts a JSON array to strings. A value that is no array gives an empty list.
QStringList Strings(const QJsonValue& value) {
    QStringList list;
    for (const QJsonValue& v : value.toArray())
        list << v.toString();
    return list;
}

} // namespace

// Every CSV the program writes: a text that would open as a formula reads
// back as itself behind a ', no cell starts like a formula, and amounts
// (a negative one too) stay numbers.
TEST_F(HostileBooks, EveryCsvReadsBackWithItsTextsAndNoFormula) {
    struct Mode {
        const char* file;
        QStringList arguments;
        int status;
        QStringList guarded;  // texts that must read back behind a '
        const char* negative; // an amount that must read back as a number
    };
    const QString link = QLatin1Char('\'') + Hyperlink();
    // The texts expected behind a ' differ by mode. --slip 1 holds only the sale and --slip 2 only
    // the return. The period ledger and slip modes do not list the third slip's texts.
    const Mode modes[] = {
        {"accounts.csv", {"--accounts"}, 0, {"'=売上", "'@仕入", "'-雑費"}, nullptr},
        {"ledger.csv",
         {"--month", "2014-05", "--account", "現金", "--csv"},
         0,
         {"'=売上", "'+1", "'=2+3", link, "'@仕入", "'-返品", "'=不明", "'+手数料"},
         "-200"},
        {"period.csv",
         {"--from", "2014-05", "--to", "2014-05", "--account", "現金", "--csv"},
         0,
         {"'=売上", "'+1", "'=2+3", link, "'@仕入", "'-返品"},
         "-200"},
        {"search.csv",
         {"--search", "--from", "2014-05", "--to", "2014-05"},
         0,
         {"'=売上", "'+1", "'=2+3", link, "'@仕入", "'-返品", "'=不明", "'+手数料"},
         "-200"},
        {"slip1.csv", {"--month", "2014-05", "--slip", "1"}, 0, {"'=売上", "'+1", "'=2+3", link}, nullptr},
        {"slip2.csv", {"--month", "2014-05", "--slip", "2"}, 0, {"'@仕入", "'-返品"}, "-200"},
        {"check.csv", {"--check", "--month", "2014-05"}, 1, {"'=不明", "'=05/40"}, nullptr},
        {"trial.csv", {"--month", "2014-05", "--trial-balance"}, 0, {"'=売上", "'@仕入", "'-雑費"}, "-200"},
    };
    QStringList files;
    for (const Mode& m : modes) {
        RunOptions options;
        // Standard output goes straight into a file, as a user redirecting it would get it.
        options.standardOutput = outPath(m.file);
        const RunResult r = RunMototyou(QStringList{"--data", books()} + m.arguments, options);
        EXPECT_EQ(r.status, m.status) << m.file << ": " << r.err.toStdString();
        files << outPath(m.file);
    }
    const QString archive = outPath("archive");
    // These books fail the books check (an unknown account, a bad date): the
    // archive keeps them with its findings, which read back as every CSV does.
    const RunResult archived =
        RunMototyou({"--data", books(), "--archive", archive, "--year", "2014", "--force-check"});
    ASSERT_EQ(archived.status, 0) << archived.err.toStdString();
    const QStringList archiveCsvs = QDir(archive).entryList({"*.csv"}, QDir::Files, QDir::Name);
    // Every CSV in the archive, at least three of them, is read back together with the others.
    ASSERT_GE(archiveCsvs.size(), 3) << archiveCsvs.join(' ').toStdString();
    for (const QString& name : archiveCsvs)
        files << archive + QLatin1Char('/') + name;

    const QJsonObject read = ReadBack(files);
    // One result per file, so python3 read each of them.
    ASSERT_EQ(read.size(), files.size());
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QJsonObject cells = read.value(file).toObject();
        EXPECT_EQ(Strings(cells.value("bad")), QStringList()) << "cells that open as formulas";
        // The 貸借対照表 names only classified accounts: the hostile ones are 未分類.
        if (!file.contains(QStringLiteral("貸借対照表"))) {
            EXPECT_FALSE(Strings(cells.value("guarded")).isEmpty());
        }
    }
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.file);
        const QJsonObject cells = read.value(outPath(m.file)).toObject();
        const QStringList guarded = Strings(cells.value("guarded"));
        for (const QString& text : m.guarded)
            EXPECT_TRUE(guarded.contains(text))
                << text.toStdString() << " in " << guarded.join('|').toStdString();
        if (m.negative) {
            EXPECT_TRUE(Strings(cells.value("numbers")).contains(QString::fromLatin1(m.negative)));
        }
    }
    // The archive's general ledger for the year must guard the sale's texts as well.
    const QStringList yearLedger =
        Strings(read.value(archive + QStringLiteral("/総勘定元帳_2014.csv")).toObject().value("guarded"));
    for (const QString& text : {QStringLiteral("'=売上"), QStringLiteral("'=2+3"), link})
        EXPECT_TRUE(yearLedger.contains(text)) << text.toStdString();
}

// Escape sequences from the books reach a terminal escaped, never raw; a
// pipe or a file gets every byte as it is.
TEST_F(HostileBooks, ATerminalIsShownControlCodesEscapedAndAPipeGetsThemRaw) {
    // Standard output on a pseudo-terminal in raw mode, so that its bytes come back unchanged.
    static const char* const onTerminal = R"(
import os, pty, subprocess, sys, tty
master, slave = pty.openpty()
tty.setraw(slave)
child = subprocess.Popen(sys.argv[1:], stdin=subprocess.DEVNULL, stdout=slave, stderr=subprocess.DEVNULL)
os.close(slave)
out = b''
while True:
    try:
        data = os.read(master, 65536)
    except OSError:
        break
    if not data:
        break
    out += data
sys.stdout.buffer.write(out)
sys.exit(child.wait())
)";
    const QStringList modes[] = {
        {"--month", "2014-05", "--slip", "2"},
        {"--month", "2014-05", "--account", "現金", "--csv"},
        {"--search", "--from", "2014-05", "--to", "2014-05"},
    };
    const QByteArray raw = TerminalCodes().toUtf8();
    // The escaped form: ESC written as \x1b and BEL as \x07, with the Japanese title kept as text.
    const QByteArray shown = QByteArrayLiteral("\\x1b]0;") + QStringLiteral("乗っ取り").toUtf8() +
                             QByteArrayLiteral("\\x07\\x1b[2J");
    for (const QStringList& mode : modes) {
        SCOPED_TRACE(mode.join(' ').toStdString());
        const QStringList arguments = QStringList{"--data", books()} + mode;
        // python3 runs the program with standard output on a raw pseudo-terminal, so its bytes
        // come back without any line-ending translation.
        const RunResult terminal = RunProgram(QStringLiteral("python3"),
                                              QStringList{"-c", onTerminal, MototyouProgram()} + arguments);
        ASSERT_TRUE(terminal.finished);
        const QByteArray onScreen = terminal.out;
        EXPECT_EQ(terminal.status, 0) << terminal.err.toStdString();
        EXPECT_TRUE(onScreen.contains(shown)) << onScreen.toStdString();
        EXPECT_FALSE(onScreen.contains('\x1b'));
        EXPECT_FALSE(onScreen.contains('\x07'));
        EXPECT_TRUE(onScreen.contains("'-返品")) << "lines and texts otherwise as in a file";

        const RunResult piped = RunMototyou(arguments);
        EXPECT_EQ(piped.status, 0);
        EXPECT_TRUE(piped.out.contains(raw)) << piped.out.toStdString();
        // Apart from the escaped codes, what reaches the terminal is exactly what reaches the
        // pipe.
        EXPECT_EQ(QString::fromUtf8(onScreen),
                  QString::fromUtf8(piped.out).replace(TerminalCodes(), QString::fromUtf8(shown)));
    }
}

// --encoding applies to every CSV on standard output; CP932 refuses a row it
// cannot hold, naming it, with status 2 and nothing written.
TEST_F(CommandLineProcess, EveryCsvModeTakesTheEncoding) {
    const QStringList modes[] = {
        {"--accounts"},
        {"--month", "2014-05", "--account", "現金", "--csv"},
        {"--from", "2014-05", "--to", "2014-05", "--account", "現金", "--csv"},
        {"--search", "--from", "2014-05", "--to", "2014-05"},
        {"--month", "2014-05", "--trial-balance"},
        {"--check", "--month", "2014-05"},
        {"--check", "--from", "2014-05", "--to", "2014-06"},
        {"--month", "2014-05", "--slip", "1"},
    };
    for (const QStringList& mode : modes) {
        SCOPED_TRACE(mode.join(' ').toStdString());
        const QStringList arguments = QStringList{"--data", books()} + mode;
        const RunResult utf8 = RunMototyou(arguments);
        ASSERT_EQ(utf8.status, 0) << utf8.err.toStdString();
        const RunResult bom = RunMototyou(arguments + QStringList{"--encoding", "utf-8-bom"});
        EXPECT_EQ(bom.status, 0) << bom.err.toStdString();
        // utf-8-bom is the plain UTF-8 output with the three bytes EF BB BF in front.
        EXPECT_EQ(bom.out, "\xEF\xBB\xBF" + utf8.out);
        const RunResult cp932 = RunMototyou(arguments + QStringList{"--encoding", "cp932"});
        EXPECT_EQ(cp932.status, 0) << cp932.err.toStdString();
        // The CP932 output must equal EncodeCsv applied to the UTF-8 output, so every mode
        // converts the same text it would print as UTF-8.
        const ledger::EncodedCsv expected =
            ledger::EncodeCsv(QString::fromUtf8(utf8.out), ledger::CsvEncoding::Cp932);
        ASSERT_TRUE(expected.ok());
        EXPECT_EQ(cp932.out, expected.bytes);
        EXPECT_NE(cp932.out, utf8.out) << "the Japanese header is in CP932";
    }
}

TEST_F(CommandLineProcess, Cp932RefusesARowItCannotHoldInEveryMode) {
    // ™ goes into an account and a description, and © into an unregistered account. The modes must
    // refuse both under CP932: --check meets the ©, the other modes the ™.
    ASSERT_TRUE(books::WriteChart(basic(), {{"現金", "0"}, {"商標™", "4"}, {"***", "0"}, {"仕入", "5"}}));
    books::SlipLine mark = Slip("03", "現金", "商標™", "500");
    mark.description = QStringLiteral("使用料™");
    books::SlipLine unknown = Slip("09", "©不明", "現金", "200");
    ASSERT_TRUE(books::WriteSlips(basic(), "2014", "05", {mark, unknown}));
    struct Case {
        QStringList mode;
        const char* character;
    };
    const Case cases[] = {
        {{"--search", "--from", "2014-05", "--to", "2014-05"}, "™"},
        {{"--month", "2014-05", "--trial-balance"}, "™"},
        {{"--check", "--month", "2014-05"}, "©"},
        {{"--month", "2014-05", "--slip", "1"}, "™"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode.join(' ').toStdString());
        const RunResult r = RunMototyou(QStringList{"--data", books(), "--encoding", "cp932"} + c.mode);
        EXPECT_EQ(r.status, 2) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("行目に CP932 で表せない文字「%1」があります")
                                       .arg(QString::fromUtf8(c.character))))
            << r.err.toStdString();
        // Nothing reaches standard output, so the refusal comes before any row is written.
        EXPECT_TRUE(r.out.isEmpty());
    }
}

TEST_F(CommandLineProcess, EncodingRefusals) {
    const struct {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{"--month", "2014-05", "--trial-balance", "--pdf", "{out}/t.pdf", "--encoding", "cp932"},
         "--encoding は --trial-balance --pdf と一緒には使えません"},
        {{"--search", "--from", "2014-05", "--to", "2014-05", "--encoding", "sjis"},
         "--encoding には utf-8, utf-8-bom, cp932 のいずれかを指定してください: sjis"},
        {{"--month", "2014-05", "--pdf", "{out}/a.pdf", "--encoding", "cp932"},
         "--encoding は --pdf --month と一緒には使えません"},
    };
    for (const auto& c : cases) {
        QStringList arguments{"--data", books()};
        // The output folder is filled in for each argument. The snapshot below then shows that no
        // PDF was made before the refusal.
        for (QString a : c.arguments)
            arguments << a.replace("{out}", out.path());
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const QStringList before = FolderSnapshot(out.path());
        const RunResult r = RunMototyou(arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(FolderSnapshot(out.path()), before);
    }
}

TEST_F(CommandLineProcess, AnOptionWithOneDashIsNamedWholeWithTheOneMeant) {
    const RunResult r = RunMototyou({"--data", books(), "--month", "2014-05", "--account", "現金", "-csv"});
    EXPECT_EQ(r.status, 2);
    // A single-dash option is named as given, and the double-dash option is suggested.
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("不明な引数です: -csv (--csv のことですか?)\n")))
        << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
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
    // One snapshot serves all runs, so a year folder or file made by any one of them shows up at
    // once.
    const QStringList before = FolderSnapshot(books());
    for (const auto& mode : modes) {
        const RunResult r = RunMototyou(QStringList{"--data", books()} + mode.arguments);
        EXPECT_EQ(r.status, mode.status) << mode.arguments.join(' ').toStdString() << r.err.toStdString();
        EXPECT_EQ(FolderSnapshot(books()), before) << mode.arguments.join(' ').toStdString();
    }
}

// A year folder that is there but is no folder hides January to March of the
// fiscal year: every mode names the files and fails, never shows them empty.
TEST_F(CommandLineProcess, AYearFolderThatIsNoFolderFailsEveryMode) {
    // The 2015 folder holds January to March of fiscal 2014, so every mode here reaches it.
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
    // A regular file in its place, and a symbolic link pointing to itself, which the system can
    // neither open nor list.
    const std::pair<const char*, std::function<bool()>> kinds[] = {
        {"a plain file", [&] { return books::WriteFile(year, "not a folder"); }},
        {"a link to itself", [&] { return QFile::link(year, year); }},
    };
    for (const auto& [kind, make] : kinds) {
        ASSERT_TRUE(make()) << kind;
        for (const QStringList& mode : modes) {
            SCOPED_TRACE(std::string(kind) + ": " + mode.join(' ').toStdString());
            const RunResult r = RunMototyou(QStringList{"--data", books()} + mode);
            EXPECT_EQ(r.status, 1) << r.err.toStdString();
            // The message names the January slip file under the blocked year folder.
            EXPECT_TRUE(r.err.contains(january)) << r.err.toStdString();
        }
        // The archive failed before creating its target.
        EXPECT_FALSE(QFileInfo::exists(outPath("archive")));
        // Removes the file or the link itself, so the next kind starts without a year folder.
        ASSERT_TRUE(QFile::remove(year));
    }
}

// --check on a month whose slips cannot be read names the file and reports
// nothing that would compare an empty month with its neighbours.
TEST_F(CommandLineProcess, TheBooksCheckStopsAtAnUnreadableMonth) {
    // June's carry-forward matches May's movement. 現金 has 1000+500 = 1500 debit and 200 credit, 売上
    // 500 credit and 仕入 200 debit, so the first check is clean.
    ASSERT_TRUE(books::WriteCarriedForward(
        basic(), "2014", "06", {{"現金", "1500", "200"}, {"売上", "0", "500"}, {"仕入", "200", "0"}}));
    const QStringList check{"--data", books(), "--check", "--from", "2014-04", "--to", "2014-06"};
    const RunResult clean = RunMototyou(check);
    ASSERT_EQ(clean.status, 0) << clean.out.toStdString();

    const QString slips = ledger::SlipFilePath(basic(), QStringLiteral("2014年05月現在"));
    ASSERT_TRUE(QFile::remove(slips));
    ASSERT_TRUE(QDir().mkpath(slips));
    const RunResult r = RunMototyou(check);
    EXPECT_EQ(r.status, 1);
    // Only the header: no finding compares the unreadable May with April or June.
    EXPECT_EQ(r.out.toStdString(), "種類,年月,伝票,行,科目,借方,貸方,内容\n");
    EXPECT_EQ(
        r.err.toStdString(),
        QStringLiteral("帳簿のファイルを読めませんでした: %1 (フォルダです)\n").arg(slips).toStdString());
}

// The archive checks the books first: findings on standard error and status
// 1 with nothing written; --force-check writes the archive with them.
TEST_F(CommandLineProcess, ArchiveOfBooksThatFailTheCheck) {
    ASSERT_TRUE(books::WriteSlips(basic(), "2014", "05",
                                  {Slip("03", "現金", "売上", "500"), Slip("10", "雑費", "現金", "100")}));
    const QStringList args{"--data", books(), "--archive", outPath("arch"), "--year", "2014"};
    const RunResult refused = RunMototyou(args);
    EXPECT_EQ(refused.status, 1) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("未登録科目,2014-05,2,1,雑費,100,,借方")))
        << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("--force-check"))) << refused.err.toStdString();
    // The refused archive leaves no target folder at all.
    EXPECT_FALSE(QFileInfo::exists(outPath("arch")));

    // With --force-check the archive is written, the same findings still go to standard error, and
    // the archive keeps them in its check CSV.
    const RunResult written = RunMototyou(args + QStringList{"--force-check"});
    EXPECT_EQ(written.status, 0) << written.err.toStdString();
    EXPECT_TRUE(written.err.contains(QStringLiteral("未登録科目"))) << written.err.toStdString();
    EXPECT_TRUE(QFile::exists(outPath("arch/帳簿チェック_2014.csv")));
}
