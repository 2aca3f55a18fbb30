#pragma once

// The common part of every bar: what a row needs to own, copy and query its bars (identity,
// kind, dates, selection). The bar kinds derive from it and add their own fields, painting
// and rules.

#include "datetime.h"
#include "ganttconsts.h"
#include "guid.h"
#include "object.h"

class TCustomGanttChart;
class TGanttRow;

class TGanttBaseBar : public TObject {
public:
    // The owner is the row's chart; a bar made for no row has neither.
    TGanttBaseBar(TGanttRow* ARow, TDateTime AStartDate, TDateTime AEndDate);
    // Tells the chart to forget every reference it holds to this bar.
    ~TGanttBaseBar() override;
    TGanttBaseBar(const TGanttBaseBar&) = delete;
    TGanttBaseBar& operator=(const TGanttBaseBar&) = delete;

    // Copies everything but the row and the owner, the GUID included: copies of a bar (drag
    // copies, undo snapshots, moved rows) keep its identity.
    virtual void Assign(const TGanttBaseBar& ASource);

    TGanttRow* Row() const { return FRow; }
    TCustomGanttChart* Owner() const { return FOwner; }
    const TGUID& GUID() const { return FGUID; }
    TGanttBarType BarType() const { return FBarType; }

    TDateTime StartDate() const { return FStartDate; }
    // The virtual end: kinds that draw to another date than the stored end override it.
    virtual TDateTime GetEndDate() const { return FEndDate; }

    bool Selected = false;

protected:
    TGanttRow* FRow;
    TCustomGanttChart* FOwner;
    TGUID FGUID;
    TDateTime FStartDate;
    TDateTime FEndDate;
    TGanttBarType FBarType = TGanttBarType::btBaseBar;
};
