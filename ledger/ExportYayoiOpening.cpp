// 弥生's opening-balance format (期首残高): the balances carried into a
// fiscal year's April, one row per account that has one, CP932, CRLF line ends.
#include "ExportCommon.h"

namespace ledger {

using namespace exporting;

namespace {

// A CSV field: quoted when it holds a comma or a quote.
void appendField(QByteArray& out, const QByteArray& field) {
    if (field.contains(',') || field.contains('"')) {
        QByteArray quoted = field;
        quoted.replace("\"", "\"\"");
        out += '"' + quoted + '"';
    } else {
        out += field;
    }
}

void appendTwoDigits(QByteArray& out, int value) {
    out.append(static_cast<char>('0' + value / 10));
    out.append(static_cast<char>('0' + value % 10));
}

// "2026/04/01"
void appendDate(QByteArray& out, int year, int month, int day) {
    AppendNumber(out, year);
    out.append('/');
    appendTwoDigits(out, month);
    out.append('/');
    appendTwoDigits(out, day);
}

QString tooManyDigits(qint64 balance) {
    return QStringLiteral("残高 %1 が %2 桁を超えます")
        .arg(FormatYen(balance))
        .arg(kYayoiOpeningAmountDigits);
}

// An account's balance on the side the format writes it: its own side, or
// the other side where the balance went there.
struct SidedBalance {
    bool credit = false;
    qint64 yen = 0;
};
SidedBalance sidedBalance(const Carried& c) {
    const bool creditAccount = IsCreditBalance(c.account.colorCode);
    SidedBalance b{creditAccount, creditAccount ? SubtractYen(c.credit, c.debit) : c.debitSide()};
    if (b.yen < 0) {
        b.yen = -b.yen;
        b.credit = !b.credit;
    }
    return b;
}

// What the format cannot hold of an account's row; empty when it can.
QString problemOf(const Cp932Text& name, qint64 balance) {
    if (!name.badCharacter.isEmpty())
        return QStringLiteral("CP932 で表せない文字「%1」があります").arg(name.badCharacter);
    if (name.bytes.size() > kYayoiAccountBytes)
        return QStringLiteral("%1 バイト (半角 %1 文字) を超えます").arg(kYayoiAccountBytes);
    if (DigitsOf(balance) > kYayoiOpeningAmountDigits)
        return tooManyDigits(balance);
    return {};
}

} // namespace

ExportResult ExportYayoiOpening(const QString& basicPath, const Chart& chart, int fiscalYear) {
    ExportResult result;
    const Month april{fiscalYear, 4};
    const auto month = ParsedMonth::Load(basicPath, april.label());
    result.unreadableFiles = month->unreadableFiles();
    if (!result.ok())
        return result;
    QByteArray out;
    qint64 sums[2] = {0, 0}; // 借方, 貸方: each row is at most 12 digits
    auto row = [&](const QByteArray& name, bool credit, qint64 balance) {
        appendDate(out, fiscalYear, 4, 1);
        out += ',';
        appendField(out, name);
        out += ',';
        out += ToCp932(credit ? QStringLiteral("貸方") : QStringLiteral("借方")).bytes;
        out += ",,,"; // 補助科目, 部門
        AppendNumber(out, balance);
        out += "\r\n";
        sums[credit] += balance;
    };
    auto refuse = [&](const QString& account, const QString& what) {
        result.refusal =
            QStringLiteral("弥生の期首残高の形式に書き出せません: 勘定科目「%1」: %2").arg(account, what);
        return result;
    };
    for (const Carried& c : CarriedOf(*month, chart)) {
        if (!c.present)
            continue;
        const Cp932Text name = ToCp932(c.account.name);
        const SidedBalance balance = sidedBalance(c);
        if (const QString problem = problemOf(name, balance.yen); !problem.isEmpty())
            return refuse(c.account.name, problem);
        row(name.bytes, balance.credit, balance.yen);
        ++result.slips;
    }
    if (result.slips == 0) {
        result.nothing = QStringLiteral("%1 年度の期首残高 (%2 の繰越) がありません")
                             .arg(fiscalYear)
                             .arg(april.argument());
        return result;
    }
    // Balances whose sides do not agree: the difference on the short side,
    // as the journal exports post it.
    if (sums[0] != sums[1]) {
        const bool creditShort = sums[1] < sums[0];
        const qint64 difference = creditShort ? sums[0] - sums[1] : sums[1] - sums[0];
        if (DigitsOf(difference) > kYayoiOpeningAmountDigits)
            return refuse(DifferenceAccount(), tooManyDigits(difference));
        result.notes
            << QStringLiteral(
                   "%1 の繰越残高の借方と貸方が一致しません (借方 %2、貸方 %3): 差額を %4 の行にしました")
                   .arg(april.argument(), FormatYen(sums[0]), FormatYen(sums[1]), DifferenceAccount());
        row(ToCp932(DifferenceAccount()).bytes, creditShort, difference);
        result.differences = true;
    }
    result.parts = {out};
    return result;
}

} // namespace ledger
