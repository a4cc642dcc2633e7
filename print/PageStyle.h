#pragma once
// The page template's choices: whose books the pages are (the company in the
// header, its Latin form at the foot) and how the pages are laid out (page
// numbers, 頁繰越 rows, the page filled). Every printed view reads them from
// here, so a ledger, a trial balance and an archive cannot disagree. The
// company is kept per data folder in the user's settings (never in the data
// folder); the page options once for the user.

#include "Canvas.h"

#include <QString>

namespace PageStyle {

struct Company {
    QString name;  // "株式会社 楠野彩陶舎": a legal form at the start is printed smaller
    QString latin; // "Kusuno Saitou Crafts Co.,Ltd."
    bool operator==(const Company&) const = default;
};

struct Options {
    bool pageNumbers = false; // "n / m" at the foot of every page
    bool pageCarry = false;   // 次頁へ繰越 / 前頁より繰越 rows
    bool fillPage = false;    // equal margins, the foot at the foot, as many lines as fit
    bool operator==(const Options&) const = default;
};

struct Style {
    Company company = DefaultCompany();
    Options options;
    static Company DefaultCompany();
};

// What the pages print now; the defaults until a caller sets it.
const Style& Current();
void SetCurrent(const Style& style);
// Sets a style for the life of the scope and puts the previous one back.
class Scope {
  public:
    explicit Scope(const Style& style) : m_previous(Current()) { SetCurrent(style); }
    ~Scope() { SetCurrent(m_previous); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

  private:
    Style m_previous;
};

// A name as it may be printed and put into a document's properties: control
// and direction characters become spaces, runs of spaces one, ends trimmed,
// at most kLongestName characters.
inline constexpr int kLongestName = 80;
QString Cleaned(const QString& text);
// The legal form a company name starts with ("株式会社", "有限会社", ...) and
// the rest of the name; the form is empty when the name starts with none.
struct NameParts {
    QString form;
    QString name;
};
NameParts SplitName(const QString& name);

// The user's settings: the company of a data folder (the default when none is
// kept) and the page options. Saving an empty or default company forgets it.
Company SavedCompany(const QString& basicPath);
void SaveCompany(const QString& basicPath, const Company& company);
Options SavedOptions();
void SaveOptions(const Options& options);
// The options chosen in a print dialog: saved and made current for every later
// print, where they differ from those in force.
void KeepOptions(const Options& options);
// The saved company of the folder with the saved options.
Style Saved(const QString& basicPath);

// Page numbering of the pages being printed: page n of a table is numbered
// offset + n of total. total 0: no numbers. A job that numbers across several
// tables (the archive's file) sets byJob, and the tables leave it as it is.
struct Numbering {
    int offset = 0;
    int total = 0;
    bool byJob = false;
};
Numbering& CurrentNumbering();

// What every page being printed says in red above its foot (books that could
// not be read); empty: nothing. A job sets it for its pages with WarningScope.
const QString& CurrentWarning();
class WarningScope {
  public:
    explicit WarningScope(const QString& warning);
    ~WarningScope();
    WarningScope(const WarningScope&) = delete;
    WarningScope& operator=(const WarningScope&) = delete;

  private:
    QString m_previous;
};
// "3 / 12".
QString PageNumberText(int page, int total);

// A canvas that measures as another does and draws nothing, with pages of its
// own: a job runs on it first to learn how many pages it will take.
class DryRunCanvas : public Canvas {
  public:
    explicit DryRunCanvas(Canvas& like) : m_like(like) {}
    void setFont(const QString& name, double size, bool bold = false) override {
        m_name = name;
        m_size = size;
        m_bold = bold;
    }
    void setBold(bool bold) override { m_bold = bold; }
    void setColor(const QColor&) override {}
    QString fontName() const override { return m_name; }
    double fontSize() const override { return m_size; }
    bool bold() const override { return m_bold; }
    double textWidth(const QString& text) const override;
    double textHeight() const override;
    double textAscent() const override;
    void drawText(double, double, const QString&) override {}
    void drawNarrowText(double, double, const QString&, double) override {}
    void drawLine(double, double, double, double) override {}
    void fillRect(double, double, double, double, const QColor&) override {}
    double width() const override { return m_like.width(); }
    double height() const override { return m_like.height(); }
    bool nextPage() override { return true; }

  private:
    // Measures in this canvas's font on the other one, leaving its font as it was.
    template <typename F> double measured(F f) const;
    Canvas& m_like;
    QString m_name;
    double m_size = 12;
    bool m_bold = false;
};

} // namespace PageStyle
