/*
 * Builds a frameless, fixed-size white About box: labels for the given title, the global version
 * string and the maker, an empty canvas widget, and an OK button whose press closes the box.
 * WA_DeleteOnClose makes closing also delete it, so a box created with new is freed when it
 * closes.
 */
#include "AboutWindow.h"

#include "Grobal.h"
#include "ViewWindow.h"

#include <QLabel>
#include <QPushButton>

AboutWindow::AboutWindow(const QString& appTitle, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(300, 300);
    setWindowTitle(QString());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    // Each label is a child of the box at fixed coordinates, left-aligned and vertically centred.
    auto label = [this](const QString& text, int x, int y, int w, int h) {
        auto* l = new QLabel(text, this);
        l->setGeometry(x, y, w, h);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return l;
    };
    // Event_Opening: the name from the ledger window's title, the version text.
    AppNameText = label(appTitle, 50, 36, 200, 35);
    VerText = label(Grobal::gVersionString, 50, 76, 200, 16);
    StaticText1 = label(QStringLiteral("Kusuno Saitou Crafts Co.,Ltd."), 50, 124, 200, 18);
    StaticText3 = label(QStringLiteral("System開発"), 50, 142, 200, 16);
    Canvas1 = new QWidget(this);
    Canvas1->setGeometry(75, 165, 146, 64);
    PushButton1 = new QPushButton(QStringLiteral("OK"), this);
    PushButton1->setGeometry(50, 247, 200, 20);
    PushButton1->setDefault(true);
    PushButton1->setAutoDefault(true);
    connect(PushButton1, &QPushButton::clicked, this, &AboutWindow::PushButton1_Pressed);
    // Every label's object name is cleared first. Then only the name label, the version label and
    // the button get names, so the two static labels stay unnamed.
    for (QWidget* w : {static_cast<QWidget*>(AppNameText), static_cast<QWidget*>(VerText),
                       static_cast<QWidget*>(StaticText1), static_cast<QWidget*>(StaticText3)})
        w->setObjectName(QString());
    AppNameText->setObjectName(QStringLiteral("AppNameText"));
    VerText->setObjectName(QStringLiteral("VerText"));
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    // Focus starts on OK rather than on a label or the canvas.
    PushButton1->setFocus();
    // Put away as every secondary window is, though it has no title bar.
    AddClosingKeys(this);
}

// Closing also deletes the box, because WA_DeleteOnClose is set in the constructor.
void AboutWindow::PushButton1_Pressed() {
    close();
}
