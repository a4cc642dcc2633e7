#pragma once
// 科目区分: every account of the chart with the 区分 in force and where it
// comes from (確定, 提案, 未分類; a proposal whose side the account's kind
// contradicts is marked 要確認). Choosing a 区分 confirms it; 提案をすべて確定
// confirms every proposal; 読み込み... imports a tax accountant's CSV (科目,区分),
// 書き出し... exports the classes in force. Kept for the data folder in the
// user's own settings at once, never in the data folder.

#include "AccountClasses.h"
#include "OutputDialogs.h"
#include "ViewWindow.h"

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTableWidget;

class ClassesWindow : public ViewWindow {
    Q_OBJECT

  public:
    ClassesWindow(const QString& basicPath, QWidget* parent = nullptr);

    QTableWidget* Table; // 科目, 区分 (a choice), 状態
    QLabel* Summary;     // how many are confirmed, proposed, 未分類
    QPushButton* ConfirmAllButton;
    QPushButton* ImportButton;
    QPushButton* ExportButton;
    QPushButton* CloseButton;

    const ledger::Classification& InForce() const { return m_classes; }
    // Confirms the account's 区分 (as a choice in its row does).
    void Confirm(const QString& account, ledger::AccountClass cls);
    void ConfirmAll();
    // Reads a CSV and confirms every class it gives; a file that cannot be
    // used changes nothing and says why.
    bool Import(const QString& path);
    void ImportButton_Pressed();
    void ExportButton_Pressed();

    // The dialogs, replaceable for tests.
    std::function<QString()> chooseImportFile;
    std::function<std::optional<CsvTarget>(const QString& suggestedName)> chooseExportFile;
    std::function<void(const QString& message)> reportError;

  signals:
    void ClassesChanged();

  private:
    void Save(const ledger::ConfirmedClasses& confirmed);
    void Fill();
    QString m_basicPath;
    ledger::Chart m_chart;
    ledger::Classification m_classes;
};

// Opens the window (deleted when closed) over parent, replacing an earlier one.
ClassesWindow* OpenClassesWindow(QWidget* parent, const QString& basicPath);
