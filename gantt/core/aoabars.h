#pragma once

// The AOA activity of a row: an arrow on the time axis between two event circles, standing
// for a Gantt bar of the row, with the task's texts taken from the row's cells, progress,
// buffers, glyphs and end shapes. Its circles belong to it (typed owner, no row). Laying the
// diagram out and painting it belong to the AOA view.

#include <memory>

#include "dcabars.h"

DECLARE_NAMED_ENUM(TAOANodeType, AOAntStart, AOAntEnd, AOAntStartEnd)

class TAOABar;

class TAOACircleNode : public TCircleNode {
public:
    TAOACircleNode(TAOABar* AOwnerAOABar, TAOANodeType ANodeType);

    TAOABar* OwnerAOABar() const { return FOwnerAOABar; }
    TAOANodeType AOANodeType() const { return FAOANodeType; }
    void SetAOANodeType(TAOANodeType Value) { FAOANodeType = Value; }
    bool IsVirtual() const { return FIsVirtual; }
    void SetIsVirtual(bool Value) { FIsVirtual = Value; }
    bool IsShared() const { return FIsShared; }
    void SetIsShared(bool Value) { FIsShared = Value; }
    void Assign(const TGanttBaseBar& ASource) override;
    bool SameValues(const TGanttBaseBar& AOther) const override;

private:
    TAOANodeType FAOANodeType;
    bool FIsVirtual = false;
    bool FIsShared = false;
    TAOABar* FOwnerAOABar;
};

class TAOABar : public TGanttBaseBar, public TGanttBarEnds {
public:
    // AAOAGuanlianBar: the Gantt bar the activity stands for (kept by GUID); may be nil.
    TAOABar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow, const TGanttBaseBar* AAOAGuanlianBar = nullptr);

    // Copies every setting: dates and appearance, texts' fonts and show flags, frame,
    // circles and the Gantt bar it stands for.
    void Assign(const TGanttBaseBar& ASource) override;
    bool SameValues(const TGanttBaseBar& AOther) const override;
    void SetBarIndex(TGanttBarIndex* AIndex) override;
    void SetOpIsOpBar(bool Value) override;

    // The row's task-name, automatic-start and automatic-duration cells; the duration as a
    // number unless its unit is kept.
    QString GetTaskName() const;
    QString TaskName() const { return GetTaskName(); }
    QString GetTaskStartDate() const;
    QString TaskStartDate() const { return GetTaskStartDate(); }
    QString GetDurationText() const;
    QString DurationText() const { return GetDurationText(); }

    bool ShowTaskName() const { return FShowTaskName; }
    void SetShowTaskName(bool Value) { FShowTaskName = Value; }
    bool ShowDurationText() const { return FShowDurationText; }
    void SetShowDurationText(bool Value) { FShowDurationText = Value; }
    bool ShowDurationText_unit() const { return FShowDurationText_unit; }
    void SetShowDurationText_unit(bool Value) { FShowDurationText_unit = Value; }
    // The setter copies the font's values (into the one shared copy of that font).
    const TFont& TaskNameFont() const { return *FTaskNameFont; }
    void SetTaskNameFont(const TFont& Value) { FTaskNameFont = Value; }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value) { FTransparent = Value; }
    bool DrawAOABar_Frame() const { return FDrawAOABar_Frame; }
    void SetDrawAOABar_Frame(bool Value) { FDrawAOABar_Frame = Value; }
    TAOABarType AOABarType() const { return FAOABarType; }
    void SetAOABarType(TAOABarType Value) { FAOABarType = Value; }


    TAOACircleNode* AOAStartCircleNode() const { return FAOAStartCircleNode.get(); }
    TAOACircleNode* AOAEndCircleNode() const { return FAOAEndCircleNode.get(); }

    // The Gantt bar the activity stands for, kept by GUID and found when asked (nullptr when
    // it is gone).
    TGanttBaseBar* AOAGuanlianBar() const;
    const TGUID& AOAGuanlianBarGUID() const { return FAOAGuanlianBarGUID; }
    void SetAOAGuanlianBar(const TGanttBaseBar* Value) { FAOAGuanlianBarGUID = Value ? Value->GUID() : TGUID(); }
    void SetAOAGuanlianBarGUID(const TGUID& Value) { FAOAGuanlianBarGUID = Value; }

private:
    TGUID FAOAGuanlianBarGUID;
    bool FDrawAOABar_Frame = false;
    std::unique_ptr<TAOACircleNode> FAOAStartCircleNode;
    std::unique_ptr<TAOACircleNode> FAOAEndCircleNode;
    TAOABarType FAOABarType = TAOABarType::dbtAOANoTimeSpan;
    bool FShowTaskName = true;
    TSharedFont FTaskNameFont;
    bool FShowDurationText = true;
    bool FShowDurationText_unit = false;
    bool FTransparent = false;
};
