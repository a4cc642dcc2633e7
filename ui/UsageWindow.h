#pragma once
// 使い方: the usage of the window in short, for a bookkeeper at the desk —
// choosing the month and the account, the keyboard, copying, printing and
// the views. Looked at and put away like every secondary window.

#include "ViewWindow.h"

class QPushButton;
class QTextBrowser;

class UsageWindow : public ViewWindow {
    Q_OBJECT

  public:
    explicit UsageWindow(QWidget* parent = nullptr);

    // The text shown, as HTML.
    static QString UsageText();

    QTextBrowser* Text = nullptr;
    QPushButton* CloseButton = nullptr;
};
