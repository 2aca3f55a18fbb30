/*
 * Implements the grid's in-place editor controls. The duration spin keeps its number in FValue and
 * shows it in an inner line edit: user edits re-read the number through ReadValue, while SetValue,
 * the buttons and the arrow keys rewrite the whole text through WriteText, which also clears the
 * invalid mark. A filter on the inner edit turns arrows into steps, sends Enter and Esc on to the
 * spin, and pairs typed letters to switch the unit. The amount edit filters typed characters one
 * at a time, and the combo box leaves its drawing to a private delegate that reads the box's image
 * list.
 */
#include "ganttuicomps.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFontInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <cmath>

#include "canvas.h"
#include "gantteditors.h"
#include "ganttresourcefiles.h"
#include "ganttresources.h"
#include "imagelist.h"
#include "picturecache.h"

namespace {

// Numbers are written without group separators, which the readers refuse.
QLocale NumberLocale()
{
    // Only OmitGroupSeparator is added to the date formats' locale, so in an English locale 1234.5
    // is written "1234.5" rather than "1,234.5".
    QLocale locale = LocaleDateFormats().Locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

double RoundToCents(double AValue)
{
    // For example, 1.236 becomes round(123.6) / 100 = 1.24.
    return std::round(AValue * 100.0) / 100.0;
}

// Red text and a tool tip on a control whose text cannot be read.
void MarkInvalid(QWidget* AControl, bool AInvalid)
{
    QPalette palette = AControl->palette();
    // Clearing the mark sets the default palette's text colour back, not a colour the control had
    // before.
    palette.setColor(QPalette::Text, AInvalid ? QColor(Qt::red) : QPalette().color(QPalette::Text));
    AControl->setPalette(palette);
    AControl->setToolTip(AInvalid ? ResStr(TResId::rsInvalidNumber) : QString());
}

} // namespace

// --- Duration ------------------------------------------------------------------------------

TGanttDurationSpin::TGanttDurationSpin(QWidget* AOwner)
    : QWidget(AOwner),
      HoursString(ResStr(TResId::rsUnitHours)),
      DaysString(ResStr(TResId::rsUnitDays)),
      WeeksString(ResStr(TResId::rsUnitWeeks)),
      HourString(ResStr(TResId::rsUnitHour)),
      DayString(ResStr(TResId::rsUnitDay)),
      WeekString(ResStr(TResId::rsUnitWeek)),
      FUpButton(new QToolButton(this)),
      FDownButton(new QToolButton(this)),
      FEdit(new QLineEdit(this))
{
    EnsureRenderResources();
    FUpButton->setIcon(QIcon(QStringLiteral(":/gantt/UPGLYPH.png")));
    FDownButton->setIcon(QIcon(QStringLiteral(":/gantt/DOWNGLYPH.png")));
    for (QToolButton* button : {FUpButton, FDownButton}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(true);
    }
    // The buttons step by one of the current unit; SetValue clamps at 0, so Down from 0.5 gives
    // max(0, -0.5) = 0.
    connect(FUpButton, &QToolButton::clicked, this, [this] { SetValue(FValue + 1); });
    connect(FDownButton, &QToolButton::clicked, this, [this] { SetValue(FValue - 1); });
    // Only user edits (textEdited, not setText) re-read the value, so WriteText's own setText does
    // not run ReadValue.
    connect(FEdit, &QLineEdit::textEdited, this, [this] { ReadValue(); });
    FEdit->installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
    // The first text is 0 followed by the singular day word, since 0 <= 1 and days is the default
    // mode.
    WriteText();
    Layout();
}

void TGanttDurationSpin::SetValue(double AValue)
{
    // Clamped before rounding: -3 gives 0, and 2.567 gives 2.57.
    FValue = RoundToCents(std::max(0.0, AValue));
    WriteText();
}

void TGanttDurationSpin::SetDurationMode(TSpinDurationMode Value)
{
    // The typed number is read before the unit changes, and it is not converted: 3 days become 3
    // weeks.
    ReadValue();
    FDurationMode = Value;
    WriteText();
}

QString TGanttDurationSpin::Text() const
{
    // Singular covers 0 and fractions too: 0.5 takes the singular word, 1.5 the plural.
    const bool single = FValue <= 1;
    QString word;
    switch (FDurationMode) {
    case TSpinDurationMode::dmHours: word = single ? HourString : HoursString; break;
    case TSpinDurationMode::dmDays: word = single ? DayString : DaysString; break;
    case TSpinDurationMode::dmWeeks: word = single ? WeekString : WeeksString; break;
    }
    // Shortest form drops trailing zeros, so 2.50 shows as "2.5" and 3.0 as "3".
    return NumberLocale().toString(FValue, 'g', QLocale::FloatingPointShortest) + QLatin1Char(' ') + word;
}

void TGanttDurationSpin::WriteText()
{
    FEdit->setText(Text());
    // A text just written from FValue can always be read, so the mark is cleared here without
    // reading it back.
    SetValid(true);
    update();
}

void TGanttDurationSpin::SetValid(bool AValid)
{
    if (FValid == AValid)
        return;
    FValid = AValid;
    MarkInvalid(FEdit, !AValid);
}

void TGanttDurationSpin::ReadValue()
{
    QString number;
    bool negative = false;
    // Digits, commas and points are gathered from anywhere in the text and the rest is dropped, so
    // "2.5 days" reads as "2.5". A minus counts only before the first digit: "-2" is negative,
    // while "2-3" reads as "23".
    for (QChar c : FEdit->text()) {
        if (c.isDigit() || c == QLatin1Char(',') || c == QLatin1Char('.'))
            number += c;
        else if (c == QLatin1Char('-') && number.isEmpty())
            negative = true;
    }
    // A text without a number, or with a negative one, is no duration: posting it is refused
    // instead of keeping the old value without a word.
    if (number.isEmpty() || negative) {
        SetValid(false);
        return;
    }
    double value = 0;
    // When the gathered text is refused, FValue keeps its last value and only the mark changes.
    if (!ReadDecimalNumber(number, value)) {
        SetValid(false);
        return;
    }
    FValue = RoundToCents(std::max(0.0, value));
    SetValid(true);
}

void TGanttDurationSpin::SetChar(QChar AChar)
{
    if (AChar.isNull())
        return;
    // Selecting everything first lets the first typed character replace the shown text, so typing
    // 5 over "2 days" leaves "5".
    FEdit->selectAll();
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(AChar));
    QCoreApplication::sendEvent(FEdit, &press);
    ReadValue();
}

bool TGanttDurationSpin::UnitByTyping(QChar AKey)
{
    // The previous key and this one, lowercased, are compared with the first two letters of each
    // singular unit word. With a day word that begins "da", typing d and then a switches to days.
    lastTwoCh = QString(LastKey).toLower() + QString(AKey).toLower();
    const struct {
        TSpinDurationMode Mode;
        const QString& Word;
    } units[] = {{TSpinDurationMode::dmHours, HourString},
                 {TSpinDurationMode::dmDays, DayString},
                 {TSpinDurationMode::dmWeeks, WeekString}};
    if (HourString.size() < 2 || lastTwoCh.size() < 2)
        return false;
    const QString* matched = nullptr;
    // All three words are tried, so when two share their first two letters SetDurationMode runs
    // for each match and the last one wins.
    for (const auto& unit : units)
        if (unit.Word.size() >= 2 && unit.Word.left(2).toLower() == lastTwoCh) {
            SetDurationMode(unit.Mode);
            matched = &unit.Word;
        }
    if (!matched)
        return false;
    // The two typed letters look completed: the rest of the word stays selected.
    FEdit->setSelection(FEdit->text().size(), -(matched->size() - 2));
    return true;
}

bool TGanttDurationSpin::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != FEdit || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    // The typed text is read first, so typing 4 and pressing Up gives 5. An unreadable text steps
    // the old value and is then written over.
    case Qt::Key_Up:
        ReadValue();
        SetValue(FValue + 1);
        return true;
    case Qt::Key_Down:
        ReadValue();
        SetValue(FValue - 1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: {
        // The in-place editor listens on the spin itself.
        ReadValue();
        // The value is read before a copy of the key reaches the spin, so a post sees the number
        // typed last. The original press is swallowed.
        QKeyEvent forwarded(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
        QCoreApplication::sendEvent(this, &forwarded);
        return true;
    }
    default:
        break;
    }
    // A letter that completes a unit is swallowed and clears LastKey, so the next letter starts a
    // new pair. Other letters and printable characters become the first key of the next pair and
    // still reach the edit.
    const QString typed = key->text();
    if (typed.size() == 1 && typed.at(0).isLetter()) {
        if (UnitByTyping(typed.at(0))) {
            LastKey = QChar();
            return true;
        }
        LastKey = typed.at(0);
    } else if (typed.size() == 1 && typed.at(0).isPrint()) {
        LastKey = typed.at(0);
    }
    return QWidget::eventFilter(watched, event);
}

void TGanttDurationSpin::Layout()
{
    const int w = width(), h = height();
    // The edit gets everything but the 15 px button column, or no width at all when the spin is 15
    // px wide or less.
    FEdit->setGeometry(0, 0, w < 16 ? 0 : w - 15, h);
    // Each button is a little over half the height, so the two overlap. At h = 20, half = 11: Up
    // covers rows 0 to 10 and Down rows 8 to 18.
    const int half = static_cast<int>(std::lround(h / 2.0)) + 1;
    FUpButton->setGeometry(w - 15, 0, 15, half);
    FDownButton->setGeometry(w - 15, h - half - 1, 15, half);
}

void TGanttDurationSpin::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Layout();
}

// --- Currency ------------------------------------------------------------------------------

TGanttCurrencyEdit::TGanttCurrencyEdit(QWidget* AOwner) : QLineEdit(AOwner)
{
    connect(this, &QLineEdit::textChanged, this, [this] { ShowValidity(); });
}

bool TGanttCurrencyEdit::ReadValue(double& AValue) const
{
    return ReadDecimalNumber(text(), AValue);
}

double TGanttCurrencyEdit::Value() const
{
    double value = 0;
    return ReadValue(value) ? value : 0;
}

void TGanttCurrencyEdit::SetValue(double AValue)
{
    setText(NumberLocale().toString(AValue, 'g', QLocale::FloatingPointShortest));
}

bool TGanttCurrencyEdit::Valid() const
{
    double value = 0;
    // Blank text counts as valid and is not marked, although Value gives 0 for it.
    return text().trimmed().isEmpty() || ReadValue(value);
}

void TGanttCurrencyEdit::ShowValidity()
{
    MarkInvalid(this, !Valid());
}

bool TGanttCurrencyEdit::KeyAccepted(QChar AKey) const
{
    // The locale's own decimal mark is accepted as well as ',' and '.'.
    const QChar decimal = NumberLocale().decimalPoint().at(0);
    const bool separator = AKey == QLatin1Char(',') || AKey == QLatin1Char('.') || AKey == decimal;
    if (!AKey.isDigit() && AKey != QLatin1Char('-') && !separator)
        return false;
    const QString current = text();
    // A minus is refused unless it goes at the start, the text is empty, or a selection is being
    // replaced. A second minus at position 0 still passes.
    if (AKey == QLatin1Char('-') && !hasSelectedText() && !current.isEmpty() && cursorPosition() != 0)
        return false;
    // With a limit and no selection, every key is refused once the first separator already has
    // FDigits characters after it. With FDigits 2 and "12.34", even a digit typed before the point
    // is refused.
    if (FDigits > 0 && !hasSelectedText()) {
        int first = -1;
        for (int i = 0; i < current.size() && first < 0; ++i)
            if (current[i] == QLatin1Char(',') || current[i] == QLatin1Char('.') || current[i] == decimal)
                first = i;
        if (first >= 0 && current.size() - first - 1 == FDigits)
            return false;
    }
    return true;
}

void TGanttCurrencyEdit::keyPressEvent(QKeyEvent* event)
{
    // Clipboard, undo and deletion keys go straight to QLineEdit, so a paste can bring in any
    // text; textChanged then marks it.
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Paste) ||
        event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo) ||
        event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString typed = event->text();
    // Keys without a character (arrows, Home, Delete) move and edit as usual; of the
    // characters only what an amount is made of passes.
    if (typed.isEmpty()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // A refused character is accepted as handled and dropped, so it reaches neither the text nor
    // the parent.
    if (typed.size() != 1 || !KeyAccepted(typed.at(0))) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// --- Image combo box ---------------------------------------------------------------------------

namespace {

// Draws an item: its picture 2 px from the left and the caption after it.
class TImageComboDelegate : public QStyledItemDelegate {
public:
    explicit TImageComboDelegate(TGanttImageComboBox* combo)
        : QStyledItemDelegate(combo), FCombo(combo), FPopup(combo->view()->window())
    {
        FPopup->installEventFilter(this);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        TCanvas canvas(painter);
        const QRect& r = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        canvas.Brush.Color = QColorToColor(option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
        canvas.Brush.Style = TBrushStyle::bsSolid;
        // QRect's right() and bottom() are inclusive, so +1 gives the edge past the last pixel.
        canvas.FillRect(TRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1));
        int textLeft = r.left() + 2;
        if (const TImageList* images = FCombo->Images()) {
            // A row past the list's count draws no picture, but its caption is still indented as
            // if it had one.
            if (index.row() < images->Count()) {
                // A picture a file gave the list is decoded on a worker; the item shows it once it is.
                QImage image = images->StoredImage(index.row());
                if (image.isNull() && !images->Kept(index.row()).Empty())
                    image = FShown.ImageFor(images->Kept(index.row()), QSize(images->Width(), images->Height()));
                canvas.Draw(r.left() + 2, r.top() + (r.height() - images->Height()) / 2, image);
            }
            // The caption starts 6 px past the picture's width: the 2 px margin plus a 4 px gap.
            textLeft = r.left() + images->Width() + 6;
        }
        if (!FCombo->ShowCaptions())
            return;
        canvas.Font.Name = option.font.family();
        canvas.Font.SetHeight(QFontInfo(option.font).pixelSize());
        canvas.Font.Color = QColorToColor(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        canvas.Brush.Style = TBrushStyle::bsClear;
        const QString text = index.data(Qt::DisplayRole).toString();
        // The caption is centred vertically by its own height in the canvas font.
        canvas.TextOut(textLeft, r.top() + (r.height() - canvas.TextHeight(text)) / 2, text);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // With a list, an item is the picture's height plus 2, whatever the font's size.
        if (const TImageList* images = FCombo->Images())
            size.setHeight(images->Height() + 2);
        return size;
    }

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override
    {
        if (AObject != FPopup)
            return QStyledItemDelegate::eventFilter(AObject, AEvent);
        // Closed however it closes (a pick, Escape, a click elsewhere), the list lets its
        // pictures go, as a closed preview does.
        if (AEvent->type() == QEvent::Hide)
            FShown.Release();
        return false;
    }

private:
    TGanttImageComboBox* FCombo;
    QWidget* FPopup;
    // The list's pictures a file gave it, decoded on workers while the list is open.
    mutable TPicturesShown FShown{[this] { FCombo->view()->viewport()->update(); }};
};

} // namespace

TGanttImageComboBox::TGanttImageComboBox(QWidget* AOwner) : QComboBox(AOwner)
{
    // The delegate is parented to the box, so it lives as long as the box does.
    setItemDelegate(new TImageComboDelegate(this));
}

void TGanttImageComboBox::SetImages(TImageList* Value)
{
    // A null list leaves the icon size as it was.
    FImages = Value;
    if (FImages)
        setIconSize(QSize(FImages->Width(), FImages->Height()));
    // The list measures its items again.
    if (view())
        view()->reset();
}

void TGanttImageComboBox::SetText(const QString& AText)
{
    // A missing text gives index -1, which clears the current item; an editable box still shows
    // the text in its edit field.
    const int index = findText(AText, Qt::MatchExactly);
    setCurrentIndex(index);
    if (isEditable())
        setEditText(AText);
}
