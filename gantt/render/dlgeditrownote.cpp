/*
 * Builds a fixed-size modal dialog with a plain-text memo above a white panel holding OK and
 * Cancel. Execute creates it over the active window, loads the text and runs it, copying the
 * edited text back only when the dialog ends with mrOk.
 */
#include "dlgeditrownote.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>

#include "messages.h"
#include "ganttresources.h"

TfrmEditRowNote::TfrmEditRowNote(QWidget* AOwner) : QDialog(AOwner)
{
    setWindowTitle(ResStr(TResId::rsEditRowNote));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The size is fixed because every child is placed by absolute geometry: the button panel takes
    // the bottom 41 pixels (199 to 240) and the memo the 199 above.
    setFixedSize(419, 240);

    auto* buttonPanel = new QWidget(this);
    buttonPanel->setGeometry(0, 240 - 41, 419, 41);
    buttonPanel->setAutoFillBackground(true);
    QPalette white = buttonPanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    buttonPanel->setPalette(white);
    GanttFlatButton2 = new QPushButton(ResStr(TResId::rsOK), buttonPanel);
    GanttFlatButton2->setGeometry(224, 6, 75, 25);
    GanttFlatButton1 = new QPushButton(ResStr(TResId::rsCancel), buttonPanel);
    GanttFlatButton1->setGeometry(326, 6, 75, 25);
    setTabOrder(GanttFlatButton2, GanttFlatButton1);

    edRowNote = new QPlainTextEdit(this);
    edRowNote->setGeometry(0, 0, 419, 240 - 41);
    edRowNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edRowNote->setFocus();

    connect(GanttFlatButton2, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(GanttFlatButton1, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

bool TfrmEditRowNote::Execute(const QString& ACaption, QString& AText)
{
    TfrmEditRowNote form(QApplication::activeWindow());
    // An empty caption keeps the title the constructor set.
    if (!ACaption.isEmpty())
        form.setWindowTitle(ACaption);
    form.edRowNote->setPlainText(AText);
    // Any other result, Cancel or the window closed, leaves AText unchanged and answers false.
    if (form.exec() != mrOk)
        return false;
    AText = form.edRowNote->toPlainText();
    return true;
}
