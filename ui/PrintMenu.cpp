/*
 * Builds the 印刷内容選択 dialog and runs the whole print from its 印刷 button. The radio buttons pick the
 * PrintMode, and the check boxes the page options kept through PageStyle. PushButton1_Pressed sets
 * up a printer from the saved print settings and asks choosePrinter. It then prints m_request
 * through PrintLedgerToPrinter, with a progress dialog for the modes other than Displayed, closes
 * the dialog and reports a written PDF through reportDone. Both function members are set in the
 * constructor and can be replaced before the button is pressed.
 */
#include "PrintMenu.h"

#include "Grobal.h"
#include "OutputDialogs.h"
#include "PageStyle.h"
#include "PrintSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

PrintMenu::PrintMenu(const LedgerPrintRequest& request, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_request(request) {
    setObjectName(QStringLiteral("PrintMenu"));
    setWindowTitle(QStringLiteral("印刷内容選択"));
    setModal(true);
    setFixedSize(271, 276);

    GroupBox1 = new QGroupBox(QStringLiteral("印刷内容"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(13, 13, 245, 87);

    // Radio buttons are placed in window coordinates, inside the group box.
    const QPoint box = GroupBox1->pos();
    auto radio = [&](const char* name, const QString& text, int left, int top) {
        auto* b = new QRadioButton(text, GroupBox1);
        b->setObjectName(QString::fromLatin1(name));
        // For example, left 46 in the window becomes 33 inside a box that starts at x 13.
        b->setGeometry(left - box.x(), top - box.y(), 180, 20);
        return b;
    };
    RadioButton1 = radio("RadioButton1", QStringLiteral("変動のある全ての科目を印刷"), 46, 34);
    RadioButton2 = radio("RadioButton2", QStringLiteral("全ての科目を印刷"), 46, 52);
    RadioButton3 = radio("RadioButton3", QStringLiteral("現在表示中の科目を印刷"), 46, 70);
    RadioButton1->setChecked(true);

    // The page options, as last chosen; they hold for every print until changed.
    PageBox = new QGroupBox(QStringLiteral("頁"), this);
    PageBox->setObjectName(QStringLiteral("PageBox"));
    PageBox->setGeometry(13, 110, 245, 87);
    auto check = [&](const char* name, const QString& text, int top, bool on) {
        auto* c = new QCheckBox(text, PageBox);
        c->setObjectName(QString::fromLatin1(name));
        c->setGeometry(33, top, 200, 20);
        c->setChecked(on);
        return c;
    };
    // The check boxes start from the options kept by the last print.
    const PageStyle::Options options = PageStyle::Current().options;
    PageNumbers = check("PageNumbers", QStringLiteral("頁番号を印刷"), 21, options.pageNumbers);
    PageCarry = check("PageCarry", QStringLiteral("頁繰越の行を印刷"), 39, options.pageCarry);
    FillPage = check("FillPage", QStringLiteral("用紙いっぱいに印刷"), 57, options.fillPage);

    PushButton1 = new QPushButton(QStringLiteral("印刷(&P)..."), this);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setGeometry(178, 242, 80, 20);
    PushButton1->setDefault(true);
    PushButton2 = new QPushButton(QStringLiteral("キャンセル"), this);
    PushButton2->setObjectName(QStringLiteral("PushButton2"));
    PushButton2->setGeometry(13, 242, 80, 20);

    connect(PushButton1, &QPushButton::clicked, this, &PrintMenu::PushButton1_Pressed);
    connect(PushButton2, &QPushButton::clicked, this, &PrintMenu::PushButton2_Pressed);

    // The default chooser shows the platform print dialog with no parent.
    choosePrinter = [](QPrinter& printer) {
        QPrintDialog dialog(&printer, nullptr);
        return dialog.exec() == QDialog::Accepted;
    };
    // Said over the window the print was asked from, once this dialog is away.
    reportDone = [parent](const QString& message) { ShowDone(parent, message); };
}

// Displayed is tested first, then All; anything else, including no button checked, is Moving.
PrintMode PrintMenu::mode() const {
    if (RadioButton3->isChecked())
        return PrintMode::Displayed;
    if (RadioButton2->isChecked())
        return PrintMode::All;
    return PrintMode::Moving;
}

void PrintMenu::PushButton1_Pressed() {
    // Reset first, so that a cancelled or failed print leaves accountsPrinted at 0.
    m_accountsPrinted = 0;
    QPrinter printer(QPrinter::HighResolution);
    PrintSettings::ApplyToPrinter(printer, Grobal::gPrintSettings);
    // The PDF's title and the file name the print dialog offers.
    printer.setDocName(LedgerDocumentName(m_request, mode()));
    // A cancelled print dialog is the user's answer, not a fault.
    if (!choosePrinter || !choosePrinter(printer)) {
        accept();
        return;
    }
    // The page options hold from this print on; a print given up keeps the old ones.
    PageStyle::KeepOptions({PageNumbers->isChecked(), PageCarry->isChecked(), FillPage->isChecked()});

    const PrintMode printMode = mode();
    PrintProgress progress;
    std::unique_ptr<QProgressDialog> progressDialog;
    // Only the modes other than Displayed get a progress dialog; Displayed prints with an empty
    // PrintProgress.
    if (printMode != PrintMode::Displayed) {
        progressDialog = std::make_unique<QProgressDialog>(QStringLiteral("印刷しています..."),
                                                           QStringLiteral("中止"), 0, 1, this);
        progressDialog->setWindowTitle(windowTitle());
        progressDialog->setWindowModality(Qt::WindowModal);
        // The progress dialog appears only when printing lasts longer than half a second.
        progressDialog->setMinimumDuration(500);
        // Returning false asks the print to stop once 中止 is pressed, and processEvents lets that
        // click arrive. A total of 0 still gives a maximum of 1, so the bar never has a zero
        // range.
        progress = [&progressDialog](int done, int total) {
            progressDialog->setMaximum(std::max(total, 1));
            progressDialog->setValue(done);
            QApplication::processEvents();
            return !progressDialog->wasCanceled();
        };
    }

    const bool printed = PrintLedgerToPrinter(printer, m_request, printMode, progress, &m_accountsPrinted);
    // The progress dialog closes before any message box and before accept.
    progressDialog.reset();
    // A false result is told as the printer not opening, in a box over this dialog before it
    // closes.
    if (!printed) {
        QMessageBox box(QMessageBox::NoIcon, windowTitle(), QStringLiteral("プリンタが開けませんでした"),
                        QMessageBox::Ok, this);
        box.exec();
    }
    // accept runs before reportDone, so the done message is shown over the parent captured in the
    // constructor, not over this dialog.
    accept();
    // A PDF file is said when written, and when there was nothing to put in it.
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    // A failed print says nothing more. Otherwise the message is either the written path followed
    // by a line such as "3 科目", or, when no account was printed, that no PDF was made.
    if (printed && toFile && reportDone)
        reportDone(m_accountsPrinted > 0
                       ? QStringLiteral("%1\n%2 科目").arg(PdfWrittenMessage(printer)).arg(m_accountsPrinted)
                       : QStringLiteral("印刷する科目がないため、PDF は作っていません"));
}

void PrintMenu::PushButton2_Pressed() {
    reject();
}
