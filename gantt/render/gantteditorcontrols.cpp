/*
 * Makes the in-place editing controls for a chart cell, wires their key presses to the editor's
 * handler, and reads their text or number back when the edit is posted. CreateControl picks a
 * control by the kind's editor type, sizes it to the kind's editor rectangle over the painted
 * cell, and seeds it from the cell's text or value. An initial character replaces the text, so
 * typing into a selected cell opens it with that character. ControlText and ControlNumber then
 * turn the control's state into the text or number that is posted. The helpers in the unnamed
 * namespace keep nothing between calls; PickerDisplayFormat converts the columns' date formats for
 * the pickers.
 */
#include "gantteditorcontrols.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <algorithm>
#include <climits>

#include "ganttautoedit.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttcolumns.h"
#include "ganttdateedit.h"
#include "ganttindicator.h"
#include "ganttoptions.h"
#include "ganttrows.h"
#include "ganttuicomps.h"

namespace {

using ET = TGanttColumnEditorType;

// The widget that receives the keys typed into a control: spin and combo boxes hand them on
// to their inner edit.
QWidget* KeyTarget(QWidget* control)
{
    // Follows the whole focus-proxy chain, not just one step, to the widget that really receives
    // the keys.
    QWidget* target = control;
    while (target->focusProxy())
        target = target->focusProxy();
    return target;
}

class TKeyDownFilter : public QObject {
public:
    TKeyDownFilter(QObject* parent, TGanttKeyDownEvent handler) : QObject(parent), FHandler(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The handler runs before the control sees the press. It is called with a null sender, the
        // key code and the modifiers.
        if (event->type() == QEvent::KeyPress && FHandler) {
            auto* keyEvent = static_cast<QKeyEvent*>(event);
            int key = keyEvent->key();
            FHandler(nullptr, key, keyEvent->modifiers());
            // When the key value is 0 after the handler has run, the press is eaten and the
            // control never sees it; any other key goes on to the control.
            if (key == 0)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TGanttKeyDownEvent FHandler;
};

// Sends a character to the control as typed, so that typing into a selected cell starts the
// edit with that character.
void SendChar(QWidget* control, QChar AChar)
{
    if (AChar.isNull())
        return;
    QWidget* target = KeyTarget(control);
    const QChar upper = AChar.toUpper();
    // The key code is the upper-cased character's code only for printable ASCII, and 0 otherwise,
    // while the event text keeps the character as typed. For example, 'a' sends key 0x41 with text
    // "a", and 'é' sends key 0 with text "é".
    const int key = upper.unicode() < 0x80 && upper.isPrint() ? upper.unicode() : 0;
    // A press and then a release go to the key target, so the control handles the character as if
    // it had been typed.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(AChar));
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(AChar));
    QCoreApplication::sendEvent(target, &release);
}

void SelectAllText(QWidget* control)
{
    // Only line edits, editable combos and spin boxes are selected here. A plain text edit is not
    // covered, so the multi-line case selects its text itself.
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(control))
        spin->selectAll();
}

// A typed character replaces the whole text, as in a cell that is typed over.
void StartTyping(QWidget* control, QChar AInitialChar)
{
    if (AInitialChar.isNull())
        return;
    SelectAllText(control);
    SendChar(control, AInitialChar);
}

void SetBounds(QWidget* control, const TRect& rect)
{
    control->setGeometry(rect.Left, rect.Top, rect.Width(), rect.Height());
}

void ApplyCellFont(const TCustomGanttChart* chart, QWidget* control, const TGanttCell* cell)
{
    if (chart->OptionsView()->DefaultCellOptions()->UseFontForEditor)
        control->setFont(cell->Font().ToQFont());
}

void ShowAndFocus(QWidget* control)
{
    control->show();
    control->setFocus(Qt::OtherFocusReason);
}

// The cell's font (when the options say so), shown, focused and typed into.
QWidget* OpenForTyping(const TCustomGanttChart* chart, QWidget* control, const TGanttCell* cell, QChar AInitialChar)
{
    ApplyCellFont(chart, control, cell);
    ShowAndFocus(control);
    StartTyping(control, AInitialChar);
    return control;
}

int IndexOfText(const QStringList& items, const QString& text)
{
    // The first match wins, compared without case. -1 means no item, which leaves a combo with
    // nothing selected.
    for (int i = 0; i < items.size(); ++i)
        if (items[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Whether a cell value is a number the amount and duration controls take over.
bool NumberOf(const QVariant& value, double& number)
{
    // A null variant counts as no number. Strings are refused even when they hold digits, so only
    // values that are already integer or floating types are taken over.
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
        number = value.toDouble();
        return true;
    default:
        return false;
    }
}

// The completion edit of the text kinds: the cell's text, and the column's distinct texts
// to complete from when AutoComplete is on. NarrowBy leaves room for a button.
TGanttAutoEdit* MakeAutoEdit(const TEditorProperties& kind, bool autoComplete, QWidget* host, TRect rect,
                             const TGanttCell* cell, int narrowBy)
{
    auto* edit = new TGanttAutoEdit(host);
    // The rectangle is narrowed on its right side only, which leaves room for a button flush with
    // the cell's right edge.
    rect.Right -= narrowBy;
    SetBounds(edit, rect);
    edit->setText(cell->Text());
    // The completion items are filled only when completion is on. A kind without a column asks for
    // column index -1.
    if (autoComplete)
        FillEditorItems(kind.Owner(), kind.Column() ? kind.Column()->Index() : -1, edit->fItems);
    edit->SetAutoComplete(autoComplete);
    ApplyCellFont(kind.Owner(), edit, cell);
    return edit;
}

QComboBox* MakeCombo(const TEditorProperties& kind, const TComboBoxSettings& settings, QWidget* host,
                     const TRect& rect, const TGanttCell* cell)
{
    auto* combo = new QComboBox(host);
    // Only the drop-down and simple styles take typed text. Any other style is a pick-list that
    // can only select one of its items.
    const bool editable = settings.Style == TComboBoxStyle::csDropDown || settings.Style == TComboBoxStyle::csSimple;
    combo->setEditable(editable);
    SetBounds(combo, rect);
    // The visible count is kept at 1 or more, so a zero or negative DropDownCount still opens a
    // usable list.
    combo->setMaxVisibleItems(std::max(1, settings.DropDownCount));
    combo->addItems(settings.Items);
    if (editable) {
        if (!settings.AutoComplete)
            combo->setCompleter(nullptr);
        combo->setEditText(cell->Text());
    } else {
        combo->setCurrentIndex(IndexOfText(settings.Items, cell->Text()));
    }
    combo->setFrame(false);
    ApplyCellFont(kind.Owner(), combo, cell);
    return combo;
}

QDateTime DateTimeOfValue(const QVariant& value)
{
    // Dates and date-times are converted directly. Any other value counts only if it converts to a
    // double, which ToQDateTime maps; anything else gives an invalid date-time.
    if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate)
        return value.toDateTime();
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? ToQDateTime(number) : QDateTime();
}

QDateTimeEdit* MakeDatePicker(const TDateTimeEditorProperties& kind, const TCustomGanttChart* chart, QWidget* host,
                              const TRect& rect, const TGanttCell* cell)
{
    const TLocaleDateFormats& formats = LocaleDateFormats();
    auto* picker = new TGanttDateEdit(host);
    picker->setCalendarPopup(true);
    QString display;
    switch (kind.Kind()) {
    case TDateTimeKind::dtkDate:
        // A date kind uses the locale's long or short date format; a time kind the long time
        // format; a date-time kind the short date, a space and the long time.
        display = kind.DateFormat() == TDTDateFormat::dfLong ? formats.Locale.dateFormat(QLocale::LongFormat)
                                                           : formats.ShortDateFormat;
        break;
    case TDateTimeKind::dtkTime:
        display = formats.LongTimeFormat;
        break;
    case TDateTimeKind::dtkDateTime:
        display = formats.ShortDateFormat + QLatin1Char(' ') + formats.LongTimeFormat;
        break;
    }
    // A column format, when given, overrides the kind's default display.
    if (!kind.Format().isEmpty())
        display = PickerDisplayFormat(kind.Format());
    picker->setDisplayFormat(display);
    if (kind.ShowCalWeeks() && picker->calendarWidget())
        picker->calendarWidget()->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    SetBounds(picker, rect);
    // The picker first opens on the chart's view start date. The value or text below overrides
    // this only when it reads, so an empty or unreadable cell opens on the view start.
    picker->setDateTime(ToQDateTime(chart->GanttViewStartDate()));
    TFont font;
    font.Name = QStringLiteral("Segoe UI");
    font.SetSize(9);
    picker->setFont(font.ToQFont());
    const QVariant& value = cell->Value();
    const QDateTime fromValue = value.isNull() ? QDateTime() : DateTimeOfValue(value);
    if (fromValue.isValid()) {
        // A date kind takes only the date part, so the time stays as the view start set it.
        if (kind.Kind() == TDateTimeKind::dtkDate)
            picker->setDate(fromValue.date());
        else
            picker->setDateTime(fromValue);
    } else if (kind.Kind() == TDateTimeKind::dtkDate) {
        // With no usable value, a date kind reads the cell text through the kind's own parser.
        const QVariant read = kind.GetValue(cell->Text());
        if (!read.isNull())
            picker->setDate(read.toDateTime().date());
    } else {
        // Every other kind, including date-time, reads only a time from the trimmed text in the
        // long time format.
        const QTime time = formats.Locale.toTime(cell->Text().trimmed(), formats.LongTimeFormat);
        if (time.isValid())
            picker->setTime(time);
    }
    // A narrow column does not cut the date: the picker is at least as wide as the dates of
    // its format need, beside its button.
    picker->ensurePolished();
    const QFontMetrics metrics(picker->font());
    const int hinted = picker->sizeHint().width();
    // The chrome is the hinted width minus the width of the minimum date in the display format,
    // that is, the button and frames. It is then added to the width of the text actually shown.
    const int chrome =
        hinted - metrics.horizontalAdvance(picker->locale().toString(picker->minimumDateTime(), display));
    const int needed = std::max(hinted, chrome + metrics.horizontalAdvance(picker->text()));
    // The picker only ever grows here and is never narrowed below the cell rectangle.
    picker->resize(std::max(picker->width(), needed), picker->height());
    return picker;
}

} // namespace

QString PickerDisplayFormat(const QString& AFormat)
{
    QString result;
    bool afterHour = false;
    // Any am/pm or a/p anywhere in the format makes every hour code 12-hour ('h'); otherwise hours
    // are 24-hour ('H').
    const bool twelveHour = AFormat.contains(QLatin1String("am/pm"), Qt::CaseInsensitive) ||
                            AFormat.contains(QLatin1String("a/p"), Qt::CaseInsensitive);
    for (int i = 0; i < AFormat.size();) {
        const QChar c = AFormat[i];
        // A run quoted with ' or " becomes a single-quoted Qt literal with its apostrophes
        // doubled. An unclosed quote runs to the end of the format.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int end = AFormat.indexOf(c, i + 1);
            const QString literal = AFormat.mid(i + 1, (end < 0 ? AFormat.size() : end) - i - 1);
            result += QLatin1Char('\'') + QString(literal).replace(QLatin1String("'"), QLatin1String("''")) +
                      QLatin1Char('\'');
            i = end < 0 ? AFormat.size() : end + 1;
            continue;
        }
        // Each am/pm or a/p, in any case, becomes Qt's "AP". A lone 'a' falls through to the
        // letter default and is quoted.
        if (AFormat.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0 ||
            AFormat.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
            result += QLatin1String("AP");
            i += AFormat.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0 ? 5 : 3;
            continue;
        }
        const QChar lower = c.toLower();
        // A run is counted without case, so "Dd" is a run of two. Each case below maps the run's
        // length, as in "dd.mm.yyyy hh:nn" giving "dd.MM.yyyy HH:mm".
        int run = 1;
        while (i + run < AFormat.size() && AFormat[i + run].toLower() == lower)
            ++run;
        i += run;
        switch (lower.unicode()) {
        case 'd':
            result += QString(std::min(run, 4), QLatin1Char('d'));
            afterHour = false;
            break;
        case 'm':
            // 'm' means minutes only while afterHour holds and the run is one or two long.
            // Separators and seconds leave afterHour as it is, so "h:mm am/pm" gives "h:mm AP",
            // while "mmm" is always a month.
            if (afterHour && run <= 2)
                result += QString(run, QLatin1Char('m'));
            else
                result += QString(std::min(run, 4), QLatin1Char('M'));
            afterHour = false;
            break;
        case 'y':
            // One or two 'y' give a two-digit year; three or more give four digits.
            result += run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
            afterHour = false;
            break;
        case 'h':
            result += QString(std::min(run, 2), twelveHour ? QLatin1Char('h') : QLatin1Char('H'));
            afterHour = true;
            break;
        case 'n':
            result += QString(std::min(run, 2), QLatin1Char('m'));
            break;
        case 's':
            result += QString(std::min(run, 2), QLatin1Char('s'));
            break;
        case 'z':
            result += run >= 3 ? QStringLiteral("zzz") : QStringLiteral("z");
            break;
        default:
            // Other letters are quoted so that Qt shows them literally; they repeat the case of
            // the run's first character. Other characters are copied as they are.
            if (c.isLetter())
                result += QLatin1Char('\'') + QString(run, c) + QLatin1Char('\'');
            else
                result += QString(run, c);
            break;
        }
    }
    return result;
}

TEditorArea TGanttEditorControls::EditorArea() const
{
    TEditorArea area;
    // The indicator width counts only when the indicator column exists and is visible; otherwise
    // it stays at the area's default.
    if (FChart->IndicatorColumn() && FChart->IndicatorColumn()->Visible())
        area.IndicatorWidth = FChart->IndicatorColumn()->Width();
    area.TreeWidth = FChart->GetTreeWidth();
    area.HeaderHeight = FChart->HeaderHeight();
    area.ClientHeight = FChart->height();
    // Left and Top are the chart's position in its parent, set only when the chart has a parent.
    // This matches the host widget that CreateControl uses for the controls.
    if (FChart->parentWidget()) {
        area.Left = FChart->x();
        area.Top = FChart->y();
    }
    return area;
}

QWidget* TGanttEditorControls::CreateControl(TEditorProperties& AKind, QChar AInitialChar, TGanttCell* ACell,
                                             QWidget** AButton)
{
    // The controls are children of the chart's parent widget, beside the chart; a chart
    // without a parent takes them itself.
    QWidget* host = FChart->parentWidget() ? FChart->parentWidget() : FChart;
    // The kind shapes the cell rectangle that was painted. An empty result makes no control, and
    // the caller gets null.
    const TRect rect = AKind.GetEditorRect(PaintedCellRect(FChart, ACell));
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return nullptr;
    QWidget* control = nullptr;
    switch (AKind.EditorType()) {
    case ET::etSingleLineText:
    case ET::etTaskName: {
        // Both kinds use the same completion edit; only the class that holds AutoComplete differs.
        const bool complete = AKind.EditorType() == ET::etTaskName
                                  ? static_cast<TTaskNameEditorProperties&>(AKind).AutoComplete()
                                  : static_cast<TSingleLineTextEditorProperties&>(AKind).AutoComplete();
        control = MakeAutoEdit(AKind, complete, host, rect, ACell, 0);
        ShowAndFocus(control);
        StartTyping(control, AInitialChar);
        break;
    }
    case ET::etButtonEdit: {
        auto& kind = static_cast<TButtonEditEditorProperties&>(AKind);
        // The edit is made 20 px narrower, and the button fills those 20 px at its right, with the
        // edit's top and height.
        TGanttAutoEdit* edit = MakeAutoEdit(AKind, kind.AutoComplete(), host, rect, ACell, 20);
        auto* button = new QPushButton(kind.ButtonCaption(), host);
        button->setGeometry(edit->x() + edit->width(), edit->y(), 20, edit->height());
        TGanttColumn* column = kind.Column();
        // The button is the connection's context, so the click handler goes away with the button.
        // A column without a handler does nothing on click.
        QObject::connect(button, &QPushButton::clicked, button, [column] {
            if (column && column->OnButtonClicked)
                column->OnButtonClicked(column);
        });
        button->show();
        ShowAndFocus(edit);
        StartTyping(edit, AInitialChar);
        // The button is handed out only through AButton; the returned control is the edit.
        if (AButton)
            *AButton = button;
        control = edit;
        break;
    }
    case ET::etMultiLineText: {
        auto& kind = static_cast<TMultiLineTextEditorProperties&>(AKind);
        auto* memo = new QPlainTextEdit(host);
        SetBounds(memo, rect);
        memo->setPlainText(ACell->Text());
        const bool horizontal =
            kind.ScrollBars() == TScrollStyle::ssHorizontal || kind.ScrollBars() == TScrollStyle::ssBoth;
        const bool vertical = kind.ScrollBars() == TScrollStyle::ssVertical || kind.ScrollBars() == TScrollStyle::ssBoth;
        // Each scroll bar is either always shown or always hidden, as the kind's setting says;
        // Qt's as-needed policy is never used.
        memo->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        memo->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        ApplyCellFont(FChart, memo, ACell);
        ShowAndFocus(memo);
        // Selecting all before sending the character makes the typed character replace the text.
        memo->selectAll();
        SendChar(memo, AInitialChar);
        control = memo;
        break;
    }
    case ET::etComboBox:
    case ET::etBeforeWork: {
        // Both kinds hold their combo settings as a TComboBoxSettings base and differ only in the
        // class cast through.
        const TComboBoxSettings& settings =
            AKind.EditorType() == ET::etComboBox
                ? static_cast<const TComboBoxSettings&>(static_cast<TComboBoxEditorProperties&>(AKind))
                : static_cast<const TComboBoxSettings&>(static_cast<TBeforeWorkEditorProperties&>(AKind));
        control = MakeCombo(AKind, settings, host, rect, ACell);
        ShowAndFocus(control);
        StartTyping(control, AInitialChar);
        break;
    }
    case ET::etSpinEdit: {
        auto& kind = static_cast<TSpinEditEditorProperties&>(AKind);
        auto* spin = new QSpinBox(host);
        SetBounds(spin, rect);
        // The widest range is set before the value, so the parsed text is not clamped by the spin
        // box's default range. Text that is not a whole number reads as 0.
        spin->setRange(INT_MIN, INT_MAX);
        spin->setValue(ACell->Text().toInt());
        // The limits apply only where they were assigned; setting one moves the value inside.
        if (kind.MinValueAssigned())
            spin->setMinimum(kind.MinValue());
        if (kind.MaxValueAssigned())
            spin->setMaximum(kind.MaxValue());
        control = OpenForTyping(FChart, spin, ACell, AInitialChar);
        break;
    }
    case ET::etCurrencyEdit: {
        auto* edit = new TGanttCurrencyEdit(host);
        SetBounds(edit, rect);
        // Only a number is taken over; the text of any other value is no amount.
        if (double number = 0; NumberOf(ACell->Value(), number))
            edit->SetValue(number);
        control = OpenForTyping(FChart, edit, ACell, AInitialChar);
        break;
    }
    case ET::etImageComboBox: {
        auto& kind = static_cast<TImageComboBoxEditorProperties&>(AKind);
        // The image combo's text is never typed over. It is shown, set to the item that matches
        // the cell text, and then gets the character directly.
        auto* combo = new TGanttImageComboBox(host);
        SetBounds(combo, rect);
        combo->setMaxVisibleItems(std::max(1, kind.DropDownCount()));
        combo->addItems(kind.Items());
        combo->SetShowCaptions(kind.ShowCaption());
        combo->setFrame(false);
        combo->SetImages(kind.Images());
        ApplyCellFont(FChart, combo, ACell);
        ShowAndFocus(combo);
        combo->setCurrentIndex(IndexOfText(kind.Items(), ACell->Text()));
        SendChar(combo, AInitialChar);
        control = combo;
        break;
    }
    case ET::etDateTime:
    case ET::etAutoStart:
    case ET::etAutoEnd: {
        // All three kinds are treated as date-time properties and share one picker.
        QDateTimeEdit* picker =
            MakeDatePicker(static_cast<TDateTimeEditorProperties&>(AKind), FChart, host, rect, ACell);
        ShowAndFocus(picker);
        StartTyping(picker, AInitialChar);
        control = picker;
        break;
    }
    case ET::etAutoDuration: {
        auto* spin = new TGanttDurationSpin(host);
        SetBounds(spin, rect);
        spin->show();
        // The cell font goes to the inner edit, not to the spin as a whole. A value that is not a
        // number opens as 0.
        ApplyCellFont(FChart, spin->Edit(), ACell);
        double number = 0;
        spin->SetValue(NumberOf(ACell->Value(), number) ? number : 0);
        if (const TGanttRow* row = ACell->Row()) {
            // The value is in the row's unit.
            const double value = spin->Value();
            spin->SetDurationMode(row->DurationDisplayMode());
            spin->SetValue(value);
        }
        spin->Edit()->selectAll();
        spin->Edit()->setFocus(Qt::OtherFocusReason);
        spin->SetChar(AInitialChar);
        control = spin;
        break;
    }
    // An indicator cell has no in-place control, so null is returned.
    case ET::etIndicator:
        break;
    }
    return control;
}

void TGanttEditorControls::BindKeyDown(QWidget* AEditor, const TGanttKeyDownEvent& AKeyDown)
{
    // The duration control hands Enter and Esc on to itself; every other control to the
    // widget that has the keys.
    QWidget* target = qobject_cast<TGanttDurationSpin*>(AEditor) ? AEditor : KeyTarget(AEditor);
    // The filter is a child of its target, so it is deleted along with the control.
    target->installEventFilter(new TKeyDownFilter(target, AKeyDown));
}

QString TGanttEditorControls::ControlText(const TEditorProperties& AKind, QWidget* AEditor) const
{
    // A duration that does not read is posted as typed, so that it is refused by its text.
    if (auto* spin = qobject_cast<TGanttDurationSpin*>(AEditor))
        return spin->Valid() ? spin->Text() : spin->Edit()->text();
    if (auto* picker = qobject_cast<QDateTimeEdit*>(AEditor)) {
        if (auto* typed = qobject_cast<TGanttDateEdit*>(picker)) {
            // A text that reads as no date is posted as typed, so that it is refused; one that
            // reads is shown in the display format before it is taken.
            if (!typed->Readable())
                return typed->text();
            // Interpreting and then setting back its own date-time rewrites the shown text in the
            // display format.
            typed->interpretText();
            typed->setDateTime(typed->dateTime());
        }
        const auto* kind = dynamic_cast<const TDateTimeEditorProperties*>(&AKind);
        const TLocaleDateFormats& formats = LocaleDateFormats();
        // The posted text is read back as a date: a two-digit year would put a date more than
        // fifty years away into the wrong century, so the year goes with all its digits.
        static const QRegularExpression shortYear(QStringLiteral("(?<!y)yy(?!y)"));
        const QString date = QString(formats.ShortDateFormat).replace(shortYear, QStringLiteral("yyyy"));
        // A kind that is not date-time properties is posted as a date only.
        if (!kind || kind->Kind() == TDateTimeKind::dtkDate)
            return formats.Locale.toString(picker->date(), date);
        if (kind->Kind() == TDateTimeKind::dtkTime)
            return kind->DateAndTime() ? picker->text()
                                       : formats.Locale.toString(picker->time(), formats.LongTimeFormat);
        return formats.Locale.toString(picker->dateTime(), date + QLatin1Char(' ') + formats.LongTimeFormat);
    }
    if (auto* edit = qobject_cast<QLineEdit*>(AEditor))
        return edit->text();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(AEditor))
        return memo->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(AEditor))
        return combo->currentText();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(AEditor)) {
        // The typed text is interpreted first, so a value still being typed is fixed and shown
        // before it is read.
        spin->interpretText();
        return spin->text();
    }
    return QString();
}

// Only the duration spin and the currency edit give a number. Any other control, or a duration
// that does not read, returns false and leaves AValue unchanged.
bool TGanttEditorControls::ControlNumber(QWidget* AEditor, double& AValue) const
{
    if (auto* spin = qobject_cast<TGanttDurationSpin*>(AEditor)) {
        if (!spin->Valid())
            return false;
        AValue = spin->Value();
        return true;
    }
    if (auto* edit = qobject_cast<TGanttCurrencyEdit*>(AEditor))
        return edit->ReadValue(AValue);
    return false;
}
