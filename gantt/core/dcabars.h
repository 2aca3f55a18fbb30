#pragma once

// The DCA activity of a row (an arrow between two event circles that the user places) and
// the event circles. A circle belongs to its activity, not to a row: it has a typed owner
// and no row, and lives and dies with its activity. The common part of the DCA and AOA event
// circles lives here too. Painting belongs to the network views.

#include <QSharedData>
#include <QSharedDataPointer>
#include <memory>

#include "ganttbasebars.h"

class TGanttColumn;
class TDcaBar;

DECLARE_NAMED_ENUM(TNodeType, ntStart, ntEnd, ntStartEnd)

// An event circle of a network activity: position, size 25 × 25, title and text with their
// fonts. It registers in its activity's GUID index, so links may end at it.
class TCircleNode : public TGanttBaseBar {
public:
    bool AllowMultiRow() const override { return true; }
    bool AllowConnections() const override { return true; }
    void Assign(const TGanttBaseBar& ASource) override;
    bool SameValues(const TGanttBaseBar& AOther) const override;

    int X() const { return FX; }
    void SetX(int Value) { FX = Value; }
    int Y() const { return FY; }
    void SetY(int Value) { FY = Value; }
    int GetWidth() const { return FWidth; }
    void SetWidth(int Value) { FWidth = Value; }
    const QString& Title() const { return Look().Title; }
    void SetTitle(const QString& Value) { SetLook(&TCircleLook::Title, Value); }
    bool ShowTitle() const { return Look().ShowTitle; }
    void SetShowTitle(bool Value) { SetLook(&TCircleLook::ShowTitle, Value); }
    const QString& Text() const { return Look().Text; }
    void SetText(const QString& Value) { SetLook(&TCircleLook::Text, Value); }
    bool Transparent() const { return Look().Transparent; }
    void SetTransparent(bool Value) { SetLook(&TCircleLook::Transparent, Value); }
    // The setters copy the font's values.
    const TFont& Font() const { return Look().Font; }
    void SetFont(const TFont& Value) { SetLook(&TCircleLook::Font, Value); }
    const TFont& TitleFont() const { return Look().TitleFont; }
    void SetTitleFont(const TFont& Value) { SetLook(&TCircleLook::TitleFont, Value); }

protected:
    TCircleNode(const TGanttBaseBar& AActivity, TGanttBarType ABarType);

    int FX = 50;
    int FY = 50;

private:
    // Title, text, their fonts and flags. Nearly every circle keeps the defaults, so all
    // circles share one record of them, and a circle gets a record of its own at its first
    // change (a copy shares its source's).
    struct TCircleLook : QSharedData {
        QString Title;
        TFont TitleFont;
        QString Text;
        TFont Font;
        bool ShowTitle = true;
        bool Transparent = false;
    };
    static const QSharedDataPointer<TCircleLook>& DefaultLook();
    const TCircleLook& Look() const { return *FLook.constData(); }
    template <typename T>
    void SetLook(T TCircleLook::*AField, const T& Value)
    {
        SetSharedField(FLook, AField, Value);
    }

    QSharedDataPointer<TCircleLook> FLook;
};

class TDCACircleNode : public TCircleNode {
public:
    TDCACircleNode(TDcaBar* AOwnerDcaBar, TNodeType ANodeType);

    TDcaBar* OwnerDcaBar() const { return FOwnerDcaBar; }
    TNodeType NodeType() const { return FNodeType; }
    void SetNodeType(TNodeType Value) { FNodeType = Value; }
    void Assign(const TGanttBaseBar& ASource) override;
    bool SameValues(const TGanttBaseBar& AOther) const override;

private:
    TNodeType FNodeType;
    TDcaBar* FOwnerDcaBar;
};

class TDcaBar : public TGanttBaseBar {
public:
    TDcaBar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow);

    bool AllowResize() const override { return false; }
    bool AllowConnections() const override { return false; }
    void Assign(const TGanttBaseBar& ASource) override;
    bool SameValues(const TGanttBaseBar& AOther) const override;
    // The circles share the activity's index and copy state.
    void SetBarIndex(TGanttBarIndex* AIndex) override;
    void SetOpIsOpBar(bool Value) override;

    int X() const { return FX; }
    void SetX(int Value) { FX = Value; }
    int Y() const { return FY; }
    void SetY(int Value) { FY = Value; }
    const QString& Text() const { return FText; }
    void SetText(const QString& Value) { FText = Value; }
    // The activity's own width (not the base pixel width of multi-row bars).
    int GetWidth() const { return FActivityWidth; }
    int Width() const { return FActivityWidth; }
    void SetWidth(int Value) { FActivityWidth = Value; }
    void SetWidthAll(int AWidth) { FActivityWidth = AWidth; }
    TDcaBarType DcaBarType() const { return FDcaBarType; }
    void SetDcaBarType(TDcaBarType Value) { FDcaBarType = Value; }
    bool Detailed() const { return FDetailed; }
    void SetDetailed(bool Value) { FDetailed = Value; }
    bool DrawDcaBar_Frame() const { return FDrawDcaBar_Frame; }
    void SetDrawDcaBar_Frame(bool Value) { FDrawDcaBar_Frame = Value; }
    bool CanDrawDetailed() const { return FCanDrawDetailed; }
    void SetCanDrawDetailed(bool Value) { FCanDrawDetailed = Value; }
    // Without dates: 30 detailed, else 50; with dates: its height (+50 detailed).
    int VisibleHeight() const;

    TDCACircleNode* DCAStartCircleNode() const { return FDCAStartCircleNode.get(); }
    TDCACircleNode* DCAEndCircleNode() const { return FDCAEndCircleNode.get(); }

    // The Gantt bar the activity belongs to, kept by GUID and found when asked (nullptr when
    // it is gone), so that no drag, delete or undo can leave a dangling reference.
    TGanttBaseBar* GuanlianBar() const;
    const TGUID& GuanlianBarGUID() const { return FGuanlianBarGUID; }
    void SetGuanlianBar(const TGanttBaseBar* Value) { FGuanlianBarGUID = Value ? Value->GUID() : TGUID(); }
    void SetGuanlianBarGUID(const TGUID& Value) { FGuanlianBarGUID = Value; }

    const TGUID& ColumnGUID() const { return FColumnGUID; }
    void SetColumnGUID(const TGUID& Value) { FColumnGUID = Value; }
    TGanttColumn* GetLinkedColumn() const;
    void SetLinkedColumn(const TGanttColumn* AGanttColumn);

private:
    int FX = 0;
    int FY = 0;
    QString FText;
    int FActivityWidth = 150;
    TDcaBarType FDcaBarType = TDcaBarType::dbtNoTimeSpan;
    bool FDetailed = true;
    bool FDrawDcaBar_Frame = false;
    std::unique_ptr<TDCACircleNode> FDCAStartCircleNode;
    std::unique_ptr<TDCACircleNode> FDCAEndCircleNode;
    TGUID FGuanlianBarGUID;
    TGUID FColumnGUID;
    bool FCanDrawDetailed = false;
};

// Copies a circle's settings, position and size from another of the same kind.
void AssignCircle(TCircleNode& ATarget, const TCircleNode& ASource);
// Whether AssignCircle would change nothing.
bool SameCircle(const TCircleNode& a, const TCircleNode& b);
