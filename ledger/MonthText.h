#pragma once
// The month as the window labels it ("2014年04月現在") and as the command line
// and the CSV files write it ("2014-04"), and the months that follow.

#include <QString>

namespace ledger {

// "2014年04月現在" -> "2014-04" (the command line's and the CSV's form).
QString MonthArgument(const QString& monthText);
// "2014-04" -> "2014年04月現在"; empty when Month::Parse refuses it.
QString MonthTextOfArgument(const QString& argument);
// The month after ("2014年12月現在" -> "2015年01月現在").
QString NextMonthText(const QString& monthText);
// True when the next month lies in the same fiscal year (April to March).
bool NextMonthInFiscalYear(const QString& monthText);

} // namespace ledger
