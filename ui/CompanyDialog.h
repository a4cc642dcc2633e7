#pragma once
// ファイル → 会社情報...: whose books these are, as every printed page says it
// (the company's name in the header, its Latin form at the foot). Kept for
// the data folder in the user's settings; the books are never written.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class CompanyDialog : public QDialog {
    Q_OBJECT
  public:
    // Shows the company kept for basicPath (the default names until one is kept).
    explicit CompanyDialog(const QString& basicPath, QWidget* parent = nullptr);

    QLineEdit* NameField;  // 会社名
    QLineEdit* LatinField; // 欧文名
    QLabel* Message;       // what is wrong with the entry, in red
    QPushButton* OkButton;
    QPushButton* CancelButton;
    QPushButton* DefaultButton; // 既定に戻す

  public slots:
    // Keeps the names for the folder and puts them on the pages printed from
    // now on; an empty 会社名 is refused with a word, the dialog staying open.
    void accept() override;

  private:
    QString m_basicPath;
};

// Opens the dialog modally; true when the names were kept.
bool OpenCompanyDialog(QWidget* parent, const QString& basicPath);
