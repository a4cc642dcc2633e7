#pragma once
// What any page-setup text must give, whatever it holds: a layout a sheet can
// be printed with, a refused setup that falls back to the default page, and a
// kept setup that reads back the same from its own text. Shared by the unit
// test and the libFuzzer harness of the page-setup text.

#include "PrintSettings.h"

#include <QRectF>
#include <QSizeF>

#include <cmath>

// Empty when the parse of text keeps every promise; otherwise what it broke.
inline QString PageSetupBrokenPromise(const QString& text) {
    using namespace PrintSettings;
    const PageSetup s = FromText(text);
    const QRectF paint = s.layout.paintRect(QPageLayout::Millimeter);
    if (!s.layout.isValid() || paint.isEmpty() || !paint.isValid())
        return QStringLiteral("no sheet can be printed with the layout");
    if (!s.problem.isEmpty() && s.valid)
        return QStringLiteral("a refused setup counts as valid");
    if (!s.valid) {
        if (!(s.layout == DefaultPageLayout()) || !s.printerName.isEmpty())
            return QStringLiteral("no setup, but not the default page");
        return {};
    }
    const QSizeF paper = s.layout.pageSize().size(QPageSize::Millimeter);
    for (double side : {paper.width(), paper.height()})
        if (!(side >= kSmallestPaperMm - 0.5 && side <= kLargestPaperMm + 0.5))
            return QStringLiteral("a paper side of %1 mm was kept").arg(side);
    const QMarginsF m = s.layout.margins(QPageLayout::Millimeter);
    if (m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0)
        return QStringLiteral("a negative margin was kept");

    const PageSetup again = FromText(ToText(s));
    auto near = [](double a, double b) { return std::abs(a - b) < 0.02; };
    const QRectF full = s.layout.fullRect(QPageLayout::Millimeter);
    const QRectF fullAgain = again.layout.fullRect(QPageLayout::Millimeter);
    const QMarginsF mAgain = again.layout.margins(QPageLayout::Millimeter);
    if (!again.valid || again.printerName != s.printerName ||
        again.layout.orientation() != s.layout.orientation() || !near(full.width(), fullAgain.width()) ||
        !near(full.height(), fullAgain.height()) || !near(m.left(), mAgain.left()) ||
        !near(m.top(), mAgain.top()) || !near(m.right(), mAgain.right()) ||
        !near(m.bottom(), mAgain.bottom()))
        return QStringLiteral("the setup does not read back from its own text: ") + ToText(s);
    return {};
}
