// The in-place controls of the editor kinds: making and placing them over a cell, binding
// their keys and reading their text back. The only part of the model that creates widgets.

#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>
#include <climits>

#include "ganttcell.h"
#include "ganttcolumns.h"
#include "gantteditors.h"
#include "ganttoptions.h"
#include "ganttrows.h"
#include "ganttsuite.h"

namespace {

using R = TCellEditorKeyReactionsEl;
// These are the key reactions each kind reports through EnumKeyReaction. The single-line,
// task-name, button, currency and indicator kinds report all four. The combo, image-combo,
// before-work and spin kinds report Enter and Escape. The memo reports only Escape.
const TCellEditorKeyReactions KeysAll{R::cekrEnter, R::cekrEscape, R::cekrMoveUp, R::cekrMoveDown};
const TCellEditorKeyReactions KeysEnterEscape{R::cekrEnter, R::cekrEscape};
const TCellEditorKeyReactions KeysEscape{R::cekrEscape};

QWidget* ChartWidget(const TCustomGanttChart* chart)
{
    // The const_cast yields a mutable widget that callers can position and parent controls to. A
    // chart whose dynamic type is not a QWidget gives null, and every caller then makes no
    // control.
    return chart ? dynamic_cast<QWidget*>(const_cast<TCustomGanttChart*>(chart)) : nullptr;
}

// The controls are children of the chart's parent widget, beside the chart; a chart without
// a parent takes them itself.
QWidget* EditorHost(const TCustomGanttChart* chart)
{
    QWidget* widget = ChartWidget(chart);
    if (!widget)
        return nullptr;
    return widget->parentWidget() ? widget->parentWidget() : widget;
}

// The grid area of the chart. The indicator column, once the chart has one, adds its width
// here when it is shown.
TEditorArea EditorAreaOf(const TCustomGanttChart* chart)
{
    TEditorArea area;
    QWidget* widget = ChartWidget(chart);
    if (!widget)
        return area;
    area.TreeWidth = chart->GetTreeWidth();
    area.HeaderHeight = chart->HeaderHeight();
    area.ClientHeight = widget->height();
    // Left and Top offset the area only when the controls go into the parent, since that is the
    // coordinate space the chart's position is in. A parentless chart hosts them in its own
    // coordinates, with origin 0,0.
    if (widget->parentWidget()) {
        area.Left = widget->x();
        area.Top = widget->y();
    }
    return area;
}

// The widget that receives the keys typed into a control: spin and combo boxes take them
// and hand them on to their inner edit.
QWidget* KeyTarget(QWidget* control)
{
    QWidget* target = control;
    // The loop follows proxies of proxies down to the last one.
    while (target->focusProxy())
        target = target->focusProxy();
    return target;
}

void SelectAllText(QWidget* control)
{
    // A combo that is not editable has no line edit, so its selection is left as it is. The memo
    // selects its own text in its caller.
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(control))
        spin->selectAll();
}

class TKeyDownFilter : public QObject {
public:
    TKeyDownFilter(QObject* parent, TGanttKeyDownEvent handler) : QObject(parent), FHandler(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only key presses reach the handler; releases and all other events pass through
        // untouched.
        if (event->type() == QEvent::KeyPress && FHandler) {
            auto* keyEvent = static_cast<QKeyEvent*>(event);
            int key = keyEvent->key();
            // The handler gets no sender. If the key is 0 after the handler runs, the press is
            // swallowed: returning true keeps it from the control.
            FHandler(nullptr, key, keyEvent->modifiers());
            if (key == 0)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TGanttKeyDownEvent FHandler;
};

// The rectangle of the control over ACell and the widget it goes into; false when the cell
// lies outside the grid area or the chart is no widget.
bool PlaceEditor(const TEditorProperties& kind, const TGanttCell* cell, TRect& rect, QWidget*& host)
{
    host = EditorHost(kind.Owner());
    if (!host || !cell)
        return false;
    // The cell's last drawn rectangle goes through the kind's GetEditorRect together with the
    // chart's grid area. A zero or negative width or height means no editor is made.
    rect = kind.GetEditorRect(cell->FDrawedRect);
    return rect.Width() > 0 && rect.Height() > 0;
}

void SetBounds(QWidget* control, const TRect& rect)
{
    control->setGeometry(rect.Left, rect.Top, rect.Width(), rect.Height());
}

// Sends a character to the control as typed, so that typing into a selected cell starts the
// edit with that character.
void SendChar(QWidget* control, QChar AChar)
{
    if (AChar.isNull())
        return;
    QWidget* target = KeyTarget(control);
    const QChar upper = AChar.toUpper();
    // Only printable ASCII characters get a key code, using the upper-case code that Qt gives
    // letters. Other characters are sent with key 0 and travel in the event text alone. For
    // example, 'a' sends key 65 with text "a", and 'é' sends key 0 with text "é".
    const int key = upper.unicode() < 0x80 && upper.isPrint() ? upper.unicode() : 0;
    // Press and release go synchronously to the innermost focus proxy, so the control inserts the
    // text as if it had been typed.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(AChar));
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(AChar));
    QCoreApplication::sendEvent(target, &release);
}

void ApplyCellFont(const TEditorProperties& kind, QWidget* control, const TGanttCell* cell)
{
    const TCustomGanttChart* chart = kind.Owner();
    // The cell's font is used only when the default cell options ask for it; otherwise the control
    // keeps the font it inherits from its host.
    if (chart && chart->OptionsView() && chart->OptionsView()->DefaultCellOptions()->UseFontForEditor)
        control->setFont(cell->Font().ToQFont());
}

void ShowAndFocus(QWidget* control)
{
    control->show();
    control->setFocus(Qt::OtherFocusReason);
}

int IndexOfText(const QStringList& items, const QString& text)
{
    // Matching ignores case and the first match wins. When nothing matches, -1 is returned, which
    // leaves a combo with no current item.
    for (int i = 0; i < items.size(); ++i)
        if (items[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The completion edit of the text kinds: the cell's text, and the column's distinct texts
// to complete from when AutoComplete is on. NarrowBy leaves room for a button.
QLineEdit* MakeAutoEdit(const TEditorProperties& kind, bool autoComplete, QWidget* host, TRect rect,
                        const TGanttCell* cell, int narrowBy)
{
    auto* edit = new QLineEdit(host);
    // The width comes off the right side, and the button's strip starts at the edit's new right
    // edge. For example, a 100-pixel cell narrowed by 20 gives an 80-pixel edit.
    rect.Right -= narrowBy;
    SetBounds(edit, rect);
    edit->setText(cell->Text());
    if (autoComplete) {
        QStringList texts;
        // A kind without a column passes index -1.
        FillEditorItems(kind.Owner(), kind.Column() ? kind.Column()->Index() : -1, texts);
        auto* completer = new QCompleter(texts, edit);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        // Inline completion fills the rest of a matching text into the edit as a selection,
        // instead of showing a popup list.
        completer->setCompletionMode(QCompleter::InlineCompletion);
        edit->setCompleter(completer);
    }
    ApplyCellFont(kind, edit, cell);
    return edit;
}

// A typed character replaces the whole text, as in a cell that is typed over.
void StartTyping(QWidget* control, QChar AInitialChar)
{
    if (AInitialChar.isNull())
        return;
    // A null character leaves the text unselected and unchanged.
    SelectAllText(control);
    SendChar(control, AInitialChar);
}

QWidget* MakeTextEditor(const TEditorProperties& kind, bool autoComplete, QChar AInitialChar, TGanttCell* ACell)
{
    TRect rect;
    QWidget* host = nullptr;
    if (!PlaceEditor(kind, ACell, rect, host))
        return nullptr;
    QLineEdit* edit = MakeAutoEdit(kind, autoComplete, host, rect, ACell, 0);
    ShowAndFocus(edit);
    StartTyping(edit, AInitialChar);
    return edit;
}

QWidget* MakeComboEditor(const TEditorProperties& kind, const TComboBoxSettings& settings, QChar AInitialChar,
                         TGanttCell* ACell)
{
    TRect rect;
    QWidget* host = nullptr;
    if (!PlaceEditor(kind, ACell, rect, host))
        return nullptr;
    auto* combo = new QComboBox(host);
    // csDropDown and csSimple let the user type freely; any other style only picks from the list.
    const bool editable =
        settings.Style == TComboBoxStyle::csDropDown || settings.Style == TComboBoxStyle::csSimple;
    combo->setEditable(editable);
    SetBounds(combo, rect);
    // At least one row stays visible, even for a zero or negative DropDownCount.
    combo->setMaxVisibleItems(std::max(1, settings.DropDownCount));
    combo->addItems(settings.Items);
    if (editable) {
        if (!settings.AutoComplete)
            combo->setCompleter(nullptr);
        // An editable combo shows the cell's text as it is, whether listed or not. A fixed combo
        // selects the matching item, or none.
        combo->setEditText(ACell->Text());
    } else {
        combo->setCurrentIndex(IndexOfText(settings.Items, ACell->Text()));
    }
    combo->setFrame(false);
    ApplyCellFont(kind, combo, ACell);
    ShowAndFocus(combo);
    StartTyping(combo, AInitialChar);
    return combo;
}

} // namespace

// --- Base ----------------------------------------------------------------------------------

void TEditorProperties::CreateEditor(QWidget*&, TCellEditorKeyReactions&, QChar, TGanttCell*)
{
    // The base makes no control and throws; every kind in this file overrides it.
    throw EAbstractError();
}

void TEditorProperties::BindEventsKeyDown(QWidget* AEditor, const TGanttKeyDownEvent& AKeyDown)
{
    if (!AEditor)
        return;
    QWidget* target = KeyTarget(AEditor);
    // The filter is a child of the target, so it is deleted with it. Installing it on the
    // innermost proxy means keys typed into a spin or combo box reach it.
    target->installEventFilter(new TKeyDownFilter(target, AKeyDown));
}

QString TEditorProperties::Text(QWidget* AEditor) const
{
    if (!AEditor)
        return QString();
    // Controls are recognised by class in this order; any other widget gives an empty text.
    if (auto* edit = qobject_cast<QLineEdit*>(AEditor))
        return edit->text();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(AEditor))
        return memo->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(AEditor))
        return combo->currentText();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(AEditor))
        return spin->text();
    return QString();
}

TRect TEditorProperties::GetEditorRect(const TRect& ACellRect) const
{
    // The area is read from the owner on each call, so an editor placed after a scroll or resize
    // uses the current geometry.
    return GetEditorRect(ACellRect, EditorAreaOf(FOwner));
}

// --- Kinds ---------------------------------------------------------------------------------

void TSingleLineTextEditorProperties::CreateEditor(QWidget*& AEditor, TCellEditorKeyReactions& EnumKeyReaction,
                                                   QChar AInitialChar, TGanttCell* ACell)
{
    // FCell and the key reactions are set before anything can fail, so they hold even when no
    // control is made and AEditor stays as the caller passed it.
    FCell = ACell;
    EnumKeyReaction = KeysAll;
    AEditor = MakeTextEditor(*this, AutoComplete, AInitialChar, ACell);
}

void TTaskNameEditorProperties::CreateEditor(QWidget*& AEditor, TCellEditorKeyReactions& EnumKeyReaction,
                                             QChar AInitialChar, TGanttCell* ACell)
{
    FCell = ACell;
    EnumKeyReaction = KeysAll;
    AEditor = MakeTextEditor(*this, AutoComplete, AInitialChar, ACell);
}

void TMultiLineTextEditorProperties::CreateEditor(QWidget*& AEditor, TCellEditorKeyReactions& EnumKeyReaction,
                                                  QChar AInitialChar, TGanttCell* ACell)
{
    FCell = ACell;
    EnumKeyReaction = KeysEscape;
    TRect rect;
    QWidget* host = nullptr;
    if (!PlaceEditor(*this, ACell, rect, host))
        return;
    auto* memo = new QPlainTextEdit(host);
    SetBounds(memo, rect);
    memo->setPlainText(ACell->Text());
    // ssBoth turns on both bars; any style other than the three named leaves both off, even when
    // the text overflows.
    const bool horizontal = ScrollBars == TScrollStyle::ssHorizontal || ScrollBars == TScrollStyle::ssBoth;
    const bool vertical = ScrollBars == TScrollStyle::ssVertical || ScrollBars == TScrollStyle::ssBoth;
    memo->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    ApplyCellFont(*this, memo, ACell);
    ShowAndFocus(memo);
    // The whole text is selected even when no character follows, which the kinds using StartTyping
    // do not do.
    memo->selectAll();
    SendChar(memo, AInitialChar);
    AEditor = memo;
}

void TComboBoxEditorProperties::CreateEditor(QWidget*& AEditor, TCellEditorKeyReactions& EnumKeyReaction,
                                             QChar AInitialChar, TGanttCell* ACell)
{
    FCell = ACell;
    EnumKeyReaction = KeysEnterEscape;
    // The kind is passed as its own combo settings, so Items, Style, DropDownCount and
    // AutoComplete come from it.
    AEditor = MakeComboEditor(*this, *this, AInitialChar, ACell);
}

void TBeforeWorkEditorProperties::CreateEditor(QWidget*& AEditor, TCellEditorKeyReactions& EnumKeyReaction,
                                               QChar AInitialChar, TGanttCell* ACell)
{
    FCell = ACell;
    EnumKeyReaction = KeysEnterEscape;
    TRect rect;
    QWidget* host = nullptr;
    if (!PlaceEditor(*this, ACell, rect, host))
        return;
    // The list is rebuilt from every row's number, in absolute order, at each edit. With no rows,
    // the previous Items stay.
    if (FOwner && FOwner->AbsoluteRowCount() > 0) {
        Items.clear();
        for (const TGanttRow* row : FOwner->AbsoluteRows())
            Items.append(row->GetNumber());
    }
    AEditor = MakeComboEditor(*this, *this, AInitialChar, ACell);
}

void TSpinEditEditorProperties::CreateEditor(QWidget*& AEditor, TCellEditorKeyReactions& EnumKeyReaction,
                                             QChar AInitialChar, TGanttCell* ACell)
{
    FCell = ACell;
    EnumKeyReaction = KeysEnterEscape;
    TRect rect;
    QWidget* host = nullptr;
    if (!PlaceEditor(*this, ACell, rect, host))
        return;
    auto* spin = new QSpinBox(host);
    SetBounds(spin, rect);
    // The full int range is set first so that setValue keeps the cell's number. A text that is not
    // a number starts at 0.
    spin->setRange(INT_MIN, INT_MAX);
    spin->setValue(ACell->Text().toInt());
    // The limits apply only where they were assigned; setting one moves the value inside.
    if (MinValueAssigned)
        spin->setMinimum(MinValue);
    if (MaxValueAssigned)
        spin->setMaximum(MaxValue);
    ApplyCellFont(*this, spin, ACell);
    ShowAndFocus(spin);
    StartTyping(spin, AInitialChar);
    AEditor = spin;
}

QString TSpinEditEditorProperties::Text(QWidget* AEditor) const
{
    auto* spin = qobject_cast<QSpinBox*>(AEditor);
    if (!spin)
        return TEditorProperties::Text(AEditor);
    // interpretText takes in text that was typed but not yet committed, so a value typed without
    // Enter still counts.
    spin->interpretText();
    int value = spin->value();
    // The value is clamped again at the limits that were assigned. For example, with MinValue 5
    // assigned, a value of 3 gives "5"; with no limits, it stays "3".
    if (MinValueAssigned && MinValue >= value)
        value = MinValue;
    if (MaxValueAssigned && value >= MaxValue)
        value = MaxValue;
    return QString::number(value);
}

void TButtonEditEditorProperties::CreateEditor(QWidget*&, TCellEditorKeyReactions&, QChar, TGanttCell*)
{
    // Only the overload that also returns the button makes a control; this one throws.
    throw EAbstractError();
}

void TButtonEditEditorProperties::CreateEditor(QWidget*& AEditor, QWidget*& AButton,
                                               TCellEditorKeyReactions& EnumKeyReaction, QChar AInitialChar,
                                               TGanttCell* ACell)
{
    FCell = ACell;
    EnumKeyReaction = KeysAll;
    TRect rect;
    QWidget* host = nullptr;
    if (!PlaceEditor(*this, ACell, rect, host))
        return;
    // The edit gives up 20 pixels on its right for the button, which takes that strip at the
    // edit's height.
    QLineEdit* edit = MakeAutoEdit(*this, AutoComplete, host, rect, ACell, 20);
    auto* button = new QPushButton(ButtonCaption, host);
    button->setGeometry(edit->x() + edit->width(), edit->y(), 20, edit->height());
    TGanttColumn* column = FColumn;
    // The column pointer is captured now, and the column and its handler are checked at each
    // click. Because the button is the connection's context, the connection ends when the button
    // is destroyed.
    QObject::connect(button, &QPushButton::clicked, button, [column] {
        if (column && column->OnButtonClicked)
            column->OnButtonClicked(column);
    });
    button->show();
    ShowAndFocus(edit);
    StartTyping(edit, AInitialChar);
    AEditor = edit;
    AButton = button;
}

void TIndicatorEditorProperties::CreateEditor(QWidget*& AEditor, TCellEditorKeyReactions& EnumKeyReaction, QChar,
                                              TGanttCell* ACell)
{
    FCell = ACell;
    EnumKeyReaction = KeysAll;
    // The indicator kind has no control: the editor is null, and its key binding and text below do
    // nothing and return empty.
    AEditor = nullptr;
}

void TIndicatorEditorProperties::BindEventsKeyDown(QWidget*, const TGanttKeyDownEvent&) {}

QString TIndicatorEditorProperties::Text(QWidget*) const
{
    return QString();
}

void TCurrencyEditorProperties::CreateEditor(QWidget*& AEditor, TCellEditorKeyReactions& EnumKeyReaction,
                                             QChar AInitialChar, TGanttCell* ACell)
{
    FCell = ACell;
    EnumKeyReaction = KeysAll;
    TRect rect;
    QWidget* host = nullptr;
    if (!PlaceEditor(*this, ACell, rect, host))
        return;
    auto* edit = new QLineEdit(host);
    SetBounds(edit, rect);
    // Only a number is taken over; the text of any other value is no amount.
    const QVariant& value = ACell->Value();
    QString text;
    // A null value counts as unknown, so its edit starts empty. For example, an int 12 goes
    // through ValueToText, but a string "12" does not.
    switch (value.isNull() ? QMetaType::UnknownType : value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        if (TGanttCell::ValueToText(value, text))
            edit->setText(text);
        break;
    default:
        break;
    }
    ApplyCellFont(*this, edit, ACell);
    ShowAndFocus(edit);
    StartTyping(edit, AInitialChar);
    AEditor = edit;
}

double TCurrencyEditorProperties::DblValue(QWidget* AEditor) const
{
    auto* edit = qobject_cast<QLineEdit*>(AEditor);
    if (!edit)
        return 0;
    bool ok = false;
    // The text is trimmed and parsed with the helpers' locale; text that does not parse counts as
    // 0.
    const double value = LocaleDateFormats().Locale.toDouble(edit->text().trimmed(), &ok);
    return ok ? value : 0;
}

QString TCurrencyEditorProperties::Text(QWidget* AEditor) const
{
    const QString text = TEditorProperties::Text(AEditor);
    // An empty edit stays empty instead of becoming a zero amount.
    if (text.isEmpty())
        return text;
    // Any other text becomes the locale's currency text, with two decimals and Currency as the
    // symbol, so text that does not parse reads as an amount of 0.
    return LocaleDateFormats().Locale.toCurrencyString(DblValue(AEditor), Currency, 2);
}

void TImageComboBoxEditorProperties::CreateEditor(QWidget*& AEditor, TCellEditorKeyReactions& EnumKeyReaction,
                                                  QChar AInitialChar, TGanttCell* ACell)
{
    FCell = ACell;
    EnumKeyReaction = KeysEnterEscape;
    TRect rect;
    QWidget* host = nullptr;
    if (!PlaceEditor(*this, ACell, rect, host))
        return;
    auto* combo = new QComboBox(host);
    SetBounds(combo, rect);
    // At least one row stays visible, as in the plain combo.
    combo->setMaxVisibleItems(std::max(1, DropDownCount));
    combo->addItems(Items);
    combo->setFrame(false);
    ApplyCellFont(*this, combo, ACell);
    ShowAndFocus(combo);
    // Unlike the plain combo, this one is never editable. It picks the item after it is shown and
    // sends the character without selecting anything first.
    combo->setCurrentIndex(IndexOfText(Items, ACell->Text()));
    SendChar(combo, AInitialChar);
    AEditor = combo;
}
