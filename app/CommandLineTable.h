#pragma once
// The command line as two tables: every option once, every mode once.
//
// A mode is named by its selector option (--accounts, --csv, --pdf; none for
// the window). Rows may share a selector and differ in the options they
// require (--csv with --month; a period ledger would be --csv with --from and
// --to). The rules are the same for every row, so that adding a mode is one
// row in Modes() and one function in modes/:
//   - an option given twice is refused, unless the table marks it repeatable;
//   - two selectors together are refused (--accounts --csv, --csv --pdf);
//   - of the rows of the given selector, exactly one must have all its
//     required options (none: the first missing one is named; several: their
//     difference is refused as a conflict);
//   - an option that the chosen row neither requires nor allows is refused,
//     naming the modes it belongs to;
//   - an empty value, or a value that is another option's name (--account
//     --csv), is refused.
// Every refusal is a CommandLineError with status 2.

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

class CommandLineContext;

// Exit statuses of the program.
enum ExitStatus : int {
    kExitOk = 0,
    kExitFailed = 1, // an output or a file could not be written or read
    kExitUsage = 2,  // bad arguments, a refused target, no data folder or chart, no display
};

// Ends a command-line run with a message on standard error and a status.
struct CommandLineError {
    int status = kExitUsage;
    QString message;
    bool showHelpHint = false; // the arguments themselves were wrong
};

struct OptionSpec {
    QString name;      // without the leading "--"
    QString valueName; // empty for a flag
    QString help;
    bool repeatable = false;
};

// What a mode needs before its function runs.
enum class ModeApp {
    Core,     // text output only
    Printing, // fonts and the PDF printer (a GUI application on the offscreen platform)
    Charts,   // the same with Qt's charts, which need a widget application (still offscreen)
    Window,   // the ledger window on a real display
};

using ModeFunction = int (*)(CommandLineContext&);

struct ModeSpec {
    QString selector;     // the option that names the mode; empty: the window
    QStringList required; // options besides the selector that must be given
    QStringList optional; // options it also takes (--data is taken by every mode)
    ModeApp app = ModeApp::Core;
    bool needsChart = false; // 設定/勘定科目 must exist
    ModeFunction run = nullptr;
    QString usage;   // the arguments, for the help text
    QString summary; // one line of help
    QString example;
};

// The parsed arguments: options by their long names.
class Arguments {
  public:
    bool has(const QString& name) const { return m_values.contains(name); }
    // The value of a single-valued option; empty when not given.
    QString value(const QString& name) const;
    // Every value of a repeatable option, in the order given.
    QStringList values(const QString& name) const { return m_values.value(name); }
    // Options given, each once, in the order first given.
    const QStringList& given() const { return m_given; }

    void add(const QString& name, const QString& value, bool hasValue);

  private:
    QStringList m_given;
    QHash<QString, QStringList> m_values; // a flag holds no value
};

namespace commandline {

const std::vector<OptionSpec>& Options();
const std::vector<ModeSpec>& Modes();
// Options every mode takes.
const QStringList& GlobalOptions();

// What the arguments ask for besides a mode.
enum class Request { Run, Help, Version };

// Parses argv's texts (the program name first). Throws CommandLineError.
Arguments Parse(const QStringList& args, Request* request = nullptr);
// The row the arguments select. Throws CommandLineError.
const ModeSpec& ChooseMode(const Arguments& arguments);

// The Japanese usage text: every mode with an example, the options, the exit statuses.
QString HelpText();
// "総勘定元帳 3.0.0"
QString VersionText();

// Control characters (and Unicode line and direction controls) shown as
// escapes: what an argument may contain is never written raw to a terminal.
QString Shown(const QString& text);
// The same for lines of text (a CSV) shown on a terminal: line breaks and
// tabs stay as they are, every other control character is escaped.
QString ShownOnTerminal(const QString& text);

} // namespace commandline
