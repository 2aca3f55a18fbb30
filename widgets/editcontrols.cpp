/*
 * Builds the small editors the dialogs use and routes each standard dialog they open through
 * StandardDialogs, so tests can answer those dialogs. Colour swatches may share one last-picked
 * colour through a pointer the dialog owns. The picture preview runs SetPicture, then Fit, then
 * ShowImage, and its TPicturesShown calls ShowImage again once a decode finishes. The spin edit
 * parses its own text instead of trusting QSpinBox, and the date edit keeps the time of day that
 * its field cannot show. KeepTextsStorable hooks every text editor of a window once, so that
 * unstorable characters are replaced as they arrive.
 */
#include "editcontrols.h"

#include <QBoxLayout>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTextEdit>
#include <algorithm>
#include <limits>

#include "ganttresources.h"
#include "messages.h"
#include "standarddialogs.h"
#include "storabletext.h"

// Starts from ABase so that any field the QFont does not carry stays. The size is taken only when
// pointSize is positive, because Qt reports -1 for a font sized in pixels. Styles are cleared and
// rebuilt, so a style present in ABase but absent from AFont is dropped.
TFont FontFromQFont(const QFont& AFont, const TFont& ABase)
{
    TFont f = ABase;
    f.Name = AFont.family();
    if (AFont.pointSize() > 0)
        f.SetSize(AFont.pointSize());
    f.Style = TFontStyles();
    if (AFont.bold())
        f.Style.Include(TFontStyle::fsBold);
    if (AFont.italic())
        f.Style.Include(TFontStyle::fsItalic);
    if (AFont.underline())
        f.Style.Include(TFontStyle::fsUnderline);
    if (AFont.strikeOut())
        f.Style.Include(TFontStyle::fsStrikeOut);
    return f;
}

// --- Colour swatch --------------------------------------------------------------------------
TColorSwatch::TColorSwatch(QWidget* AParent, TColor* ALastPicked)
    : QToolButton(AParent), FLastPicked(ALastPicked), FGlyph(16, 16, QImage::Format_ARGB32)
{
    // The ring keeps the glyph's own picture: a grey frame.
    FGlyph.fill(QColor(0x80, 0x80, 0x80));
    setIconSize(QSize(16, 16));
    setAutoRaise(true);
    setToolTip(QStringLiteral("Background color"));
    // Any connections a caller makes come later, so the ColorChanged emitted from here reaches no
    // receiver.
    SetColor(clBlack);
    connect(this, &QToolButton::clicked, this, [this] { PickColor(); });
}

// Only the inner 12 x 12 square is repainted, so the grey fill around it remains as a 2-pixel
// ring. ColorChanged is emitted even when the colour has not changed.
void TColorSwatch::SetColor(TColor AColor)
{
    FColor = AColor;
    QPainter p(&FGlyph);
    p.fillRect(QRect(2, 2, 12, 12), ColorToQColor(AColor));
    p.end();
    setIcon(QIcon(QPixmap::fromImage(FGlyph)));
    emit ColorChanged(AColor);
}

// The dialog starts from the shared last-picked colour when there is one, else from the swatch's
// own. The shared colour is written only on OK, and ColorPicked follows the ColorChanged that
// SetColor emits.
bool TColorSwatch::PickColor()
{
    TColor c = FLastPicked ? *FLastPicked : FColor;
    if (!StandardDialogs::PickColor(window(), c))
        return false;
    if (FLastPicked)
        *FLastPicked = c;
    SetColor(c);
    emit ColorPicked(c);
    return true;
}

// --- Font preview ---------------------------------------------------------------------------
TFontPreview::TFontPreview(QWidget* AParent) : QLabel(QStringLiteral("Quorvatel"), AParent)
{
    setMinimumHeight(24);
}

// A QFont carries no colour, so the font colour is shown through the palette's WindowText.
void TFontPreview::SetFont(const TFont& AFont)
{
    FFont = AFont;
    setFont(AFont.ToQFont());
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, ColorToQColor(AFont.Color));
    setPalette(pal);
}

// The dialog edits a copy, so a cancel leaves FFont untouched.
bool TFontPreview::PickFont()
{
    TFont f = FFont;
    if (!StandardDialogs::PickFont(window(), f))
        return false;
    SetFont(f);
    return true;
}

QGroupBox* MakeFontGroup(QWidget* AParent, const QString& ACaption, const QString& APreviewName,
                         TFontPreview*& APreview)
{
    auto* group = new QGroupBox(ACaption, AParent);
    auto* lay = new QHBoxLayout(group);
    APreview = new TFontPreview(group);
    APreview->setObjectName(APreviewName);
    auto* button = new QPushButton(ResStr(TResId::rsDlgFont), group);
    button->setObjectName(APreviewName + QStringLiteral("_Button"));
    lay->addWidget(APreview, 1);
    lay->addWidget(button);
    TFontPreview* preview = APreview;
    // The lambda captures a copy of the pointer, not the reference parameter, so it never reads
    // the caller's variable after this function returns.
    QObject::connect(button, &QPushButton::clicked, preview, [preview] { preview->PickFont(); });
    return group;
}

// --- Picture preview ------------------------------------------------------------------------
TPicturePreview::TPicturePreview(QWidget* AParent, const QString& ACaption) : QWidget(AParent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Group = new QGroupBox(ACaption, this);
    outer->addWidget(Group);
    auto* lay = new QVBoxLayout(Group);
    ScrollBox = new QScrollArea(Group);
    ScrollBox->setMinimumSize(120, 100);
    // The label is created without a parent; setWidget makes the scroll area its owner.
    Image = new QLabel;
    Image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ScrollBox->setWidget(Image);
    // The picture is fitted to the box as laid out: the box gets its size from the layout only
    // when it is shown (a dialog's later tab), after this widget was resized.
    ScrollBox->viewport()->installEventFilter(this);
    lay->addWidget(ScrollBox, 1);
    auto* buttons = new QHBoxLayout;
    LoadButton = new QPushButton(QStringLiteral("..."), Group);
    DeleteButton = new QPushButton(ResStr(TResId::rsDlgDelete), Group);
    buttons->addStretch(1);
    buttons->addWidget(LoadButton);
    buttons->addWidget(DeleteButton);
    lay->addLayout(buttons);
    // The && short-circuits, so a cancelled dialog never reaches LoadFromFile. UserChanged fires
    // only when a file was both chosen and loaded.
    connect(LoadButton, &QPushButton::clicked, this, [this] {
        QString name;
        if (StandardDialogs::OpenFile(window(), QString(), QString(),
                                      QStringLiteral("*.png *.jpg *.jpeg *.bmp *.gif *.ico;;*"), name) &&
            LoadFromFile(name))
            emit UserChanged();
    });
    // UserChanged fires even when there was no picture to delete.
    connect(DeleteButton, &QPushButton::clicked, this, [this] {
        Clear();
        emit UserChanged();
    });
}

void TPicturePreview::SetPicture(const TPicture& APicture)
{
    FPicture.Assign(APicture);
    Fit();
}

bool TPicturePreview::LoadFromFile(const QString& AFileName)
{
    // Told a picture by the walk of its bytes, which names its format and size: it is decoded
    // on a worker once shown, so that a large one never holds the dialog.
    QFile file(AFileName);
    TPicture loaded;
    // The file is read only if it opened. Any result other than TLoad::Shown counts as a failure.
    if (!file.open(QIODevice::ReadOnly) || loaded.TakeBytes(file.readAll()) != TPicture::TLoad::Shown) {
        // A file that is no readable picture keeps the previous picture.
        ShowMessage(QStringLiteral("%1: %2").arg(AFileName, ResStr(TResId::rsDlgInvalidPicture)));
        return false;
    }
    SetPicture(loaded);
    return true;
}

void TPicturePreview::Clear()
{
    SetPicture(TPicture());
}

bool TPicturePreview::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == ScrollBox->viewport() && AEvent->type() == QEvent::Resize)
        Fit();
    // The base result is returned, so the viewport still receives its resize.
    return QWidget::eventFilter(AWatched, AEvent);
}

void TPicturePreview::SetKeepAspect(bool AOn)
{
    FKeepAspect = AOn;
    Image->setAlignment(AOn ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    Fit();
}

// Example without KeepAspect: a declared 100 x 80 picture in a 300 x 200 box fills the viewport,
// while an 800 x 600 one keeps 800 x 600 and scrolls. With KeepAspect on, the label takes the
// viewport's size and the picture is scaled inside it.
void TPicturePreview::Fit()
{
    // Laid out from the size the picture's bytes declare: the image itself is decoded on a
    // worker and shown once ready, so a large picture never holds the dialog.
    const QSize natural(FPicture.Width(), FPicture.Height());
    if (natural.isEmpty()) {
        FShownSize = QSize();
        Image->setPixmap(QPixmap());
        Image->resize(0, 0);
        FFills = false;
        return;
    }
    const QSize view = ScrollBox->viewport()->size();
    if (FKeepAspect) {
        FShownSize = natural.scaled(view, Qt::KeepAspectRatio);
        Image->resize(view);
        FFills = false;
    } else {
        const QSize box = Group->contentsRect().size();
        // A picture larger than any picture is held at has no natural size to show (one of
        // 5,000,000 x 20 would be a line of one pixel): it is scaled to the box like one that fits.
        const bool heldSmaller = natural != FPicture.DeclaredSize();
        // The fit test uses the group's contents rectangle, but a filling picture is sized to the
        // viewport.
        FFills = heldSmaller || (natural.width() <= box.width() && natural.height() <= box.height());
        FShownSize = FFills ? view : natural;
        Image->resize(FShownSize);
    }
    ShowImage();
}

// This is reached both from Fit and from FShown's callback once a decode is ready. ImageFor is
// asked for the picture at FShownSize, and an empty size clears the label.
void TPicturePreview::ShowImage()
{
    if (FShownSize.isEmpty()) {
        Image->setPixmap(QPixmap());
        return;
    }
    Image->setPixmap(QPixmap::fromImage(FShown.ImageFor(FPicture, FShownSize)));
}

// --- Spin edit ------------------------------------------------------------------------------
TSpinEdit::TSpinEdit(QWidget* AParent, int AMinValue, int AMaxValue)
    : QSpinBox(AParent), FMinValue(AMinValue), FMaxValue(AMaxValue)
{
    // Equal bounds open the range to all of int, while FMinValue and FMaxValue keep the bounds as
    // given, so Value can still tell that no bounds were set.
    if (AMinValue == AMaxValue)
        setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    else
        setRange(AMinValue, AMaxValue);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

// Value parses cleanText itself, so text not yet committed is read too. Unreadable text gives
// FMinValue (0 with the default bounds). "150" in 0..100 gives 100, and without bounds
// "99999999999" is clamped to 2147483647.
int TSpinEdit::Value() const
{
    bool ok = false;
    qlonglong v = cleanText().trimmed().toLongLong(&ok);
    if (!ok)
        return FMinValue;
    if (FMinValue != FMaxValue)
        v = std::clamp<qlonglong>(v, FMinValue, FMaxValue);
    else
        v = std::clamp<qlonglong>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return static_cast<int>(v);
}

void TSpinEdit::SetValue(int AValue)
{
    setValue(AValue);
}

// Empty text, "+" and "-" are Intermediate, except "-" when the minimum is at least 0, which is
// Invalid. A number out of range stays Intermediate, so "150" can be typed in 0..100 and fixup
// clamps it later.
QValidator::State TSpinEdit::validate(QString& AText, int& APos) const
{
    Q_UNUSED(APos);
    const QString t = AText.trimmed();
    if (t.isEmpty() || t == QLatin1String("-") || t == QLatin1String("+"))
        return minimum() < 0 || t != QLatin1String("-") ? QValidator::Intermediate : QValidator::Invalid;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    if (!ok)
        return QValidator::Invalid;
    if (v < 0 && minimum() >= 0)
        return QValidator::Invalid;
    return v >= minimum() && v <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

void TSpinEdit::fixup(QString& AText) const
{
    bool ok = false;
    const qlonglong v = AText.trimmed().toLongLong(&ok);
    // Unreadable text becomes the minimum; a number becomes itself clamped into the range.
    AText = QString::number(ok ? std::clamp<qlonglong>(v, minimum(), maximum()) : minimum());
}

// --- Date edit ------------------------------------------------------------------------------
TDateEdit::TDateEdit(QWidget* AParent) : QDateEdit(AParent)
{
    setCalendarPopup(true);
    setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    setMinimumDate(QDate(1899, 12, 30));
    setMaximumDate(QDate(2100, 12, 31));
}

// The editor shows only the day, while FShown keeps the whole value, time included.
void TDateEdit::ShowDate(TDateTime ADate)
{
    FShown = ADate;
    setDate(ToQDate(ADate));
}

TDateTime TDateEdit::Date() const
{
    return FromQDate(date());
}

void TDateEdit::SetDay(TDateTime ADate)
{
    setDate(ToQDate(ADate));
}

bool TDateEdit::DayChanged() const
{
    return Date() != DateOf(FShown);
}

// Example: shown 17 January at noon, the user picks 20 January, and the result is 20 January plus
// 0.5. An unchanged day returns FShown exactly.
TDateTime TDateEdit::ResultDate() const
{
    if (!DayChanged())
        return FShown;
    return Date() + TimeOf(FShown);
}

bool TDateEdit::Valid() const
{
    QString t = text();
    int pos = 0;
    // validate runs on a copy of the text, so the field itself is not altered.
    return validate(t, pos) == QValidator::Acceptable;
}

// --- OK and Cancel ---------------------------------------------------------------------------
TOkCancelButtons AddOkCancelButtons(QWidget* AParent, QBoxLayout* ARow)
{
    // The stretch pushes both buttons to the right end of the row.
    ARow->addStretch(1);
    auto* ok = new QPushButton(ResStr(TResId::rsOK), AParent);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(ResStr(TResId::rsCancel), AParent);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    ARow->addWidget(ok);
    ARow->addWidget(cancel);
    return {ok, cancel};
}

namespace {

// True the first time for AEditor: it is guarded from then on.
bool FirstGuard(QObject* AEditor)
{
    // The mark is a dynamic property on the editor, so every later call for the same editor
    // returns false.
    static const char* const guarded = "quorvatelStorableText";
    if (AEditor->property(guarded).toBool())
        return false;
    AEditor->setProperty(guarded, true);
    return true;
}

// This works for QPlainTextEdit and QTextEdit alike, since it uses only members the two share.
template <typename E>
void KeepMemoStorable(E* AMemo)
{
    auto clean = [AMemo] {
        const QString text = AMemo->toPlainText();
        // setPlainText emits textChanged again. This early return ends that second run, because
        // the text is then storable.
        if (IsStorableText(text))
            return;
        const int position = AMemo->textCursor().position();
        AMemo->setPlainText(StorableText(text));
        QTextCursor cursor = AMemo->textCursor();
        // The replaced text can differ in length, so the old cursor position is held to the new
        // length.
        cursor.setPosition(std::min(position, static_cast<int>(AMemo->toPlainText().size())));
        AMemo->setTextCursor(cursor);
    };
    QObject::connect(AMemo, &E::textChanged, AMemo, clean);
    // The first run cleans whatever the memo already holds.
    clean();
}

}  // namespace

// Each kind of editor is hooked only on its first visit. Each handler returns early on storable
// text, which also stops the signal its own setText raises from looping.
void KeepTextsStorable(QWidget* AWindow)
{
    for (QLineEdit* edit : AWindow->findChildren<QLineEdit*>()) {
        if (!FirstGuard(edit))
            continue;
        auto clean = [edit] {
            if (IsStorableText(edit->text()))
                return;
            const int position = edit->cursorPosition();
            edit->setText(StorableText(edit->text()));
            edit->setCursorPosition(position);
        };
        QObject::connect(edit, &QLineEdit::textChanged, edit, clean);
        clean();
    }
    for (QPlainTextEdit* memo : AWindow->findChildren<QPlainTextEdit*>())
        if (FirstGuard(memo))
            KeepMemoStorable(memo);
    for (QTextEdit* memo : AWindow->findChildren<QTextEdit*>())
        if (FirstGuard(memo))
            KeepMemoStorable(memo);
    for (QTableWidget* table : AWindow->findChildren<QTableWidget*>()) {
        if (!FirstGuard(table))
            continue;
        auto clean = [](QTableWidgetItem* item) {
            if (item && !IsStorableText(item->text()))
                item->setText(StorableText(item->text()));
        };
        QObject::connect(table, &QTableWidget::itemChanged, table, clean);
        // The initial pass goes over every cell. Cells without an item are null and are skipped by
        // the handler.
        for (int r = 0; r < table->rowCount(); ++r)
            for (int c = 0; c < table->columnCount(); ++c)
                clean(table->item(r, c));
    }
}
