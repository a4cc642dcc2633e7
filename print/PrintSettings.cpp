/*
 * Converts a page setup (printer name and page layout) to and from a versioned key=value text,
 * puts that text on a QPrinter or reads it back from one, and loads or saves it in a file under
 * the data folder. FromText is the centre: ToText writes what it reads, ApplyToPrinter and Load
 * both pass text through it, and FromPrinter feeds ToText. Parsing has no failure path of its own:
 * unusable text gives valid false with the default A4 layout, and a refused setup also carries a
 * problem message. Load reads a file only after checking that it is a regular file within
 * kLargestFileBytes.
 */
#include "PrintSettings.h"

#include "FunctionM.h"
#include "OutputFile.h"

#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStringList>

#include <cerrno>
#include <cmath>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PrintSettings {

namespace {

QString mm(double v) {
    return QString::number(v, 'f', 2);
}

// Both bounds are inclusive: a side of exactly 50 mm or 2000 mm fits, and 49.99 mm does not.
bool paperSideFits(double mm) {
    return std::isfinite(mm) && mm >= kSmallestPaperMm && mm <= kLargestPaperMm;
}

QString paperProblem(const QString& paper) {
    return QStringLiteral("用紙は一辺 50 mm から 2 m までです: %1").arg(paper);
}

// Searches every standard id except Custom; an unknown or empty key returns an invalid QPageSize,
// which FromText treats as keeping the default paper.
QPageSize pageSizeForKey(const QString& key) {
    for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
        const auto sizeId = static_cast<QPageSize::PageSizeId>(id);
        if (sizeId != QPageSize::Custom && QPageSize::key(sizeId) == key)
            return QPageSize(sizeId);
    }
    return {};
}

} // namespace

QPageLayout DefaultPageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

QString ToText(const PageSetup& setup) {
    const QPageLayout& layout = setup.layout;
    const QPageSize size = layout.pageSize();
    QString paper;
    // A custom size has no key to name it, so its measured size is written instead; for example,
    // 100 by 150 mm becomes "custom 100.00x150.00".
    if (size.id() == QPageSize::Custom) {
        const QSizeF s = size.size(QPageSize::Millimeter);
        paper = QStringLiteral("custom %1x%2").arg(mm(s.width()), mm(s.height()));
    } else {
        paper = size.key();
    }
    const QMarginsF m = layout.margins(QPageLayout::Millimeter);
    QStringList lines;
    lines << QStringLiteral("version=%1").arg(kVersion) << QStringLiteral("printer=") + setup.printerName
          << QStringLiteral("paper=") + paper
          << QStringLiteral("orientation=") + (layout.orientation() == QPageLayout::Landscape
                                                   ? QStringLiteral("landscape")
                                                   : QStringLiteral("portrait"))
          << QStringLiteral("margins=%1;%2;%3;%4")
                 .arg(mm(m.left()), mm(m.top()), mm(m.right()), mm(m.bottom()));
    return lines.join(QLatin1Char('\n'));
}

PageSetup FromText(const QString& text) {
    // Starts from the default page with valid false; each early return below hands back a setup
    // defaulted in this way.
    PageSetup setup{QString(), DefaultPageLayout(), false, QString()};
    QString version, printer, paper, orientation, margins;
    // CRLF is tried first, so it counts as one line end rather than two.
    static const QRegularExpression lineEnd(QStringLiteral("\\r\\n|\\r|\\n"));
    for (const QString& line : text.split(lineEnd)) {
        // Splits at the first '=', so a printer name containing '=' survives whole; lines without
        // '=' are skipped, and for a repeated key the last value wins.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = line.left(eq);
        const QString value = line.mid(eq + 1);
        if (key == QLatin1String("version"))
            version = value;
        else if (key == QLatin1String("printer"))
            printer = value;
        else if (key == QLatin1String("paper"))
            paper = value;
        else if (key == QLatin1String("orientation"))
            orientation = value;
        else if (key == QLatin1String("margins"))
            margins = value;
    }
    // A missing or different version gives valid false with problem empty: there is no setup and
    // no message.
    if (version != QString::number(kVersion))
        return setup;

    // A setup no sheet can be printed with is refused as a whole.
    auto refused = [](const QString& why) {
        PageSetup none{QString(), DefaultPageLayout(), false, QString()};
        none.problem = why;
        return none;
    };
    QPageSize size;
    if (paper.startsWith(QLatin1String("custom "))) {
        // mid(7) skips "custom "; "100x150" splits into two fields, and any other count leaves
        // both flags false, so the paper is refused.
        const QStringList wh = paper.mid(7).split(QLatin1Char('x'));
        bool wOk = false, hOk = false;
        const double w = wh.size() == 2 ? wh[0].toDouble(&wOk) : 0;
        const double h = wh.size() == 2 ? wh[1].toDouble(&hOk) : 0;
        if (!wOk || !hOk || !paperSideFits(w) || !paperSideFits(h))
            return refused(paperProblem(paper));
        size = QPageSize(QSizeF(w, h), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    } else {
        size = pageSizeForKey(paper);
        // An unknown key is not refused: size stays invalid and the default A4 is kept below.
        if (size.isValid()) {
            const QSizeF s = size.size(QPageSize::Millimeter);
            if (!paperSideFits(s.width()) || !paperSideFits(s.height()))
                return refused(paperProblem(paper));
        }
    }
    QMarginsF marginsMm;
    const QStringList m = margins.split(QLatin1Char(';'));
    // Margins need exactly four fields; any other count applies no margins and is not refused.
    const bool hasMargins = m.size() == 4;
    if (hasMargins) {
        double v[4];
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            v[i] = m[i].toDouble(&ok);
            if (!ok || !std::isfinite(v[i]) || v[i] < 0)
                return refused(QStringLiteral("余白は 0 以上の数で指定します: %1").arg(margins));
        }
        marginsMm = QMarginsF(v[0], v[1], v[2], v[3]);
    }

    setup.valid = true;
    setup.printerName = printer;
    if (size.isValid())
        setup.layout.setPageSize(size);
    setup.layout.setOrientation(orientation == QLatin1String("landscape") ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait);
    if (hasMargins) {
        // Margins the paper cannot hold are dropped rather than half applied.
        QPageLayout withMargins = setup.layout;
        // The margins are set in full-page mode so they are taken as given, then checked in
        // standard mode. If, for example, 110 mm left and right on a 210 mm sheet leave an invalid
        // or empty paint rectangle, the paper and orientation are kept without the margins.
        withMargins.setMode(QPageLayout::FullPageMode);
        withMargins.setMargins(marginsMm);
        withMargins.setMode(QPageLayout::StandardMode);
        if (withMargins.paintRect().isValid() && !withMargins.paintRect().isEmpty())
            setup.layout = withMargins;
    }
    return setup;
}

void ApplyToPrinter(QPrinter& printer, const QString& text) {
    const PageSetup setup = FromText(text);
    if (!setup.valid)
        return; // no saved setup: the platform's default page
    // The name is changed only for a native printer that is installed; PDF output or an unknown
    // name still takes the layout.
    if (!setup.printerName.isEmpty() && printer.outputFormat() == QPrinter::NativeFormat &&
        !QPrinterInfo::printerInfo(setup.printerName).isNull())
        printer.setPrinterName(setup.printerName);
    printer.setPageLayout(setup.layout);
}

QString FromPrinter(const QPrinter& printer) {
    PageSetup setup;
    setup.valid = true;
    // Non-native output, such as PDF, records an empty printer name.
    if (printer.outputFormat() == QPrinter::NativeFormat)
        setup.printerName = printer.printerName();
    setup.layout = printer.pageLayout();
    return ToText(setup);
}

QString SettingsFilePath(const QString& basicPath) {
    return basicPath + QStringLiteral("設定/") + QStringLiteral("元帳プリンター設定");
}

bool Load(const QString& basicPath, QString& settings, QString* problem) {
    QString ignored;
    // problem may be null; messages then go to a local and are discarded.
    QString& why = problem ? *problem : ignored;
    why.clear();
    const QString path = SettingsFilePath(basicPath);
    // Opened without waiting, so that a pipe in the file's place cannot hold
    // the program; only then is it known to be a regular file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // ENOENT is the ordinary "no file yet" case and returns false silently; any other error is
    // explained.
    if (fd < 0) {
        if (errno != ENOENT)
            why = QStringLiteral("用紙設定のファイルを開けないため使いません: %1 (%2)")
                      .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    QFile file;
    // With AutoCloseHandle, QFile closes fd on every later return; only when open fails is fd
    // closed here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    struct stat st {};
    // fstat on the open descriptor checks the very file that will be read, not a path that could
    // be replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = QStringLiteral("用紙設定のファイルが通常のファイルではないため使いません: %1").arg(path);
        return false;
    }
    const QString tooLarge =
        QStringLiteral("用紙設定のファイルが 64 KB を超えるため使いません: %1").arg(path);
    if (st.st_size > kLargestFileBytes) {
        why = tooLarge;
        return false;
    }
    // Asking for one byte past the limit detects a file that grew after fstat.
    const QByteArray bytes = file.read(kLargestFileBytes + 1);
    if (bytes.size() > kLargestFileBytes) { // grew while it was opened
        why = tooLarge;
        return false;
    }
    // The text is kept even when FromText refuses it; true means the file was read, and only
    // problem reports the refusal.
    settings = QString::fromUtf8(bytes);
    const PageSetup setup = FromText(settings);
    if (!setup.problem.isEmpty())
        why =
            QStringLiteral("用紙設定が正しくないため既定の用紙を使います (%1): %2").arg(path, setup.problem);
    return true;
}

bool Save(const QString& basicPath, const QString& settings) {
    FunctionM::MakeFolder(basicPath + QStringLiteral("設定"));
    OutputFile file(SettingsFilePath(basicPath));
    // Short-circuit order: write runs only after a successful open, and commit only after a
    // successful write.
    return file.open() && file.write(settings.toUtf8()) && file.commit();
}

} // namespace PrintSettings
