/*
 * Checks the --year and --encoding arguments, then fills YearArchive options with the data folder,
 * the fiscal year, the target folder, the force flag and the saved print settings. It then runs
 * YearArchive::Write, printing each progress report on standard error, and turns the result's
 * status into the exit code.
 */
#include "ArchiveCommand.h"

#include "CsvOutput.h"
#include "PrintSettings.h"
#include "YearArchive.h"

#include <QRegularExpression>

#include <cstdio>

int RunArchive(const QString& basicPath, const QString& folder, const QString& year, bool force,
               const QString& encoding) {
    auto say = [](const QString& line) {
        std::fprintf(stderr, "%s\n", qPrintable(line));
        std::fflush(stderr);
    };
    // Exactly four digits, anchored at both ends: "2014" passes, while "14" or "2014-04" is
    // refused with status 2 before anything is read.
    static const QRegularExpression yearForm(QStringLiteral("^\\d{4}$"));
    if (!yearForm.match(year).hasMatch()) {
        say(QStringLiteral("--archive には --year YYYY (年度の始まる年) が必要です: %1").arg(year));
        return 2;
    }
    YearArchive::Options options;
    options.basicPath = basicPath;
    options.fiscalYear = year.toInt();
    options.folder = folder;
    options.force = force;
    // An empty --encoding leaves options.encoding as YearArchive::Options sets it.
    if (!encoding.isEmpty()) {
        const std::optional<ledger::CsvEncoding> chosen = ledger::CsvEncodingNamed(encoding);
        if (!chosen) {
            say(UnknownEncodingMessage(encoding));
            return 2;
        }
        options.encoding = *chosen;
    }
    PrintSettings::Load(basicPath, options.printSettings);

    const YearArchive::Result result =
        YearArchive::Write(options, [&say](int done, int total, const QString& account) {
            // Example: 3 of 12 accounts gives 25, padded to width 3 as " 25%". A total of 0
            // reports 100. An empty account name prints "完了" in place of a name.
            const int percent = total > 0 ? done * 100 / total : 100;
            say(account.isEmpty() ? QStringLiteral("%1% 完了").arg(percent, 3)
                                  : QStringLiteral("%1% %2").arg(percent, 3).arg(account));
            return true;
        });
    switch (result.status) {
    case YearArchive::Status::Written:
        say(QStringLiteral("年度アーカイブを書き出しました: %1 (%2 科目, %3 頁)")
                .arg(folder)
                .arg(result.accounts)
                .arg(result.pages));
        return 0;
    case YearArchive::Status::Refused:
        say(result.message);
        return 2;
    // Failed and Stopped both leave the switch, print the result's message and return 1.
    case YearArchive::Status::Failed:
    case YearArchive::Status::Stopped:
        break;
    }
    say(result.message);
    return 1;
}
