// The program against what lies around the books as a user meets it: a slip
// file rewritten while it is read, the limits of a shell (ulimit -f, -v), a
// pipe or a huge file as the settings, and the books reached by another path.
#include "BooksFixture.h"
#include "CashSales.h"
#include "DemoBooks.h"
#include "Ledger.h"
#include "ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The program under a shell's limit: `ulimit LIMIT; exec mototyou ...`.
QStringList UnderLimit(const QString& limit) {
    return {QStringLiteral("bash"), QStringLiteral("-c"),
            QStringLiteral("ulimit %1 && exec \"$@\"").arg(limit), QStringLiteral("bash")};
}

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Rewrites a file in place with two contents in turn, as the slip-entry
// program does (emptied, then written in pieces), resting between rewrites.
class Rewriter {
  public:
    Rewriter(const QString& path, const QByteArray& a, const QByteArray& b, std::chrono::milliseconds rest)
        : m_thread([=, this] {
              const QByteArray native = QFile::encodeName(path);
              for (int n = 0; !m_stop; ++n) {
                  const QByteArray& bytes = n % 2 ? a : b;
                  const int fd = ::open(native.constData(), O_WRONLY | O_TRUNC);
                  if (fd < 0)
                      return;
                  const qsizetype piece = std::max<qsizetype>(bytes.size() / 4, 1);
                  for (qsizetype at = 0; at < bytes.size(); at += piece) {
                      const size_t size = static_cast<size_t>(std::min(piece, bytes.size() - at));
                      if (::write(fd, bytes.constData() + at, size) != static_cast<ssize_t>(size))
                          break;
                      std::this_thread::sleep_for(std::chrono::microseconds(100));
                  }
                  ::close(fd);
                  std::this_thread::sleep_for(rest);
              }
          }) {}
    ~Rewriter() {
        m_stop = true;
        m_thread.join();
    }

  private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Limits for the memory test, in MB of address space: the smaller ends
// every mode part-way; the larger lets the smaller modes through.
constexpr int kSmallMemoryMb = 120;
constexpr int kMiddleMemoryMb = 900;

class BooksIoProcess : public BooksFixture {
  protected:
    QTemporaryDir out; // outside the books
    QString outPath(const QString& name) const { return out.path() + QLatin1Char('/') + name; }
    QString slipPath() const { return ledger::SlipFilePath(basic(), QStringLiteral("2014年05月現在")); }
};

// A slip file rewritten while it is read: every run gives the old books' figures or the
// new ones', or says that the file kept changing with status 1 and writes nothing — never a
// third figure with status 0. Resting between rewrites, most runs get through; rewritten
// without rest, every run stops.
TEST_F(BooksIoProcess, ASlipFileRewrittenWhileItIsReadIsNeverHalfRead) {
    ASSERT_TRUE(books::WriteChart(basic(), {{"現金", "0"}, {"売上", "4"}}));
    ASSERT_TRUE(
        books::WriteCarriedForward(basic(), "2014", "05", {{"現金", "1000", "0"}, {"売上", "0", "1000"}}));
    const QByteArray oldBooks = books::SlipBytes(CashSales(3000, QStringLiteral("100")));
    const QByteArray newBooks = books::SlipBytes(CashSales(6000, QStringLiteral("700")));
    const QString exported = outPath("2014-05.journal");
    const QStringList modes[] = {
        {"--month", "2014-05", "--trial-balance"},
        {"--journal", "--from", "2014-05", "--to", "2014-05"},
        {"--export", "hledger", "--from", "2014-05", "--to", "2014-05", "--out", exported},
    };
    auto output = [&](const QStringList& mode, const RunResult& r) {
        return mode.contains("--out") ? FileBytes(exported) : r.out;
    };
    for (const QStringList& mode : modes) {
        SCOPED_TRACE(mode.join(' ').toStdString());
        const QStringList arguments = QStringList{"--data", basic()} + mode;
        QByteArray expected[2];
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(books::WriteFile(slipPath(), i ? newBooks : oldBooks));
            const RunResult r = RunMototyou(arguments);
            ASSERT_EQ(r.status, 0) << r.err.toStdString();
            expected[i] = output(mode, r);
            QFile::remove(exported);
        }
        ASSERT_NE(expected[0], expected[1]);
        const QString changed = QStringLiteral("帳簿が読み込み中に書き換えられました: ") + slipPath();
        // A rewrite every 0.3 s, as the slip-entry program was seen doing, and one without rest.
        for (const int restMs : {300, 0}) {
            SCOPED_TRACE(restMs);
            ASSERT_TRUE(books::WriteFile(slipPath(), oldBooks));
            int whole = 0;
            Rewriter writer(slipPath(), oldBooks, newBooks, std::chrono::milliseconds(restMs));
            for (int run = 0; run < (restMs ? 12 : 3); ++run) {
                const RunResult r = RunMototyou(arguments, RunOptions().with("MOTOTYOU_BOOKS_REST_MS", "50"));
                if (r.status == 0) {
                    ++whole;
                    const QByteArray got = output(mode, r);
                    EXPECT_TRUE(got == expected[0] || got == expected[1])
                        << "a third figure with status 0: " << got.left(400).toStdString();
                } else {
                    EXPECT_EQ(r.status, 1) << r.err.toStdString();
                    EXPECT_TRUE(r.err.contains(changed)) << r.err.toStdString();
                    EXPECT_TRUE(r.out.isEmpty()) << r.out.left(200).toStdString();
                    EXPECT_FALSE(QFile::exists(exported)) << "nothing written";
                }
                QFile::remove(exported);
            }
            if (restMs == 0) {
                EXPECT_EQ(whole, 0) << "a file rewritten without rest cannot be read whole";
            }
        }
    }
}

// Under a file-size limit every writing mode says the reason in its own
// words (not a death by SIGXFSZ), with status 1, the old file kept and
// nothing else left beside it.
TEST_F(BooksIoProcess, AFileSizeLimitIsSaidAndKeepsTheOldFile) {
    demo::Options demoYear;
    ASSERT_GT(demo::WriteDemoBooks(basic(), demoYear), 0);
    const QString target = outPath("old");
    const QString archive = outPath("arch");
    struct Case {
        const char* name;
        QStringList arguments;
        QString written; // the file (or folder) the mode makes
    } cases[] = {
        {"hledger", {"--export", "hledger", "--from", "2014-04", "--to", "2015-03", "--out", target}, target},
        {"journal PDF", {"--journal", "--from", "2014-04", "--to", "2015-03", "--pdf", target}, target},
        {"ledger PDF", {"--month", "2014-05", "--pdf", target, "--mode", "all"}, target},
        {"trend PDF", {"--trend", "--year", "2014", "--pdf", target}, target},
        {"archive", {"--archive", archive, "--year", "2014"}, archive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(books::WriteFile(target, "the old file\n"));
        const RunResult r = RunMototyou(QStringList{"--data", basic()} + c.arguments,
                                        RunOptions().under(UnderLimit(QStringLiteral("-f 50"))));
        EXPECT_EQ(r.status, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("ファイルの大きさの上限を超えました")))
            << r.err.toStdString();
        EXPECT_EQ(FileBytes(target), QByteArray("the old file\n"));
        EXPECT_EQ(Entries(out.path()), QStringList{"old"}) << "no temporary file, no working folder";
    }
    // Standard output into a file under the limit.
    const RunResult csv =
        RunMototyou({"--data", basic(), "--journal", "--from", "2014-04", "--to", "2015-03"},
                    RunOptions().under({QStringLiteral("bash"), QStringLiteral("-c"),
                                        QStringLiteral("ulimit -f 50 && exec \"$@\" >\"%1\"").arg(target),
                                        QStringLiteral("bash")}));
    EXPECT_EQ(csv.status, 1) << csv.err.toStdString();
    EXPECT_TRUE(csv.err.contains(
        QStringLiteral("標準出力に書き出せませんでした (ファイルの大きさの上限を超えました)")))
        << csv.err.toStdString();
}

// Memory that runs out (ulimit -v) is said as "メモリが足りません" with status 1,
// with no half file and no working folder left — never an abort. Each limit
// either lets the run through whole or ends it so; a small one must end it.
TEST_F(BooksIoProcess, MemoryThatRunsOutIsSaidAndLeavesNothingHalf) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any ulimit -v allows";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any ulimit -v allows";
#endif
#endif
    demo::Options big;
    big.bigMonthLines = 60000;
    ASSERT_GT(demo::WriteDemoBooks(basic(), big), 60000);
    const QString pdf = outPath("journal.pdf"), archive = outPath("arch");
    // The journal written as CSV goes row by row: the big month goes through
    // where the archive of the same books runs out.
    const RunResult streamed =
        RunMototyou({"--data", basic(), "--journal", "--from", "2014-04", "--to", "2014-04"},
                    RunOptions().under(UnderLimit(QStringLiteral("-v %1").arg(kSmallMemoryMb * 1024))));
    EXPECT_EQ(streamed.status, 0) << streamed.err.toStdString();
    EXPECT_TRUE(streamed.out.contains("\n合計,")) << "complete";
    const QStringList modes[] = {
        {"--archive", archive, "--year", "2014"},
        {"--journal", "--from", "2014-04", "--to", "2014-04", "--pdf", pdf},
    };
    for (const QStringList& mode : modes) {
        SCOPED_TRACE(mode.join(' ').toStdString());
        int said = 0;
        for (const int megabytes : {kSmallMemoryMb, kMiddleMemoryMb}) {
            SCOPED_TRACE(megabytes);
            const RunResult r =
                RunMototyou(QStringList{"--data", basic()} + mode,
                            RunOptions().under(UnderLimit(QStringLiteral("-v %1").arg(megabytes * 1024))));
            if (r.status == 0) {
                EXPECT_TRUE(mode.contains("--archive") || mode.contains("--pdf") || r.out.contains("合計"));
            } else {
                ++said;
                EXPECT_EQ(r.status, 1) << r.err.toStdString();
                EXPECT_TRUE(r.err.contains(QStringLiteral("メモリが足りません"))) << r.err.toStdString();
                EXPECT_FALSE(r.err.contains(QStringLiteral("terminate"))) << r.err.toStdString();
            }
            QStringList left = Entries(out.path());
            left.removeAll(QStringLiteral("journal.pdf"));
            left.removeAll(QStringLiteral("arch"));
            EXPECT_TRUE(left.isEmpty())
                << "no half file, no working folder: " << left.join(' ').toStdString();
            if (r.status != 0) {
                EXPECT_FALSE(QFile::exists(pdf) || QFile::exists(archive));
            }
            QFile::remove(pdf);
            QDir(archive).removeRecursively();
        }
        EXPECT_GT(said, 0) << "the smallest limit must end the run";
    }
}

// A pipe or a huge file in place of the user's settings: every printing mode
// goes on with the defaults and says so; the file is left as it is.
TEST_F(BooksIoProcess, SettingsThatAreNoFileOfSaneSizeAreSaidAndNotRead) {
    ASSERT_TRUE(books::WriteChart(basic(), {{"現金", "0"}, {"売上", "4"}}));
    ASSERT_TRUE(books::WriteSlips(basic(), "2014", "05", CashSales(20, QStringLiteral("100"))));
    QTemporaryDir config;
    const QString folder = config.path() + QStringLiteral("/mototyou");
    const QString settings = folder + QStringLiteral("/mototyou.conf");
    ASSERT_TRUE(QDir().mkpath(folder));
    struct Case {
        const char* name;
        std::function<bool()> make;
        const char* said;
    } cases[] = {
        {"a pipe", [&] { return ::mkfifo(QFile::encodeName(settings).constData(), 0600) == 0; },
         "設定ファイルが普通のファイルではないため、読まずに既定の設定を使います: "},
        {"a huge file",
         [&] { return books::WriteFile(settings, "[page]\nnumbers=true\n" + QByteArray(3 << 20, '#')); },
         "設定ファイルが大きすぎる ("},
    };
    const QString pdf = outPath("a.pdf");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(settings);
        ASSERT_TRUE(c.make());
        const RunResult r =
            RunMototyou({"--data", basic(), "--month", "2014-05", "--pdf", pdf, "--mode", "all"},
                        RunOptions().with("XDG_CONFIG_HOME", config.path()));
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.said))) << r.err.toStdString();
        EXPECT_TRUE(QFile::exists(pdf));
        QFile::remove(pdf);
    }
    QFileInfo left(settings);
    EXPECT_TRUE(left.isFile() && left.size() > (3 << 20)) << "left as it was";
}

// The same books folder reached through a bind mount is still the books: no
// output lands in it, whichever path names it.
TEST_F(BooksIoProcess, TheBooksReachedThroughABindMountAreNeverWritten) {
    if (QProcess::execute(QStringLiteral("unshare"), {"-m", "true"}) != 0)
        GTEST_SKIP() << "no mount namespace here (unshare -m is not allowed)";
    ASSERT_TRUE(books::WriteChart(basic(), {{"現金", "0"}, {"売上", "4"}}));
    ASSERT_TRUE(books::WriteSlips(basic(), "2014", "04", CashSales(20, QStringLiteral("100"))));
    ASSERT_TRUE(books::WriteSlips(basic(), "2014", "05", CashSales(20, QStringLiteral("100"))));
    const QStringList before = FolderSnapshot(dir.path());
    const QString slips = outPath("slips"), settings = outPath("settings"), whole = outPath("whole");
    for (const QString& f : {slips, settings, whole})
        ASSERT_TRUE(QDir().mkpath(f));
    const QString script = QString::fromUtf8(R"sh(
books="$1"; prog="$2"; slips="$3"; settings="$4"; whole="$5"
mount --bind "$books/振替伝票データ" "$slips" || exit 90
mount --bind "$books/設定" "$settings" || exit 90
mount --bind "$books" "$whole" || exit 90
"$prog" --data "$books" --month 2014-05 --pdf "$slips/2014/振伝2014:04"; echo "pdf=$?"
"$prog" --data "$books" --export hledger --from 2014-05 --to 2014-05 --out "$settings/勘定科目"; echo "out=$?"
"$prog" --data "$books" --journal --from 2014-05 --to 2014-05 --pdf "$slips/2014/new.pdf"; echo "new=$?"
"$prog" --data "$books" --archive "$slips/arch" --year 2014; echo "inside=$?"
"$prog" --data "$books" --archive "$whole" --year 2014 --force; echo "same=$?"
)sh");
    const RunResult r = RunProgram(QStringLiteral("unshare"), {"-m", "bash", "-c", script, "bash", dir.path(),
                                                               MototyouProgram(), slips, settings, whole});
    ASSERT_TRUE(r.finished);
    if (r.status == 90)
        GTEST_SKIP() << "a bind mount cannot be made here: " << r.err.toStdString();
    const QString err = r.err;
    EXPECT_EQ(r.text(), QStringLiteral("pdf=2\nout=2\nnew=2\ninside=2\nsame=2\n")) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("帳簿のフォルダ (振替伝票データ) の中には書き出しません")))
        << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("帳簿のフォルダ (設定) の中には書き出しません")))
        << err.toStdString();
    EXPECT_EQ(FolderSnapshot(dir.path()), before) << "the books stay as they were";
}

} // namespace
