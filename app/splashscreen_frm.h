#pragma once

#include <QWidget>

#include "messages.h"

class QLabel;

// The borderless start-up window: the product's picture and a status line in the stored
// language. It lives until the main window is built. It stays on top of other windows, so it
// steps aside before any message of the start-up (a project on the command line that cannot
// be read): the messages pass through it while it lives.
class TfrmSplashScreen : public QWidget, private TMessageService {
    Q_OBJECT
public:
    explicit TfrmSplashScreen(QWidget* AParent = nullptr);
    ~TfrmSplashScreen() override;
    // Sets the status line from the current language.
    void LocalizeDlg();
    QLabel* Label() const { return FLabel; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int MessageDlg(const QString& text, const QString& caption, TMsgDlgType type, TMsgDlgButtons buttons,
                   TMsgDlgBtn defaultButton) override;
    bool EditMemo(const QString& caption, QString& text) override;

    QLabel* FLabel;
    TMessageService* FPrevious;
};
