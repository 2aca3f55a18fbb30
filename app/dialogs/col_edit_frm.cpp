/*
 * Builds the column-properties dialog and moves its values between the dialog's controls and one
 * TGanttColumn with its cell editor. The constructor always builds the facade and header-picture
 * pages, and BuildCellTab adds a cell page whose controls depend on the editor kind passed in; all
 * other kinds' cell controls are never created, so every later step tests each pointer before use.
 * ShowData must run first: it stores FColumn and fills the controls, and then Changes compares
 * them with the column, CheckInput validates them and AssignValue writes them back. Indicators are
 * the one part edited in the column itself while the dialog is open, each change inside one chart
 * update, whereas every other value reaches the column only through AssignValue.
 */
#include "col_edit_frm.h"

#include <algorithm>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "col_itemlist.h"
#include "ganttcolumns.h"
#include "gantteditors.h"
#include "ganttindicatoritems.h"
#include "ganttsuite.h"
#include "imageencode.h"
#include "imagelist.h"
#include "imagelisteditor_frm.h"
#include "messages.h"

namespace {

using K = TGanttColumnEditorType;

// The order must follow the ordinals of TGanttColumnEditorType: the type combo is filled in this
// order, and its row is cast straight to the enum (Selected) and set from the enum's ordinal in
// ShowData.
constexpr std::array<TResId, 14> KindNames{
    TResId::rsColSingleLineText, TResId::rsColMultiLineText, TResId::rsColDateTime,   TResId::rsColComboBox,
    TResId::rsColSpinEdit,       TResId::rsColButton,        TResId::rsColIndicator,  TResId::rsColAutoStart,
    TResId::rsColAutoEnd,        TResId::rsColAutoDuration,  TResId::rsColCurrency,   TResId::rsColImageComboBox,
    TResId::rsColBeforeWork,     TResId::rsColTaskName};

// The dialogs' own captions; the indicator, image-combo and task-name dialogs read the list's names.
constexpr std::array<TResId, 14> DialogCaptions{
    TResId::rsColDlgSingleLineText, TResId::rsColDlgMultiLineText, TResId::rsColDlgDateTime,
    TResId::rsColDlgComboBox,       TResId::rsColDlgSpinEdit,      TResId::rsColDlgButton,
    TResId::rsColIndicator,         TResId::rsColDlgAutoStart,     TResId::rsColDlgAutoEnd,
    TResId::rsColDlgAutoDuration,   TResId::rsColDlgCurrency,      TResId::rsColImageComboBox,
    TResId::rsColDlgBeforeWork,     TResId::rsColTaskName};

// Box i of the include-bars group stands for the TGanttBarType with ordinal i, so these ten names
// cover ordinals 0 to 9; WithUnlisted keeps every ordinal from 10 upward.
constexpr std::array<TResId, 10> BarKindNames{
    TResId::rsColBaseBar,     TResId::rsColTaskBar,  TResId::rsColSummaryBar,       TResId::rsColProgressBar,
    TResId::rsColMileStoneBar, TResId::rsColTextBar, TResId::rsColImageBar,         TResId::rsColShadowTaskBar,
    TResId::rsColShadowProgressBar, TResId::rsColPertBar};

// The kind list reads "DateTime", "Date", "Time".
constexpr std::array<TDateTimeKind, 3> DateKinds{TDateTimeKind::dtkDateTime, TDateTimeKind::dtkDate,
                                                 TDateTimeKind::dtkTime};
// The format list reads "Full", "Short".
constexpr std::array<TDTDateFormat, 2> DateFormats{TDTDateFormat::dfLong, TDTDateFormat::dfShort};

// Casts the combo's row to the enum, so the combo's item order must match the enum's ordinals; a
// combo with no current item (index -1) reads as ordinal 0.
template <class E>
E Selected(const QComboBox* ACombo)
{
    return static_cast<E>(std::max(0, ACombo->currentIndex()));
}

// Position of AValue in AList, used as a combo row; a value not in the list gives 0, so the combo
// shows its first entry. For example, dfShort in DateFormats gives 1.
template <class E, std::size_t N>
int IndexOf(const std::array<E, N>& AList, E AValue)
{
    const auto it = std::find(AList.begin(), AList.end(), AValue);
    return it == AList.end() ? 0 : static_cast<int>(it - AList.begin());
}

// A combo with an object name and the given items, used for every fixed-choice list on the pages.
QComboBox* NewCombo(QWidget* AParent, const char* AName, std::initializer_list<TResId> AItems)
{
    auto* combo = new QComboBox(AParent);
    combo->setObjectName(QLatin1String(AName));
    FillCombo(combo, AItems);
    return combo;
}

QComboBox* HorzCombo(QWidget* AParent, const char* AName)
{
    return NewCombo(AParent, AName, {TResId::rsDlgLeft, TResId::rsDlgRight, TResId::rsDlgCenter});
}

QComboBox* VertCombo(QWidget* AParent, const char* AName)
{
    return NewCombo(AParent, AName, {TResId::rsDlgUp, TResId::rsDlgDown, TResId::rsDlgCenter});
}

QLineEdit* NewEdit(QWidget* AParent, const char* AName)
{
    auto* edit = new QLineEdit(AParent);
    edit->setObjectName(QLatin1String(AName));
    return edit;
}

// A bound field's text as a 32-bit whole number.
bool ReadBound(const QLineEdit* AEdit, int& AValue)
{
    // Surrounding spaces are trimmed before parsing. Empty text, a lone "-" (both allowed by the
    // validator) and numbers beyond the int range all fail, and AValue is then 0.
    bool ok = false;
    AValue = AEdit->text().trimmed().toInt(&ok);
    return ok;
}

// The kinds without a box keep their membership: the dialog cannot show them, so it must not
// drop them.
TGanttBarTypeSet WithUnlisted(TGanttBarTypeSet ATicked, TGanttBarTypeSet AOld)
{
    // Runs from ordinal 10, the first kind without a box, to btAOACircleNode inclusive. For
    // example, old {12} with boxes 1 and 3 ticked gives {1, 3, 12}.
    for (int i = 10; i < static_cast<int>(TGanttBarType::btAOACircleNode) + 1; ++i) {
        const auto kind = static_cast<TGanttBarType>(i);
        if (AOld.Contains(kind))
            ATicked.Include(kind);
    }
    return ATicked;
}

// The indicators of the column's editor; nil when the column has another kind.
TIndicatorItems* Indicators(const TGanttColumn* AColumn)
{
    // Null when AColumn is null or its editor is not an indicator editor; callers use this to skip
    // indicator work for other kinds.
    auto* e = AColumn ? dynamic_cast<TIndicatorEditorProperties*>(AColumn->CellEditor()) : nullptr;
    return e ? e->Items() : nullptr;
}

} // namespace

// Kinds whose window title ShowData replaces with the column's own caption instead of the kind's
// dialog caption.
bool TfrmCol_Edit::CaptionedByColumn(TGanttColumnEditorType AKind)
{
    return AKind == K::etDateTime || AKind == K::etSpinEdit || AKind == K::etIndicator || AKind == K::etAutoStart ||
           AKind == K::etAutoEnd || AKind == K::etAutoDuration;
}

// The title comes from DialogCaptions by the kind's ordinal; for CaptionedByColumn kinds ShowData
// later overwrites it.
TfrmCol_Edit::TfrmCol_Edit(QWidget* AOwner, TGanttColumnEditorType AKind) : TPropertyDialog(AOwner), FKind(AKind)
{
    SetTitle(DialogCaptions[static_cast<std::size_t>(AKind)]);

    // Facade
    QWidget* facade = AddPage(ResStr(TResId::rsDlgFacade));
    auto* facadeLayout = new QGridLayout(facade);
    auto* title = new QGroupBox(ResStr(TResId::rsDlgTitle), facade);
    auto* titleForm = new QFormLayout(title);
    Edit1 = NewEdit(title, "Edit1");
    titleForm->addRow(ResStr(TResId::rsDlgCaptionLine), Edit1);
    spdColor2 = NewSwatch(title, QStringLiteral("spdColor2"));
    titleForm->addRow(ResStr(TResId::rsDlgColorColon), spdColor2);
    // Width is bounded by the column-width range of FieldRange.
    SpinEdit1 = new TSpinEdit(title, FieldRange::ColumnWidthMin, FieldRange::ColumnWidthMax);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    titleForm->addRow(ResStr(TResId::rsDlgWidth), PixelRow(title, SpinEdit1));
    ComboBox_HorzAlignment = HorzCombo(title, "ComboBox_HorzAlignment");
    titleForm->addRow(ResStr(TResId::rsDlgHorzAlignment), ComboBox_HorzAlignment);
    ComboBox_VertAlignment = VertCombo(title, "ComboBox_VertAlignment");
    titleForm->addRow(ResStr(TResId::rsDlgVertAlignment), ComboBox_VertAlignment);
    facadeLayout->addWidget(title, 0, 0);

    auto* type = new QGroupBox(ResStr(TResId::rsColType), facade);
    auto* typeForm = new QFormLayout(type);
    ComboBox1 = new QComboBox(type);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // Added in KindNames order, so row n is the editor type with ordinal n.
    for (TResId id : KindNames)
        ComboBox1->addItem(ResStr(id));
    typeForm->addRow(ResStr(TResId::rsColTypeColon), ComboBox1);
    ComboBox_DefaultCellHorizontal = HorzCombo(type, "ComboBox_DefaultCellHorizontal");
    typeForm->addRow(ResStr(TResId::rsDlgHorzAlignment), ComboBox_DefaultCellHorizontal);
    ComboBox_DefaultCellVertical = VertCombo(type, "ComboBox_DefaultCellVertical");
    typeForm->addRow(ResStr(TResId::rsDlgVertAlignment), ComboBox_DefaultCellVertical);
    CheckBoxFixedTillHere = NewCheck(type, "CheckBoxFixedTillHere", TResId::rsColFixed);
    typeForm->addRow(CheckBoxFixedTillHere);
    facadeLayout->addWidget(type, 0, 1);

    auto* menu = new QGroupBox(ResStr(TResId::rsColMenu), facade);
    auto* menuLayout = new QVBoxLayout(menu);
    CheckBoxFilter = NewCheck(menu, "CheckBoxFilter", TResId::rsColFilter);
    CheckBoxSort = NewCheck(menu, "CheckBoxSort", TResId::rsColSort);
    menuLayout->addWidget(CheckBoxFilter);
    menuLayout->addWidget(CheckBoxSort);
    facadeLayout->addWidget(menu, 1, 1);
    facadeLayout->addWidget(MakeFontGroup(facade, ResStr(TResId::rsDlgFont), QStringLiteral("UI_font"), UI_font), 1, 0);

    auto* flags = new QHBoxLayout;
    CheckBox3 = NewCheck(facade, "CheckBox3", TResId::rsColEditTitle);
    CheckBox4 = NewCheck(facade, "CheckBox4", TResId::rsDlgResize);
    CheckBox5 = NewCheck(facade, "CheckBox5", TResId::rsColAutoWidth);
    CheckBox1 = NewCheck(facade, "CheckBox1", TResId::rsColPrint);
    CheckBox2 = NewCheck(facade, "CheckBox2", TResId::rsDlgVisible);
    // The flags share one row under both group boxes, spanning the grid's two columns.
    for (QCheckBox* box : {CheckBox3, CheckBox4, CheckBox5, CheckBox1, CheckBox2})
        flags->addWidget(box);
    flags->addStretch(1);
    facadeLayout->addLayout(flags, 2, 0, 1, 2);
    facadeLayout->setRowStretch(3, 1);

    // Header picture
    QWidget* picturePage = AddPage(ResStr(TResId::rsDlgPicture));
    auto* pictureLayout = new QVBoxLayout(picturePage);
    Image1 = new TPicturePreview(picturePage, ResStr(TResId::rsDlgPicture));
    Image1->setObjectName(QStringLiteral("Image1"));
    pictureLayout->addWidget(Image1, 1);
    // Only the load and delete buttons mark the picture as touched. AssignValue writes the header
    // glyph only then, and PictureChanged compares only then.
    connect(Image1->LoadButton, &QPushButton::clicked, this, [this] { FPictureTouched = true; });
    connect(Image1->DeleteButton, &QPushButton::clicked, this, [this] { FPictureTouched = true; });
    auto* glyphForm = new QFormLayout;
    ComboBox_HeaderGlyphHorz = HorzCombo(picturePage, "ComboBox_HeaderGlyphHorz");
    glyphForm->addRow(ResStr(TResId::rsDlgHorzAlignment), ComboBox_HeaderGlyphHorz);
    ComboBox_HeaderGlyphVert = VertCombo(picturePage, "ComboBox_HeaderGlyphVert");
    glyphForm->addRow(ResStr(TResId::rsDlgVertAlignment), ComboBox_HeaderGlyphVert);
    pictureLayout->addLayout(glyphForm);

    // The before-work kind gets no cell page, so none of its cell-tab controls exist and ShowData,
    // Changes and AssignValue skip all editor-specific parts for it.
    if (AKind != K::etBeforeWork)
        BuildCellTab(AddPage(ResStr(TResId::rsColCell)));
}

// Creates only the controls the kind needs; pointers for other kinds' controls are left unset and
// are tested wherever they are used. Edit2 means a different thing per kind: button caption, text
// of the selected list item, or indicator caption.
void TfrmCol_Edit::BuildCellTab(QWidget* APage)
{
    auto* layout = new QVBoxLayout(APage);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    switch (FKind) {
    case K::etSingleLineText:
    case K::etTaskName:
    case K::etButtonEdit:
    case K::etComboBox:
    case K::etImageComboBox:
        // Every text-like kind, including button and both combo kinds, shows the auto-complete
        // box.
        CheckBoxCellEditorAutoComplete = NewCheck(APage, "CheckBoxCellEditorAutoComplete", TResId::rsColAutoComplete);
        form->addRow(CheckBoxCellEditorAutoComplete);
        // For a button editor Edit2 holds the button's caption, read and written as ButtonCaption.
        if (FKind == K::etButtonEdit) {
            Edit2 = NewEdit(APage, "Edit2");
            form->addRow(ResStr(TResId::rsDlgCaptionLine), Edit2);
        }
        if (FKind == K::etComboBox || FKind == K::etImageComboBox) {
            Edit2 = NewEdit(APage, "Edit2");
            form->addRow(ResStr(TResId::rsColContent), Edit2);
            // Combo and image-combo kinds share the item-list widget with the indicator kind;
            // BuildItemList creates it once per dialog.
            BuildItemList(APage, layout);
            if (FKind == K::etImageComboBox) {
                Button_ImageList = new QPushButton(ResStr(TResId::rsIleCaption), APage);
                Button_ImageList->setObjectName(QStringLiteral("Button_ImageList"));
                // Without this the button could become the default one when focused, and Enter
                // would open the image-list editor instead of confirming the dialog.
                Button_ImageList->setAutoDefault(false);
                layout->addWidget(Button_ImageList);
                connect(Button_ImageList, &QPushButton::clicked, this, &TfrmCol_Edit::Button_ImageListClick);
            }
            // The item being edited follows the field at every keystroke.
            connect(Edit2, &QLineEdit::textChanged, this, [this](const QString& AText) {
                // QListWidget::item returns null for an index out of range, so with no item being
                // edited (EditIndex -1) typing changes nothing.
                if (QListWidgetItem* item = ItemList->ListBox_CellEditor_Items->item(ItemList->EditIndex()))
                    item->setText(AText);
            });
            // Shows the clicked item's text in the field, so the textChanged handler above then
            // edits that item.
            connect(ItemList, &TColItemList::ItemClicked, this, [this](int AIndex) {
                Edit2->setText(ItemList->ListBox_CellEditor_Items->item(AIndex)->text());
            });
            // Returns before the trailing stretch so the item list keeps the free height of the
            // page.
            return;
        }
        break;
    case K::etMultiLineText:
        ComboBoxScrollBars = NewCombo(APage, "ComboBoxScrollBars",
                                      {TResId::rsColNone, TResId::rsColScrollHorizontal, TResId::rsColScrollVertical,
                                       TResId::rsColBoth});
        form->addRow(ResStr(TResId::rsColScrollBar), ComboBoxScrollBars);
        break;
    case K::etDateTime:
    case K::etAutoStart:
    case K::etAutoEnd:
        ComboBoxDateFormat = NewCombo(APage, "ComboBoxDateFormat", {TResId::rsColFull, TResId::rsColShort});
        form->addRow(ResStr(TResId::rsColTimeFormat), ComboBoxDateFormat);
        ComboBoxKind = NewCombo(APage, "ComboBoxKind", {TResId::rsColDateTime, TResId::rsColDate, TResId::rsColTime});
        form->addRow(ResStr(TResId::rsColKind), ComboBoxKind);
        // Both auto-date kinds get the handle-task-bars box, but it is shown only for the end
        // column; for the start column it stays hidden while ShowData and AssignValue still read
        // and write it.
        if (FKind != K::etDateTime) {
            CheckBoxHandleTaskBars = NewCheck(APage, "CheckBoxHandleTaskBars", TResId::rsColHandleTaskBars);
            form->addRow(CheckBoxHandleTaskBars);
            // The start column always moves its task bars.
            CheckBoxHandleTaskBars->setVisible(FKind == K::etAutoEnd);
        }
        CheckBoxShowCalWeeks = NewCheck(APage, "CheckBoxShowCalWeeks", TResId::rsColShowCalendarWeeks);
        form->addRow(CheckBoxShowCalWeeks);
        break;
    case K::etAutoDuration: {
        CheckBoxHandleTaskBars = NewCheck(APage, "CheckBoxHandleTaskBars", TResId::rsColHandleTaskBars);
        form->addRow(CheckBoxHandleTaskBars);
        CheckBoxAsWorkingTime = NewCheck(APage, "CheckBoxAsWorkingTime", TResId::rsColAsWorkingTime);
        form->addRow(CheckBoxAsWorkingTime);
        auto* group = new QGroupBox(ResStr(TResId::rsColIncludeBars), APage);
        auto* grid = new QGridLayout(group);
        // Two columns of five: row is i % 5 and column i / 5, so box 7 sits in row 2, column 1.
        // Box i is named CheckBoxIncludeBar followed by i.
        for (std::size_t i = 0; i < IncludeBarBoxes.size(); ++i) {
            IncludeBarBoxes[i] = new QCheckBox(ResStr(BarKindNames[i]), group);
            IncludeBarBoxes[i]->setObjectName(QStringLiteral("CheckBoxIncludeBar%1").arg(i));
            grid->addWidget(IncludeBarBoxes[i], static_cast<int>(i % 5), static_cast<int>(i / 5));
        }
        layout->addWidget(group);
        break;
    }
    case K::etSpinEdit: {
        // Digits only, with a sign, as the cell editor's bounds may be negative.
        auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), this);
        Edit_MaxValue = NewEdit(APage, "Edit_MaxValue");
        Edit_MaxValue->setValidator(digits);
        form->addRow(ResStr(TResId::rsColMaxValue), Edit_MaxValue);
        Edit_MinValue = NewEdit(APage, "Edit_MinValue");
        Edit_MinValue->setValidator(digits);
        form->addRow(ResStr(TResId::rsColMinValue), Edit_MinValue);
        break;
    }
    case K::etIndicator: {
        // Row order must match TIndicatorDrawStyle's ordinals, as Changes and AssignValue cast the
        // row with Selected.
        ComboBoxDrawStyle = NewCombo(APage, "ComboBoxDrawStyle",
                                     {TResId::rsColDrawStyleLeft, TResId::rsColDrawStyleHorizontal});
        form->addRow(ResStr(TResId::rsColDrawStyle), ComboBoxDrawStyle);
        CheckBoxDefaultVisible = NewCheck(APage, "CheckBoxDefaultVisible", TResId::rsColDefaultVisible);
        CheckBoxDrawVerticalLines = NewCheck(APage, "CheckBoxDrawVerticalLines", TResId::rsColVerticalLines);
        CheckBoxShowInactiveGlyph = NewCheck(APage, "CheckBoxShowInactiveGlyph", TResId::rsColShowInactiveGlyph);
        for (QCheckBox* box : {CheckBoxDefaultVisible, CheckBoxDrawVerticalLines, CheckBoxShowInactiveGlyph})
            form->addRow(box);

        auto* group = new QGroupBox(ResStr(TResId::rsDlgProperties), APage);
        auto* grid = new QGridLayout(group);
        auto* captionRow = new QFormLayout;
        Edit2 = NewEdit(group, "Edit2");
        captionRow->addRow(ResStr(TResId::rsDlgCaptionLine), Edit2);
        grid->addLayout(captionRow, 0, 0, 1, 3);
        auto* listColumn = new QVBoxLayout;
        BuildItemList(group, listColumn);
        grid->addLayout(listColumn, 1, 0);
        Image3 = new TPicturePreview(group, ResStr(TResId::rsDlgPicture));
        Image3->setObjectName(QStringLiteral("Image3"));
        Image4 = new TPicturePreview(group, ResStr(TResId::rsColInactiveGlyph));
        Image4->setObjectName(QStringLiteral("Image4"));
        grid->addWidget(Image3, 1, 1);
        grid->addWidget(Image4, 1, 2);
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(2, 1);
        layout->addWidget(group, 1);

        // The indicators change in the column at once; the opener puts them back on Cancel.
        connect(Edit2, &QLineEdit::textChanged, this, [this](const QString& AText) {
            if (TIndicatorItem* item = EditedIndicator())
                item->SetCaption(AText);
        });
        // A click shows that indicator's caption and both pictures in the fields.
        connect(ItemList, &TColItemList::ItemClicked, this, [this](int AIndex) { ShowIndicator(AIndex); });
        connect(ItemList, &TColItemList::ItemAdded, this, [this](const QString& ACaption) {
            // Indicators cannot be null inside the lambda, because ChangeIndicators calls it only
            // after checking them.
            ChangeIndicators([&] { Indicators(FColumn)->Add()->SetCaption(ACaption); });
            // Only the list is refilled: the other controls keep what the user set.
            FillIndicatorList();
        });
        // The column's collection is changed at the same index the list reports, keeping list rows
        // and indicators paired by position.
        connect(ItemList, &TColItemList::ItemDeleted, this, [this](int AIndex) {
            ChangeIndicators([&] { Indicators(FColumn)->Delete(AIndex); });
        });
        connect(ItemList, &TColItemList::ItemMoved, this, [this](int AFrom, int ATo) {
            ChangeIndicators([&] { Indicators(FColumn)->Move(AFrom, ATo); });
        });
        // Pictures reach the indicator only when the user changes a preview, not when
        // ShowIndicator fills it.
        connect(Image3, &TPicturePreview::UserChanged, this, [this] {
            if (TIndicatorItem* item = EditedIndicator())
                item->SetGlpyh(Image3->Picture());
        });
        connect(Image4, &TPicturePreview::UserChanged, this, [this] {
            if (TIndicatorItem* item = EditedIndicator())
                item->SetGlyphInactive(Image4->Picture());
        });
        // Returns before the trailing stretch, as the properties group already takes the page's
        // free height.
        return;
    }
    case K::etCurrencyEdit:
        EditCurrencyEdit = NewEdit(APage, "EditCurrencyEdit");
        form->addRow(ResStr(TResId::rsColCurrencyColon), EditCurrencyEdit);
        break;
    default: break;
    }
    layout->addStretch(1);
}

// Creates the shared item list; ItemClicked, ItemAdded, ItemDeleted and ItemMoved are connected to
// it by the kind's branch in BuildCellTab.
void TfrmCol_Edit::BuildItemList(QWidget* APage, QLayout* ALayout)
{
    ItemList = new TColItemList(APage);
    ItemList->setObjectName(QStringLiteral("ItemList"));
    ALayout->addWidget(ItemList);
}

// Null when there is no item list, the column has no indicators, or the edit index is out of
// range; with 3 indicators, index 3 or -1 both give null.
TIndicatorItem* TfrmCol_Edit::EditedIndicator() const
{
    TIndicatorItems* items = Indicators(FColumn);
    const int index = ItemList ? ItemList->EditIndex() : -1;
    return items && index >= 0 && index < items->Count() ? items->Items(index) : nullptr;
}

// List entries are the indicators' positions, not their captions: 3 indicators show "0", "1", "2".
void TfrmCol_Edit::FillIndicatorList()
{
    TIndicatorItems* items = Indicators(FColumn);
    const int count = items ? items->Count() : 0;
    QStringList entries;
    for (int i = 0; i < count; ++i)
        entries << QString::number(i);
    ItemList->SetItems(entries);
    // Selects the first row and runs the list's click handling, so the fields show the first
    // indicator; with no indicators nothing is selected and the cleared fields stay empty.
    if (count > 0) {
        ItemList->ListBox_CellEditor_Items->setCurrentRow(0);
        ItemList->ListClick();
    }
}

// Out-of-range indexes are ignored, so a stale click cannot read past the collection.
void TfrmCol_Edit::ShowIndicator(int AIndex)
{
    TIndicatorItems* items = Indicators(FColumn);
    if (!items || AIndex < 0 || AIndex >= items->Count())
        return;
    const TIndicatorItem* item = items->Items(AIndex);
    Edit2->setText(item->Caption());
    Image3->SetPicture(GlyphPicture(item->Glpyh(), item->GlyphSource()));
    Image4->SetPicture(GlyphPicture(item->GlyphInactive(), item->GlyphInactiveSource()));
}

// Does nothing for non-indicator columns. Otherwise runs AChange inside one update of the column's
// owning chart, which ends when the guard leaves scope.
void TfrmCol_Edit::ChangeIndicators(const std::function<void()>& AChange)
{
    if (!Indicators(FColumn))
        return;
    TChartUpdateGuard update(FColumn->Owner());
    AChange();
}

// Must be called before any other use, as it sets FColumn, which the indicator handlers,
// EditedIndicator and FillIndicatorList read.
void TfrmCol_Edit::ShowData(TGanttColumn* AColumn)
{
    FColumn = AColumn;
    if (CaptionedByColumn(FKind))
        setWindowTitle(AColumn->Caption());
    CheckBox3->setChecked(AColumn->AllowCaptionEditing());
    CheckBox4->setChecked(AColumn->AllowResize());
    CheckBox5->setChecked(AColumn->AutoWidth());
    Edit1->setText(AColumn->Caption());
    spdColor2->SetColor(AColumn->Color());
    CheckBoxFilter->setChecked(AColumn->ColumnMenueOptions().Filtering());
    CheckBoxSort->setChecked(AColumn->ColumnMenueOptions().Sorting());
    CheckBoxFixedTillHere->setChecked(AColumn->FixedTillHere());
    UI_font->SetFont(AColumn->Font());
    Image1->SetPicture(GlyphPicture(AColumn->HeaderGlyph(), AColumn->HeaderGlyphSource()));
    // Reset after loading the column's own picture, so a dialog reused for another column starts
    // untouched.
    FPictureTouched = false;
    CheckBox1->setChecked(AColumn->Printable());
    SpinEdit1->SetValue(AColumn->Width());
    CheckBox2->setChecked(AColumn->Visible());
    ComboBox_DefaultCellHorizontal->setCurrentIndex(static_cast<int>(AColumn->DefaultCellHorizontalAlignment()));
    ComboBox_DefaultCellVertical->setCurrentIndex(static_cast<int>(AColumn->DefaultCellVerticalAlignment()));
    ComboBox_HeaderGlyphHorz->setCurrentIndex(static_cast<int>(AColumn->HeaderGlyphHorzAlignmnet()));
    ComboBox_HeaderGlyphVert->setCurrentIndex(static_cast<int>(AColumn->HeaderGlyphVertAlignmnet()));
    ComboBox_HorzAlignment->setCurrentIndex(static_cast<int>(AColumn->HorzAlignment()));
    ComboBox_VertAlignment->setCurrentIndex(static_cast<int>(AColumn->VertAlignment()));
    // The combo row is the editor type's ordinal, matching the KindNames order.
    ComboBox1->setCurrentIndex(static_cast<int>(AColumn->PropertySelector()));

    // Each branch runs only if the editor has that class and this dialog built the matching
    // controls; a column whose editor does not fit FKind leaves the cell tab unfilled. The tests
    // are not exclusive, so an editor may match more than one class.
    TEditorProperties* editor = AColumn->CellEditor();
    if (auto* e = dynamic_cast<TSingleLineTextEditorProperties*>(editor); e && CheckBoxCellEditorAutoComplete)
        CheckBoxCellEditorAutoComplete->setChecked(e->AutoComplete());
    if (auto* e = dynamic_cast<TTaskNameEditorProperties*>(editor); e && CheckBoxCellEditorAutoComplete)
        CheckBoxCellEditorAutoComplete->setChecked(e->AutoComplete());
    if (auto* e = dynamic_cast<TComboBoxEditorProperties*>(editor); e && CheckBoxCellEditorAutoComplete) {
        CheckBoxCellEditorAutoComplete->setChecked(e->AutoComplete);
        ItemList->SetItems(e->Items);
        Edit2->clear();
    }
    if (auto* e = dynamic_cast<TImageComboBoxEditorProperties*>(editor); e && ItemList) {
        CheckBoxCellEditorAutoComplete->setChecked(e->AutoComplete());
        ItemList->SetItems(e->Items());
        Edit2->clear();
    }
    if (auto* e = dynamic_cast<TButtonEditEditorProperties*>(editor); e && Edit2) {
        CheckBoxCellEditorAutoComplete->setChecked(e->AutoComplete());
        Edit2->setText(e->ButtonCaption());
    }
    if (auto* e = dynamic_cast<TIndicatorEditorProperties*>(editor); e && ComboBoxDrawStyle) {
        ComboBoxDrawStyle->setCurrentIndex(static_cast<int>(e->DrawStyle()));
        CheckBoxDefaultVisible->setChecked(e->DefaultVisible());
        CheckBoxDrawVerticalLines->setChecked(e->DrawVerticalLines());
        CheckBoxShowInactiveGlyph->setChecked(e->ShowInactiveGlyph());
        // The list, caption and pictures are cleared first so nothing from an earlier column stays
        // when this one has no indicators.
        ItemList->SetItems({});
        Edit2->clear();
        Image3->Clear();
        Image4->Clear();
        FillIndicatorList();
    }
    if (auto* e = dynamic_cast<TMultiLineTextEditorProperties*>(editor); e && ComboBoxScrollBars)
        ComboBoxScrollBars->setCurrentIndex(static_cast<int>(e->ScrollBars()));
    if (auto* e = dynamic_cast<TDateTimeEditorProperties*>(editor); e && ComboBoxDateFormat) {
        // IndexOf turns the enum into a combo row; a format or kind not in the list shows row 0.
        ComboBoxDateFormat->setCurrentIndex(IndexOf(DateFormats, e->DateFormat()));
        ComboBoxKind->setCurrentIndex(IndexOf(DateKinds, e->Kind()));
        CheckBoxShowCalWeeks->setChecked(e->ShowCalWeeks());
        if (auto* a = dynamic_cast<TAutoDateEditProperties*>(editor); a && CheckBoxHandleTaskBars)
            CheckBoxHandleTaskBars->setChecked(a->HandleTaskBars());
    }
    if (auto* e = dynamic_cast<TAutoDurationEditorProperties*>(editor); e && CheckBoxAsWorkingTime) {
        CheckBoxHandleTaskBars->setChecked(e->HandleTaskBars());
        CheckBoxAsWorkingTime->setChecked(e->AsWorkingTime());
        // Box i is ticked when the editor's set holds the bar type with ordinal i.
        for (std::size_t i = 0; i < IncludeBarBoxes.size(); ++i)
            IncludeBarBoxes[i]->setChecked(e->IncludeBars().Contains(static_cast<TGanttBarType>(i)));
    }
    if (auto* e = dynamic_cast<TSpinEditEditorProperties*>(editor); e && Edit_MaxValue) {
        Edit_MaxValue->setText(QString::number(e->MaxValue()));
        Edit_MinValue->setText(QString::number(e->MinValue()));
    }
    if (auto* e = dynamic_cast<TCurrencyEditorProperties*>(editor); e && EditCurrencyEdit)
        EditCurrencyEdit->setText(e->Currency());
}

// Returns false to keep the dialog open. The maximum is checked before the minimum, so only the
// first unreadable field is reported.
bool TfrmCol_Edit::CheckInput()
{
    // Each bound names itself, so that the user knows which field needs what.
    int value = 0;
    if (Edit_MaxValue && !ReadBound(Edit_MaxValue, value))
        return RefuseField(Edit_MaxValue, ResStr(TResId::rsColMaxValue), TResId::rsDlgFieldNeedsWholeNumber);
    if (Edit_MinValue && !ReadBound(Edit_MinValue, value))
        return RefuseField(Edit_MinValue, ResStr(TResId::rsColMinValue), TResId::rsDlgFieldNeedsWholeNumber);
    // Texts and pictures pair by position: OK only with as many texts as pictures.
    if (FKind == K::etImageComboBox && ItemList) {
        // Item texts and images pair by position. For example, 4 texts and 3 images give the
        // fewer-images message; no image list counts as 0 images.
        const qsizetype texts = ItemList->Items().size();
        const int pictures = SharedImages ? SharedImages->Count() : 0;
        if (texts != pictures) {
            MessageDlg(ResStr(texts < pictures ? TResId::rsColImagesExceedItems : TResId::rsColImagesFewerThanItems),
                       TMsgDlgType::mtInformation, TMsgDlgButtons{TMsgDlgBtn::mbOK});
            return false;
        }
    }
    return true;
}

// Does nothing without a shared image list; FImagesApplied is set when the editor reports an
// apply.
void TfrmCol_Edit::Button_ImageListClick()
{
    if (!SharedImages)
        return;
    OpenImageListEditor(SharedImages, ImageListIni, [this](QObject*) { FImagesApplied = true; }, this);
}

// False unless load or delete was used; then compares the preview's bytes with the column's glyph
// built the same way ShowData built it.
bool TfrmCol_Edit::PictureChanged(const TGanttColumn* AColumn) const
{
    if (!FPictureTouched)
        return false;
    // Told from the bytes, as the preview was filled: nothing is decoded for it.
    return Image1->Picture().Bytes() != GlyphPicture(AColumn->HeaderGlyph(), AColumn->HeaderGlyphSource()).Bytes();
}

// True when any control differs from the column. Common properties come first, then the first
// editor class that matches decides the rest.
bool TfrmCol_Edit::Changes(const TGanttColumn* AColumn) const
{
    const bool common =
        AColumn->AllowCaptionEditing() != CheckBox3->isChecked() || AColumn->AllowResize() != CheckBox4->isChecked() ||
        AColumn->AutoWidth() != CheckBox5->isChecked() || AColumn->Caption() != Edit1->text() ||
        AColumn->Color() != spdColor2->Color() ||
        AColumn->ColumnMenueOptions().Filtering() != CheckBoxFilter->isChecked() ||
        AColumn->ColumnMenueOptions().Sorting() != CheckBoxSort->isChecked() ||
        AColumn->FixedTillHere() != CheckBoxFixedTillHere->isChecked() || !(AColumn->Font() == UI_font->Font()) ||
        PictureChanged(AColumn) || AColumn->Printable() != CheckBox1->isChecked() ||
        AColumn->Width() != std::max(0, SpinEdit1->Value()) || AColumn->Visible() != CheckBox2->isChecked() ||
        AColumn->DefaultCellHorizontalAlignment() != Selected<TCellHorzAlign>(ComboBox_DefaultCellHorizontal) ||
        AColumn->DefaultCellVerticalAlignment() != Selected<TCellVerticalAlign>(ComboBox_DefaultCellVertical) ||
        AColumn->HeaderGlyphHorzAlignmnet() != Selected<TCellHorzAlign>(ComboBox_HeaderGlyphHorz) ||
        AColumn->HeaderGlyphVertAlignmnet() != Selected<TCellVerticalAlign>(ComboBox_HeaderGlyphVert) ||
        AColumn->HorzAlignment() != Selected<TCellHorzAlign>(ComboBox_HorzAlignment) ||
        AColumn->VertAlignment() != Selected<TCellVerticalAlign>(ComboBox_VertAlignment) ||
        AColumn->PropertySelector() != Selected<TGanttColumnEditorType>(ComboBox1);
    if (common)
        return true;

    // The order of these tests matters where editor classes derive from one another: the first
    // match returns. autoComplete yields false when the box was never built.
    TEditorProperties* editor = AColumn->CellEditor();
    const auto autoComplete = [&](bool AValue) {
        return CheckBoxCellEditorAutoComplete && CheckBoxCellEditorAutoComplete->isChecked() != AValue;
    };
    if (auto* e = dynamic_cast<TSingleLineTextEditorProperties*>(editor))
        return autoComplete(e->AutoComplete());
    if (auto* e = dynamic_cast<TTaskNameEditorProperties*>(editor))
        return autoComplete(e->AutoComplete());
    if (auto* e = dynamic_cast<TComboBoxEditorProperties*>(editor))
        return autoComplete(e->AutoComplete) || (ItemList && ItemList->Items() != e->Items);
    if (auto* e = dynamic_cast<TImageComboBoxEditorProperties*>(editor))
        return autoComplete(e->AutoComplete()) || (ItemList && ItemList->Items() != e->Items());
    // Only the display options are compared; the indicators themselves were already changed in the
    // column while editing.
    if (auto* e = dynamic_cast<TIndicatorEditorProperties*>(editor); e && ComboBoxDrawStyle)
        return Selected<TIndicatorDrawStyle>(ComboBoxDrawStyle) != e->DrawStyle() ||
               CheckBoxDefaultVisible->isChecked() != e->DefaultVisible() ||
               CheckBoxDrawVerticalLines->isChecked() != e->DrawVerticalLines() ||
               CheckBoxShowInactiveGlyph->isChecked() != e->ShowInactiveGlyph();
    if (auto* e = dynamic_cast<TButtonEditEditorProperties*>(editor))
        return autoComplete(e->AutoComplete()) || (Edit2 && Edit2->text() != e->ButtonCaption());
    if (auto* e = dynamic_cast<TMultiLineTextEditorProperties*>(editor))
        return ComboBoxScrollBars && Selected<TScrollStyle>(ComboBoxScrollBars) != e->ScrollBars();
    // Auto-date editors are handled here as date-time editors, with their handle-task-bars box
    // added to the comparison.
    if (auto* e = dynamic_cast<TDateTimeEditorProperties*>(editor); e && ComboBoxDateFormat) {
        auto* a = dynamic_cast<TAutoDateEditProperties*>(editor);
        return DateFormats[static_cast<std::size_t>(std::max(0, ComboBoxDateFormat->currentIndex()))] != e->DateFormat() ||
               DateKinds[static_cast<std::size_t>(std::max(0, ComboBoxKind->currentIndex()))] != e->Kind() ||
               CheckBoxShowCalWeeks->isChecked() != e->ShowCalWeeks() ||
               (a && CheckBoxHandleTaskBars && CheckBoxHandleTaskBars->isChecked() != a->HandleTaskBars());
    }
    if (auto* e = dynamic_cast<TAutoDurationEditorProperties*>(editor); e && CheckBoxAsWorkingTime) {
        // Unlisted kinds are merged back before comparing, so kinds without a box never count as a
        // change. For example, editor {0, 12} with only box 0 ticked gives {0, 12}, equal.
        TGanttBarTypeSet ticked;
        for (std::size_t i = 0; i < IncludeBarBoxes.size(); ++i)
            if (IncludeBarBoxes[i]->isChecked())
                ticked.Include(static_cast<TGanttBarType>(i));
        return CheckBoxHandleTaskBars->isChecked() != e->HandleTaskBars() ||
               CheckBoxAsWorkingTime->isChecked() != e->AsWorkingTime() ||
               WithUnlisted(ticked, e->IncludeBars()) != e->IncludeBars();
    }
    if (auto* e = dynamic_cast<TSpinEditEditorProperties*>(editor); e && Edit_MaxValue) {
        int maxValue = 0;
        int minValue = 0;
        // An unreadable bound counts as a change.
        return !ReadBound(Edit_MaxValue, maxValue) || !ReadBound(Edit_MinValue, minValue) || maxValue != e->MaxValue() ||
               minValue != e->MinValue();
    }
    if (auto* e = dynamic_cast<TCurrencyEditorProperties*>(editor); e && EditCurrencyEdit)
        return EditCurrencyEdit->text() != e->Currency();
    // Editors without cell-tab controls have nothing more to differ.
    return false;
}

// Writes every control into the column. The header glyph is written only if load or delete was
// used, and the editor type is set last.
void TfrmCol_Edit::AssignValue(TGanttColumn* AColumn)
{
    AColumn->SetAllowCaptionEditing(CheckBox3->isChecked());
    AColumn->SetAllowResize(CheckBox4->isChecked());
    AColumn->SetAutoWidth(CheckBox5->isChecked());
    AColumn->SetCaption(Edit1->text());
    AColumn->SetColor(spdColor2->Color());
    AColumn->ColumnMenueOptions().SetFiltering(CheckBoxFilter->isChecked());
    AColumn->ColumnMenueOptions().SetSorting(CheckBoxSort->isChecked());
    AColumn->SetFixedTillHere(CheckBoxFixedTillHere->isChecked());
    AColumn->SetFont(UI_font->Font());
    if (FPictureTouched)
        AColumn->SetHeaderGlyph(Image1->Picture());
    AColumn->SetPrintable(CheckBox1->isChecked());
    AColumn->SetWidth(SpinEdit1->Value());
    AColumn->SetVisible(CheckBox2->isChecked());

    // The cell-tab settings go into the editor the column has now.
    TEditorProperties* editor = AColumn->CellEditor();
    if (auto* e = dynamic_cast<TSingleLineTextEditorProperties*>(editor); e && CheckBoxCellEditorAutoComplete)
        e->SetAutoComplete(CheckBoxCellEditorAutoComplete->isChecked());
    if (auto* e = dynamic_cast<TTaskNameEditorProperties*>(editor); e && CheckBoxCellEditorAutoComplete)
        e->SetAutoComplete(CheckBoxCellEditorAutoComplete->isChecked());
    if (auto* e = dynamic_cast<TComboBoxEditorProperties*>(editor); e && CheckBoxCellEditorAutoComplete) {
        e->AutoComplete = CheckBoxCellEditorAutoComplete->isChecked();
        if (ItemList)
            e->Items = ItemList->Items();
    }
    if (auto* e = dynamic_cast<TImageComboBoxEditorProperties*>(editor); e && ItemList) {
        e->SetAutoComplete(CheckBoxCellEditorAutoComplete->isChecked());
        e->SetItems(ItemList->Items());
    }
    if (auto* e = dynamic_cast<TIndicatorEditorProperties*>(editor); e && ComboBoxDrawStyle) {
        e->SetDrawStyle(Selected<TIndicatorDrawStyle>(ComboBoxDrawStyle));
        e->SetDefaultVisible(CheckBoxDefaultVisible->isChecked());
        e->SetDrawVerticalLines(CheckBoxDrawVerticalLines->isChecked());
        e->SetShowInactiveGlyph(CheckBoxShowInactiveGlyph->isChecked());
    }
    if (auto* e = dynamic_cast<TButtonEditEditorProperties*>(editor); e && Edit2) {
        e->SetAutoComplete(CheckBoxCellEditorAutoComplete->isChecked());
        e->SetButtonCaption(Edit2->text());
    }
    if (auto* e = dynamic_cast<TMultiLineTextEditorProperties*>(editor); e && ComboBoxScrollBars)
        e->SetScrollBars(Selected<TScrollStyle>(ComboBoxScrollBars));
    if (auto* e = dynamic_cast<TDateTimeEditorProperties*>(editor); e && ComboBoxDateFormat) {
        e->SetDateFormat(DateFormats[static_cast<std::size_t>(std::max(0, ComboBoxDateFormat->currentIndex()))]);
        e->SetKind(DateKinds[static_cast<std::size_t>(std::max(0, ComboBoxKind->currentIndex()))]);
        if (auto* a = dynamic_cast<TAutoDateEditProperties*>(editor); a && CheckBoxHandleTaskBars)
            a->SetHandleTaskBars(CheckBoxHandleTaskBars->isChecked());
        e->SetShowCalWeeks(CheckBoxShowCalWeeks->isChecked());
    }
    if (auto* e = dynamic_cast<TAutoDurationEditorProperties*>(editor); e && CheckBoxAsWorkingTime) {
        e->SetHandleTaskBars(CheckBoxHandleTaskBars->isChecked());
        e->SetAsWorkingTime(CheckBoxAsWorkingTime->isChecked());
        TGanttBarTypeSet ticked;
        for (std::size_t i = 0; i < IncludeBarBoxes.size(); ++i)
            if (IncludeBarBoxes[i]->isChecked())
                ticked.Include(static_cast<TGanttBarType>(i));
        // Kinds without a box keep the membership they had, via WithUnlisted.
        e->SetIncludeBars(WithUnlisted(ticked, e->IncludeBars()));
    }
    if (auto* e = dynamic_cast<TSpinEditEditorProperties*>(editor); e && Edit_MaxValue) {
        int value = 0;
        // An unreadable bound leaves the editor's value as it was; the other bound is still
        // written.
        if (ReadBound(Edit_MaxValue, value))
            e->SetMaxValue(value);
        if (ReadBound(Edit_MinValue, value))
            e->SetMinValue(value);
    }
    if (auto* e = dynamic_cast<TCurrencyEditorProperties*>(editor); e && EditCurrencyEdit)
        e->SetCurrency(EditCurrencyEdit->text());

    AColumn->SetDefaultCellHorizontalAlignment(Selected<TCellHorzAlign>(ComboBox_DefaultCellHorizontal));
    AColumn->SetDefaultCellVerticalAlignment(Selected<TCellVerticalAlign>(ComboBox_DefaultCellVertical));
    AColumn->SetHeaderGlyphHorzAlignmnet(Selected<TCellHorzAlign>(ComboBox_HeaderGlyphHorz));
    AColumn->SetHeaderGlyphVertAlignmnet(Selected<TCellVerticalAlign>(ComboBox_HeaderGlyphVert));
    AColumn->SetHorzAlignment(Selected<TCellHorzAlign>(ComboBox_HorzAlignment));
    AColumn->SetVertAlignment(Selected<TCellVerticalAlign>(ComboBox_VertAlignment));
    // Set after all cell-tab values, so a changed type does not receive them.
    AColumn->SetPropertySelector(Selected<TGanttColumnEditorType>(ComboBox1));
}
