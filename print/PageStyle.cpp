/*
 * Keeps the page template's process-wide state in function-local statics: the current Style, the
 * page Numbering and the red warning text. It also moves the company and page options between that
 * state and the user settings. Callers read Current() and change it through SetCurrent, the Scope
 * classes or KeepOptions, while Saved builds a Style from one data folder's settings. Cleaned is
 * applied to every company name read or written, so stored and printed names agree. DryRunCanvas
 * measures text on another canvas by giving that canvas its own font for the call and then putting
 * the old font back.
 */
#include "PageStyle.h"

#include "UserSettings.h"

#include <QSettings>
#include <QStringList>
#include <QUrl>

namespace PageStyle {

namespace {

Style& current() {
    static Style style;
    return style;
}

// One key per data folder: the folder's path, escaped so that its "/" do not
// become groups of the settings.
QString companyKey(const QString& basicPath, const char* field) {
    // For example "/data/books" with "name" gives the single key "company/%2Fdata%2Fbooks/name".
    return QStringLiteral("company/%1/%2")
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(basicPath)), QLatin1String(field));
}

bool isHidden(char32_t u) {
    // C0 and C1 controls plus the listed format and direction code points count as hidden, and
    // Cleaned treats them exactly like a space.
    return u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0x061C || u == 0x200B || u == 0x200E || u == 0x200F ||
           (u >= 0x2028 && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0xFEFF;
}

} // namespace

Company Style::DefaultCompany() {
    return {QStringLiteral("株式会社 楠野彩陶舎"), QStringLiteral("Kusuno Saitou Crafts Co.,Ltd.")};
}

const Style& Current() {
    return current();
}

void SetCurrent(const Style& style) {
    current() = style;
}

QString Cleaned(const QString& text) {
    QString out;
    QChar space; // the first space of a run between words, kept as the one space
    for (const char32_t u : text.toUcs4()) {
        // A run is only remembered once something has been written, so leading spaces vanish. It
        // is only written out before the next visible character, so trailing ones vanish too. The
        // first space of a run decides its kind: "a", a space, U+3000, a space, then "b" gives "a
        // b".
        if (isHidden(u) || u == U' ' || u == U'\u3000') {
            if (space.isNull() && !out.isEmpty())
                space = u == U'\u3000' ? QChar(0x3000) : QChar(u' ');
            continue;
        }
        if (!space.isNull())
            out += space;
        space = QChar();
        out += QString::fromUcs4(&u, 1);
    }
    // The limit counts UTF-16 units. When a surrogate pair is cut at the 80th unit, its high half
    // is dropped, so the result may hold 79 units.
    if (out.size() > kLongestName) {
        out.truncate(kLongestName);
        if (out.back().isHighSurrogate())
            out.chop(1);
    }
    return out.trimmed();
}

NameParts SplitName(const QString& name) {
    static const QStringList forms{
        QStringLiteral("株式会社"),     QStringLiteral("有限会社"),           QStringLiteral("合同会社"),
        QStringLiteral("合資会社"),     QStringLiteral("合名会社"),           QStringLiteral("一般社団法人"),
        QStringLiteral("一般財団法人"), QStringLiteral("特定非営利活動法人"), QStringLiteral("医療法人"),
    };
    const QString cleaned = Cleaned(name);
    for (const QString& form : forms)
        if (cleaned.startsWith(form)) {
            // A form with nothing after it, such as "株式会社" alone, is not split: the whole text
            // comes back as the name, with an empty form.
            const QString rest = cleaned.mid(form.size()).trimmed();
            if (!rest.isEmpty())
                return {form, rest};
        }
    return {QString(), cleaned};
}

Company SavedCompany(const QString& basicPath) {
    Company company = Style::DefaultCompany();
    const auto s = UserSettings::Open();
    if (basicPath.isEmpty() || !s)
        return company;
    const QString name = Cleaned(s->value(companyKey(basicPath, "name")).toString());
    const QString latin = Cleaned(s->value(companyKey(basicPath, "latin")).toString());
    if (!name.isEmpty())
        company.name = name;
    // The name falls back to the default when the stored one is empty. The Latin form is taken
    // whenever its key exists, so an empty Latin form that was saved survives a reload.
    if (s->contains(companyKey(basicPath, "latin")))
        company.latin = latin;
    return company;
}

void SaveCompany(const QString& basicPath, const Company& company) {
    const auto s = UserSettings::Open();
    if (basicPath.isEmpty() || !s)
        return;
    const Company def = Style::DefaultCompany();
    const QString name = Cleaned(company.name);
    const QString latin = Cleaned(company.latin);
    // An empty name, or exactly the default pair, removes both keys so that SavedCompany yields
    // the default again. Otherwise both keys are written, an empty Latin form included.
    if (name.isEmpty() || (name == def.name && latin == def.latin)) {
        s->remove(companyKey(basicPath, "name"));
        s->remove(companyKey(basicPath, "latin"));
    } else {
        s->setValue(companyKey(basicPath, "name"), name);
        s->setValue(companyKey(basicPath, "latin"), latin);
    }
    s->sync();
}

Options SavedOptions() {
    const auto s = UserSettings::Open();
    Options o;
    if (!s)
        return o;
    o.pageNumbers = s->value(QStringLiteral("page/numbers"), false).toBool();
    o.pageCarry = s->value(QStringLiteral("page/carry"), false).toBool();
    o.fillPage = s->value(QStringLiteral("page/fill"), false).toBool();
    return o;
}

void SaveOptions(const Options& o) {
    const auto s = UserSettings::Open();
    if (!s)
        return;
    s->setValue(QStringLiteral("page/numbers"), o.pageNumbers);
    s->setValue(QStringLiteral("page/carry"), o.pageCarry);
    s->setValue(QStringLiteral("page/fill"), o.fillPage);
    s->sync();
}

void KeepOptions(const Options& options) {
    // Compared with the options in force, not with the settings: unchanged choices neither touch
    // the settings nor replace the current style.
    if (options == Current().options)
        return;
    SaveOptions(options);
    Style style = Current();
    style.options = options;
    SetCurrent(style);
}

Style Saved(const QString& basicPath) {
    Style style;
    style.company = SavedCompany(basicPath);
    style.options = SavedOptions();
    return style;
}

Numbering& CurrentNumbering() {
    static Numbering numbering;
    return numbering;
}

namespace {
QString& warning() {
    static QString text;
    return text;
}
} // namespace

const QString& CurrentWarning() {
    return warning();
}

// Each scope remembers the text it replaced, so nested scopes restore in the reverse order of
// construction.
WarningScope::WarningScope(const QString& text) : m_previous(warning()) {
    warning() = text;
}

WarningScope::~WarningScope() {
    warning() = m_previous;
}

QString PageNumberText(int page, int total) {
    return QStringLiteral("%1 / %2").arg(page).arg(total);
}

template <typename F> double DryRunCanvas::measured(F f) const {
    // When the other canvas already has this font, the measurement runs directly and skips two
    // font switches.
    if (m_like.fontName() == m_name && m_like.fontSize() == m_size && m_like.bold() == m_bold)
        return f();
    const QString name = m_like.fontName();
    const double size = m_like.fontSize();
    const bool bold = m_like.bold();
    m_like.setFont(m_name, m_size, m_bold);
    const double value = f();
    m_like.setFont(name, size, bold);
    return value;
}

double DryRunCanvas::textWidth(const QString& text) const {
    return measured([&] { return m_like.textWidth(text); });
}
double DryRunCanvas::textHeight() const {
    return measured([&] { return m_like.textHeight(); });
}
double DryRunCanvas::textAscent() const {
    return measured([&] { return m_like.textAscent(); });
}

} // namespace PageStyle
