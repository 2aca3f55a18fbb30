#include "dlgcontrols.h"

#include "ganttundoredo.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "messages.h"

// --- Standard dialogs -----------------------------------------------------------------------
namespace {

TStandardDialogs QtDialogs()
{
    TStandardDialogs d;
    d.PickColor = [](QWidget* parent, TColor& color) {
        QColor c = QColorDialog::getColor(ColorToQColor(color), parent);
        if (!c.isValid())
            return false;
        color = QColorToColor(c);
        return true;
    };
    d.PickFont = [](QWidget* parent, TFont& font) {
        bool ok = false;
        QFont f = QFontDialog::getFont(&ok, font.ToQFont(), parent);
        if (ok)
            font = FontFromQFont(f, font);
        return ok;
    };
    d.PickPictureFile = [](QWidget* parent, QString& fileName) {
        QString name = QFileDialog::getOpenFileName(
            parent, QString(), QString(), QStringLiteral("*.png *.jpg *.jpeg *.bmp *.gif *.ico;;*"));
        if (name.isEmpty())
            return false;
        fileName = name;
        return true;
    };
    return d;
}

} // namespace

TStandardDialogs& StandardDialogs()
{
    static TStandardDialogs hooks = QtDialogs();
    return hooks;
}

TStandardDialogsGuard::TStandardDialogsGuard(const TStandardDialogs& AHooks) : FPrevious(StandardDialogs())
{
    TStandardDialogs& hooks = StandardDialogs();
    if (AHooks.PickColor)
        hooks.PickColor = AHooks.PickColor;
    if (AHooks.PickFont)
        hooks.PickFont = AHooks.PickFont;
    if (AHooks.PickPictureFile)
        hooks.PickPictureFile = AHooks.PickPictureFile;
}

TStandardDialogsGuard::~TStandardDialogsGuard()
{
    StandardDialogs() = FPrevious;
}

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
    SetColor(clBlack);
    connect(this, &QToolButton::clicked, this, [this] { PickColor(); });
}

void TColorSwatch::SetColor(TColor AColor)
{
    FColor = AColor;
    QPainter p(&FGlyph);
    p.fillRect(QRect(2, 2, 12, 12), ColorToQColor(AColor));
    p.end();
    setIcon(QIcon(QPixmap::fromImage(FGlyph)));
    emit ColorChanged(AColor);
}

bool TColorSwatch::PickColor()
{
    TColor c = FLastPicked ? *FLastPicked : FColor;
    if (!StandardDialogs().PickColor || !StandardDialogs().PickColor(window(), c))
        return false;
    if (FLastPicked)
        *FLastPicked = c;
    SetColor(c);
    return true;
}

// --- Font preview ---------------------------------------------------------------------------
TFontPreview::TFontPreview(QWidget* AParent) : QLabel(QStringLiteral("Quorvatel"), AParent)
{
    setMinimumHeight(24);
}

void TFontPreview::SetFont(const TFont& AFont)
{
    FFont = AFont;
    setFont(AFont.ToQFont());
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, ColorToQColor(AFont.Color));
    setPalette(pal);
}

bool TFontPreview::PickFont()
{
    TFont f = FFont;
    if (!StandardDialogs().PickFont || !StandardDialogs().PickFont(window(), f))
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
    Image = new QLabel;
    Image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ScrollBox->setWidget(Image);
    lay->addWidget(ScrollBox, 1);
    auto* buttons = new QHBoxLayout;
    LoadButton = new QPushButton(QStringLiteral("..."), Group);
    DeleteButton = new QPushButton(ResStr(TResId::rsDlgDelete), Group);
    buttons->addStretch(1);
    buttons->addWidget(LoadButton);
    buttons->addWidget(DeleteButton);
    lay->addLayout(buttons);
    connect(LoadButton, &QPushButton::clicked, this, [this] {
        QString name;
        if (StandardDialogs().PickPictureFile && StandardDialogs().PickPictureFile(window(), name) &&
            LoadFromFile(name))
            emit UserChanged();
    });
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
    TPicture loaded;
    if (!loaded.LoadFromFile(AFileName)) {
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

void TPicturePreview::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    Fit();
}

void TPicturePreview::Fit()
{
    const QImage& img = FPicture.Image();
    if (img.isNull()) {
        Image->setPixmap(QPixmap());
        Image->resize(0, 0);
        FFills = false;
        return;
    }
    QSize box = Group->contentsRect().size();
    FFills = img.width() <= box.width() && img.height() <= box.height();
    if (FFills) {
        QSize view = ScrollBox->viewport()->size();
        Image->setPixmap(QPixmap::fromImage(img.scaled(view, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
        Image->resize(view);
    } else {
        Image->setPixmap(QPixmap::fromImage(img));
        Image->resize(img.size());
    }
}

// --- Spin edit ------------------------------------------------------------------------------
TSpinEdit::TSpinEdit(QWidget* AParent, int AMinValue, int AMaxValue)
    : QSpinBox(AParent), FMinValue(AMinValue), FMaxValue(AMaxValue)
{
    if (AMinValue == AMaxValue)
        setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    else
        setRange(AMinValue, AMaxValue);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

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
    return validate(t, pos) == QValidator::Acceptable;
}

// --- Rows of fields and buttons ---------------------------------------------------------------
QHBoxLayout* PixelRow(QWidget* AParent, QWidget* AField)
{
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
    button->setIcon(AParent->style()->standardIcon(APicture));
    button->setToolTip(AHint);
    button->setAutoRaise(true);
    ARow->addWidget(button);
    return button;
}

TListButtons AddListButtons(QWidget* AParent, QBoxLayout* ARow)
{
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
    ACombo->clear();
    for (TResId id : AItems)
        ACombo->addItem(ResStr(id));
    ACombo->setCurrentIndex(0);
}

// --- The dialog frame -----------------------------------------------------------------------
void TPropertyDialog::SetTitle(TResId AId)
{
    FTitleId = AId;
    setWindowTitle(ResStr(AId));
}

TUndoCaption TPropertyDialog::UndoCaption() const
{
    // A title set otherwise (a column's own caption) is no interface text.
    if (FTitleId && windowTitle() == ResStr(*FTitleId))
        return TUndoCaption(*FTitleId);
    return TUndoCaption(windowTitle());
}

TPropertyDialog::TPropertyDialog(QWidget* AOwner) : QDialog(AOwner)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    FContent = new QWidget(this);
    FContentLayout = new QVBoxLayout(FContent);
    outer->addWidget(FContent, 1);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("ButtonPanel"));
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
    auto* row = new QHBoxLayout(panel);
    row->addStretch(1);
    OKButton = new QPushButton(ResStr(TResId::rsOK), panel);
    OKButton->setObjectName(QStringLiteral("btnOK"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(ResStr(TResId::rsCancel), panel);
    CancelButton->setObjectName(QStringLiteral("btnCancel"));
    row->addWidget(OKButton);
    row->addWidget(CancelButton);
    outer->addWidget(panel);

    connect(OKButton, &QPushButton::clicked, this, [this] { PressOK(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

bool TPropertyDialog::PressOK()
{
    if (!CheckInput())
        return false;
    done(mrOk);
    return true;
}

QWidget* TPropertyDialog::AddPage(const QString& ACaption)
{
    if (!FPages) {
        FPages = new QTabWidget(FContent);
        FContentLayout->addWidget(FPages, 1);
    }
    auto* page = new QWidget;
    FPages->addTab(page, ACaption);
    return page;
}

TColorSwatch* TPropertyDialog::NewSwatch(QWidget* AParent, const QString& AName)
{
    auto* swatch = new TColorSwatch(AParent, &FLastPickedColor);
    swatch->setObjectName(AName);
    return swatch;
}

bool RefuseField(QWidget* AField, const QString& ALabel, TResId ANeed)
{
    QString label = ALabel.trimmed();
    if (label.endsWith(QLatin1Char(':')))
        label.chop(1);
    QString text = ResStr(ANeed);
    text.replace(QStringLiteral("%s"), label);
    MessageDlg(text, TMsgDlgType::mtInformation, TMsgDlgButtons{TMsgDlgBtn::mbOK});
    if (AField)
        AField->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TPropertyDialog::CheckDates(std::initializer_list<const TDateEdit*> AEdits)
{
    for (const TDateEdit* e : AEdits) {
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
