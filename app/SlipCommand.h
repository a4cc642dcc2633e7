#pragma once
#include <QString>

// mototyou --month YYYY-MM --slip N: slip N of the month (1, 2, 3, ... in
// file order) as UTF-8 CSV. Status 2 when the month has no slip N.
int RunSlip(const QString& basicPath, const QString& monthText, const QString& number);
