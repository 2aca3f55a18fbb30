#include "ganttdatelines.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "ganttsuite.h"

// ---------------------------------------------------------------------------------------
// TGanttDateLine

TGanttDateLine::TGanttDateLine(TGanttDateLines* Collection)
    : FCollection(Collection), FDate(FromQDate(HelperNow().date()))
{
}

int TGanttDateLine::Index() const
{
    return FCollection ? FCollection->IndexOf(this) : -1;
}

QString TGanttDateLine::GetDisplayName() const
{
    return QStringLiteral("Dateline %1").arg(Index());
}

// ---------------------------------------------------------------------------------------
// TGanttDateLines

TGanttDateLines::TGanttDateLines(TCustomGanttChart* AOwner) : FOwner(AOwner) {}

TGanttDateLines::~TGanttDateLines()
{
    while (!FItems.empty()) {
        FItems.back().reset();
        FItems.pop_back();
    }
}

TGanttDateLine* TGanttDateLines::InsertItem(int Index)
{
    auto item = std::make_unique<TGanttDateLine>(this);
    TGanttDateLine* result = item.get();
    FItems.insert(FItems.begin() + Index, std::move(item));
    Changed();
    return result;
}

TGanttDateLine* TGanttDateLines::Add()
{
    return InsertItem(Count());
}

TGanttDateLine* TGanttDateLines::Insert(int Index)
{
    return InsertItem(std::clamp(Index, 0, Count()));
}

void TGanttDateLines::Delete(int Index)
{
    if (FItems.empty())
        return;
    Index = std::clamp(Index, 0, Count() - 1);
    FItems[Index].reset();
    FItems.erase(FItems.begin() + Index);
    Changed();
}

void TGanttDateLines::Clear()
{
    while (!FItems.empty()) {
        FItems.back().reset();
        FItems.pop_back();
    }
    Changed();
}

TGanttDateLine* TGanttDateLines::GetItem(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
    return FItems[Index].get();
}

int TGanttDateLines::IndexOf(const TGanttDateLine* AItem) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[i].get() == AItem)
            return i;
    return -1;
}

void TGanttDateLines::BeginUpdate()
{
    ++FUpdateCount;
    if (FOwner)
        FOwner->BeginUpdate();
}

void TGanttDateLines::EndUpdate()
{
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        Changed();
    if (FOwner && !FOwner->IsDestroying())
        FOwner->EndUpdate();
}

void TGanttDateLines::Update(TGanttDateLine*)
{
    if (FOwner && !FOwner->IsLoading())
        FOwner->Update();
}

void TGanttDateLines::Changed()
{
    if (FUpdateCount == 0)
        Update(nullptr);
}
