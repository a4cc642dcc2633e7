/*
 * Edits the company name and its Latin form that printed pages carry, kept per data folder. The
 * constructor fills the fields from the saved company. 既定に戻す only refills the fields. accept
 * cleans the entries, refuses an empty name, saves, and then puts the saved company into the
 * current page style so later printing uses it.
 */
#include "CompanyDialog.h"

#include "PageStyle.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The window flags keep a title bar but let Qt leave out the other title-bar buttons.
CompanyDialog::CompanyDialog(const QString& basicPath, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_basicPath(basicPath) {
    setObjectName(QStringLiteral("CompanyDialog"));
    setWindowTitle(QStringLiteral("会社情報"));
    setModal(true);

    const PageStyle::Company company = PageStyle::SavedCompany(basicPath);
    NameField = new QLineEdit(company.name, this);
    NameField->setObjectName(QStringLiteral("NameField"));
    // Both fields are capped at the longest name PageStyle allows, so a saved name never exceeds
    // it.
    NameField->setMaxLength(PageStyle::kLongestName);
    NameField->setPlaceholderText(QStringLiteral("株式会社 ○○"));
    LatinField = new QLineEdit(company.latin, this);
    LatinField->setObjectName(QStringLiteral("LatinField"));
    LatinField->setMaxLength(PageStyle::kLongestName);
    LatinField->setPlaceholderText(QStringLiteral("○○ Co.,Ltd."));
    NameField->setMinimumWidth(300);

    auto* note = new QLabel(QStringLiteral("印刷する元帳・試算表・アーカイブの頁に入ります。\n"
                                           "このデータフォルダについてだけ記憶します。"),
                            this);
    Message = new QLabel(this);
    Message->setObjectName(QStringLiteral("Message"));
    Message->setStyleSheet(QStringLiteral("color: #cc0000"));

    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    DefaultButton = new QPushButton(QStringLiteral("既定に戻す(&D)"), this);
    DefaultButton->setObjectName(QStringLiteral("DefaultButton"));

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("会社名"), this), 0, 0);
    fields->addWidget(NameField, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("欧文名"), this), 1, 0);
    fields->addWidget(LatinField, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(DefaultButton);
    buttons->addStretch();
    buttons->addWidget(CancelButton);
    buttons->addWidget(OkButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(note);
    layout->addWidget(Message);
    layout->addLayout(buttons);

    // A word about an entry goes once the entry changes.
    connect(NameField, &QLineEdit::textEdited, Message, &QLabel::clear);
    connect(OkButton, &QPushButton::clicked, this, &CompanyDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &CompanyDialog::reject);
    // Nothing is saved here; the default names are kept only if OK follows.
    connect(DefaultButton, &QPushButton::clicked, this, [this] {
        const PageStyle::Company def = PageStyle::Style::DefaultCompany();
        NameField->setText(def.name);
        LatinField->setText(def.latin);
        Message->clear();
    });
}

void CompanyDialog::accept() {
    // Both names are cleaned before the check, so a name that cleans down to empty is refused like
    // a blank one.
    const PageStyle::Company company{PageStyle::Cleaned(NameField->text()),
                                     PageStyle::Cleaned(LatinField->text())};
    // Returning without QDialog::accept keeps the dialog open with the message shown.
    if (company.name.isEmpty()) {
        Message->setText(QStringLiteral("会社名を入力してください"));
        NameField->setFocus();
        return;
    }
    PageStyle::SaveCompany(m_basicPath, company);
    PageStyle::Style style = PageStyle::Current();
    // Reads the company back from the settings rather than using the entered values, so the pages
    // show exactly what was stored.
    style.company = PageStyle::SavedCompany(m_basicPath);
    PageStyle::SetCurrent(style);
    QDialog::accept();
}

bool OpenCompanyDialog(QWidget* parent, const QString& basicPath) {
    CompanyDialog dialog(basicPath, parent);
    return dialog.exec() == QDialog::Accepted;
}
