/*
 * Keeps a chart's indicator items as an owned, ordered list whose items find their index by
 * searching it. Insert, Delete, Move and Clear report through Changed, which repaints only while
 * no BeginUpdate is open; the last EndUpdate reports once.
 */
#include "ganttindicatoritems.h"

#include <algorithm>
#include <stdexcept>

#include "ganttcollection.h"
#include "ganttsuite.h"

// --- TIndicatorItem ------------------------------------------------------------------------

TIndicatorItem::TIndicatorItem(TIndicatorItems* Collection) : FCollection(Collection) {}

// Glyphs go through their setters, the other fields are copied directly; a null source or the item
// itself changes nothing.
void TIndicatorItem::Assign(const TIndicatorItem* Source)
{
    if (!Source || Source == this)
        return;
    FCaption = Source->FCaption;
    FHintDescription = Source->FHintDescription;
    FAutoBehaviour = Source->FAutoBehaviour;
    SetGlpyh(Source->FGlyph);
    SetGlyphInactive(Source->FGlyphInactive);
    FGlyphSource = Source->FGlyphSource;
    FGlyphInactiveSource = Source->FGlyphInactiveSource;
}

// A linear search; -1 for an item without a collection or not found in it.
int TIndicatorItem::Index() const
{
    return FCollection ? FCollection->IndexOf(this) : -1;
}

QString TIndicatorItem::GetDisplayName() const
{
    // Item 2 captioned Done gives "Item 2 - 'Done'"; without a caption only "Item 2".
    QString result = QStringLiteral("Item %1").arg(Index());
    if (!FCaption.isEmpty())
        result += QStringLiteral(" - '") + FCaption + QStringLiteral("'");
    return result;
}

// --- TIndicatorItems -----------------------------------------------------------------------

TIndicatorItems::TIndicatorItems(TCustomGanttChart* AOwner) : FOwner(AOwner) {}

TIndicatorItems::~TIndicatorItems()
{
    while (!FItems.empty())
        FItems.pop_back();
}

void TIndicatorItems::Changed()
{
    if (FUpdateCount == 0)
        Update(nullptr);
}

void TIndicatorItems::Update(TIndicatorItem*)
{
    if (FOwner && !FOwner->IsLoading())
        FOwner->Update();
}

TIndicatorItem* TIndicatorItems::Add()
{
    return Insert(Count());
}

TIndicatorItem* TIndicatorItems::Insert(int Index)
{
    // Out-of-range indexes are clamped: Insert(-3) puts the item first, Insert(99) on four items
    // puts it last.
    Index = std::clamp(Index, 0, Count());
    auto it = FItems.insert(FItems.begin() + Index, std::make_unique<TIndicatorItem>(this));
    Changed();
    return it->get();
}

void TIndicatorItems::Delete(int Index)
{
    // Without items there is no place to clamp to.
    if (FItems.empty())
        throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
    // Clamped like Insert: Delete(10) on three items removes the last one.
    Index = std::clamp(Index, 0, Count() - 1);
    FItems.erase(FItems.begin() + Index);
    Changed();
}

void TIndicatorItems::Move(int AFrom, int ATo)
{
    // Repaints only when MoveOwnedItem reports a move.
    if (MoveOwnedItem(FItems, AFrom, ATo))
        Changed();
}

void TIndicatorItems::Clear()
{
    while (!FItems.empty())
        FItems.pop_back();
    Changed();
}

TIndicatorItem* TIndicatorItems::GetItem(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
    return FItems[Index].get();
}

void TIndicatorItems::SetItem(int Index, const TIndicatorItem* Value)
{
    GetItem(Index)->Assign(Value);
}

int TIndicatorItems::IndexOf(const TIndicatorItem* AItem) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[i].get() == AItem)
            return i;
    return -1;
}

void TIndicatorItems::BeginUpdate()
{
    ++FUpdateCount;
    if (FOwner)
        FOwner->BeginUpdate();
}

void TIndicatorItems::EndUpdate()
{
    // With no open level the count stays 0 and nothing is reported, though the chart's own update
    // level is still closed.
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        Changed();
    if (FOwner)
        FOwner->EndUpdate();
}

void TIndicatorItems::Assign(const TIndicatorItems& Source)
{
    if (&Source == this)
        return;
    BeginUpdate();
    // Cleared directly, so no Changed is sent here; the closing EndUpdate reports the whole
    // rebuild.
    FItems.clear();
    for (const auto& item : Source.FItems) {
        auto copy = std::make_unique<TIndicatorItem>(this);
        copy->Assign(item.get());
        FItems.push_back(std::move(copy));
    }
    EndUpdate();
}
