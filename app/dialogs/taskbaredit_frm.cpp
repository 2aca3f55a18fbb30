/*
 * Builds the task-bar dialog on the shared bar-editing base, adding a draw-style block to the
 * facade tab and Data, Shape, Picture and People tabs. ShowData remembers the bar, fills the base
 * fields and then each tab. AssignValue writes the base fields and dates first, then draw options,
 * colour, progress, buffers, end shapes and pictures. The whole-day buffer values shown are kept
 * between the two calls, so an untouched buffer field writes nothing. The people tab is bound only
 * when the bar's owner has a human resource list, and it writes to the bar only through its own
 * post button.
 */
#include "taskbaredit_frm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QTabWidget>
#include <cmath>

#include "canvas.h"
#include "ganttbasebars.h"
#include "ganttdrawutils.h"
#include "drawstylepages.h"
#include "ganttsuite.h"
#include "taskbaredit_addhuman_frm.h"

namespace {

// Number of end shapes offered: list row i stands for shape value i, from 0 to 26.
constexpr int kShapeCount = 27;

QIcon ShapeIcon(int AShape)
{
    QImage img(14, 14, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    // Shape 0 stays a fully transparent icon; only shapes 1 and up are drawn, in black, over the
    // whole 14 by 14 image.
    if (AShape > 0) {
        TCanvas canvas(&img);
        DrawBarShape(canvas, TRect(0, 0, 14, 14), static_cast<TBarShape>(AShape), clBlack);
    }
    return QIcon(QPixmap::fromImage(img));
}

QListWidget* ShapeList(QWidget* AParent, const QString& AName)
{
    auto* list = new QListWidget(AParent);
    list->setObjectName(AName);
    list->setIconSize(QSize(14, 14));
    for (int i = 0; i < kShapeCount; ++i)
        list->addItem(new QListWidgetItem(ShapeIcon(i), QString::number(i)));
    return list;
}

int TruncDays(double ADays)
{
    // Truncates toward zero: 2.75 days shows as 2 and -1.5 as -1.
    return static_cast<int>(std::trunc(ADays));
}

} // namespace

TfrmTaskBarEdit::TfrmTaskBarEdit(QWidget* AOwner)
    : TBarEditBase(AOwner, TResId::rsTaskBar, {.ColorGroup = false, .Dates = true, .TextFlags = true})
{
    // The text previews read FBar, which stays null until ShowData, so before that they show empty
    // texts.
    TextPositions->TaskNameText = [this] { return FBar ? FBar->TaskNameText() : QString(); };
    TextPositions->DurationText = [this] { return FBar ? FBar->DurationText() : QString(); };

    // --- Facade: draw style and its colour pages ---
    auto* facade = static_cast<QVBoxLayout*>(TabFacade->layout());
    DrawStyle = new TDrawStylePages(TabFacade, this);
    facade->insertWidget(0, DrawStyle);

    // --- Data ---
    auto* data = new QWidget;
    PageControl1->addTab(data, ResStr(TResId::rsDlgData));
    auto* dataLayout = new QVBoxLayout(data);
    auto* dataForm = new QFormLayout;
    // Progress is limited to 0..100 percent.
    SpinEdit_Progress = new TSpinEdit(data, 0, 100);
    SpinEdit_Progress->setObjectName(QStringLiteral("SpinEdit_Progress"));
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(SpinEdit_Progress, 1);
    progressRow->addWidget(new QLabel(QStringLiteral("% (0-100)"), data));
    spdProgressColor = NewSwatch(data, QStringLiteral("spdProgressColor"));
    progressRow->addWidget(spdProgressColor);
    dataForm->addRow(ResStr(TResId::rsDlgProgress), progressRow);
    dataLayout->addLayout(dataForm);
    // The lock box comes from the base dialog and is moved onto the Data page here.
    CheckBox_Locked->setParent(data);
    dataLayout->addWidget(CheckBox_Locked);
    auto* buffers = new QGroupBox(ResStr(TResId::rsDlgBufferTime), data);
    auto* bufferForm = new QFormLayout(buffers);
    SpinEdit_BufferLeft = new TSpinEdit(buffers);
    SpinEdit_BufferLeft->setObjectName(QStringLiteral("SpinEdit_BufferLeft"));
    SpinEdit_BufferRight = new TSpinEdit(buffers);
    SpinEdit_BufferRight->setObjectName(QStringLiteral("SpinEdit_BufferRight"));
    bufferForm->addRow(ResStr(TResId::rsDlgBufferLeft), SpinEdit_BufferLeft);
    bufferForm->addRow(ResStr(TResId::rsDlgBufferRight), SpinEdit_BufferRight);
    dataLayout->addWidget(buffers);
    dataLayout->addStretch(1);

    // --- Shape ---
    auto* shape = new QWidget;
    PageControl1->addTab(shape, ResStr(TResId::rsDlgShape));
    auto* shapeGrid = new QGridLayout(shape);
    auto shapeColumn = [this, shape, shapeGrid](int col, TResId caption, const QString& suffix, QListWidget*& list,
                                                TColorSwatch*& swatch, QComboBox*& align) {
        auto* group = new QGroupBox(ResStr(caption), shape);
        auto* lay = new QVBoxLayout(group);
        list = ShapeList(group, QStringLiteral("ListBox_") + suffix + QStringLiteral("Shape"));
        lay->addWidget(list, 1);
        auto* form = new QFormLayout;
        swatch = NewSwatch(group, QStringLiteral("spd") + suffix + QStringLiteral("ShapeColor"));
        align = new QComboBox(group);
        align->setObjectName(QStringLiteral("ComboBox_") + suffix + QStringLiteral("ShapeAlign"));
        FillCombo(align, {TResId::rsDlgLeft, TResId::rsDlgRight, TResId::rsDlgCenter});
        form->addRow(ResStr(TResId::rsDlgColorColon), swatch);
        form->addRow(ResStr(TResId::rsDlgHorzAlignment), align);
        lay->addLayout(form);
        shapeGrid->addWidget(group, 0, col);
    };
    shapeColumn(0, TResId::rsDlgStartShape, QStringLiteral("Start"), ListBox_StartShape, spdStartShapeColor,
                ComboBox_StartShapeAlign);
    shapeColumn(1, TResId::rsDlgEndShape, QStringLiteral("End"), ListBox_EndShape, spdEndShapeColor,
                ComboBox_EndShapeAlign);

    // --- Bild ---
    auto* pictures = new QWidget;
    PageControl1->addTab(pictures, ResStr(TResId::rsDlgPicture));
    auto* picLayout = new QHBoxLayout(pictures);
    Image_Start = new TPicturePreview(pictures, ResStr(TResId::rsDlgStartImage));
    Image_Start->setObjectName(QStringLiteral("Image_Start"));
    Image_End = new TPicturePreview(pictures, ResStr(TResId::rsDlgEndImage));
    Image_End->setObjectName(QStringLiteral("Image_End"));
    picLayout->addWidget(Image_Start, 1);
    picLayout->addWidget(Image_End, 1);

    // --- Human ---
    People = new TPeopleTab(nullptr);
    People->setObjectName(QStringLiteral("People"));
    PageControl1->addTab(People, ResStr(TResId::rsDlgHuman));
    PageControl1->setCurrentIndex(0);
}

TfrmTaskBarEdit::~TfrmTaskBarEdit() = default;

void TfrmTaskBarEdit::ShowData(TGanttTaskBar* ABar)
{
    FBar = ABar;
    ShowBase(ABar);
    const TBarDrawOptions& o = ABar->DrawOptions();
    DrawStyle->ShowData(o, ABar->Color());
    SpinEdit_Progress->SetValue(ABar->Progress());
    spdProgressColor->SetColor(o.ProgressColor);
    // The truncated values are kept to compare against in AssignValue, not re-read from the bar.
    FShownBufferLeft = TruncDays(ABar->BufferTimeLeft());
    FShownBufferRight = TruncDays(ABar->BufferTimeRight());
    SpinEdit_BufferLeft->SetValue(FShownBufferLeft);
    SpinEdit_BufferRight->SetValue(FShownBufferRight);
    ListBox_StartShape->setCurrentRow(static_cast<int>(ABar->StartShape()));
    ListBox_EndShape->setCurrentRow(static_cast<int>(ABar->EndShape()));
    spdStartShapeColor->SetColor(ABar->StartShapeColor());
    spdEndShapeColor->SetColor(ABar->EndShapeColor());
    ComboBox_StartShapeAlign->setCurrentIndex(static_cast<int>(ABar->StartShapeAlignment()));
    ComboBox_EndShapeAlign->setCurrentIndex(static_cast<int>(ABar->EndShapeAlignment()));
    Image_Start->SetPicture(ABar->StartGlyph());
    Image_End->SetPicture(ABar->EndGlyph());
    // Without a human resource list the people tab is never bound, and its post button then does
    // nothing.
    if (ABar->Owner() && ABar->Owner()->HumanResource())
        People->ShowData(ABar->Owner()->HumanResource(), ABar);
}

void TfrmTaskBarEdit::AssignValue(TGanttTaskBar* ABar)
{
    AssignBase(ABar);
    AssignDates(ABar);
    // Only the chosen style's colours are written.
    TColor color = ABar->Color();
    // DrawStyle may rewrite color, which starts as the bar's colour. SetColor below runs only when
    // the result differs, so an unchanged colour calls no setter.
    ABar->EditDrawOptions([&](TBarDrawOptions& o) {
        DrawStyle->AssignTo(o, color);
        o.ProgressColor = spdProgressColor->Color();
    });
    if (color != ABar->Color())
        ABar->SetColor(color);
    ABar->SetProgress(SpinEdit_Progress->Value());
    // The fields show whole days; a buffer whose field was not changed keeps its fraction.
    if (SpinEdit_BufferLeft->Value() != FShownBufferLeft)
        ABar->SetBufferTimeLeft(SpinEdit_BufferLeft->Value());
    // Example: a buffer of 2.5 days shows as 2. Left at 2 it stays 2.5; set to 3 it becomes
    // exactly 3.
    if (SpinEdit_BufferRight->Value() != FShownBufferRight)
        ABar->SetBufferTimeRight(SpinEdit_BufferRight->Value());
    // A list with no current row (-1) leaves that shape as it was.
    if (ListBox_StartShape->currentRow() >= 0)
        ABar->SetStartShape(static_cast<TBarShape>(ListBox_StartShape->currentRow()));
    if (ListBox_EndShape->currentRow() >= 0)
        ABar->SetEndShape(static_cast<TBarShape>(ListBox_EndShape->currentRow()));
    ABar->SetStartShapeColor(spdStartShapeColor->Color());
    ABar->SetEndShapeColor(spdEndShapeColor->Color());
    // A combo with no selection (-1) is clamped to index 0, the first alignment.
    ABar->SetStartShapeAlignment(static_cast<TCellHorzAlign>(std::max(0, ComboBox_StartShapeAlign->currentIndex())));
    ABar->SetEndShapeAlignment(static_cast<TCellHorzAlign>(std::max(0, ComboBox_EndShapeAlign->currentIndex())));
    // Both pictures are always written back, changed or not.
    ABar->SetStartGlyph(Image_Start->Picture());
    ABar->SetEndGlyph(Image_End->Picture());
}
