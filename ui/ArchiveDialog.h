#pragma once
// 年度アーカイブ: asks for the fiscal year and the folder, then writes the
// year's archive with a progress dialog that can stop it (a stopped archive
// leaves nothing behind).

#include "YearArchive.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

class ArchiveDialog : public QDialog {
    Q_OBJECT

  public:
    // monthText: the ledger window's month; its fiscal year is offered first.
    ArchiveDialog(const QString& basicPath, const QString& monthText, QWidget* parent = nullptr);

    QSpinBox* YearBox;
    QLineEdit* FolderField;
    QPushButton* BrowseButton; // 参照...
    QComboBox* EncodingBox;    // the CSV files' encoding
    QPushButton* WriteButton;  // 書き出す
    QPushButton* CancelButton; // キャンセル

    // The folder dialog (answers the folder to put the archive in, empty when
    // cancelled), the question before an existing folder is replaced, and the
    // closing message. Replaceable for tests.
    std::function<QString(const QString& start)> chooseFolder;
    std::function<bool(const QString& folder)> confirmReplace;
    // Books that fail the books check: shown the findings (the message and
    // the CSV lines), true archives them anyway (続行) with the findings kept.
    std::function<bool(const QString& message, const QString& findings)> confirmFindings;
    std::function<void(const QString& message)> report;

    // The last archive's result.
    const YearArchive::Result& LastResult() const { return m_result; }

    void WriteButton_Pressed();
    void BrowseButton_Pressed();

  private:
    // Writes the archive with a progress window that can stop it.
    YearArchive::Result Run(const YearArchive::Options& options);
    void YearChanged(int year);
    QString m_basicPath;
    YearArchive::Result m_result;
};

// Opens the dialog (modal) over the ledger window.
void OpenArchiveDialog(QWidget* parent, const QString& basicPath, const QString& monthText);
