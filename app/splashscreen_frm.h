#pragma once

#include <QWidget>

class QLabel;

// The borderless start-up window: the product's picture and a status line in the stored
// language. It lives until the main window is built.
class TfrmSplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSplashScreen(QWidget* AParent = nullptr);
    // Sets the status line from the current language.
    void LocalizeDlg();
    QLabel* Label() const { return FLabel; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* FLabel;
};
