#pragma once
// The menu bar, each menu reached with Alt and its access key, and every
// entry with an access key of its own: ファイル(F) (データフォルダを開く...,
// 会社情報..., 用紙設定..., 印刷..., 試算表..., 帳簿チェック..., 期間元帳..., 月次推移表..., 仕訳帳...,
// 年度アーカイブ..., 書き出し..., 検索..., 終了), 編集(E) (inert edit entries but コピー and
// すべて選択), 表示(V) (再表示, F5), ヘルプ(H) (使い方, ミナセルについて...). Entries are
// found by name (their objectName).

#include <QMenuBar>

class QAction;

class Menu : public QMenuBar {
    Q_OBJECT

  public:
    // The single instance, created on first use.
    static Menu* Instance();

    // The entry of that name, or nullptr.
    QAction* Entry(const QString& name) const;
    QMenu* MenuNamed(const QString& name) const;

    void Constructor();
    void Untitled1(); // ファイル(F)
    void Untitled2(); // 編集(E)
    void ViewMenu();  // 表示(V)
    void HelpMenu();  // ヘルプ(H)

  private:
    explicit Menu(QWidget* parent = nullptr);
    QAction* AddItem(QMenu* menu, const QString& name, const QString& text,
                     const QKeySequence& shortcut = {});
};
