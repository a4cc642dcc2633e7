// What the month ledger prints and writes as CSV for every account of the
// demo company's year, under every combination of the page options, held as
// digests in golden/month-ledger.txt: a rework of the ledger or its print
// must leave every drawn operation as it was.
//
// After an intended change of the output, write the record anew with
//   MOTOTYOU_GOLDEN_WRITE=1 ctest -R LedgerGolden
// To find the operation that differs, dump the operations before and after
// the change and compare the folders:
//   MOTOTYOU_GOLDEN_DUMP=/tmp/before ctest -R LedgerGolden   (then again after)
//   diff -r /tmp/before /tmp/after | head

#include "Canvas.h"
#include "Chart.h"
#include "DemoBooks.h"
#include "FunctionM.h"
#include "Grobal.h"
#include "Ledger.h"
#include "LedgerCsv.h"
#include "Month.h"
#include "PageStyle.h"
#include "PrintJob.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Op = RecordingCanvas::Op;

constexpr int kFiscalYear = 2026;

QString GoldenPath() {
    return QStringLiteral(MOTOTYOU_GOLDEN_DIR "/month-ledger.txt");
}

QString Digest(const QByteArray& bytes, int hexDigits = 64) {
    return QString::fromLatin1(
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(hexDigits));
}

QString OpLine(const Op& op) {
    auto n = [](double v) { return QString::number(v, 'g', 12); };
    return QStringList{QString::number(op.page),
                       QString::number(static_cast<int>(op.kind)),
                       n(op.x1),
                       n(op.y1),
                       n(op.x2),
                       n(op.y2),
                       op.font,
                       n(op.size),
                       op.bold ? QStringLiteral("b") : QStringLiteral("-"),
                       op.color.name(),
                       n(op.scaleX),
                       op.text}
        .join(QLatin1Char('|'));
}

// "ncf": page numbers, 頁繰越, page filled; "-" where off.
QString CombinationName(const PageStyle::Options& o) {
    return QString(o.pageNumbers ? QLatin1Char('n') : QLatin1Char('-')) +
           (o.pageCarry ? QLatin1Char('c') : QLatin1Char('-')) +
           (o.fillPage ? QLatin1Char('f') : QLatin1Char('-'));
}

// One record: its key ("print 2026-04 n--" or "csv 2026-04"), the digest of
// everything and each account's short digest, in order. The accounts' names
// are kept once, on a "names" line per kind.
struct Entry {
    QString key;
    QString digest;
    QStringList accounts; // short digests
    QStringList names;
    QString line() const {
        return QStringList{key, digest, accounts.join(QLatin1Char('\t'))}.join(QLatin1Char('\t'));
    }
};

class Recorder {
  public:
    explicit Recorder(const QString& dumpFolder) : m_dump(dumpFolder) {}

    // Adds an entry from each account's lines of text, in order.
    Entry add(const QString& key, const QVector<QPair<QString, QStringList>>& accounts) {
        Entry e{key, {}, {}, {}};
        QByteArray all;
        QStringList dump;
        for (const auto& [name, lines] : accounts) {
            const QByteArray bytes = lines.join(QLatin1Char('\n')).toUtf8();
            all += name.toUtf8() + '\n' + bytes + '\n';
            e.accounts << Digest(bytes, 8);
            e.names << name;
            dump << QStringLiteral("== ") + name << lines;
        }
        e.digest = Digest(all);
        if (!m_dump.isEmpty()) {
            QDir().mkpath(m_dump);
            QFile f(m_dump + QLatin1Char('/') + QString(key).replace(QLatin1Char(' '), QLatin1Char('_')) +
                    QStringLiteral(".txt"));
            if (f.open(QIODevice::WriteOnly))
                f.write(dump.join(QLatin1Char('\n')).toUtf8() + '\n');
        }
        return e;
    }

  private:
    QString m_dump;
};

QMap<QString, Entry> ReadGolden() {
    QMap<QString, Entry> out;
    QFile f(GoldenPath());
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1Char('#')))
            continue;
        QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() < 2)
            continue;
        Entry e{fields.takeFirst(), fields.takeFirst(), fields, {}};
        out.insert(e.key, e);
    }
    return out;
}

// Where two entries part: the first account whose digest differs, or the
// first account added or missing.
QString FirstDifference(const Entry& want, const Entry& got) {
    const qsizetype n = std::max(want.accounts.size(), got.accounts.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QString a = i < want.accounts.size() ? want.accounts[i] : QStringLiteral("(none)");
        const QString b = i < got.accounts.size() ? got.accounts[i] : QStringLiteral("(none)");
        if (a != b)
            return QStringLiteral("account #%1 (%2): recorded %3, now %4")
                .arg(i + 1)
                .arg(i < got.names.size() ? got.names[i] : QStringLiteral("?"), a, b);
    }
    return QStringLiteral("the accounts agree, the whole does not");
}

TEST(LedgerGoldenTest, EveryAccountOfTheDemoYearPrintsAndWritesAsRecorded) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString basic = dir.path() + QLatin1Char('/');
    demo::Options demoOptions;
    demoOptions.fiscalYear = kFiscalYear;
    ASSERT_GT(demo::WriteDemoBooks(basic, demoOptions), 0);
    const ledger::Chart chart(basic);
    ASSERT_GT(chart.recordCount(), 0);

    Recorder recorder(qEnvironmentVariable("MOTOTYOU_GOLDEN_DUMP"));
    QVector<Entry> entries;
    ledger::Month month{kFiscalYear, 4};
    for (int m = 0; m < 12; ++m, month = month.next()) {
        const QString monthText = month.label();
        const QString monthKey =
            QStringLiteral("%1-%2").arg(month.year).arg(month.month, 2, 10, QLatin1Char('0'));
        const auto books = ledger::ParsedMonth::Load(basic, monthText);

        // Every account's ledger as --csv writes it.
        QVector<QPair<QString, QStringList>> csv;
        for (const ledger::ChartAccount& a : chart.Accounts())
            csv.push_back(
                {a.name, {ledger::LedgerCsv(ledger::BuildAccountLedger(*books, a.name, a.colorCode))}});
        entries << recorder.add(QStringLiteral("csv ") + monthKey, csv);

        // Every account's pages, under each of the eight page options.
        LedgerPrintRequest request;
        request.books = books;
        request.walk = chart.Walk();
        for (int bits = 0; bits < 8; ++bits) {
            PageStyle::Style style;
            style.options = {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
            const PageStyle::Scope scope(style);
            RecordingCanvas g(728, 1030);
            QVector<qsizetype> starts;
            PrintLedger(g, request, PrintMode::All, [&](int, int) {
                starts << g.ops.size();
                return true;
            });
            QVector<QPair<QString, QStringList>> accounts;
            for (qsizetype i = 0; i + 1 < starts.size(); ++i) {
                QStringList lines;
                for (qsizetype k = starts[i]; k < starts[i + 1]; ++k)
                    lines << OpLine(g.ops[k]);
                accounts.push_back({request.walk[static_cast<size_t>(i)].name, lines});
            }
            entries << recorder.add(
                QStringLiteral("print %1 %2").arg(monthKey, CombinationName(style.options)), accounts);
        }
    }

    if (qEnvironmentVariableIsSet("MOTOTYOU_GOLDEN_WRITE")) {
        QFile f(GoldenPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QStringList lines{QStringLiteral("# The month ledger's pages and CSV for the demo year: written by "
                                         "LedgerGoldenTest with MOTOTYOU_GOLDEN_WRITE=1.")};
        QSet<QString> named;
        for (const Entry& e : entries) {
            const QString kind = e.key.section(QLatin1Char(' '), 0, 0);
            if (!named.contains(kind)) {
                named.insert(kind);
                lines << QStringLiteral("# names %1\t").arg(kind) + e.names.join(QLatin1Char('\t'));
            }
            lines << e.line();
        }
        f.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
        GTEST_SKIP() << "written anew: " << GoldenPath().toStdString();
    }

    const QMap<QString, Entry> golden = ReadGolden();
    ASSERT_EQ(golden.size(), entries.size()) << "no complete record at " << GoldenPath().toStdString();
    for (const Entry& e : entries) {
        const Entry want = golden.value(e.key);
        ASSERT_EQ(want.digest.toStdString(), e.digest.toStdString())
            << e.key.toStdString() << " differs from the record, at "
            << FirstDifference(want, e).toStdString()
            << ". Dump the operations before and after with MOTOTYOU_GOLDEN_DUMP=<folder> and compare.";
    }
}

} // namespace
