#include "PrintSettings.h"

#include "FunctionM.h"

#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QStringList>

namespace PrintSettings {

namespace {

QString mm(double v) {
    return QString::number(v, 'f', 2);
}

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
    PageSetup setup{QString(), DefaultPageLayout()};
    QString version, printer, paper, orientation, margins;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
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
    if (version != QString::number(kVersion))
        return setup;

    setup.valid = true;
    setup.printerName = printer;
    QPageSize size;
    if (paper.startsWith(QLatin1String("custom "))) {
        const QStringList wh = paper.mid(7).split(QLatin1Char('x'));
        if (wh.size() == 2) {
            const double w = wh[0].toDouble(), h = wh[1].toDouble();
            if (w > 0 && h > 0)
                size = QPageSize(QSizeF(w, h), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
        }
    } else {
        size = pageSizeForKey(paper);
    }
    if (size.isValid())
        setup.layout.setPageSize(size);
    setup.layout.setOrientation(orientation == QLatin1String("landscape") ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait);
    const QStringList m = margins.split(QLatin1Char(';'));
    if (m.size() == 4) {
        // Margins the paper cannot hold are dropped rather than half applied.
        QPageLayout withMargins = setup.layout;
        withMargins.setMode(QPageLayout::FullPageMode);
        withMargins.setMargins(QMarginsF(m[0].toDouble(), m[1].toDouble(), m[2].toDouble(), m[3].toDouble()));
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
    if (!setup.printerName.isEmpty() && printer.outputFormat() == QPrinter::NativeFormat &&
        !QPrinterInfo::printerInfo(setup.printerName).isNull())
        printer.setPrinterName(setup.printerName);
    printer.setPageLayout(setup.layout);
}

QString FromPrinter(const QPrinter& printer) {
    PageSetup setup;
    setup.valid = true;
    if (printer.outputFormat() == QPrinter::NativeFormat)
        setup.printerName = printer.printerName();
    setup.layout = printer.pageLayout();
    return ToText(setup);
}

QString SettingsFilePath(const QString& basicPath) {
    return basicPath + QStringLiteral("設定/") + QStringLiteral("元帳プリンター設定");
}

bool Load(const QString& basicPath, QString& settings) {
    QFile file(SettingsFilePath(basicPath));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    settings = QString::fromUtf8(file.readAll());
    return true;
}

bool Save(const QString& basicPath, const QString& settings) {
    FunctionM::MakeFolder(basicPath + QStringLiteral("設定"));
    QSaveFile file(SettingsFilePath(basicPath));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(settings.toUtf8());
    return file.commit();
}

} // namespace PrintSettings
