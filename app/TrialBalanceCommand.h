#pragma once
#include <QString>

// mototyou --month YYYY-MM --trial-balance [--pdf FILE]: the month's 合計残高試算表
// as UTF-8 CSV on standard output, or printed into a PDF with the saved page
// setup. monthText is the checked "2014年04月現在" form. Returns the exit status.
int RunTrialBalance(const QString& basicPath, const QString& monthText, const QString& pdfFile);
