/*
 * Converts between the window's month label and the "YYYY-MM" argument and finds the month after,
 * parsing through Month, with fallbacks for labels Month refuses.
 */
#include "MonthText.h"

#include "Ledger.h"
#include "Month.h"

namespace ledger {

QString MonthArgument(const QString& monthText) {
    // A label that FromLabel refuses is not rejected; its year and month parts come from MonthYear
    // and MonthMonth instead.
    if (const std::optional<Month> month = Month::FromLabel(monthText))
        return month->argument();
    return MonthYear(monthText) + QLatin1Char('-') + MonthMonth(monthText);
}

QString MonthTextOfArgument(const QString& argument) {
    const std::optional<Month> month = Month::Parse(argument);
    return month ? month->label() : QString();
}

QString NextMonthText(const QString& monthText) {
    const std::optional<Month> month = Month::FromLabel(monthText);
    // There is no fallback here: a refused label gives an empty text.
    return month ? month->next().label() : QString();
}

// The fiscal year runs April to March: March's 累計 is not carried on.
bool NextMonthInFiscalYear(const QString& monthText) {
    const std::optional<Month> month = Month::FromLabel(monthText);
    // A refused label falls back to comparing its month part with "03", so March still closes the
    // year.
    return month ? !month->closesFiscalYear() : MonthMonth(monthText) != QLatin1String("03");
}

} // namespace ledger
