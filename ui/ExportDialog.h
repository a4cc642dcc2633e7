#pragma once
// ファイル → 書き出し...: the books for other programs. Asks for the format
// (the hledger / ledger journal, 弥生's journal import rows, or 弥生's
// opening balances), the period (or the fiscal year) and the file, then
// writes it with a progress dialog on a long period. A refusal or a books
// file that cannot be read writes nothing; the file is replaced only when
// complete.

#include "Export.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class ExportDialog : public QDialog {
    Q_OBJECT

  public:
    enum Format { Hledger = 0, Yayoi = 1, YayoiOpening = 2 };

    // monthText: the ledger window's month; its fiscal year is offered first.
    ExportDialog(const QString& basicPath, const QString& monthText, QWidget* parent = nullptr);

    QComboBox* FormatBox;
    QLineEdit* FromField; // YYYY-MM
    QLineEdit* ToField;
    QSpinBox* YearBox; // 弥生 期首残高: the fiscal year
    QLineEdit* FileField;
    QPushButton* BrowseButton; // 参照...
    QPushButton* WriteButton;  // 書き出す
    QPushButton* CancelButton; // キャンセル

    // The file dialog, the question before a file is replaced, and the
    // closing message. Replaceable for tests.
    std::function<QString(const QString& start)> chooseFile;
    std::function<bool(const QString& file)> confirmReplace;
    std::function<void(const QString& message)> report;

    void WriteButton_Pressed();
    void BrowseButton_Pressed();

    // True once the last 書き出す wrote the file.
    bool written() const { return m_written; }

  private:
    void FormatChanged();
    QString defaultFileName() const;
    QString m_basicPath;
    bool m_written = false;
};

// Opens the dialog (modal) over the ledger window.
void OpenExportDialog(QWidget* parent, const QString& basicPath, const QString& monthText);
