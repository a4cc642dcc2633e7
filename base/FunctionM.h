#pragma once
// Text, number and folder helpers shared by the readers, the window and the
// month picker. Amounts travel as texts; these helpers define their forms.

#include <QString>
#include <QStringView>
#include <QtGlobal>

namespace FunctionM {

// Last `digits` characters of 22 zeros followed by the value's text (04 for 4, 2).
QString ZeroSup(double value, int digits);
// Last `width` characters of 150 spaces followed by the text (right alignment).
QString SpaceSup(const QString& text, int width);
// The text with every occurrence of the separator taken out.
QString RemoveString(const QString& text, const QString& separator);
// The number an amount text stands for: commas dropped, then TextToNumber.
double ChangeSequence(const QString& text);
// Makes sure the folder exists (creating parents); returns the path. Never reports.
QString MakeFolder(const QString& path);

// The ledger month as the month label holds it and the readers parse it:
// "2014年01月現在" for 2014, 1 (year 0..9999 as four digits, month as two).
QString MonthFieldText(int year, int month);

// The data folder as the readers take it: the folder made absolute (against
// the working folder) with "/" at the end. An empty folder means the folder
// that holds the running program (needs a QCoreApplication).
QString DataFolderPath(const QString& folder);
// The data folder of a program: the folder that holds it, ending with "/".
QString DataFolderForProgram(const QString& programFilePath);

// Number formats "-,#" (decimals 0), "-,#.0" (1) and "-,#.00" (2):
// thousands grouped with ",", leading "-" for negatives.
QString FormatNumber(double value, int decimals = 0);
inline QString FormatAmount(double value) {
    return FormatNumber(value, 0);
}

// Plain text-to-number: leading spaces skipped, optional sign, digits with an
// optional decimal part; anything after is ignored; no number gives 0.
double TextToNumber(QStringView text);
double TextToNumber(const char* begin, const char* end);
// Leading and trailing ASCII spaces removed (the only "spaces" of the books).
QString TrimSpaces(const QString& text);
// Every ASCII space removed.
QString RemoveSpaces(const QString& text);

// The whole number towards zero, as every layout and pixel value is taken:
// 2.9 -> 2, -2.9 -> -2; NaN and infinities give 0, values beyond qint64's
// range its nearest end.
qint64 Trunc(double value);

} // namespace FunctionM
