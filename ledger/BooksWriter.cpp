/*
 * Turns chart entries, carried-forward records and slip lines into the byte layout that
 * ParseChart, ParseCarriedForward and ParseSlips read back, then writes them under a data folder.
 * Every field goes through LengthPrefixed: a one-byte count, then the MacJapanese bytes. Each
 * *Bytes function puts its records one after another, with zero fillers as long as the parser's
 * skips. The Write* functions build the path, and WriteFile stores the bytes.
 */
#include "BooksWriter.h"

#include "FunctionM.h"
#include "MacJapanese.h"

#include <QFile>

namespace books {

QByteArray LengthPrefixed(const QString& text) {
    QByteArray bytes = macjapanese::Encode(text);
    // The count has to fit the single prefix byte, so anything longer than 255 bytes is cut off.
    if (bytes.size() > 255)
        bytes.truncate(255);
    QByteArray out;
    out += static_cast<char>(static_cast<unsigned char>(bytes.size()));
    out += bytes;
    return out;
}

QByteArray ChartBytes(const QVector<ChartEntry>& entries) {
    QByteArray out;
    for (const ChartEntry& e : entries) {
        out += LengthPrefixed(e.name);
        out += LengthPrefixed(e.kind);
        out += LengthPrefixed(e.third);
        out += QByteArray(27, '\0');
    }
    return out;
}

QByteArray CarriedForwardBytes(const QVector<CarriedForward>& entries) {
    QByteArray out;
    for (const CarriedForward& e : entries) {
        out += LengthPrefixed(e.name);
        // The two amounts and the filler after them take exactly 67 bytes.
        QByteArray rest = LengthPrefixed(e.debit) + LengthPrefixed(e.credit);
        // Too long a pair is cut and a short one is padded with zeros, so the parser's 67-byte
        // skip lands on the next name. For example, debit "1000" and credit "500" take 5 + 4 = 9
        // bytes and get 58 zeros.
        rest = rest.left(67);
        rest += QByteArray(67 - rest.size(), '\0');
        out += rest;
    }
    return out;
}

QByteArray SlipBytes(const QVector<SlipLine>& lines) {
    QByteArray out;
    for (const SlipLine& l : lines) {
        out += LengthPrefixed(l.date);
        out += LengthPrefixed(l.debitAmount);
        out += QByteArray(5, '\0');
        out += LengthPrefixed(l.debitAccount);
        out += LengthPrefixed(l.description);
        out += LengthPrefixed(l.text2);
        out += QByteArray(5, '\0');
        out += LengthPrefixed(l.creditAccount);
        out += LengthPrefixed(l.creditAmount);
        out += LengthPrefixed(l.division);
        // A two-character division number is followed by a longer filler.
        out += QByteArray(l.division.size() == 2 ? 34 : 2, '\0');
    }
    return out;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // Truncate drops the old contents. A short write returns false and may leave a partial file
    // behind.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

namespace {
QString yearFolder(const QString& basicPath, const QString& year) {
    return FunctionM::MakeFolder(basicPath + QStringLiteral("振替伝票データ/") + year) + QLatin1Char('/');
}
} // namespace

bool WriteChart(const QString& basicPath, const QVector<ChartEntry>& entries) {
    FunctionM::MakeFolder(basicPath + QStringLiteral("設定"));
    return WriteFile(basicPath + QStringLiteral("設定/勘定科目"), ChartBytes(entries));
}

bool WriteCarriedForward(const QString& basicPath, const QString& year, const QString& month,
                         const QVector<CarriedForward>& entries, const QString& divisionName) {
    // For example, "振替伝票データ/2014/繰越2014:04". An empty divisionName gives the file that ParsedMonth
    // reads for division index 0.
    return WriteFile(yearFolder(basicPath, year) + divisionName + QStringLiteral("繰越") + year +
                         QLatin1Char(':') + month,
                     CarriedForwardBytes(entries));
}

bool WriteSlips(const QString& basicPath, const QString& year, const QString& month,
                const QVector<SlipLine>& lines) {
    return WriteFile(yearFolder(basicPath, year) + QStringLiteral("振伝") + year + QLatin1Char(':') + month,
                     SlipBytes(lines));
}

} // namespace books
