/*
 * Shows a fixed HTML usage guide in a scrolling text view with a close button. The text comes from
 * the static UsageText, so it can be had without opening a window.
 */
#include "UsageWindow.h"

#include "Canvas.h"

#include <QPushButton>
#include <QTextBrowser>

UsageWindow::UsageWindow(QWidget* parent)
    : ViewWindow(QStringLiteral("UsageWindow"), QStringLiteral("使い方"), QSize(640, 600), parent) {
    Text = new QTextBrowser(this);
    Text->setObjectName(QStringLiteral("UsageText"));
    Text->setAccessibleName(QStringLiteral("使い方"));
    Text->setGeometry(20, 20, 600, 500);
    Text->setFont(ResolveFont(QStringLiteral("System"), 15, false));
    // setHtml renders the guide's headings, lists and paragraphs as formatted text.
    Text->setHtml(UsageText());
    CloseButton = AddButton(QStringLiteral("CloseButton"), QStringLiteral("閉じる(&C)"), {492, 540, 128, 36});
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    Text->setFocus(); // the arrows and PageUp/PageDown scroll the text
}

// Returns one constant HTML string; nothing in it depends on the program's state.
QString UsageWindow::UsageText() {
    return QStringLiteral(
        "<h3>元帳を見る</h3>"
        "<ol>"
        "<li>カレンダーで月を選びます（左・中・右の月をクリック、または ← → で選んで Return）。"
        "◀ ▶（PageUp / PageDown）で表示する3か月を前後に動かします。</li>"
        "<li>科目のボタンをクリックすると、その月の元帳が一覧に出ます（矢印キーで科目を選び、Return "
        "または Space でも同じ）。下の枠は当月合計（上）と累計（下）、左が借方、右が貸方です。</li>"
        "<li>月を変えるには「変更」（Ctrl+M）を押します。</li>"
        "</ol>"
        "<h3>キーボード</h3>"
        "<ul>"
        "<li>Tab で科目、一覧、変更、印刷、終了を順に移ります。</li>"
        "<li>一覧では ↑ ↓ で行を選び、Return で伝票を開きます。Shift+↑↓ または Shift+クリックで"
        "複数の行を選べます。</li>"
        "<li>F5（表示 → 再表示）で帳簿を読み直します。</li>"
        "<li>Alt とかっこ内の文字でメニューやボタンを選べます（例：Alt+F でファイル）。</li>"
        "<li>ほかの窓は Esc または Ctrl+W で閉じます。</li>"
        "</ul>"
        "<h3>コピー</h3>"
        "<p>編集 → コピー（Ctrl+C）で、選んだ行を見出しの行と一緒にタブ区切りでクリップボードに"
        "入れます。金額はカンマなしの数字です。編集 → すべて選択（Ctrl+A）で全部の行を選びます。"
        "試算表などほかの窓の一覧でも同じです。</p>"
        "<h3>印刷と集計</h3>"
        "<p>印刷（Ctrl+P）で、動きのあった全科目・全科目・表示中の科目から選んで印刷します。"
        "ファイルメニューから試算表、帳簿チェック、期間元帳、月次推移表、仕訳帳、年度アーカイブ、"
        "書き出し、検索（Ctrl+F）を開けます。</p>"
        "<h3>画面読み上げ</h3>"
        "<p>一覧、科目のボタン、カレンダーの月は画面読み上げソフト（Orca など）から読め、"
        "ボタンは押すこともできます。</p>");
}
