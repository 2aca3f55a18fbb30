#pragma once

// An owned collection of the chart (time-scale bands, date lines): Insert and Delete keep
// their index inside the valid range instead of failing, Items outside it throws, every
// change repaints the chart unless an update of the collection is open or the chart is
// loading, and the collection's BeginUpdate/EndUpdate open and close an update of the chart.

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ganttsuite.h"
#include "object.h"

// Moves the item at AFrom to ATo, both clamped into the list; true when it moved.
template <class T>
bool MoveOwnedItem(std::vector<std::unique_ptr<T>>& AItems, int AFrom, int ATo)
{
    if (AItems.empty())
        return false;
    const int last = static_cast<int>(AItems.size()) - 1;
    AFrom = std::clamp(AFrom, 0, last);
    ATo = std::clamp(ATo, 0, last);
    if (AFrom == ATo)
        return false;
    std::unique_ptr<T> item = std::move(AItems[AFrom]);
    AItems.erase(AItems.begin() + AFrom);
    AItems.insert(AItems.begin() + ATo, std::move(item));
    return true;
}

template <class TItem, class TSelf>
class TGanttChartCollection : public TObject {
public:
    explicit TGanttChartCollection(TCustomGanttChart* AOwner) : FOwner(AOwner) {}
    ~TGanttChartCollection() override
    {
        // Each item is freed while it is still in the collection, as a collection item is.
        while (!FItems.empty()) {
            FItems.back().reset();
            FItems.pop_back();
        }
    }
    TGanttChartCollection(const TGanttChartCollection&) = delete;
    TGanttChartCollection& operator=(const TGanttChartCollection&) = delete;

    TCustomGanttChart* GetOwner() const { return FOwner; }
    int Count() const { return static_cast<int>(FItems.size()); }

    TItem* Add() { return InsertItem(Count()); }
    // Index is clamped to 0 .. Count.
    TItem* Insert(int Index) { return InsertItem(std::clamp(Index, 0, Count())); }
    // Index is clamped to 0 .. Count-1; nothing happens without items.
    void Delete(int Index)
    {
        if (FItems.empty())
            return;
        Index = std::clamp(Index, 0, Count() - 1);
        FItems[Index].reset();
        FItems.erase(FItems.begin() + Index);
        Changed();
    }
    void Clear()
    {
        while (!FItems.empty()) {
            FItems.back().reset();
            FItems.pop_back();
        }
        Changed();
    }

    // Throws std::out_of_range outside the collection.
    TItem* GetItem(int Index) const
    {
        if (Index < 0 || Index >= Count())
            throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
        return FItems[Index].get();
    }
    TItem* Items(int Index) const { return GetItem(Index); }
    // Moves the item at AFrom to ATo (both clamped into the collection); the items between
    // shift by one.
    void Move(int AFrom, int ATo)
    {
        if (MoveOwnedItem(FItems, AFrom, ATo))
            Changed();
    }
    int IndexOf(const TItem* AItem) const
    {
        for (int i = 0; i < Count(); ++i)
            if (FItems[i].get() == AItem)
                return i;
        return -1;
    }

    void BeginUpdate()
    {
        ++FUpdateCount;
        if (FOwner)
            FOwner->BeginUpdate();
    }
    void EndUpdate()
    {
        if (FUpdateCount > 0 && --FUpdateCount == 0)
            Changed();
        if (FOwner && !FOwner->IsDestroying())
            FOwner->EndUpdate();
    }
    // The chart repaints, unless it is loading.
    void Update(TItem*)
    {
        if (FOwner && !FOwner->IsLoading())
            FOwner->Update();
    }

private:
    TItem* InsertItem(int Index)
    {
        auto item = std::make_unique<TItem>(static_cast<TSelf*>(this));
        TItem* result = item.get();
        FItems.insert(FItems.begin() + Index, std::move(item));
        Changed();
        return result;
    }
    void Changed()
    {
        if (FUpdateCount == 0)
            Update(nullptr);
    }

    TCustomGanttChart* FOwner;
    std::vector<std::unique_ptr<TItem>> FItems;
    int FUpdateCount = 0;
};
