#pragma once
// The About box: the program's name, its version and the maker.

#include <QWidget>

class QLabel;
class QPushButton;

class AboutWindow : public QWidget {
    Q_OBJECT

  public:
    // appTitle: the ledger window's title at the moment the box opens.
    explicit AboutWindow(const QString& appTitle, QWidget* parent = nullptr);

    QLabel* AppNameText;
    QLabel* VerText;
    QLabel* StaticText1;
    QLabel* StaticText3;
    QWidget* Canvas1;
    QPushButton* PushButton1;

    void PushButton1_Pressed();
};
