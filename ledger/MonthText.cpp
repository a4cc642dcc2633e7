#include "MonthText.h"

#include "Ledger.h"

#include <QRegularExpression>

namespace ledger {

QString MonthArgument(const QString& monthText) {
    return MonthYear(monthText) + QLatin1Char('-') + MonthMonth(monthText);
}

QString MonthTextOfArgument(const QString& argument) {
    static const QRegularExpression form(QStringLiteral("^(\\d{4})-(\\d{2})$"));
    const QRegularExpressionMatch m = form.match(argument);
    if (!m.hasMatch())
        return {};
    const int month = m.captured(2).toInt();
    if (month < 1 || month > 12)
        return {};
    return m.captured(1) + QStringLiteral("年") + m.captured(2) + QStringLiteral("月現在");
}

QString NextMonthText(const QString& monthText) {
    int year = MonthYear(monthText).toInt();
    int month = MonthMonth(monthText).toInt() + 1;
    if (month > 12) {
        month = 1;
        ++year;
    }
    return QStringLiteral("%1年%2月現在")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'));
}

// The fiscal year runs April to March: March's 累計 is not carried on.
bool NextMonthInFiscalYear(const QString& monthText) {
    return MonthMonth(monthText) != QLatin1String("03");
}

} // namespace ledger
