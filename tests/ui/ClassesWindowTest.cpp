// 科目区分...: what is confirmed, proposed and 未分類; a choice confirms at once,
// an import takes a tax accountant's file whole or not at all, and the export
// writes what --classes-export writes.
#include "ClassesWindow.h"
#include "BooksFixture.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

class ClassesWindowTest : public BooksFixture {
  protected:
    void SetUp() override {
        BooksFixture::SetUp();
        ledger::SaveClasses(basic(), {});
        books::WriteChart(basic(), {{QStringLiteral("現金"), QStringLiteral("0")},
                                    {QStringLiteral("窯炉設備"), QStringLiteral("3")},
                                    {QStringLiteral("仮勘定"), QStringLiteral("0")},
                                    {QStringLiteral("売掛金"), QStringLiteral("1")}});
    }
    void TearDown() override { ledger::SaveClasses(basic(), {}); }
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = basic() + name;
        books::WriteFile(path, bytes);
        return path;
    }
};

TEST_F(ClassesWindowTest, ChoosingImportingAndExportingTheClasses) {
    ClassesWindow window(basic());
    QStringList problems;
    window.reportError = [&problems](const QString& message) { problems << message; };
    ASSERT_EQ(window.Table->rowCount(), 4);
    EXPECT_EQ(window.Summary->text(), QStringLiteral("確定 0 科目、提案 3 科目、未分類 1 科目"));
    EXPECT_EQ(window.Table->item(2, 2)->text(), QStringLiteral("未分類"));
    // 売掛金 kept on the credit side: the proposal is to be looked at.
    EXPECT_TRUE(window.Table->item(3, 2)->text().contains(QStringLiteral("要確認")));

    // A choice in the row confirms it, kept for the data folder at once.
    auto* choice = qobject_cast<QComboBox*>(window.Table->cellWidget(2, 1));
    ASSERT_NE(choice, nullptr);
    choice->setCurrentIndex(static_cast<int>(ledger::AccountClass::Excluded));
    emit choice->activated(choice->currentIndex());
    EXPECT_EQ(ledger::SavedClasses(basic()).value(QStringLiteral("仮勘定")), ledger::AccountClass::Excluded);
    EXPECT_EQ(window.Table->item(2, 2)->text(), QStringLiteral("確定"));

    // A file with an unknown 区分 changes nothing and says which line.
    const auto before = ledger::SavedClasses(basic());
    EXPECT_FALSE(
        window.Import(writeFile(QStringLiteral("bad.csv"), "科目,区分\n現金,現金及び預金\n窯炉設備,設備\n")));
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems.front().contains(QStringLiteral("3 行目: 不明な区分です: 設備")));
    EXPECT_EQ(ledger::SavedClasses(basic()), before);

    // A good file confirms what it names; the rest stays as it was.
    EXPECT_TRUE(
        window.Import(writeFile(QStringLiteral("good.csv"), "科目,区分\r\n窯炉設備,有形固定資産\r\n")));
    EXPECT_EQ(window.Summary->text(), QStringLiteral("確定 2 科目、提案 2 科目、未分類 0 科目"));
    window.ConfirmAll();
    EXPECT_TRUE(window.InForce().settled());

    // 書き出し... writes the classes in force.
    const QString out = basic() + QStringLiteral("科目区分.csv");
    QString offered;
    window.chooseExportFile = [&](const QString& name) {
        offered = name;
        return std::optional<CsvTarget>({out, ledger::CsvEncoding::Utf8});
    };
    window.ExportButton->click();
    EXPECT_EQ(offered, QStringLiteral("科目区分.csv"));
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              QStringLiteral(
                  "科目,区分\n現金,現金及び預金\n窯炉設備,有形固定資産\n仮勘定,対象外\n売掛金,売上債権\n"));
}
