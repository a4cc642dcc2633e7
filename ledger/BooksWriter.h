#pragma once
// Writes the slip-entry program's files (chart of accounts, carried-forward
// balances, transfer slips) in MacJapanese, for test fixtures and demo books.
// Texts that MacJapanese cannot hold become "?".

#include <QByteArray>
#include <QString>
#include <QVector>

namespace books {

struct ChartEntry {
    QString name;
    QString kind;       // decimal text; the button's colour code is kind + 1
    QString third = {}; // read and not used by the ledger
};

struct CarriedForward {
    QString name;
    QString debit; // plain number text (no commas)
    QString credit;
};

// One line of a transfer slip. A slip ends at the first line where the
// debit and credit sums agree.
struct SlipLine {
    QString date;          // e.g. "2014/04/05"; only a slip's first line counts
    QString debitAmount;   // may carry thousands separators, may be empty
    QString debitAccount;  // empty: no debit side
    QString description;   // 摘要
    QString text2;         // second short text
    QString creditAccount; // empty: no credit side
    QString creditAmount;
    QString division = QStringLiteral("0");
};

// A length-prefixed MacJapanese string (texts longer than 255 bytes are cut).
QByteArray LengthPrefixed(const QString& text);

QByteArray ChartBytes(const QVector<ChartEntry>& entries);
QByteArray CarriedForwardBytes(const QVector<CarriedForward>& entries);
QByteArray SlipBytes(const QVector<SlipLine>& lines);

// Write into a data folder (basicPath ends with "/"); folders are created.
// year "2014", month "04".
bool WriteChart(const QString& basicPath, const QVector<ChartEntry>& entries);
bool WriteCarriedForward(const QString& basicPath, const QString& year, const QString& month,
                         const QVector<CarriedForward>& entries, const QString& divisionName = QString());
bool WriteSlips(const QString& basicPath, const QString& year, const QString& month,
                const QVector<SlipLine>& lines);
bool WriteFile(const QString& path, const QByteArray& bytes);

} // namespace books
