/*
 * Collects a fiscal year, a destination folder and a CSV encoding, then runs YearArchive::Write
 * under a window-modal progress dialog that can cancel it. A write may run twice: when the first
 * result is CheckFailed, the findings go to confirmFindings, and if the user carries on, a second
 * run sets forceCheck. Every question and message goes through the std::function members the
 * constructor fills, so tests can replace them; an unset callback counts as declining. Only a
 * Written result closes the dialog with accept, and LastResult keeps whatever the last run
 * returned.
 */
#include "ArchiveDialog.h"

#include "OutputDialogs.h"

#include "MonthReports.h"

#include "Grobal.h"
#include "Ledger.h"
#include "Month.h"
#include "PeriodLedger.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>

namespace {
// The year goes into the default folder name, and YearChanged recognises that name by its prefix.
QString defaultFolderName(int year) {
    return QStringLiteral("総勘定元帳_%1").arg(year);
}
} // namespace

ArchiveDialog::ArchiveDialog(const QString& basicPath, const QString& monthText, QWidget* parent)
    : QDialog(parent), m_basicPath(basicPath) {
    setObjectName(QStringLiteral("ArchiveDialog"));
    setWindowTitle(QStringLiteral("年度アーカイブ"));
    setModal(true);

    const std::optional<ledger::Month> month = ledger::Month::FromLabel(monthText);
    YearBox = new QSpinBox(this);
    YearBox->setObjectName(QStringLiteral("YearBox"));
    YearBox->setRange(ledger::Month::kFirstFiscalYear, ledger::Month::kLastFiscalYear);
    // When the month text does not parse, or its year is not positive, a fixed year is offered
    // instead.
    YearBox->setValue(month && month->year > 0 ? month->fiscalYear() : 2014);
    YearBox->setSuffix(QStringLiteral(" 年度"));

    // The default folder sits in the home directory and is named after the offered year.
    FolderField = new QLineEdit(QDir::home().filePath(defaultFolderName(YearBox->value())), this);
    FolderField->setObjectName(QStringLiteral("FolderField"));
    FolderField->setMinimumWidth(380);
    BrowseButton = new QPushButton(QStringLiteral("参照(&B)..."), this);
    BrowseButton->setObjectName(QStringLiteral("BrowseButton"));
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(FolderField, 1);
    folderRow->addWidget(BrowseButton);

    EncodingBox = new QComboBox(this);
    EncodingBox->setObjectName(QStringLiteral("EncodingBox"));
    EncodingBox->addItem(QStringLiteral("UTF-8 BOM付き (表計算ソフト向け)"), QStringLiteral("utf-8-bom"));
    EncodingBox->addItem(QStringLiteral("UTF-8"), QStringLiteral("utf-8"));
    EncodingBox->addItem(QStringLiteral("CP932 (シフトJIS)"), QStringLiteral("cp932"));

    // WriteButtonsRow creates the write and cancel buttons into the two members; WriteButton is
    // connected below.
    QHBoxLayout* buttons = WriteButtonsRow(this, WriteButton, CancelButton);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("年度"), YearBox);
    form->addRow(QStringLiteral("フォルダ"), folderRow);
    form->addRow(QStringLiteral("CSV の文字コード"), EncodingBox);
    form->addRow(buttons);

    connect(YearBox, &QSpinBox::valueChanged, this, &ArchiveDialog::YearChanged);
    connect(BrowseButton, &QPushButton::clicked, this, &ArchiveDialog::BrowseButton_Pressed);
    connect(WriteButton, &QPushButton::clicked, this, &ArchiveDialog::WriteButton_Pressed);

    // The default callbacks use real dialogs. Each one is a std::function member, so tests can
    // swap it before pressing a button.
    chooseFolder = [this](const QString& start) {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("アーカイブを置くフォルダ"), start);
    };
    confirmReplace = [this](const QString& folder) {
        return QMessageBox::question(this, windowTitle(),
                                     QStringLiteral("「%1」は既にあります。置き換えますか?").arg(folder)) ==
               QMessageBox::Yes;
    };
    confirmFindings = [this](const QString& message, const QString& findings) {
        QMessageBox box(QMessageBox::Warning, windowTitle(), message, QMessageBox::NoButton, this);
        box.setDetailedText(findings);
        QPushButton* carryOn = box.addButton(QStringLiteral("続行"), QMessageBox::AcceptRole);
        box.addButton(QStringLiteral("中止"), QMessageBox::RejectRole);
        box.setDefaultButton(qobject_cast<QPushButton*>(box.buttons().last()));
        box.exec();
        // Only a click on 続行 returns true; closing the box any other way counts as stopping.
        return box.clickedButton() == carryOn;
    };
    report = [this](const QString& message) {
        QMessageBox box(QMessageBox::NoIcon, windowTitle(), message, QMessageBox::Ok, this);
        box.exec();
    };
}

// A folder named after the year follows the year.
void ArchiveDialog::YearChanged(int year) {
    // Only a folder whose last name starts with the default prefix is renamed, so a folder the
    // user named stays as typed. For example, …/総勘定元帳_N becomes …/総勘定元帳_M when the year changes to
    // M.
    const QFileInfo folder(FolderField->text());
    if (folder.fileName().startsWith(QStringLiteral("総勘定元帳_")))
        FolderField->setText(folder.dir().filePath(defaultFolderName(year)));
}

void ArchiveDialog::BrowseButton_Pressed() {
    // The chooser starts at the parent of the current folder. With no chooser set, or when the
    // chooser is cancelled, the field is left as it is.
    const QString parent =
        chooseFolder ? chooseFolder(QFileInfo(FolderField->text()).absolutePath()) : QString();
    if (!parent.isEmpty())
        FolderField->setText(QDir(parent).filePath(defaultFolderName(YearBox->value())));
}

void ArchiveDialog::WriteButton_Pressed() {
    YearArchive::Options options;
    options.basicPath = m_basicPath;
    options.fiscalYear = YearBox->value();
    options.folder = FolderField->text().trimmed();
    // An encoding name the ledger does not recognise falls back to UTF-8 with BOM.
    options.encoding = ledger::CsvEncodingNamed(EncodingBox->currentData().toString())
                           .value_or(ledger::CsvEncoding::Utf8Bom);
    options.printSettings = Grobal::gPrintSettings;
    // An empty folder field does nothing and shows no message.
    if (options.folder.isEmpty())
        return;
    // An existing folder is replaced only after confirmation; force is then set for the write.
    if (QFileInfo(options.folder).exists()) {
        if (!confirmReplace || !confirmReplace(options.folder))
            return;
        options.force = true;
    }

    // The result is kept for LastResult, also when the write fails or is stopped.
    m_result = Run(options);
    // Books that fail the check: their findings shown, archived only when the
    // user carries on, with the findings in the archive.
    if (m_result.status == YearArchive::Status::CheckFailed) {
        if (!confirmFindings ||
            !confirmFindings(QStringLiteral("%1年度の帳簿に帳簿チェックで %2 件の問題があります。\n"
                                            "続行すると、問題の一覧 (%3) を含めてアーカイブを書き出します。")
                                 .arg(options.fiscalYear)
                                 .arg(m_result.findings.size())
                                 .arg(YearArchive::BooksCheckName(options.fiscalYear)),
                             ledger::ReportCsv(ledger::FindingsReport(m_result.findings, QString()))))
            return;
        // The second run archives despite the findings. If it returns CheckFailed again, that is
        // only reported, with no second question.
        options.forceCheck = true;
        m_result = Run(options);
    }

    // A failure shows the writer's own message; only Written gets the absolute folder and the
    // account and page counts.
    QString message = m_result.message;
    if (m_result.status == YearArchive::Status::Written)
        message = QStringLiteral("年度アーカイブを書き出しました: %1\n%2 科目、%3 頁")
                      .arg(QFileInfo(options.folder).absoluteFilePath())
                      .arg(m_result.accounts)
                      .arg(m_result.pages);
    if (report)
        report(message);
    // Any other status leaves the dialog open, so the user can change the options and try again.
    if (m_result.status == YearArchive::Status::Written)
        accept();
}

YearArchive::Result ArchiveDialog::Run(const YearArchive::Options& options) {
    // The range is 0..1 until the first callback sets 0..100. A minimum duration of 0 shows the
    // dialog at once.
    QProgressDialog progress(QStringLiteral("年度アーカイブを書き出しています..."), QStringLiteral("中止"), 0,
                             1, this);
    progress.setObjectName(QStringLiteral("ArchiveProgress"));
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // Reaching the maximum neither closes nor resets the dialog while Write may still be running.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    YearArchive::Options withProgress = options;
    // By ledger lines printed, with the time left.
    withProgress.lineProgress = [&progress](const YearArchive::LineProgress& p) {
        progress.setMaximum(100);
        progress.setValue(YearArchive::Percent(p.linesDone, p.lines));
        progress.setLabelText(YearArchive::ProgressText(p).trimmed());
        // processEvents repaints the window and lets the cancel button's click arrive. Returning
        // false asks Write to stop.
        QApplication::processEvents();
        return !progress.wasCanceled();
    };
    const YearArchive::Result result = YearArchive::Write(withProgress);
    // The dialog is closed here because autoClose is off.
    progress.close();
    return result;
}

// The dialog lives on the stack and runs through exec, so it is destroyed as soon as it ends.
void OpenArchiveDialog(QWidget* parent, const QString& basicPath, const QString& monthText) {
    ArchiveDialog dialog(basicPath, monthText, parent);
    dialog.exec();
}
