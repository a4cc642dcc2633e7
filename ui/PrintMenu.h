#pragma once
// The print dialog "印刷内容選択": chooses what to print, opens the platform's
// print dialog with the saved page setup and runs the print job.

#include "PrintJob.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QGroupBox;
class QPrinter;
class QPushButton;
class QRadioButton;

class PrintMenu : public QDialog {
    Q_OBJECT
  public:
    // request is copied; the ledger on show must outlive the dialog.
    explicit PrintMenu(const LedgerPrintRequest& request, QWidget* parent = nullptr);

    QGroupBox* GroupBox1;
    QRadioButton* RadioButton1; // 変動のある全ての科目を印刷
    QRadioButton* RadioButton2; // 全ての科目を印刷
    QRadioButton* RadioButton3; // 現在表示中の科目を印刷
    QGroupBox* PageBox;         // 頁: the page options, remembered for the next print
    QCheckBox* PageNumbers;     // 頁番号 (n / m)
    QCheckBox* PageCarry;       // 頁繰越 (次頁へ繰越 / 前頁より繰越)
    QCheckBox* FillPage;        // 用紙いっぱいに印刷
    QPushButton* PushButton1;   // 印刷...
    QPushButton* PushButton2;   // キャンセル

    PrintMode mode() const;

    // Shows the platform's print dialog for the printer; true when the user
    // chose to print. Replaceable, so that tests and scripts can print to a file.
    std::function<bool(QPrinter&)> choosePrinter;
    // Told what was written when the print went to a PDF file. Replaceable for tests.
    std::function<void(const QString& message)> reportDone;

    // Accounts printed by the last PushButton1_Pressed.
    int accountsPrinted() const { return m_accountsPrinted; }

  public slots:
    void PushButton1_Pressed();
    void PushButton2_Pressed();

  private:
    LedgerPrintRequest m_request;
    int m_accountsPrinted = 0;
};
