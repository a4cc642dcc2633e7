/*
 * Exports the books for another program in the format chosen in the dialog. The constructor
 * proposes the fiscal year of the ledger's month and a file in the home folder. FormatChanged
 * switches between the period and year inputs and renames a file name the program made.
 * WriteButton_Pressed checks the input, asks before replacing a file, runs the export with a
 * cancellable progress dialog, and writes the parts through OutputFile so the file is replaced
 * only when complete. Any refusal, unreadable file, empty result or cancellation is reported, and
 * nothing is written.
 */
#include "ExportDialog.h"

#include "OutputDialogs.h"

#include "BooksMonth.h"
#include "Chart.h"
#include "Ledger.h"
#include "Month.h"
#include "OutputFile.h"
#include "PeriodLedger.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>

ExportDialog::ExportDialog(const QString& basicPath, const QString& monthText, QWidget* parent)
    : QDialog(parent), m_basicPath(basicPath) {
    setObjectName(QStringLiteral("ExportDialog"));
    setWindowTitle(QStringLiteral("書き出し"));
    setModal(true);

    // A month text that does not parse, or is out of range, falls back to a fixed fiscal year.
    const int year = ledger::MonthYear(monthText).toInt(), month = ledger::MonthMonth(monthText).toInt();
    const int fiscal = ledger::Month::InRange(year, month) ? ledger::FiscalYearOf(year, month) : 2014;

    FormatBox = new QComboBox(this);
    FormatBox->setObjectName(QStringLiteral("FormatBox"));
    FormatBox->addItem(QStringLiteral("hledger / ledger の仕訳帳 (UTF-8)"));
    FormatBox->addItem(QStringLiteral("弥生インポート形式の仕訳 (CP932)"));
    FormatBox->addItem(QStringLiteral("弥生の期首残高 (CP932)"));

    // The offered period runs from April of the fiscal year to March of the next one.
    FromField = new QLineEdit(ledger::Month{fiscal, 4}.argument(), this);
    FromField->setObjectName(QStringLiteral("FromField"));
    ToField = new QLineEdit(ledger::Month{fiscal + 1, 3}.argument(), this);
    ToField->setObjectName(QStringLiteral("ToField"));
    FromField->setPlaceholderText(QStringLiteral("YYYY-MM"));
    ToField->setPlaceholderText(QStringLiteral("YYYY-MM"));
    auto* period = new QHBoxLayout;
    period->addWidget(FromField);
    period->addWidget(new QLabel(QStringLiteral("〜"), this));
    period->addWidget(ToField);

    YearBox = new QSpinBox(this);
    YearBox->setObjectName(QStringLiteral("YearBox"));
    YearBox->setRange(ledger::Month::kFirstFiscalYear, ledger::Month::kLastFiscalYear);
    YearBox->setValue(fiscal);
    YearBox->setSuffix(QStringLiteral(" 年度"));

    FileField = new QLineEdit(this);
    FileField->setObjectName(QStringLiteral("FileField"));
    FileField->setMinimumWidth(380);
    BrowseButton = new QPushButton(QStringLiteral("参照(&B)..."), this);
    BrowseButton->setObjectName(QStringLiteral("BrowseButton"));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(FileField, 1);
    fileRow->addWidget(BrowseButton);

    QHBoxLayout* buttons = WriteButtonsRow(this, WriteButton, CancelButton);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("形式"), FormatBox);
    form->addRow(QStringLiteral("期間"), period);
    form->addRow(QStringLiteral("年度"), YearBox);
    form->addRow(QStringLiteral("ファイル"), fileRow);
    form->addRow(buttons);

    connect(FormatBox, &QComboBox::currentIndexChanged, this, &ExportDialog::FormatChanged);
    connect(YearBox, &QSpinBox::valueChanged, this, &ExportDialog::FormatChanged);
    connect(BrowseButton, &QPushButton::clicked, this, &ExportDialog::BrowseButton_Pressed);
    connect(WriteButton, &QPushButton::clicked, this, &ExportDialog::WriteButton_Pressed);

    // Overwrite is not confirmed here because WriteButton_Pressed asks through confirmReplace
    // itself.
    chooseFile = [this](const QString& start) {
        return QFileDialog::getSaveFileName(this, windowTitle(), start, QString(), nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    };
    confirmReplace = [this](const QString& file) {
        return QMessageBox::question(this, windowTitle(),
                                     QStringLiteral("「%1」は既にあります。置き換えますか?").arg(file)) ==
               QMessageBox::Yes;
    };
    report = [this](const QString& message) {
        QMessageBox box(QMessageBox::NoIcon, windowTitle(), message, QMessageBox::Ok, this);
        box.exec();
    };
    // FormatChanged runs after the file is named so that the year and period inputs start enabled
    // to match the format.
    FileField->setText(QDir::home().filePath(defaultFileName()));
    FormatChanged();
}

// Builds the name from the raw field texts. For example, fields 2023-04 and 2024-03 give
// 仕訳_2023-04_2024-03.journal for the hledger journal, the default case.
QString ExportDialog::defaultFileName() const {
    switch (FormatBox->currentIndex()) {
    case Yayoi:
        return QStringLiteral("弥生仕訳_%1_%2.csv").arg(FromField->text(), ToField->text());
    case YayoiOpening:
        return QStringLiteral("弥生期首残高_%1.csv").arg(YearBox->value());
    default:
        return QStringLiteral("仕訳_%1_%2.journal").arg(FromField->text(), ToField->text());
    }
}

// The period or the year, as the format takes; a file name of the program's
// own making follows the format.
void ExportDialog::FormatChanged() {
    const bool opening = FormatBox->currentIndex() == YayoiOpening;
    FromField->setEnabled(!opening);
    ToField->setEnabled(!opening);
    YearBox->setEnabled(opening);
    // Renames only names that start with one of the generated prefixes, keeping the folder, so a
    // name the user typed is left alone. Editing the period fields does not rename the file;
    // changing the year does.
    const QFileInfo file(FileField->text());
    const QString name = file.fileName();
    if (name.startsWith(QStringLiteral("仕訳_")) || name.startsWith(QStringLiteral("弥生仕訳_")) ||
        name.startsWith(QStringLiteral("弥生期首残高_")))
        FileField->setText(file.dir().filePath(defaultFileName()));
}

void ExportDialog::BrowseButton_Pressed() {
    const QString file = chooseFile ? chooseFile(FileField->text()) : QString();
    if (!file.isEmpty())
        FileField->setText(file);
}

void ExportDialog::WriteButton_Pressed() {
    // Resets written first, so a failed attempt does not keep an earlier success.
    m_written = false;
    auto say = [this](const QString& message) {
        if (report)
            report(message);
    };
    const int format = FormatBox->currentIndex();
    const std::optional<ledger::Month> from = ledger::Month::Parse(FromField->text().trimmed());
    const std::optional<ledger::Month> to = ledger::Month::Parse(ToField->text().trimmed());
    // The opening-balance format uses only the year, so it skips the period checks. Otherwise the
    // message names FromField when its month fails, and ToField when only the end fails.
    if (format != YayoiOpening) {
        if (!from || !to) {
            say(ledger::BadMonthMessage((from ? ToField : FromField)->text()));
            return;
        }
        if (*from > *to) {
            say(QStringLiteral("期間の始めの月が終わりの月より後です: %1 〜 %2")
                    .arg(from->argument(), to->argument()));
            return;
        }
    }
    const QString path = FileField->text().trimmed();
    // An empty path stops without a message.
    if (path.isEmpty())
        return;
    if (const QString refusal = OutputFile::RefusalInBooks(path, m_basicPath); !refusal.isEmpty()) {
        say(refusal);
        return;
    }
    // An existing file is kept unless confirmReplace exists and answers yes.
    if (QFileInfo::exists(path) && (!confirmReplace || !confirmReplace(path)))
        return;

    const ledger::Chart chart(m_basicPath);
    QProgressDialog progress(QStringLiteral("書き出しています..."), QStringLiteral("中止"), 0, 1, this);
    progress.setObjectName(QStringLiteral("ExportProgress"));
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500); // a short period needs no progress
    auto step = [&progress](int done, int total) {
        // The maximum is at least 1 so the bar never collapses to a 0..0 range. processEvents lets
        // the 中止 click arrive, and returning false asks the export to stop.
        progress.setMaximum(std::max(total, 1));
        progress.setValue(done);
        progress.setLabelText(QStringLiteral("書き出しています... (%1 / %2 か月)").arg(done).arg(total));
        QApplication::processEvents();
        return !progress.wasCanceled();
    };
    ledger::ExportResult result;
    if (format == YayoiOpening)
        result = ledger::ExportYayoiOpening(m_basicPath, chart, YearBox->value());
    else if (format == Yayoi)
        result = ledger::ExportYayoi(m_basicPath, chart, *from, *to, step);
    else {
        // Each account's type from the 科目区分 in force, for hledger's bs and is.
        const ledger::Classification classes =
            ledger::Classify(chart.Accounts(), ledger::SavedClasses(m_basicPath));
        result = ledger::ExportHledger(m_basicPath, chart, *from, *to, step, &classes);
    }
    progress.close();

    // These outcomes are checked in order: cancellation, refusal, unreadable files, nothing to
    // write. Each ends before the output file is opened.
    if (result.stopped) {
        say(QStringLiteral("書き出しを中止しました。ファイルは作っていません。"));
        return;
    }
    if (!result.refusal.isEmpty()) {
        say(result.refusal + QStringLiteral("\nファイルは作っていません。"));
        return;
    }
    if (!result.unreadableFiles.isEmpty()) {
        QStringList messages;
        for (const QString& file : result.unreadableFiles)
            messages << ledger::UnreadableFileMessage(file);
        say(messages.join(QLatin1Char('\n')) + QStringLiteral("\nファイルは作っていません。"));
        return;
    }
    if (!result.nothing.isEmpty()) {
        say(result.nothing + QStringLiteral("。\nファイルは作っていません。"));
        return;
    }
    OutputFile out(path);
    bool ok = out.open();
    // After the first failure, ok stays false and the remaining parts are not written.
    for (const QByteArray& part : result.parts)
        ok = ok && out.write(part);
    if (!ok || !out.commit()) {
        // The error text is taken before cancel discards the unfinished file.
        const QString error = out.errorString();
        out.cancel();
        say(QStringLiteral("%1 に書き出せませんでした (%2)").arg(path, error));
        return;
    }
    m_written = true;
    QString message = QStringLiteral("書き出しました: %1\n%2 %3")
                          .arg(QFileInfo(path).absoluteFilePath())
                          .arg(result.slips)
                          .arg(format == YayoiOpening ? QStringLiteral("科目") : QStringLiteral("伝票"));
    if (!result.notes.isEmpty()) {
        // At most 20 notes are listed. With 23 notes, 20 lines appear followed by ほか 3 件.
        constexpr int kShown = 20;
        message += QStringLiteral("\n\n注意 (%1 件):\n").arg(result.notes.size());
        message += result.notes.mid(0, kShown).join(QLatin1Char('\n'));
        if (result.notes.size() > kShown)
            message += QStringLiteral("\n... ほか %1 件").arg(result.notes.size() - kShown);
    }
    say(message);
    // The dialog closes only after a successful write; every failure above leaves it open for
    // another try.
    accept();
}

void OpenExportDialog(QWidget* parent, const QString& basicPath, const QString& monthText) {
    ExportDialog dialog(basicPath, monthText, parent);
    dialog.exec();
}
