#pragma once

// The column editor kinds. Every column owns one editor object whose class follows the
// column's kind: it makes and places the in-place control over a cell, reads the control's
// text back, turns cell texts into values and back, compares two cell texts for sorting and
// names the two sort directions. The settings of the kinds are plain data that the column
// dialogs and the project file set.
//
// Comparisons are strict weak orders for every kind (sorting relies on it): texts a kind
// cannot read get a fixed place instead of comparing equal to everything.

#include <QCollatorSortKey>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <stdexcept>

#include "ganttconsts.h"
#include "geometry.h"
#include "object.h"

class QWidget;
class TCustomGanttChart;
class TGanttCell;
class TGanttColumn;
class TIndicatorItem;
class TIndicatorItems;
class TImageList;

DECLARE_NAMED_ENUM(TScrollStyle, ssNone, ssHorizontal, ssVertical, ssBoth)
DECLARE_NAMED_ENUM(TComboBoxStyle, csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable)
DECLARE_NAMED_ENUM(TDateTimeKind, dtkDate, dtkTime, dtkDateTime)
DECLARE_NAMED_ENUM(TDTDateFormat, dfShort, dfLong)

// An operation that a kind does not provide was called.
class EAbstractError : public std::logic_error {
public:
    EAbstractError() : std::logic_error("Abstract Error") {}
};

// The grid area that in-place controls are clipped to, in the chart's coordinates, and the
// chart's position in the widget the controls are placed in.
struct TEditorArea {
    int IndicatorWidth = 0;  // the indicator column's width when it is shown
    int TreeWidth = 0;
    int HeaderHeight = 0;
    int ClientHeight = 0;    // the chart's height
    int Left = 0;
    int Top = 0;
};

// A cell text of a kind read once for sorting: CompareSortKeys(SortKey(a), SortKey(b)) has
// the sign of Compare(a, b), so a sort of many rows reads each text once instead of once
// per comparison.
struct TSortKey {
    int Rank = 0;
    double Value = 0;
    // Compared by collation when both keys have one.
    std::optional<QCollatorSortKey> Collation;
};
// Negative, 0 or positive: by rank, then value, then collation.
int CompareSortKeys(const TSortKey& A, const TSortKey& B);

// A decimal number typed with "." or "," as its separator (one at most, no group
// separators), with an optional sign; False for every other text.
bool ReadDecimalNumber(const QString& AText, double& AValue);

class TEditorProperties;

// The widget side of the editor kinds: the chart control makes, binds and reads the in-place
// controls, so that the model itself stays free of widgets. A chart without one (a model
// without a control) makes no control.
class TEditorControlFactory {
public:
    virtual ~TEditorControlFactory() = default;
    // The control of AKind over ACell, placed in the chart's parent widget; nil when the cell
    // lies outside the grid area. The button-edit kind also makes its button into *AButton.
    virtual QWidget* CreateControl(TEditorProperties& AKind, QChar AInitialChar, TGanttCell* ACell,
                                   QWidget** AButton) = 0;
    // The control's key presses go to AKeyDown first (Sender nil; a Key set to 0 is swallowed).
    virtual void BindKeyDown(QWidget* AEditor, const TGanttKeyDownEvent& AKeyDown) = 0;
    // The text the control of AKind holds now.
    virtual QString ControlText(const TEditorProperties& AKind, QWidget* AEditor) const = 0;
    // The number of a duration or currency control; False when its text reads as none.
    virtual bool ControlNumber(QWidget* AEditor, double& AValue) const = 0;
    // The grid area of the chart and the chart's place in the controls' parent.
    virtual TEditorArea EditorArea() const = 0;
};

class TEditorProperties : public TObject {
public:
    TEditorProperties(TCustomGanttChart* AOwner, TGanttColumn* AColumn);
    TEditorProperties(const TEditorProperties&) = delete;
    TEditorProperties& operator=(const TEditorProperties&) = delete;

    // The column kind this object serves.
    virtual TGanttColumnEditorType EditorType() const = 0;
    // Copies the settings of a source of the same kind; other sources are ignored.
    virtual void Assign(const TEditorProperties& Source) = 0;

    // "Von A bis Z sortieren" / "Von Z bis A sortieren".
    virtual QString SortAscString() const;
    virtual QString SortDescString() const;
    // Negative, 0 or positive: case-insensitive comparison by the locale's collation.
    virtual int Compare(const QString& Value1, const QString& Value2) const;
    // The key that orders a text as Compare does.
    virtual TSortKey SortKey(const QString& AText) const;
    // A string value holding the text.
    virtual QVariant GetValue(const QString& ACellText) const;
    // The value as text; null gives the empty text.
    virtual QString GetCellText(const QVariant& AValue) const;

    // Makes the in-place control over ACell (nil when the cell is not in the grid area) and
    // tells which keys the in-place editor handles. The control is a child of the chart's
    // parent widget; the caller owns and frees it.
    virtual void CreateEditor(QWidget*& AEditor, TCellEditorKeyReactions& EnumKeyReaction, QChar AInitialChar,
                              TGanttCell* ACell);
    // The control's key presses go to AKeyDown first (Sender nil; a Key set to 0 is
    // swallowed).
    virtual void BindEventsKeyDown(QWidget* AEditor, const TGanttKeyDownEvent& AKeyDown);
    // The text the control holds now.
    virtual QString Text(QWidget* AEditor) const;

    // The cell's drawn rectangle clipped to the grid area and moved into the coordinates of
    // the chart's parent widget; (-1, -1, -1, -1) for a cell that was not drawn.
    TRect GetEditorRect(const TRect& ACellRect) const;
    static TRect GetEditorRect(const TRect& ACellRect, const TEditorArea& AArea);

    TCustomGanttChart* Owner() const { return FOwner; }
    TGanttColumn* Column() const { return FColumn; }
    // The cell of the last CreateEditor.
    TGanttCell* Cell() const { return FCell; }

protected:
    // The chart control's control factory; nil without one.
    TEditorControlFactory* Factory() const;
    // The shared first steps of CreateEditor: remembers the cell, tells the keys and has the
    // factory make the control.
    QWidget* MakeControl(TCellEditorKeyReactions& EnumKeyReaction, TCellEditorKeyReactions AKeys,
                         QChar AInitialChar, TGanttCell* ACell, QWidget** AButton = nullptr);
    // The number of a duration or amount control; False when its text reads as none.
    bool ReadControlNumber(QWidget* AEditor, double& AValue) const;
    // The same, 0 for a text that reads as none.
    double ControlNumber(QWidget* AEditor) const;

    TCustomGanttChart* FOwner;
    TGanttColumn* FColumn;
    TGanttCell* FCell = nullptr;
};

// Makes the editor object of a column kind.
std::unique_ptr<TEditorProperties> CreateEditorProperties(TGanttColumnEditorType AKind, TCustomGanttChart* AOwner,
                                                          TGanttColumn* AColumn);

// The distinct texts of the cells of column AColumnIndex over the flattened rows, in row
// order, each once: the completion list of the text kinds. One pass with a hash set.
void FillEditorItems(const TCustomGanttChart* AChart, int AColumnIndex, QStringList& AList);

// --- Text kinds ----------------------------------------------------------------------------

class TSingleLineTextEditorProperties : public TEditorProperties {
public:
    using TEditorProperties::TEditorProperties;
    TGanttColumnEditorType EditorType() const override { return TGanttColumnEditorType::etSingleLineText; }
    void Assign(const TEditorProperties& Source) override;
    void CreateEditor(QWidget*& AEditor, TCellEditorKeyReactions& EnumKeyReaction, QChar AInitialChar,
                      TGanttCell* ACell) override;

    bool AutoComplete() const { return FAutoComplete; }
    void SetAutoComplete(bool Value) { FAutoComplete = Value; }

private:
    bool FAutoComplete = true;
};

class TTaskNameEditorProperties : public TEditorProperties {
public:
    using TEditorProperties::TEditorProperties;
    TGanttColumnEditorType EditorType() const override { return TGanttColumnEditorType::etTaskName; }
    void Assign(const TEditorProperties& Source) override;
    void CreateEditor(QWidget*& AEditor, TCellEditorKeyReactions& EnumKeyReaction, QChar AInitialChar,
                      TGanttCell* ACell) override;

    bool AutoComplete() const { return FAutoComplete; }
    void SetAutoComplete(bool Value) { FAutoComplete = Value; }

private:
    bool FAutoComplete = true;
};

class TMultiLineTextEditorProperties : public TEditorProperties {
public:
    using TEditorProperties::TEditorProperties;
    TGanttColumnEditorType EditorType() const override { return TGanttColumnEditorType::etMultiLineText; }
    void Assign(const TEditorProperties& Source) override;
    void CreateEditor(QWidget*& AEditor, TCellEditorKeyReactions& EnumKeyReaction, QChar AInitialChar,
                      TGanttCell* ACell) override;

    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value) { FScrollBars = Value; }

private:
    TScrollStyle FScrollBars = TScrollStyle::ssNone;
};

// The list settings that the combo-box and predecessor kinds share.
struct TComboBoxSettings {
    QStringList Items;
    bool AutoCloseUp = false;
    bool AutoComplete = true;
    int AutoCompleteDelay = 500;
    bool AutoDropDown = false;
    int DropDownCount = 999;
    int ItemHeight = 13;
    TComboBoxStyle Style = TComboBoxStyle::csDropDown;
};

class TComboBoxEditorProperties : public TEditorProperties, public TComboBoxSettings {
public:
    using TEditorProperties::TEditorProperties;
    TGanttColumnEditorType EditorType() const override { return TGanttColumnEditorType::etComboBox; }
    void Assign(const TEditorProperties& Source) override;
    void CreateEditor(QWidget*& AEditor, TCellEditorKeyReactions& EnumKeyReaction, QChar AInitialChar,
                      TGanttCell* ACell) override;
    void SetItems(const QStringList& Value) { Items = Value; }
};

// The predecessor column: a combo box that offers the numbers of the chart's rows.
class TBeforeWorkEditorProperties : public TEditorProperties, public TComboBoxSettings {
public:
    using TEditorProperties::TEditorProperties;
    TGanttColumnEditorType EditorType() const override { return TGanttColumnEditorType::etBeforeWork; }
    void Assign(const TEditorProperties& Source) override;
    // With at least one row, the control's list holds the Number of every row of the
    // flattened list (Items stay as they are).
    void CreateEditor(QWidget*& AEditor, TCellEditorKeyReactions& EnumKeyReaction, QChar AInitialChar,
                      TGanttCell* ACell) override;
    void SetItems(const QStringList& Value) { Items = Value; }
};

class TSpinEditEditorProperties : public TEditorProperties {
public:
    using TEditorProperties::TEditorProperties;
    TGanttColumnEditorType EditorType() const override { return TGanttColumnEditorType::etSpinEdit; }
    void Assign(const TEditorProperties& Source) override;
    QString SortAscString() const override;
    QString SortDescString() const override;
    // Empty texts first, then integers by value, then every other text by collation.
    int Compare(const QString& Value1, const QString& Value2) const override;
    TSortKey SortKey(const QString& AText) const override;
    void CreateEditor(QWidget*& AEditor, TCellEditorKeyReactions& EnumKeyReaction, QChar AInitialChar,
                      TGanttCell* ACell) override;
    // The control's value within the assigned limits, as a decimal number.
    QString Text(QWidget* AEditor) const override;

    // The limits of the control; each holds only when assigned.
    int MinValue() const { return FMinValue; }
    void SetMinValue(int Value) { FMinValue = Value; }
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int Value) { FMaxValue = Value; }
    bool MinValueAssigned() const { return FMinValueAssigned; }
    void SetMinValueAssigned(bool Value) { FMinValueAssigned = Value; }
    bool MaxValueAssigned() const { return FMaxValueAssigned; }
    void SetMaxValueAssigned(bool Value) { FMaxValueAssigned = Value; }

private:
    int FMinValue = 0;
    int FMaxValue = 0;
    bool FMinValueAssigned = false;
    bool FMaxValueAssigned = false;
};

class TButtonEditEditorProperties : public TEditorProperties {
public:
    using TEditorProperties::TEditorProperties;
    TGanttColumnEditorType EditorType() const override { return TGanttColumnEditorType::etButtonEdit; }
    void Assign(const TEditorProperties& Source) override;
    // This kind has no control without its button: use the overload below.
    void CreateEditor(QWidget*& AEditor, TCellEditorKeyReactions& EnumKeyReaction, QChar AInitialChar,
                      TGanttCell* ACell) override;
    // An edit 20 pixels narrower than the cell and a 20-pixel push button beside it, wired
    // to the column's OnButtonClicked. The caller owns and frees both.
    void CreateEditor(QWidget*& AEditor, QWidget*& AButton, TCellEditorKeyReactions& EnumKeyReaction,
                      QChar AInitialChar, TGanttCell* ACell);

    bool AutoComplete() const { return FAutoComplete; }
    void SetAutoComplete(bool Value) { FAutoComplete = Value; }
    const QString& ButtonCaption() const { return FButtonCaption; }
    void SetButtonCaption(const QString& Value) { FButtonCaption = Value; }

private:
    bool FAutoComplete = true;
    QString FButtonCaption;
};

class TIndicatorEditorProperties : public TEditorProperties {
public:
    TIndicatorEditorProperties(TCustomGanttChart* AOwner, TGanttColumn* AColumn);
    ~TIndicatorEditorProperties() override;
    TGanttColumnEditorType EditorType() const override { return TGanttColumnEditorType::etIndicator; }
    void Assign(const TEditorProperties& Source) override;
    // No control: the glyphs are clicked, not edited.
    void CreateEditor(QWidget*& AEditor, TCellEditorKeyReactions& EnumKeyReaction, QChar AInitialChar,
                      TGanttCell* ACell) override;
    void BindEventsKeyDown(QWidget* AEditor, const TGanttKeyDownEvent& AKeyDown) override;
    QString Text(QWidget* AEditor) const override;

    TIndicatorItems* Items() const { return FItems.get(); }
    TIndicatorItem* GetItem(int I) const;
    TCustomGanttChart* GetOwner() const { return FOwner; }

    TIndicatorDrawStyle DrawStyle() const { return FDrawStyle; }
    void SetDrawStyle(TIndicatorDrawStyle Value) { FDrawStyle = Value; }
    bool DefaultVisible() const { return FDefaultVisible; }
    void SetDefaultVisible(bool Value) { FDefaultVisible = Value; }
    bool DrawVerticalLines() const { return FDrawVerticalLines; }
    void SetDrawVerticalLines(bool Value) { FDrawVerticalLines = Value; }
    bool ShowInactiveGlyph() const { return FShowInactiveGlyph; }
    void SetShowInactiveGlyph(bool Value) { FShowInactiveGlyph = Value; }

private:
    TIndicatorDrawStyle FDrawStyle = TIndicatorDrawStyle::idsColumn;
    bool FDefaultVisible = true;
    bool FDrawVerticalLines = true;
    bool FShowInactiveGlyph = false;
    std::unique_ptr<TIndicatorItems> FItems;
};

class TCurrencyEditorProperties : public TEditorProperties {
public:
    TCurrencyEditorProperties(TCustomGanttChart* AOwner, TGanttColumn* AColumn);
    TGanttColumnEditorType EditorType() const override { return TGanttColumnEditorType::etCurrencyEdit; }
    void Assign(const TEditorProperties& Source) override;
    QString SortAscString() const override;
    QString SortDescString() const override;
    // By amount, each text read the way Text writes it (the locale's currency form with
    // this kind's symbol), or as a plain number; 0 for texts without a number.
    int Compare(const QString& Value1, const QString& Value2) const override;
    TSortKey SortKey(const QString& AText) const override;
    void CreateEditor(QWidget*& AEditor, TCellEditorKeyReactions& EnumKeyReaction, QChar AInitialChar,
                      TGanttCell* ACell) override;
    // Empty for an empty control, else its amount in the locale's currency form with two
    // decimals and Currency as the symbol.
    QString Text(QWidget* AEditor) const override;
    // The control's amount; 0 when its text is not a number (ReadValue tells which).
    double DblValue(QWidget* AEditor) const { return ControlNumber(AEditor); }
    bool ReadValue(QWidget* AEditor, double& AValue) const { return ReadControlNumber(AEditor, AValue); }

    // The amount a cell text stands for.
    double AmountOf(const QString& AText) const;

    // The symbol the amounts are written with.
    const QString& Currency() const { return FCurrency; }
    void SetCurrency(const QString& Value) { FCurrency = Value; }

private:
    QString FCurrency;
};

class TImageComboBoxEditorProperties : public TEditorProperties {
public:
    using TEditorProperties::TEditorProperties;
    TGanttColumnEditorType EditorType() const override { return TGanttColumnEditorType::etImageComboBox; }
    void Assign(const TEditorProperties& Source) override;
    void CreateEditor(QWidget*& AEditor, TCellEditorKeyReactions& EnumKeyReaction, QChar AInitialChar,
                      TGanttCell* ACell) override;
    // A reference to a shared image list; not owned.
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* Value) { FImages = Value; }

    const QStringList& Items() const { return FItems; }
    void SetItems(const QStringList& Value) { FItems = Value; }
    bool AutoCloseUp() const { return FAutoCloseUp; }
    void SetAutoCloseUp(bool Value) { FAutoCloseUp = Value; }
    bool AutoComplete() const { return FAutoComplete; }
    void SetAutoComplete(bool Value) { FAutoComplete = Value; }
    int AutoCompleteDelay() const { return FAutoCompleteDelay; }
    void SetAutoCompleteDelay(int Value) { FAutoCompleteDelay = Value; }
    bool AutoDropDown() const { return FAutoDropDown; }
    void SetAutoDropDown(bool Value) { FAutoDropDown = Value; }
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int Value) { FDropDownCount = Value; }
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int Value) { FItemHeight = Value; }
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool Value) { FShowCaption = Value; }

private:
    QStringList FItems;
    bool FAutoCloseUp = false;
    bool FAutoComplete = true;
    int FAutoCompleteDelay = 500;
    bool FAutoDropDown = false;
    int FDropDownCount = 8;
    int FItemHeight = 13;
    bool FShowCaption = true;
    TImageList* FImages = nullptr;
};

// --- Date, time and automatic kinds ------------------------------------------------------------

class TDateTimeEditorProperties : public TEditorProperties {
public:
    using TEditorProperties::TEditorProperties;
    TGanttColumnEditorType EditorType() const override { return TGanttColumnEditorType::etDateTime; }
    // From any date-time kind: Kind, DateFormat, Format, ShowCalWeeks.
    void Assign(const TEditorProperties& Source) override;
    QString SortAscString() const override;
    QString SortDescString() const override;
    // By date (dtkDate) or time of day (dtkTime) in the locale's short formats, or by date
    // and time in any of the forms date cells are written in (dtkDateTime); an empty text
    // and "0" stand for day 0, unreadable texts come after every readable one.
    int Compare(const QString& Value1, const QString& Value2) const override;
    TSortKey SortKey(const QString& AText) const override;
    // A date value read from the text by Kind; null when the text reads in no way.
    QVariant GetValue(const QString& ACellText) const override;
    // With Format, a date value written with it (Delphi format codes); else as the
    // base kind writes it.
    QString GetCellText(const QVariant& AValue) const override;
    // A date, time or date-and-time picker by Kind, set from the cell.
    void CreateEditor(QWidget*& AEditor, TCellEditorKeyReactions& EnumKeyReaction, QChar AInitialChar,
                      TGanttCell* ACell) override;
    // The cell text carries a date and a time (the automatic kinds).
    bool DateAndTime() const { return FDateAndTime; }

    TDateTimeKind Kind() const { return FKind; }
    void SetKind(TDateTimeKind Value) { FKind = Value; }
    TDTDateFormat DateFormat() const { return FDateFormat; }
    void SetDateFormat(TDTDateFormat Value) { FDateFormat = Value; }
    const QString& Format() const { return FFormat; }
    void SetFormat(const QString& Value) { FFormat = Value; }
    bool ShowCalWeeks() const { return FShowCalWeeks; }
    void SetShowCalWeeks(bool Value) { FShowCalWeeks = Value; }

protected:
    // The cell text carries a date and a time (set by the automatic kinds).
    bool FDateAndTime = false;

private:
    TDateTimeKind FKind = TDateTimeKind::dtkDate;
    TDTDateFormat FDateFormat = TDTDateFormat::dfShort;
    QString FFormat;
    bool FShowCalWeeks = false;
};

// The settings that the automatic start and end kinds share.
// Which bars an edited automatic date or duration moves, shared by those kinds.
class TBarFollowSettings {
public:
    // The kinds of bar that an edit moves, and whether task bars follow at all.
    const TGanttBarTypeSet& IncludeBars() const { return FIncludeBars; }
    void SetIncludeBars(const TGanttBarTypeSet& Value) { FIncludeBars = Value; }
    bool HandleTaskBars() const { return FHandleTaskBars; }
    void SetHandleTaskBars(bool Value) { FHandleTaskBars = Value; }

private:
    TGanttBarTypeSet FIncludeBars{TGanttBarType::btTaskBar, TGanttBarType::btSummaryBar};
    bool FHandleTaskBars = true;
};

class TAutoDateEditProperties : public TDateTimeEditorProperties, public TBarFollowSettings {
public:
    using TDateTimeEditorProperties::TDateTimeEditorProperties;
    // From the same kind: the date-time settings, IncludeBars, HandleTaskBars, DisplayMode.
    void Assign(const TEditorProperties& Source) override;
    // By the date and time each text stands for, whatever control was made last.
    int Compare(const QString& Value1, const QString& Value2) const override;
    TSortKey SortKey(const QString& AText) const override;
    // A date picker when the chart snaps starts to days, else a picker of date and time
    // ("dd.MM.yy HH:mm"); the date-time settings are set for that control.
    void CreateEditor(QWidget*& AEditor, TCellEditorKeyReactions& EnumKeyReaction, QChar AInitialChar,
                      TGanttCell* ACell) override;

    TAutoStartEndCellDisplayMode DisplayMode() const { return FDisplayMode; }
    void SetDisplayMode(TAutoStartEndCellDisplayMode Value) { FDisplayMode = Value; }

private:
    TAutoStartEndCellDisplayMode FDisplayMode = TAutoStartEndCellDisplayMode::acdmDays;
};

class TAutoStartEditProperties : public TAutoDateEditProperties {
public:
    using TAutoDateEditProperties::TAutoDateEditProperties;
    TGanttColumnEditorType EditorType() const override { return TGanttColumnEditorType::etAutoStart; }
};

class TAutoEndEditProperties : public TAutoDateEditProperties {
public:
    using TAutoDateEditProperties::TAutoDateEditProperties;
    TGanttColumnEditorType EditorType() const override { return TGanttColumnEditorType::etAutoEnd; }
};

class TAutoDurationEditorProperties : public TEditorProperties, public TBarFollowSettings {
public:
    using TEditorProperties::TEditorProperties;
    TGanttColumnEditorType EditorType() const override { return TGanttColumnEditorType::etAutoDuration; }
    void Assign(const TEditorProperties& Source) override;
    QString SortAscString() const override;
    QString SortDescString() const override;
    // By the signed number each text starts with (0 without one).
    int Compare(const QString& Value1, const QString& Value2) const override;
    TSortKey SortKey(const QString& AText) const override;
    // The duration control, in the unit of the cell's row.
    void CreateEditor(QWidget*& AEditor, TCellEditorKeyReactions& EnumKeyReaction, QChar AInitialChar,
                      TGanttCell* ACell) override;
    // The duration control's number; 0 when its text reads as none (ReadValue tells which).
    double DblValue(QWidget* AEditor) const { return ControlNumber(AEditor); }
    bool ReadValue(QWidget* AEditor, double& AValue) const { return ReadControlNumber(AEditor, AValue); }

    bool AsWorkingTime() const { return FAsWorkingTime; }
    void SetAsWorkingTime(bool Value) { FAsWorkingTime = Value; }

private:
    bool FAsWorkingTime = true;
};
