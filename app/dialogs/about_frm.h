#pragma once

// The about box: product name and version, a picture, and a link to the product's web page.

#include <QDialog>
#include <QUrl>

class QLabel;
class QPushButton;

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);

    // The page the link opens: one for a Simplified Chinese user interface, one otherwise.
    static QUrl WebPage(bool chineseSimplifiedUI);
    // Opens a web address in the browser; only http and https addresses are opened.
    static bool OpenWebPage(const QUrl& url);

    QLabel* LinkLabel() const { return LinkLabel1; }

private:
    QLabel* LinkLabel1;
    QPushButton* FOK;  // kept for the OK result; the window is closed by its title bar
};
