/*
 * Builds the pieces that property dialogs are made of. Free helpers create named buttons, check
 * boxes and pixel rows and append them to a layout the caller gives. FillCombo fills a combo with
 * interface texts so that each item index equals the text's position in the list. TPropertyDialog
 * is the frame: a content area, optionally holding tab pages, above a white OK/Cancel panel. A
 * subclass fills Content() or AddPage pages and overrides CheckInput. PressOK then adjusts the
 * text fields, asks CheckInput and closes with mrOk only when it agrees.
 */
#include "dlgcontrols.h"

#include "ganttundoredo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "messages.h"

// --- Rows of fields and buttons ---------------------------------------------------------------
QHBoxLayout* PixelRow(QWidget* AParent, QWidget* AField)
{
    // The row is returned without a parent and gets one when the caller adds it to a layout. The
    // field has stretch 1, so it takes the spare width and the label keeps its natural size.
    auto* row = new QHBoxLayout;
    row->addWidget(AField, 1);
    row->addWidget(new QLabel(ResStr(TResId::rsDlgPixel), AParent));
    return row;
}

QPushButton* AddButton(QWidget* AParent, QBoxLayout* ARow, const char* AName, const QString& ACaption)
{
    auto* b = new QPushButton(ACaption, AParent);
    b->setObjectName(QString::fromLatin1(AName));
    ARow->addWidget(b);
    return b;
}

QToolButton* AddToolButton(QWidget* AParent, QBoxLayout* ARow, const char* AName, QStyle::StandardPixmap APicture,
                           const QString& AHint)
{
    auto* button = new QToolButton(AParent);
    button->setObjectName(QLatin1String(AName));
    // The icon comes from the parent's style, so it matches the widget the button is placed on.
    button->setIcon(AParent->style()->standardIcon(APicture));
    button->setToolTip(AHint);
    button->setAutoRaise(true);
    ARow->addWidget(button);
    return button;
}

TListButtons AddListButtons(QWidget* AParent, QBoxLayout* ARow)
{
    // Braced initialisation runs left to right, so the buttons enter the row in the order Add,
    // Delete, Up, Down, the same order as the TListButtons fields.
    return {AddToolButton(AParent, ARow, "AddSpeedButton", QStyle::SP_FileDialogNewFolder, ResStr(TResId::rsDlgAdd)),
            AddToolButton(AParent, ARow, "DeleteSpeedButton", QStyle::SP_TrashIcon, ResStr(TResId::rsDlgDelete)),
            AddToolButton(AParent, ARow, "UpSpeedButton", QStyle::SP_ArrowUp, ResStr(TResId::rsDlgUp)),
            AddToolButton(AParent, ARow, "DownSpeedButton", QStyle::SP_ArrowDown, ResStr(TResId::rsDlgDown))};
}

QCheckBox* NewCheck(QWidget* AParent, const char* AName, TResId ACaption)
{
    auto* box = new QCheckBox(ResStr(ACaption), AParent);
    box->setObjectName(QLatin1String(AName));
    return box;
}

// --- Combo boxes ----------------------------------------------------------------------------
void FillCombo(QComboBox* ACombo, std::initializer_list<TResId> AItems)
{
    // Clearing first makes a refilled combo count from 0 again, so indexes stay equal to the
    // positions in AItems.
    ACombo->clear();
    for (TResId id : AItems)
        ACombo->addItem(ResStr(id));
    // With an empty AItems the combo has no entry 0 and its current index stays -1.
    ACombo->setCurrentIndex(0);
}

// --- The dialog frame -----------------------------------------------------------------------
void TPropertyDialog::SetTitle(TResId AId)
{
    // Keeping the id lets UndoCaption tell whether the window still shows this interface text.
    FTitleId = AId;
    setWindowTitle(ResStr(AId));
}

// When the stored id's text equals the current title, the id itself becomes the caption, so it is
// rendered in whatever language is active when read. Otherwise the title is kept as literal text.
TUndoCaption TPropertyDialog::UndoCaption() const
{
    // A title set otherwise (a column's own caption) is no interface text.
    if (FTitleId && windowTitle() == ResStr(*FTitleId))
        return TUndoCaption(*FTitleId);
    return TUndoCaption(windowTitle());
}

TPropertyDialog::TPropertyDialog(QWidget* AOwner) : QDialog(AOwner)
{
    // Only the title, system menu and close hints are given, so the frame offers no minimise or
    // maximise box.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* outer = new QVBoxLayout(this);
    // Zero margins and spacing let the white button panel reach the dialog's edges and sit
    // directly under the content.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    FContent = new QWidget(this);
    FContentLayout = new QVBoxLayout(FContent);
    // Stretch 1 gives any extra height to the content, not to the button panel.
    outer->addWidget(FContent, 1);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("ButtonPanel"));
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
    const TOkCancelButtons buttons = AddOkCancelButtons(panel, new QHBoxLayout(panel));
    OKButton = buttons.OK;
    CancelButton = buttons.Cancel;
    outer->addWidget(panel);

    // OK goes through PressOK so that CheckInput can keep the dialog open. Cancel closes with
    // mrCancel at once, without any check.
    connect(OKButton, &QPushButton::clicked, this, [this] { PressOK(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TPropertyDialog::showEvent(QShowEvent* AEvent)
{
    // Runs before the base showEvent, so the fields are adjusted before the dialog first appears.
    KeepTextsStorable(this);
    QDialog::showEvent(AEvent);
}

bool TPropertyDialog::PressOK()
{
    // Also for fields made after the dialog showed, before anything reads them.
    KeepTextsStorable(this);
    // On a refusal the dialog stays open; CheckInput must show its own message, for instance
    // through RefuseField.
    if (!CheckInput())
        return false;
    done(mrOk);
    return true;
}

QWidget* TPropertyDialog::AddPage(const QString& ACaption)
{
    // The tab widget is made lazily. A dialog that never calls AddPage has no tab bar and puts its
    // fields straight into ContentLayout.
    if (!FPages) {
        FPages = new QTabWidget(FContent);
        FContentLayout->addWidget(FPages, 1);
    }
    // The page has no parent until addTab reparents it into the tab widget.
    auto* page = new QWidget;
    FPages->addTab(page, ACaption);
    return page;
}

TColorSwatch* TPropertyDialog::NewSwatch(QWidget* AParent, const QString& AName)
{
    // Every swatch receives the address of the same FLastPickedColor, so all swatches of one
    // dialog share it.
    auto* swatch = new TColorSwatch(AParent, &FLastPickedColor);
    swatch->setObjectName(AName);
    return swatch;
}

bool RefuseField(QWidget* AField, const QString& ALabel, TResId ANeed)
{
    // A label such as "Start:" becomes "Start". With a need text like "%s is required" the message
    // then reads "Start is required".
    QString label = ALabel.trimmed();
    if (label.endsWith(QLatin1Char(':')))
        label.chop(1);
    QString text = ResStr(ANeed);
    // Every "%s" in the text is replaced, not only the first.
    text.replace(QStringLiteral("%s"), label);
    MessageDlg(text, TMsgDlgType::mtInformation, TMsgDlgButtons{TMsgDlgBtn::mbOK});
    // A null field is allowed: only the message is shown.
    if (AField)
        AField->setFocus(Qt::OtherFocusReason);
    // Always false, so a CheckInput can end with "return RefuseField(...)".
    return false;
}

bool TPropertyDialog::CheckDates(std::initializer_list<const TDateEdit*> AEdits)
{
    for (const TDateEdit* e : AEdits) {
        // Null entries are skipped, so optional edits may be passed as nullptr. The check stops at
        // the first edit without a date and shows that edit's text on a second line; it does not
        // move the focus.
        if (e && !e->Valid()) {
            MessageDlg(ResStr(TResId::rsDlgInvalidDate) + QStringLiteral("\n") + e->text(), TMsgDlgType::mtInformation,
                       TMsgDlgButtons{TMsgDlgBtn::mbOK});
            return false;
        }
    }
    return true;
}

void TPropertyDialog::keyPressEvent(QKeyEvent* AEvent)
{
    // No button answers Escape; Enter in a field presses OK (the default button).
    if (AEvent->key() == Qt::Key_Escape) {
        AEvent->ignore();
        return;
    }
    QDialog::keyPressEvent(AEvent);
}
