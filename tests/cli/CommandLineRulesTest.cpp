// The command line's rules, without starting the program: which mode the
// arguments choose, and what is refused with which message.
#include "CommandLine.h"
#include "CommandLineContext.h"
#include "CommandLineTable.h"

#include <gtest/gtest.h>

#include <set>

using namespace commandline;

namespace {

// The chosen row as "selector+required" ("window" for the window), or the refusal's message.
QString Outcome(const QStringList& arguments) {
    // Parse is given a program name before the arguments, so each case lists only what follows the
    // program name. A CommandLineError thrown by Parse or ChooseMode becomes its message, so every
    // case is one string compared with one string.
    try {
        const Arguments parsed = Parse(QStringList{QStringLiteral("mototyou")} + arguments);
        // ChooseMode returns a reference to a row of the mode table. Only the row's selector and
        // required names are used here, so a row's optional options never show in the outcome.
        const ModeSpec& mode = ChooseMode(parsed);
        // A row with an empty selector is named "window". For example, {"--month", "2014-04",
        // "--account", "現金"} names no selector, so its outcome is "window".
        QStringList name{mode.selector.isEmpty() ? QStringLiteral("window") : mode.selector};
        // The name is built in the row's own order of required options, not in the order the
        // arguments came. So "--csv --account=現金 --month=2014-05" still gives "csv+month+account",
        // as the spaced form does.
        return (name + mode.required).join(QLatin1Char('+'));
    } catch (const CommandLineError& e) {
        // A refusal must carry the usage status as well as the right text. A matching message with
        // any other status still fails the case.
        EXPECT_EQ(e.status, kExitUsage);
        return e.message;
    }
}

// One argument list and the Outcome string it must give: a row name, or a refusal's exact message.
struct ArgumentCase {
    QStringList arguments;
    QString outcome;
};

} // namespace

TEST(CommandLineRules, ArgumentsChooseOneModeOrAreRefused) {
    // The pdf case with "--mode account --account 現金" still gives "pdf+month". Those two options
    // are accepted but are not among the row's required names.
    const ArgumentCase cases[] = {
        // Today's modes, unchanged.
        {{}, "window"},
        {{"--data", "/books"}, "window"},
        {{"--month", "2014-04", "--account", "現金"}, "window"},
        {{"--month=2014-04"}, "window"},
        {{"--accounts"}, "accounts"},
        {{"--data", "/books", "--accounts"}, "accounts"},
        {{"--month", "2014-05", "--account", "現金", "--csv"}, "csv+month+account"},
        {{"--csv", "--account=現金", "--month=2014-05"}, "csv+month+account"},
        {{"--month", "2014-05", "--pdf", "a.pdf"}, "pdf+month"},
        {{"--month", "2014-05", "--pdf", "a.pdf", "--mode", "account", "--account", "現金"}, "pdf+month"},
        // Two modes, or one option twice: refused, never one silently winning.
        {{"--accounts", "--csv"}, "--accounts と --csv は同時に指定できません"},
        {{"--csv", "--pdf", "a.pdf", "--month", "2014-05", "--account", "現金"},
         "--csv と --pdf は同時に指定できません"},
        {{"--month", "2014-05", "--month", "2014-06", "--account", "現金", "--csv"},
         "--month は一度だけ指定できます"},
        {{"--accounts", "--accounts"}, "--accounts は一度だけ指定できます"},
        {{"--data", "/a", "--data=/b", "--accounts"}, "--data は一度だけ指定できます"},
        {{"-h", "--help"}, "--help は一度だけ指定できます"},
        // A mode without what it needs, or with what it does not take.
        {{"--csv", "--account", "現金"}, "--csv には --month、または --from と --to が必要です"},
        {{"--csv"}, "--csv には --month と --account、または --from と --to と --account が必要です"},
        {{"--month", "2014-05", "--trial-balance", "--pdf", "t.pdf"}, "trial-balance+month"},
        {{"--check", "--from", "2014-04"}, "--check には --month、または --to が必要です"},
        {{"--pdf", "a.pdf"}, "--pdf には --month が必要です"},
        {{"--accounts", "--month", "2014-05"}, "--month は --accounts と一緒には使えません"},
        {{"--month", "2014-05", "--account", "現金", "--csv", "--mode", "all"},
         "--mode は --csv --month --account と一緒には使えません"},
        {{"--mode", "all"}, "--mode は --pdf と一緒に指定します"},
        // Values that are missing, empty or another option.
        {{"--pdf", ""}, "--pdf の値が空です"},
        {{"--data", ""}, "--data の値が空です"},
        {{"--account", "--csv"}, "--account の後に値がありません (--csv は値ではなく引数です)"},
        {{"--month", "2014-05", "--account", "--month=2014-06"},
         "--account の後に値がありません (--month=2014-06 は値ではなく引数です)"},
        {{"--month"}, "--month の後に値がありません"},
        {{"--csv=yes"}, "--csv は値をとりません: --csv=yes"},
        {{"--frobnicate"}, "不明な引数です: --frobnicate"},
        {{"-x"}, "不明な引数です: -x"},
        {{"2014-05"}, "不明な引数です: 2014-05"},
        // An option written with one dash (read as letters), none, or a dash-like
        // character: the whole argument is named, with the option meant.
        {{"--month", "2014-05", "--account", "現金", "-csv"}, "不明な引数です: -csv (--csv のことですか?)"},
        {{"-month=2014-05", "--accounts"}, "不明な引数です: -month=2014-05 (--month のことですか?)"},
        {{"-h", "-accounts"}, "不明な引数です: -accounts (--accounts のことですか?)"},
        {{"-hx"}, "不明な引数です: -hx"},
        {{"---csv"}, "不明な引数です: ---csv (--csv のことですか?)"},
        {{"csv"}, "不明な引数です: csv (--csv のことですか?)"},
        {{"–csv"}, "不明な引数です: –csv (--csv のことですか?)"},
        {{"－－ｃｓｖ"}, "不明な引数です: －－ｃｓｖ"},
        {{"--month", "2014-05", "--text", "-csv", "-zz"}, "不明な引数です: -zz"},
        // A value that starts with a dash is a value.
        {{"--search", "--from", "2014-04", "--to", "2014-05", "--text", "-csv"}, "search+from+to"},
        // --encoding for every mode that writes a CSV.
        {{"--accounts", "--encoding", "cp932"}, "accounts"},
        {{"--month", "2014-05", "--trial-balance", "--encoding", "cp932"}, "trial-balance+month"},
        {{"--check", "--month", "2014-05", "--encoding", "cp932"}, "check+month"},
        {{"--check", "--from", "2014-04", "--to", "2014-05", "--encoding", "utf-8-bom"}, "check+from+to"},
        {{"--month", "2014-05", "--slip", "1", "--encoding", "cp932"}, "slip+month"},
        {{"--search", "--from", "2014-04", "--to", "2014-05", "--encoding", "cp932"}, "search+from+to"},
        {{"--month", "2014-05", "--pdf", "a.pdf", "--encoding", "cp932"},
         "--encoding は --pdf --month と一緒には使えません"},
    };
    // The joined arguments are printed with a failure, so a failing line names its case.
    for (const ArgumentCase& c : cases)
        EXPECT_EQ(Outcome(c.arguments), c.outcome) << c.arguments.join(' ').toStdString();
}

// The same variable is passed to each Parse, and each call sets it again, including back to Run.
// "-h" together with "--accounts" still gives Help, so a help request wins over a mode.
TEST(CommandLineRules, HelpAndVersionAreRequestsOfTheirOwn) {
    Request request = Request::Run;
    Parse({"mototyou", "--help"}, &request);
    EXPECT_EQ(request, Request::Help);
    Parse({"mototyou", "-h", "--accounts"}, &request);
    EXPECT_EQ(request, Request::Help);
    Parse({"mototyou", "--version"}, &request);
    EXPECT_EQ(request, Request::Version);
    Parse({"mototyou", "--accounts"}, &request);
    EXPECT_EQ(request, Request::Run);
    EXPECT_EQ(VersionText(), QStringLiteral("総勘定元帳 3.0.0"));
}

// Later modes are added as rows: every row must be reachable and complete.
TEST(CommandLineRules, TheTablesAreConsistent) {
    // Option names already seen. insert's second member is false for a name listed twice.
    std::set<QString> options;
    for (const OptionSpec& o : Options()) {
        EXPECT_TRUE(options.insert(o.name).second) << "option listed twice: " << o.name.toStdString();
        EXPECT_FALSE(o.help.isEmpty()) << o.name.toStdString();
    }
    // A row's signature is its selector followed by its required names, sorted. Two rows whose
    // required names differ only in order would give the same signature and fail here.
    std::set<QStringList> signatures;
    for (const ModeSpec& m : Modes()) {
        const std::string row = (m.selector + QLatin1Char(' ') + m.required.join(' ')).toStdString();
        EXPECT_NE(m.run, nullptr) << row;
        EXPECT_FALSE(m.usage.isEmpty() || m.summary.isEmpty() || m.example.isEmpty()) << row;
        // An empty selector is allowed; any other selector must be a listed option.
        EXPECT_TRUE(m.selector.isEmpty() || options.count(m.selector)) << row;
        for (const QString& o : m.required + m.optional)
            EXPECT_TRUE(options.count(o)) << row << " names an unknown option " << o.toStdString();
        QStringList signature = m.required;
        signature.sort();
        signature.prepend(m.selector);
        EXPECT_TRUE(signatures.insert(signature).second) << "two rows cannot be told apart: " << row;
        // The row's own example chooses the row.
        QStringList example = m.example.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        example = example.mid(0, example.indexOf(QStringLiteral(">")));
        // The example's first word sits where Outcome puts the program name.
        const Arguments parsed = Parse(example);
        // Addresses are compared, so the example must choose this very row, not merely a row that
        // looks the same.
        EXPECT_EQ(&ChooseMode(parsed), &m) << row;
    }
    for (const QString& g : GlobalOptions())
        EXPECT_TRUE(options.count(g));
}

// The help must start with the version line and show each row's usage and "例: " example. It must
// also name every option with its leading "--".
TEST(CommandLineRules, HelpNamesEveryModeWithItsExampleAndEveryOption) {
    const QString help = HelpText();
    EXPECT_TRUE(help.startsWith(QStringLiteral("総勘定元帳 3.0.0\n")));
    for (const ModeSpec& m : Modes()) {
        EXPECT_TRUE(help.contains(m.usage)) << m.usage.toStdString();
        EXPECT_TRUE(help.contains(QStringLiteral("例: ") + m.example)) << m.example.toStdString();
    }
    for (const OptionSpec& o : Options())
        EXPECT_TRUE(help.contains(QStringLiteral("--") + o.name)) << o.name.toStdString();
    // Each exit status is looked for with two spaces on each side, as the help's status list is
    // expected to write it.
    for (const char* status : {"  0  ", "  1  ", "  2  "})
        EXPECT_TRUE(help.contains(QString::fromUtf8(status))) << status;
    // A repeatable option says so once.
    EXPECT_EQ(help.count(QStringLiteral("何度でも")), 1) << help.toStdString();
    // Because the note appears only once in the whole help, it must belong to this one option's
    // description.
    EXPECT_TRUE(help.contains(QStringLiteral("摘要か摘要2に含まれる語 (何度でも指定できます)")));
}

TEST(CommandLineRules, ATerminalIsShownControlCodesButLinesStay) {
    // ShownOnTerminal escapes ESC, BEL, CR and U+202E. It keeps tab and newline as they are, so
    // lines still break. Shown, tested below, escapes \n and \t as well.
    EXPECT_EQ(ShownOnTerminal(QStringLiteral("a,\x1b]0;題\x07\x1b[2J,b\tc\r\n\u202e次\n")),
              QStringLiteral("a,\\x1b]0;題\\x07\\x1b[2J,b\tc\\r\n\\u202e次\n"));
}

// Month::Parse accepts exactly "YYYY-MM" from 1920-01 to 2100-12 as the whole text. Its label for
// "2014-05" is "2014年05月現在".
TEST(CommandLineRules, MonthsOnlyInThePickersRangeAndWholeTextOnly) {
    struct Case {
        QString text;
        QString label; // empty: refused
    };
    // An empty label means refused. The outcome then compares as QString(), which equals the empty
    // expected label.
    const Case cases[] = {
        {"2014-05", "2014年05月現在"},
        {"1920-01", "1920年01月現在"},
        {"2100-12", "2100年12月現在"},
        {"1919-12", ""},
        {"2101-01", ""},
        {"0000-01", ""},
        {"9999-12", ""},
        {"2014-00", ""},
        {"2014-13", ""},
        {"2014-5", ""},
        {"2014-05\n", ""}, // "$" would match before the final line break
        {"\n2014-05", ""},
        {" 2014-05", ""},
        {"2014-05-01", ""},
        {"２０１４-０５", ""}, // full-width digits
        {"2014/05", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        const std::optional<ledger::Month> month = ledger::Month::Parse(c.text);
        // Shown is used in the failure message so the control characters in cases are readable.
        EXPECT_EQ(month ? month->label() : QString(), c.label) << Shown(c.text).toStdString();
    }
}

TEST(CommandLineRules, ControlCharactersAreShownEscaped) {
    struct Case {
        QString raw;
        QString shown;
    };
    const Case cases[] = {
        {"現金", "現金"},
        {"a\nb\tc\rd", "a\\nb\\tc\\rd"},
        {QStringLiteral("\x1b[31m赤"), "\\x1b[31m赤"},
        {QString(QChar(0x7F)) + QChar(0x9B), "\\x7f\\x9b"},
        {QString(QChar(0x202E)) + "fdp.exe", "\\u202efdp.exe"}, // right-to-left override
        {QString(QChar(0x2028)), "\\u2028"},
        {QString(QChar(0x3000)) + "累計", QString(QChar(0x3000)) + "累計"}, // a full-width space is text
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shown(c.raw), c.shown) << c.shown.toStdString();
}

// HasDisplay is true when X or Wayland display names are set. A platform entry "offscreen" or
// "minimal" also counts with no display, even with ":"-options after it or as a later ";" entry.
TEST(CommandLineRules, AWindowNeedsADisplayOrAPlatformWithoutOne) {
    struct Case {
        const char* platform;
        const char* display;
        const char* wayland;
        bool has;
    };
    const Case cases[] = {
        {"", "", "", false},
        {"xcb", "", "", false},
        {"wayland", "", "", false},
        {"wayland;xcb", "", "", false},
        {"", ":0", "", true},
        {"", "", "wayland-0", true},
        {"xcb", ":99", "", true},
        {"offscreen", "", "", true},
        {"minimal", "", "", true},
        {"offscreen:fontengine=freetype", "", "", true},
        {"wayland;offscreen", "", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasDisplay(c.platform, c.display, c.wayland), c.has) << c.platform << "|" << c.display;
}
