#pragma once

// The PERT node of a row: a box at a position of the PERT diagram, made of a top, main and
// bottom section and a list section, each with its texts, and optionally linked to a grid
// column. Placing the nodes and painting them belong to the PERT view.

#include <QStringList>
#include <memory>

#include "alignment.h"
#include "ganttbasebars.h"

class TGanttColumn;
class TPertBar;

class TPertBarSection : public TObject {
public:
    TPertBarSection(TCustomGanttChart* AOwner, TPertBar* ABar);

    TCustomGanttChart* Owner() const { return FOwner; }
    TPertBar* Bar() const { return FBar; }
    // The section's texts and their font. Sections hardly ever change them, so all share one
    // default until EditSettings gives a section its own.
    const TGanttTextSettings* Settings() const { return FSettings ? FSettings.get() : &DefaultSettings(); }
    TGanttTextSettings* EditSettings();
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    int Height() const { return FHeight; }
    void SetHeight(int Value) { FHeight = Value; }
    int Width() const { return FWidth; }
    void SetWidth(int Value) { FWidth = Value; }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value) { FAlignment = Value; }
    TAlignment TextAlignment() const { return FTextAlignment; }
    void SetTextAlignment(TAlignment Value) { FTextAlignment = Value; }
    const QString& Text() const { return FText; }
    void SetText(const QString& Value) { FText = Value; }
    const QString& AutoText() const { return FAutoText; }
    void SetAutoText(const QString& Value) { FAutoText = Value; }
    const TGUID& ColumnGUID() const { return FColumnGUID; }
    void SetColumnGUID(const TGUID& Value) { FColumnGUID = Value; }
    // The chart's column with the stored GUID; nullptr when there is none.
    TGanttColumn* GetLinkedColumn() const;
    // Stores the column's GUID when it is one of the chart's columns, else an empty GUID.
    void SetLinkedColumn(const TGanttColumn* AGanttColumn);

    void Assign(const TPertBarSection& APertBarSection);

private:
    static const TGanttTextSettings& DefaultSettings();

    TCustomGanttChart* FOwner;
    TPertBar* FBar;
    std::unique_ptr<TGanttTextSettings> FSettings;  // nullptr: the default
    TColor FColor = clWhite;
    int FHeight = 50;
    int FWidth = 100;
    TAlignment FAlignment = TAlignment::taLeftJustify;
    QString FText;
    QString FAutoText;
    TAlignment FTextAlignment = TAlignment::taLeftJustify;
    TGUID FColumnGUID;
};

class TPertBarListSection : public TPertBarSection {
public:
    TPertBarListSection(TCustomGanttChart* AOwner, TPertBar* ABar) : TPertBarSection(AOwner, ABar) {}

    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int Value) { FItemHeight = Value; }
    QStringList& Items() { return FItems; }
    const QStringList& Items() const { return FItems; }
    void SetItems(const QStringList& Value) { FItems = Value; }
    // Items × item height.
    int VisibleHeight() const { return static_cast<int>(FItems.size()) * FItemHeight; }

    void Assign(const TPertBarListSection& ASource);

private:
    int FItemHeight = 21;
    QStringList FItems;
};

class TPertBar : public TGanttBaseBar {
public:
    TPertBar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow);

    bool AllowResize() const override { return false; }
    void Assign(const TGanttBaseBar& ASource) override;
    bool SameValues(const TGanttBaseBar& AOther) const override;

    int X() const { return FX; }
    void SetX(int Value) { FX = Value; }
    int Y() const { return FY; }
    void SetY(int Value) { FY = Value; }
    const QString& Text() const { return FText; }
    void SetText(const QString& Value) { FText = Value; }
    TPertBarType PertBarType() const { return FPertBarType; }
    void SetPertBarType(TPertBarType Value) { FPertBarType = Value; }
    bool Detailed() const { return FDetailed; }
    void SetDetailed(bool Value) { FDetailed = Value; }
    // A detailed node with dates shows its band of figures only when its row has a task bar
    // to take them from.
    bool CanDrawDetailed() const;

    // A node made of sections is as wide as its widest stacked section; a node with dates
    // has a width of its own (not the base pixel width of multi-row bars).
    int GetWidth() const;
    int Width() const { return GetWidth(); }
    void SetWidth(int Value) { FNodeWidth = Value; }
    // The node's own width and the three stacked sections := AWidth, the list section
    // := AWidth - 10 (not below 0).
    void SetWidthAll(int AWidth);
    // A node with dates: its height (+50 detailed); a node of sections: the stacked section
    // heights (+ the list section's items when detailed).
    int VisibleHeight() const;

    TPertBarSection* TopSection() const { return &FSections->Top; }
    TPertBarSection* MainSection() const { return &FSections->Main; }
    TPertBarSection* BottomSection() const { return &FSections->Bottom; }
    TPertBarListSection* AdditionalSection() const { return &FSections->Additional; }

    const TGUID& ColumnGUID() const { return FColumnGUID; }
    void SetColumnGUID(const TGUID& Value) { FColumnGUID = Value; }
    TGanttColumn* GetLinkedColumn() const;
    void SetLinkedColumn(const TGanttColumn* AGanttColumn);

private:
    int FX = 0;
    int FY = 0;
    QString FText;
    int FNodeWidth = 200;
    TPertBarType FPertBarType = TPertBarType::pbtTimeSpan;
    bool FDetailed = true;
    // The four sections in one block (one allocation instead of four).
    struct TSections {
        TSections(TCustomGanttChart* AOwner, TPertBar* ABar)
            : Top(AOwner, ABar), Main(AOwner, ABar), Bottom(AOwner, ABar), Additional(AOwner, ABar)
        {
        }
        TPertBarSection Top, Main, Bottom;
        TPertBarListSection Additional;
    };
    std::unique_ptr<TSections> FSections;
    TGUID FColumnGUID;
};

// The chart column with that GUID, nullptr for none (or a null GUID).
TGanttColumn* FindColumnByGUID(const TCustomGanttChart* AChart, const TGUID& AGUID);
// The column's GUID when it is one of the chart's columns, else a null GUID.
TGUID LinkedColumnGUID(const TCustomGanttChart* AChart, const TGanttColumn* AColumn);
