#pragma once

// The frame the small print dialogs share: a white client area above a bottom panel that
// holds the flat OK and cancel buttons. OK accepts (modal result 1), cancel rejects; the
// dialog opens centred on the screen.

#include <QDialog>

class QVBoxLayout;
class TGanttFlatButton;

class TPrintDialogFrame : public QDialog {
    Q_OBJECT
public:
    explicit TPrintDialogFrame(QWidget* AOwner = nullptr);

    // The white area above the buttons; dialogs add their controls to its layout.
    QWidget* Client() const { return FClient; }
    QVBoxLayout* ClientLayout() const { return FClientLayout; }

    TGanttFlatButton* bnOkBtn;
    TGanttFlatButton* bnCancelBtn;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* FClient;
    QVBoxLayout* FClientLayout;
};
