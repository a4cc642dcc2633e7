/*
 * Holds the command line's two tables and the logic that reads arguments against them. Options()
 * lists every option with its value name and help text, and Modes() lists the rows, each a
 * selector with required and optional options. Parse runs QCommandLineParser over the option
 * table, turns its failures into messages that name the argument as written, and builds Arguments.
 * ChooseMode then picks the one row the given options fit, refusing conflicts and stray options.
 * HelpText is generated from both tables, and Shown and ShownOnTerminal escape control and layout
 * characters for display.
 */
#include "CommandLineTable.h"

#include "Grobal.h"
#include "modes/Modes.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <algorithm>

// m_given records each name once, in the order first given. ChooseMode relies on that order for
// selectors and for stray options.
void Arguments::add(const QString& name, const QString& value, bool hasValue) {
    if (!m_values.contains(name))
        m_given << name;
    QStringList& values = m_values[name];
    // A flag (hasValue false) still gets an entry with an empty list, so the name is present in
    // m_values while value() gives an empty string.
    if (hasValue)
        values << value;
}

QString Arguments::value(const QString& name) const {
    const QStringList v = m_values.value(name);
    // The last value wins. For the repeatable --text, every value stays in m_values.
    return v.isEmpty() ? QString() : v.last();
}

namespace commandline {

namespace {

QString Dashed(const QString& name) {
    // A single letter takes one dash: "h" gives "-h", and "csv" gives "--csv".
    return name.size() == 1 ? QLatin1Char('-') + name : QStringLiteral("--") + name;
}

// Usage errors carry status 2 and ask for the --help hint.
CommandLineError UsageError(const QString& message) {
    return CommandLineError{kExitUsage, message, true};
}

// A linear search of Options(). The pointer points into the static table, so it stays valid for
// the whole run.
const OptionSpec* FindOption(const QString& name) {
    for (const OptionSpec& o : Options())
        if (o.name == name)
            return &o;
    return nullptr;
}

// The option a text would name on the command line ("--csv", "--month=…", "-h").
const OptionSpec* OptionNamedBy(const QString& text) {
    // -h is the only short name, so every other single-dash text names no option.
    if (text == QLatin1String("-h"))
        return FindOption(QStringLiteral("help"));
    if (!text.startsWith(QLatin1String("--")))
        return nullptr;
    // "--month=2014-05" is looked up as "month". "--" alone looks up the empty name and finds
    // nothing.
    return FindOption(text.mid(2).section(QLatin1Char('='), 0, 0));
}

// "--csv --month": how a row is named in messages.
QString RowName(const ModeSpec& m) {
    // The selector comes first, then the required options in table order, e.g. "--csv --from --to
    // --account".
    QStringList parts;
    if (!m.selector.isEmpty())
        parts << Dashed(m.selector);
    for (const QString& r : m.required)
        parts << Dashed(r);
    return parts.join(QLatin1Char(' '));
}

// The argument as the user wrote it that holds an unknown option: "-csv" is
// read as the letters -c -s -v, and naming "-c" alone would puzzle. A value
// (--text -値) is passed over.
QString UnknownArgument(const QStringList& args, const QString& option) {
    // Starts at 1 to pass over the program name, and stops at "--", after which nothing is an
    // option.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--"))
            break;
        if (const OptionSpec* o = OptionNamedBy(a)) {
            // A known option that takes its value as the next argument skips that argument, so a
            // value like "-値" after --text is not taken for the unknown option.
            if (!o->valueName.isEmpty() && !a.contains(QLatin1Char('=')))
                ++i;
            continue;
        }
        const bool longOption = option.startsWith(QLatin1String("--"));
        // A long unknown option matches the argument's part before '='. A short one, such as "-c"
        // from the compacted "-csv", matches a single-dash argument whose text before '=' contains
        // "c", and the whole "-csv" is returned.
        if (longOption ? a.section(QLatin1Char('='), 0, 0) == option
                       : !a.startsWith(QLatin1String("--")) && a.startsWith(QLatin1Char('-')) &&
                             a.section(QLatin1Char('='), 0, 0).contains(option.mid(1)))
            return a;
    }
    // When no argument matches, the option's dashed name is reported as it is.
    return option;
}

// "不明な引数です: -csv (--csv のことですか?)": an option written with one dash,
// or with none, or with a dash-like character, is named as it was meant.
QString UnknownArgumentMessage(const QString& argument) {
    // Leading hyphens, the Unicode dashes and the full-width minus are all stripped, so "—month"
    // or "－csv" is recognised as meant.
    static const QRegularExpression dashes(QStringLiteral("^[-‐‑‒–—―−－]*"));
    QString name = argument;
    name.remove(dashes);
    // Example: "-month=2014-05" leaves "month", which is then checked against the table.
    name = name.section(QLatin1Char('='), 0, 0);
    const QString message = QStringLiteral("不明な引数です: %1").arg(argument);
    // A name of one letter gets no suggestion, so "-x" stays a plain unknown argument, while "csv"
    // gets "(--csv のことですか?)".
    if (name.size() < 2 || !FindOption(name))
        return message;
    return message + QStringLiteral(" (--%1 のことですか?)").arg(name);
}

// An option belongs to a row when it is the row's selector, one of its required or optional
// options, or a global option.
bool Takes(const ModeSpec& m, const QString& option) {
    return option == m.selector || m.required.contains(option) || m.optional.contains(option) ||
           GlobalOptions().contains(option);
}

} // namespace

const std::vector<OptionSpec>& Options() {
    // This order is the order of the help's option list and of registration with
    // QCommandLineParser. An empty value name makes a flag. The trailing true on --text marks it
    // repeatable, and it is the only entry so marked.
    static const std::vector<OptionSpec> options = {
        {QStringLiteral("data"), QStringLiteral("フォルダ"),
         QStringLiteral("帳簿のデータフォルダ (省略時はプログラムのあるフォルダ)")},
        {QStringLiteral("month"), QStringLiteral("YYYY-MM"),
         QStringLiteral("元帳の月 (1920-01 から 2100-12 まで)")},
        {QStringLiteral("account"), QStringLiteral("科目名"), QStringLiteral("勘定科目の名前")},
        {QStringLiteral("accounts"), QString(), QStringLiteral("勘定科目の一覧を CSV で出力する")},
        {QStringLiteral("csv"), QString(), QStringLiteral("科目の元帳を CSV で出力する")},
        {QStringLiteral("pdf"), QStringLiteral("ファイル"), QStringLiteral("元帳を印刷して PDF に書き出す")},
        {QStringLiteral("mode"), QStringLiteral("moving|all|account"),
         QStringLiteral(
             "PDF に印刷する科目: moving 変動のある科目 (既定), all 全科目, account --account の科目")},
        {QStringLiteral("trial-balance"), QString(),
         QStringLiteral("合計残高試算表を CSV で出力する (--pdf で印刷)")},
        {QStringLiteral("check"), QString(),
         QStringLiteral("帳簿をチェックして見つかった問題を CSV で出力する")},
        {QStringLiteral("slip"), QStringLiteral("番号"),
         QStringLiteral("月の振替伝票 (ファイル順の番号) を CSV で出力する")},
        {QStringLiteral("from"), QStringLiteral("YYYY-MM[-DD]"),
         QStringLiteral("期間の最初の月 (検索では日も可)")},
        {QStringLiteral("to"), QStringLiteral("YYYY-MM[-DD]"),
         QStringLiteral("期間の最後の月 (検索では日も可)")},
        {QStringLiteral("archive"), QStringLiteral("フォルダ"),
         QStringLiteral("年度アーカイブを書き出すフォルダ")},
        {QStringLiteral("year"), QStringLiteral("YYYY"), QStringLiteral("年度 (YYYY-04 から翌年 03 まで)")},
        {QStringLiteral("force"), QString(), QStringLiteral("既にあるアーカイブのフォルダを置き換える")},
        {QStringLiteral("force-check"), QString(),
         QStringLiteral("帳簿チェックで問題のある年度もアーカイブする (問題の一覧を含める)")},
        {QStringLiteral("trend"), QString(),
         QStringLiteral("年度の月次推移表を CSV で出力する (--pdf で表とグラフを印刷)")},
        {QStringLiteral("of"), QStringLiteral("balance|movement"),
         QStringLiteral("月次推移表の金額: balance 各月末の残高 (既定), movement 各月の発生額")},
        {QStringLiteral("encoding"), QStringLiteral("utf-8|utf-8-bom|cp932"),
         QStringLiteral("CSV の文字コード")},
        {QStringLiteral("search"), QString(), QStringLiteral("振替伝票の行を検索して CSV で出力する")},
        {QStringLiteral("min"), QStringLiteral("金額"), QStringLiteral("検索する金額の下限")},
        {QStringLiteral("max"), QStringLiteral("金額"), QStringLiteral("検索する金額の上限")},
        {QStringLiteral("text"), QStringLiteral("語"), QStringLiteral("摘要か摘要2に含まれる語"), true},
        {QStringLiteral("export"), QStringLiteral("hledger|yayoi|yayoi-opening"),
         QStringLiteral("仕訳を書き出す: hledger (hledger/ledger の仕訳帳)、yayoi (弥生インポート形式)、"
                        "yayoi-opening (弥生の期首残高)")},
        {QStringLiteral("out"), QStringLiteral("ファイル"),
         QStringLiteral("書き出すファイル (省略時は標準出力)")},
        {QStringLiteral("journal"), QString(),
         QStringLiteral("期間の仕訳帳を CSV で出力する (--pdf で印刷)")},
        {QStringLiteral("company"), QStringLiteral("会社名"),
         QStringLiteral("印刷する会社名 (省略時は会社情報に保存した名前)")},
        {QStringLiteral("company-latin"), QStringLiteral("名前"),
         QStringLiteral("頁の下に印刷する会社の欧文名")},
        {QStringLiteral("page-numbers"), QString(), QStringLiteral("頁の下に頁番号 (n / m) を印刷する")},
        {QStringLiteral("page-carry"), QString(),
         QStringLiteral("頁の終わりに次頁へ繰越、次の頁の始めに前頁より繰越の行を印刷する")},
        {QStringLiteral("fill-page"), QString(),
         QStringLiteral("用紙いっぱいに印刷する (余白を揃え、入るだけの行を印刷する)")},
        {QStringLiteral("balance-sheet"), QString(),
         QStringLiteral("月末の貸借対照表を CSV で出力する (--pdf で印刷)")},
        {QStringLiteral("income-statement"), QString(),
         QStringLiteral("年度の4月 (か --from の月) から月までの損益計算書を CSV で出力する (--pdf で印刷)")},
        {QStringLiteral("compare"), QString(), QStringLiteral("決算書に前期の同じ月と増減、増減率を並べる")},
        {QStringLiteral("classes"), QStringLiteral("ファイル"),
         QStringLiteral("保存した科目区分の代わりに使う科目区分の CSV (科目,区分)")},
        {QStringLiteral("classes-export"), QString(),
         QStringLiteral("使っている科目区分 (提案を含む) を CSV (科目,区分) で出力する")},
        {QStringLiteral("help"), QString(), QStringLiteral("この説明を表示する (-h も同じ)")},
        {QStringLiteral("version"), QString(), QStringLiteral("版を表示する")},
    };
    return options;
}

const QStringList& GlobalOptions() {
    // Options every row accepts, checked by Takes; --data is the only one.
    static const QStringList global{QStringLiteral("data")};
    return global;
}

const std::vector<ModeSpec>& Modes() {
    // HelpText prints the rows in this order, and ChooseMode uses it to name alternatives and
    // conflicts. The check, csv and export selectors each have two rows, told apart only by their
    // required options. The window row, with its empty selector, is the one chosen when no
    // selector is given.
    static const std::vector<ModeSpec> modes = {
        {.selector = QString(), // the window
         .required = {},
         .optional = {QStringLiteral("month"), QStringLiteral("account")},
         .app = ModeApp::Window,
         .needsChart = false,
         .run = RunWindowMode,
         .usage = QStringLiteral("[--month YYYY-MM [--account 科目名]]"),
         .summary = QStringLiteral("ウィンドウを開く。--month でその月を、--account でその科目の元帳を開く"),
         .example = QStringLiteral("mototyou --data ~/帳簿 --month 2014-04 --account 現金")},
        {.selector = QStringLiteral("accounts"),
         .required = {},
         .optional = {QStringLiteral("encoding")},
         .app = ModeApp::Core,
         .needsChart = true,
         .run = RunAccountsMode,
         .usage = QStringLiteral("--accounts"),
         .summary = QStringLiteral("勘定科目を CSV (列,行,科目名,色コード) で出力する"),
         .example = QStringLiteral("mototyou --data ~/帳簿 --accounts")},
        {.selector = QStringLiteral("csv"),
         .required = {QStringLiteral("month"), QStringLiteral("account")},
         .optional = {QStringLiteral("encoding")},
         .app = ModeApp::Core,
         .needsChart = true,
         .run = RunLedgerCsvMode,
         .usage = QStringLiteral("--month YYYY-MM --account 科目名 --csv"),
         .summary = QStringLiteral("科目の月の元帳を CSV (UTF-8) で標準出力に出力する"),
         .example =
             QStringLiteral("mototyou --data ~/帳簿 --month 2014-05 --account 売掛金 --csv > 売掛金.csv")},
        {.selector = QStringLiteral("pdf"),
         .required = {QStringLiteral("month")},
         .optional = QStringList{QStringLiteral("mode"), QStringLiteral("account")} + PageStyleOptionNames(),
         .app = ModeApp::Printing,
         .needsChart = true,
         .run = RunPdfMode,
         .usage =
             QStringLiteral("--month YYYY-MM --pdf ファイル [--mode moving|all|account] [--account 科目名]"),
         .summary = QStringLiteral("月の元帳を保存された用紙設定 (なければ A4 縦) で印刷して PDF に書き出す"),
         .example = QStringLiteral("mototyou --data ~/帳簿 --month 2014-05 --pdf 元帳.pdf --mode all")},
        {.selector = QStringLiteral("trial-balance"),
         .required = {QStringLiteral("month")},
         .optional = QStringList{QStringLiteral("pdf"), QStringLiteral("encoding")} + PageStyleOptionNames(),
         .app = ModeApp::Printing,
         .needsChart = true,
         .run = RunTrialBalanceMode,
         .usage = QStringLiteral("--month YYYY-MM --trial-balance [--pdf ファイル]"),
         .summary = QStringLiteral("月の合計残高試算表を CSV で出力する (--pdf で印刷して PDF に書き出す)"),
         .example = QStringLiteral("mototyou --data ~/帳簿 --month 2014-05 --trial-balance")},
        {.selector = QStringLiteral("check"),
         .required = {QStringLiteral("month")},
         .optional = {QStringLiteral("encoding")},
         .app = ModeApp::Core,
         .needsChart = true,
         .run = RunBooksCheckMode,
         .usage = QStringLiteral("--check --month YYYY-MM"),
         .summary = QStringLiteral("月の帳簿をチェックする (問題がなければ状態 0、あれば 1)"),
         .example = QStringLiteral("mototyou --data ~/帳簿 --check --month 2014-05")},
        {.selector = QStringLiteral("check"),
         .required = {QStringLiteral("from"), QStringLiteral("to")},
         .optional = {QStringLiteral("encoding")},
         .app = ModeApp::Core,
         .needsChart = true,
         .run = RunBooksCheckMode,
         .usage = QStringLiteral("--check --from YYYY-MM --to YYYY-MM"),
         .summary = QStringLiteral("期間の各月の帳簿を順にチェックする"),
         .example = QStringLiteral("mototyou --data ~/帳簿 --check --from 2014-04 --to 2015-03")},
        {.selector = QStringLiteral("slip"),
         .required = {QStringLiteral("month")},
         .optional = {QStringLiteral("encoding")},
         .app = ModeApp::Core,
         .needsChart = false,
         .run = RunSlipMode,
         .usage = QStringLiteral("--month YYYY-MM --slip 番号"),
         .summary = QStringLiteral("月の振替伝票を CSV で出力する"),
         .example = QStringLiteral("mototyou --data ~/帳簿 --month 2014-05 --slip 1")},
        {.selector = QStringLiteral("csv"),
         .required = {QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("account")},
         .optional = {QStringLiteral("encoding")},
         .app = ModeApp::Core,
         .needsChart = true,
         .run = RunPeriodLedgerMode,
         .usage = QStringLiteral("--from YYYY-MM --to YYYY-MM --account 科目名 --csv"),
         .summary = QStringLiteral("期間元帳 (同じ年度の月から月まで) を CSV で出力する"),
         .example =
             QStringLiteral("mototyou --data ~/帳簿 --from 2014-04 --to 2015-03 --account 現金 --csv")},
        {.selector = QStringLiteral("archive"),
         .required = {QStringLiteral("year")},
         .optional =
             QStringList{QStringLiteral("force"), QStringLiteral("force-check"), QStringLiteral("encoding")} +
             PageStyleOptionNames(),
         .app = ModeApp::Printing,
         .needsChart = true,
         .run = RunArchiveMode,
         .usage = QStringLiteral("--archive フォルダ --year YYYY [--force] [--force-check]"),
         .summary =
             QStringLiteral("年度の総勘定元帳と仕訳帳 (PDF と CSV)、試算表、月次推移表、索引、SHA256SUMS "
                            "をフォルダに書き出す"),
         .example = QStringLiteral("mototyou --data ~/帳簿 --archive ~/元帳2014 --year 2014")},
        {.selector = QStringLiteral("trend"),
         .required = {QStringLiteral("year")},
         .optional = QStringList{QStringLiteral("of"), QStringLiteral("pdf"), QStringLiteral("encoding")} +
                     PageStyleOptionNames(),
         .app = ModeApp::Charts,
         .needsChart = true,
         .run = RunTrendMode,
         .usage = QStringLiteral("--trend --year YYYY [--of balance|movement] [--pdf ファイル]"),
         .summary =
             QStringLiteral("年度 (4月〜翌年3月) の月次推移表を CSV で出力する (--pdf で表と変動のある科目の"
                            "グラフを A4 横で印刷して PDF に書き出す)"),
         .example = QStringLiteral("mototyou --data ~/帳簿 --trend --year 2014 --of movement")},
        {.selector = QStringLiteral("search"),
         .required = {QStringLiteral("from"), QStringLiteral("to")},
         .optional = {QStringLiteral("min"), QStringLiteral("max"), QStringLiteral("account"),
                      QStringLiteral("text"), QStringLiteral("encoding")},
         .app = ModeApp::Core,
         .needsChart = false,
         .run = RunSearchMode,
         .usage = QStringLiteral(
             "--search --from 日付 --to 日付 [--min 金額] [--max 金額] [--account 科目名] [--text 語]..."),
         .summary = QStringLiteral("振替伝票の行を日付・金額・科目・摘要で検索して CSV で出力する"),
         .example =
             QStringLiteral("mototyou --data ~/帳簿 --search --from 2014-04 --to 2015-03 --text 東和工業")},
        {.selector = QStringLiteral("export"),
         .required = {QStringLiteral("from"), QStringLiteral("to")},
         .optional = {QStringLiteral("out")},
         .app = ModeApp::Core,
         .needsChart = true,
         .run = RunExportMode,
         .usage = QStringLiteral("--export hledger|yayoi --from YYYY-MM --to YYYY-MM [--out ファイル]"),
         .summary = QStringLiteral(
             "期間の仕訳を hledger/ledger の仕訳帳 (UTF-8) か弥生インポート形式 (CP932) で書き出す"),
         .example = QStringLiteral(
             "mototyou --data ~/帳簿 --export hledger --from 2014-04 --to 2015-03 --out 2014.journal")},
        {.selector = QStringLiteral("export"),
         .required = {QStringLiteral("year")},
         .optional = {QStringLiteral("out")},
         .app = ModeApp::Core,
         .needsChart = true,
         .run = RunExportMode,
         .usage = QStringLiteral("--export yayoi-opening --year YYYY [--out ファイル]"),
         .summary = QStringLiteral("年度の期首残高を弥生の期首残高の形式 (CP932) で書き出す"),
         .example =
             QStringLiteral("mototyou --data ~/帳簿 --export yayoi-opening --year 2014 --out 期首残高.txt")},
        {.selector = QStringLiteral("journal"),
         .required = {QStringLiteral("from"), QStringLiteral("to")},
         .optional = QStringList{QStringLiteral("pdf"), QStringLiteral("encoding")} + PageStyleOptionNames(),
         .app = ModeApp::Printing,
         .needsChart = false,
         .run = RunJournalMode,
         .usage = QStringLiteral("--journal --from YYYY-MM --to YYYY-MM [--pdf ファイル]"),
         .summary = QStringLiteral(
             "期間の仕訳帳 (各月の振替伝票の全行と月計、合計) を CSV で出力する (--pdf で印刷して "
             "PDF に書き出す)"),
         .example = QStringLiteral("mototyou --data ~/帳簿 --journal --from 2014-04 --to 2015-03")},
        {.selector = QStringLiteral("balance-sheet"),
         .required = {QStringLiteral("month")},
         .optional =
             QStringList{QStringLiteral("compare"), QStringLiteral("classes"), QStringLiteral("pdf")} +
             PageStyleOptionNames(),
         .app = ModeApp::Printing,
         .needsChart = true,
         .run = RunBalanceSheetMode,
         .usage = QStringLiteral(
             "--balance-sheet --month YYYY-MM [--compare] [--classes ファイル] [--pdf ファイル]"),
         .summary = QStringLiteral(
             "月末の貸借対照表を CSV (区分,科目,金額) で出力する (--pdf で勘定式を A4 横で印刷)。"
             "未分類か提案のままの科目があるとき、資産合計と負債純資産合計が違うときは状態 1"),
         .example = QStringLiteral("mototyou --data ~/帳簿 --balance-sheet --month 2015-03 --compare")},
        {.selector = QStringLiteral("income-statement"),
         .required = {QStringLiteral("month")},
         .optional = QStringList{QStringLiteral("from"), QStringLiteral("compare"), QStringLiteral("classes"),
                                 QStringLiteral("pdf")} +
                     PageStyleOptionNames(),
         .app = ModeApp::Printing,
         .needsChart = true,
         .run = RunIncomeStatementMode,
         .usage = QStringLiteral(
             "--income-statement --month YYYY-MM [--from YYYY-MM] [--compare] [--classes ファイル] "
             "[--pdf ファイル]"),
         .summary = QStringLiteral(
             "年度の4月 (か --from の月) から月までの損益計算書を CSV (区分,科目,金額) で出力する "
             "(--pdf で報告式を A4 縦で印刷)"),
         .example = QStringLiteral("mototyou --data ~/帳簿 --income-statement --month 2015-03")},
        {.selector = QStringLiteral("classes-export"),
         .required = {},
         .optional = {QStringLiteral("out")},
         .app = ModeApp::Core,
         .needsChart = true,
         .run = RunClassesExportMode,
         .usage = QStringLiteral("--classes-export [--out ファイル]"),
         .summary = QStringLiteral("使っている科目区分を CSV (科目,区分) で出力する。提案のままの科目も含み、"
                                   "区分のない科目は 未分類"),
         .example = QStringLiteral("mototyou --data ~/帳簿 --classes-export --out 科目区分.csv")},
    };
    return modes;
}

Arguments Parse(const QStringList& args, Request* request) {
    QCommandLineParser parser;
    // Single-dash words are split into letters, so "-csv" reads as -c -s -v. UnknownArgument later
    // recovers the whole word for the message.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    for (const OptionSpec& o : Options()) {
        QStringList names{o.name};
        // "h" is added as an alias of help, and later loops map it back to "help".
        if (o.name == QLatin1String("help"))
            names.prepend(QStringLiteral("h"));
        // An empty valueName makes a flag, and a non-empty one makes the option take a value.
        parser.addOption(QCommandLineOption(names, o.help, o.valueName));
    }
    if (!parser.parse(args)) {
        // Unknown options are reported first, by the argument that held the first of them.
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            throw UsageError(UnknownArgumentMessage(UnknownArgument(args, Dashed(unknown.first()))));
        // Next, each known option is inspected to explain the failure: one that needs a value but
        // is the last argument, or a flag written with '=', such as "--csv=1".
        for (qsizetype i = 1; i < args.size(); ++i) {
            const OptionSpec* o = OptionNamedBy(args[i]);
            if (!o)
                continue;
            if (!o->valueName.isEmpty() && !args[i].contains(QLatin1Char('=')) && i + 1 == args.size())
                throw UsageError(QStringLiteral("%1 の後に値がありません").arg(args[i]));
            if (o->valueName.isEmpty() && args[i].contains(QLatin1Char('=')))
                throw UsageError(QStringLiteral("%1 は値をとりません: %2").arg(Dashed(o->name), args[i]));
        }
        // Any other parse failure keeps Qt's own error text.
        throw UsageError(QStringLiteral("引数を読めません: %1").arg(parser.errorText()));
    }
    // No positional argument is accepted. The first one is reported, with a suggestion if it
    // spells an option without dashes, such as "csv".
    if (!parser.positionalArguments().isEmpty())
        throw UsageError(UnknownArgumentMessage(parser.positionalArguments().first()));

    Arguments arguments;
    // optionNames() lists a name once per occurrence, so a name already in arguments means it was
    // given twice.
    for (QString name : parser.optionNames()) {
        if (name == QLatin1String("h"))
            name = QStringLiteral("help");
        // Names that Qt found but the table lacks are skipped.
        const OptionSpec* o = FindOption(name);
        if (!o)
            continue;
        // Only --text may repeat: "--month 2014-04 --month 2014-05" is refused with status 2.
        if (arguments.has(name) && !o->repeatable)
            throw UsageError(QStringLiteral("%1 は一度だけ指定できます").arg(Dashed(name)));
        // Names are recorded first, in command-line order, so that given() keeps that order.
        // Values are added in the next loop.
        arguments.add(name, QString(), false);
    }
    // Values are gathered option by option in table order, each joining the name recorded above.
    for (const OptionSpec& o : Options()) {
        if (o.valueName.isEmpty() || !arguments.has(o.name))
            continue;
        for (const QString& v : parser.values(o.name)) {
            // "--month=" gives an empty value, which is refused.
            if (v.isEmpty())
                throw UsageError(QStringLiteral("%1 の値が空です").arg(Dashed(o.name)));
            // A value that itself names an option means the real value was left out. In "--month
            // --csv", Qt takes "--csv" as the month, and the message says so.
            if (OptionNamedBy(v))
                throw UsageError(QStringLiteral("%1 の後に値がありません (%2 は値ではなく引数です)")
                                     .arg(Dashed(o.name), v));
            arguments.add(o.name, v, true);
        }
    }
    // --help wins over --version when both are given. RunProgram answers either one before any row
    // is chosen.
    if (request)
        *request = arguments.has(QStringLiteral("help"))      ? Request::Help
                   : arguments.has(QStringLiteral("version")) ? Request::Version
                                                              : Request::Run;
    return arguments;
}

const ModeSpec& ChooseMode(const Arguments& arguments) {
    const std::vector<ModeSpec>& modes = Modes();
    // Each selector given is collected once, in the order the options were given.
    QStringList selectors;
    for (const QString& name : arguments.given())
        for (const ModeSpec& m : modes)
            if (!m.selector.isEmpty() && m.selector == name && !selectors.contains(name))
                selectors << name;
    // Several selectors can still be one request when one of them is an optional option of
    // another. Example: "--trial-balance --month 2014-05 --pdf t.pdf" gives trial-balance and pdf,
    // and pdf, being optional for trial-balance, is removed.
    if (selectors.size() > 1) {
        QStringList taken;
        for (const QString& s : selectors)
            for (const ModeSpec& m : modes)
                if (m.selector == s)
                    for (const QString& other : selectors)
                        if (other != s && m.optional.contains(other) && !taken.contains(other))
                            taken << other;
        for (const QString& t : taken)
            selectors.removeAll(t);
    }
    // Any selectors left beyond one are a real conflict, and the first two are named.
    if (selectors.size() > 1)
        throw UsageError(QStringLiteral("%1 と %2 は同時に指定できません")
                             .arg(Dashed(selectors[0]), Dashed(selectors[1])));
    // With no selector this is the empty string, which selects the window row.
    const QString selector = selectors.value(0);

    std::vector<const ModeSpec*> rows, satisfied;
    for (const ModeSpec& m : modes) {
        if (m.selector != selector)
            continue;
        rows.push_back(&m);
        // A row is satisfied when every one of its required options is present. The window row
        // requires none, so with no selector there is always a choice.
        if (std::all_of(m.required.begin(), m.required.end(),
                        [&](const QString& r) { return arguments.has(r); }))
            satisfied.push_back(&m);
    }
    // Example: "--check" alone satisfies neither check row and gives "--check には --month、または
    // --from と --to が必要です", with one alternative per row in table order.
    if (satisfied.empty()) {
        QStringList alternatives;
        for (const ModeSpec* m : rows) {
            QStringList missing;
            for (const QString& r : m->required)
                if (!arguments.has(r))
                    missing << Dashed(r);
            alternatives << missing.join(QStringLiteral(" と "));
        }
        throw UsageError(QStringLiteral("%1 には %2 が必要です")
                             .arg(Dashed(selector), alternatives.join(QStringLiteral("、または "))));
    }
    if (satisfied.size() > 1) {
        // Two rows of one selector both complete: their distinguishing options conflict.
        QString first, second;
        // The first required option of each row that the other row lacks names the conflict.
        // Example: "--check --month 2014-05 --from 2014-04 --to 2014-06" satisfies both check rows
        // and gives "--month と --from は同時に指定できません".
        for (const QString& r : satisfied[0]->required)
            if (first.isEmpty() && !satisfied[1]->required.contains(r))
                first = r;
        for (const QString& r : satisfied[1]->required)
            if (second.isEmpty() && !satisfied[0]->required.contains(r))
                second = r;
        throw UsageError(
            QStringLiteral("%1 と %2 は同時に指定できません").arg(Dashed(first), Dashed(second)));
    }
    const ModeSpec& chosen = *satisfied.front();
    // Any remaining given option that the chosen row does not take is refused, while help and
    // version are let through.
    for (const QString& name : arguments.given()) {
        if (name == QLatin1String("help") || name == QLatin1String("version") || Takes(chosen, name))
            continue;
        // With a selector, the message names the row, e.g. "--out は --csv --month --account
        // と一緒には使えません".
        if (!chosen.selector.isEmpty())
            throw UsageError(
                QStringLiteral("%1 は %2 と一緒には使えません").arg(Dashed(name), RowName(chosen)));
        // For the window row, the message lists every selector whose rows take the option, each
        // once, joined by "か".
        QStringList owners;
        for (const ModeSpec& m : modes)
            if (!m.selector.isEmpty() && Takes(m, name) && !owners.contains(Dashed(m.selector)))
                owners << Dashed(m.selector);
        throw UsageError(QStringLiteral("%1 は %2 と一緒に指定します")
                             .arg(Dashed(name), owners.join(QStringLiteral(" か "))));
    }
    return chosen;
}

QString HelpText() {
    // Built entirely from the two tables, so a new row or option appears in the help with nothing
    // else to change.
    QString text = VersionText() + QStringLiteral("\n\n使い方:\n");
    for (const ModeSpec& m : Modes()) {
        text += QStringLiteral("  mototyou [--data フォルダ] %1\n").arg(m.usage);
        text += QStringLiteral("      %1\n").arg(m.summary);
        text += QStringLiteral("      例: %1\n").arg(m.example);
    }
    text += QStringLiteral("\nオプション:\n");
    for (const OptionSpec& o : Options()) {
        QString names = Dashed(o.name);
        if (!o.valueName.isEmpty())
            names += QLatin1Char(' ') + o.valueName;
        // Each option is shown dashed with its value name, e.g. "--month YYYY-MM", and the
        // repeatable one gets a note.
        text += QStringLiteral("  %1\n      %2%3\n")
                    .arg(names, o.help, o.repeatable ? QStringLiteral(" (何度でも指定できます)") : QString());
    }
    QStringList noDisplay;
    // Each selector of a non-window row is listed once, so the two check rows add "--check" only
    // once.
    for (const ModeSpec& m : Modes())
        if (m.app != ModeApp::Window && !noDisplay.contains(Dashed(m.selector)))
            noDisplay << Dashed(m.selector);
    text += QStringLiteral(
                "\n%1 はディスプレイなしで動きます。ウィンドウにはディスプレイが必要です。\n"
                "同じオプションを二度指定すること、二つのモードを同時に指定することはできません。\n"
                "書き出すファイルは一時ファイルを経て置き換えます。失敗したときは元のファイルが残ります。\n"
                "データフォルダの 設定 と 振替伝票データ の中には書き出しません。\n"
                "\n終了ステータス:\n"
                "  0  成功\n"
                "  1  出力を書き出せなかった (ディスクがいっぱい、書き込めない出力先など)\n"
                "  2  引数の誤り、帳簿のフォルダへの書き出し、データフォルダや勘定科目のファイルがない、"
                "ウィンドウを開くディスプレイがない\n")
                .arg(noDisplay.join(QStringLiteral(", ")));
    return text;
}

QString VersionText() {
    return Grobal::VersionString();
}

namespace {
QString Escaped(const QString& text, bool keepLineBreaks) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // C0 controls, DEL and the C1 range count as control characters. Layout characters are the
        // Arabic letter mark, the left-to-right and right-to-left marks, the line and paragraph
        // separators with the embedding and override marks, and the isolates.
        const bool control = u < 0x20 || (u >= 0x7F && u < 0xA0);
        const bool layout = u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x2028 && u <= 0x202E) ||
                            (u >= 0x2066 && u <= 0x2069);
        // Ordinary characters pass unchanged, and with keepLineBreaks so do newline and tab.
        if ((!control && !layout) || (keepLineBreaks && (u == '\n' || u == '\t'))) {
            out += c;
        } else if (u == '\n') {
            out += QStringLiteral("\\n");
        } else if (u == '\t') {
            out += QStringLiteral("\\t");
        } else if (u == '\r') {
            out += QStringLiteral("\\r");
        } else if (u < 0x100) {
            out += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        } else {
            out += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
        }
    }
    return out;
}
} // namespace

QString Shown(const QString& text) {
    // Newline and tab are escaped too, so a message with a line break is shown as "a\nb" on one
    // line.
    return Escaped(text, false);
}

// Newline and tab are kept, so CSV lines and lists keep their layout on a terminal, while
// everything else is escaped as in Shown.
QString ShownOnTerminal(const QString& text) {
    return Escaped(text, true);
}

} // namespace commandline
