/*
 * Implements an ordered, owning item collection and, on top of it, the people list, with each
 * person's roles, typed custom fields and assignments to task bars. DeleteItem leaves an empty
 * slot and records the item's neighbour, so that ReturnItem can later put an item with the same ID
 * back where it stood. Compacting and placing happen lazily, at the next indexed access. Item
 * changes reach the collection's Notify and, outside BeginUpdate/EndUpdate, its Update, which the
 * people list passes on to its chart. The people list caches look-ups by ID and by bar GUID, and
 * keeps a leaving bar's assignments aside until the bar enters again.
 */
#include "humanresource.h"

#include <QDate>
#include <QMetaType>
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "ganttbasebars.h"
#include "ganttconsts.h"
#include "gantthelpers.h"
#include "ganttsuite.h"
#include "mathutil.h"

namespace {

QString OutOfBounds(int Index)
{
    return QStringLiteral("List index out of bounds (%1)").arg(Index);
}

// Compares the letters A to Z regardless of case; every other character must match exactly.
bool SameTextAscii(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        // Only ASCII letters are folded, so "Foreman" equals "FOREMAN" but accented letters must
        // match in case.
        if (x >= u'a' && x <= u'z')
            x = x - u'a' + u'A';
        if (y >= u'a' && y <= u'z')
            y = y - u'a' + u'A';
        if (x != y)
            return false;
    }
    return true;
}

// The general floating-point text: up to 15 significant digits, the helpers' locale's decimal
// separator, no group separators.
QString GeneralFloatText(double AValue)
{
    // A local copy, so the option set here stays out of the helpers' locale; 1234567.5 prints
    // "1234567.5" with no group separator.
    QLocale locale = LocaleDateFormats().Locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(AValue, 'g', 15);
}

QString ShortDateText(TDateTime ADate)
{
    return ToQDate(ADate).toString(LocaleDateFormats().ShortDateFormat);
}

QString BoolText(bool AValue)
{
    return AValue ? QStringLiteral("True") : QStringLiteral("False");
}

bool IsStringKind(int type)
{
    return type == QMetaType::QString || type == QMetaType::QByteArray;
}

// Bool counts as ordinal, so integer and double fields accept booleans.
bool IsOrdinalKind(int type)
{
    switch (type) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool IsFloatKind(int type)
{
    return type == QMetaType::Double || type == QMetaType::Float;
}

// Per-thread running count of item slots the collection operations touch, read back by ItemVisits;
// it only counts and steers nothing.
thread_local uint64_t ItemVisitCount = 0;

} // namespace

// --- Collections --------------------------------------------------------------------------------

int TCollectionItem::Index() const
{
    // -1 for an item outside any collection; otherwise a linear search, which may first compact
    // the list.
    return FCollection ? FCollection->IndexOf(this) : -1;
}

void TCollectionItem::SetIndex(int Value)
{
    if (FCollection)
        FCollection->MoveItem(Index(), Value);
}

void TCollectionItem::Changed()
{
    if (FCollection)
        FCollection->Changed(this);
}

void TCollectionItem::NotifyCollection()
{
    // Notify only: unlike Changed, no Update follows, even outside an update bracket.
    if (FCollection)
        FCollection->Notify(this);
}

TCollectionBase::~TCollectionBase()
{
    CloseGaps();
    // Items may ask their collection about themselves while they are freed.
    while (!FItems.empty())
        FItems.pop_back();
}

uint64_t TCollectionBase::ItemVisits()
{
    return ItemVisitCount;
}

// Makes slot number equal list index again. The non-empty slots move forward in order and each
// item's FSlot is rewritten; FLeftSlots is cleared because the slot numbers it names are gone.
// Example: slots A _ B _ C become A B C in slots 0, 1, 2.
void TCollectionBase::CloseGaps() const
{
    if (!FReturned.empty()) {
        // PlaceReturned also drops the empty slots, since it keeps only non-null items.
        PlaceReturned();
        return;
    }
    if (FGaps == 0)
        return;
    FLeftSlots.clear();
    ItemVisitCount += FItems.size();
    size_t to = 0;
    for (size_t from = 0; from < FItems.size(); ++from)
        if (FItems[from]) {
            FItems[from]->FSlot = to;
            if (to != from)
                FItems[to] = std::move(FItems[from]);
            ++to;
        }
    FItems.resize(to);
    FGaps = 0;
}

// Items that stayed keep their relative order, and each returned item goes right after the item it
// followed when it left, which may itself be a returned item. Example: from A B C, B leaves after
// A, then C leaves beside B's empty slot, so its neighbour is B; returning both gives followers A
// to B and B to C, and the walk places A, B, C.
void TCollectionBase::PlaceReturned() const
{
    ItemVisitCount += FItems.size();
    // The returned items by the number of the item each followed; of several that followed
    // one, the one that left first stood nearest to it.
    std::stable_sort(FReturned.begin(), FReturned.end(),
                     [](const TReturned& a, const TReturned& b) { return a.Place.Left < b.Place.Left; });
    // Maps the ID of the item followed to the returned items that followed it, in leaving order;
    // waiting holds each returned item's ownership until it is placed.
    std::unordered_map<int, std::vector<TCollectionItem*>> followers;
    std::unordered_map<TCollectionItem*, std::unique_ptr<TCollectionItem>> waiting;
    waiting.reserve(FReturned.size());
    for (const TReturned& r : FReturned) {
        followers[r.Place.After].push_back(r.Item);
        waiting.emplace(r.Item, nullptr);
    }
    std::vector<std::unique_ptr<TCollectionItem>> stayed;
    stayed.reserve(FItems.size() - FGaps - FReturned.size());
    for (std::unique_ptr<TCollectionItem>& item : FItems) {
        if (!item)
            continue;
        const auto it = waiting.find(item.get());
        if (it != waiting.end())
            it->second = std::move(item);
        else
            stayed.push_back(std::move(item));
    }
    std::vector<std::unique_ptr<TCollectionItem>> placed;
    placed.reserve(stayed.size() + waiting.size());
    // Puts the items that followed AID after it, each followed by its own followers.
    const auto follow = [&](int AID) {
        // An explicit stack of follower lists, each with its next index, so long chains of
        // returned items need no recursion; a null owner means the item was placed already.
        std::vector<std::pair<const std::vector<TCollectionItem*>*, size_t>> open;
        const auto push = [&](int id) {
            const auto it = followers.find(id);
            if (it != followers.end())
                open.emplace_back(&it->second, 0);
        };
        push(AID);
        while (!open.empty()) {
            auto& [list, next] = open.back();
            if (next == list->size()) {
                open.pop_back();
                continue;
            }
            TCollectionItem* item = (*list)[next++];
            std::unique_ptr<TCollectionItem>& own = waiting.at(item);
            if (!own)
                continue;
            placed.push_back(std::move(own));
            push(item->FID);
        }
    };
    // -1 marks items that stood first in the list when they left.
    follow(-1);
    // Each item that stayed is placed in its old order, with the returned items that followed it
    // right behind.
    for (std::unique_ptr<TCollectionItem>& item : stayed) {
        const int id = item->FID;
        placed.push_back(std::move(item));
        follow(id);
    }
    // Those whose neighbour is not here, in the order they left.
    for (const TReturned& r : FReturned)
        if (std::unique_ptr<TCollectionItem>& own = waiting.at(r.Item)) {
            placed.push_back(std::move(own));
            follow(r.Item->FID);
        }
    FItems = std::move(placed);
    FGaps = 0;
    FLeftSlots.clear();
    FReturned.clear();
    // Every item was moved, so all slots are renumbered.
    Renumber(0);
}

void TCollectionBase::Renumber(size_t AFrom) const
{
    for (size_t i = AFrom; i < FItems.size(); ++i) {
        ++ItemVisitCount;
        FItems[i]->FSlot = i;
    }
}

// The index is checked against Count() before compacting and throws std::out_of_range; after
// CloseGaps the index is the slot.
TCollectionItem* TCollectionBase::ItemAt(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw std::out_of_range(OutOfBounds(Index).toStdString());
    CloseGaps();
    ++ItemVisitCount;
    return FItems[Index].get();
}

int TCollectionBase::IndexOf(const TCollectionItem* AItem) const
{
    CloseGaps();
    for (int i = 0; i < Count(); ++i) {
        ++ItemVisitCount;
        if (FItems[i].get() == AItem)
            return i;
    }
    return -1;
}

TCollectionItem* TCollectionBase::InsertItem(int Index, std::unique_ptr<TCollectionItem> AItem)
{
    // Index is clamped, so -3 inserts first and any index past the end appends. Each new item
    // takes a fresh ID from FNextID.
    Index = std::clamp(Index, 0, Count());
    AItem->FCollection = this;
    AItem->FID = FNextID++;
    TCollectionItem* item = AItem.get();
    if (Index == Count()) {
        // Appended behind any empty slots: the order of the items is the same.
        item->FSlot = FItems.size();
        FItems.push_back(std::move(AItem));
    } else {
        // A middle insert needs contiguous slots, so the gaps close first and the items from Index
        // on are renumbered.
        CloseGaps();
        FItems.insert(FItems.begin() + Index, std::move(AItem));
        Renumber(Index);
    }
    // Reported as a change of the whole list (a null item).
    Changed(nullptr);
    return item;
}

void TCollectionBase::Delete(int Index)
{
    // Called only for its bounds check and compaction: it throws on a bad index, and afterwards
    // Index is the slot.
    ItemAt(Index);
    // Unlike DeleteItem, the list closes up at once and no place is recorded for ReturnItem.
    std::unique_ptr<TCollectionItem> item = std::move(FItems[Index]);
    FItems.erase(FItems.begin() + Index);
    Renumber(Index);
    // Freed only once the list no longer holds it, so code run by its destructor sees the list
    // without it.
    item.reset();
    Changed(nullptr);
}

bool TCollectionBase::DeleteItem(TCollectionItem* AItem, TItemPlace* APlace)
{
    // The slots stand in the items' order again before a neighbour is named.
    if (!FReturned.empty())
        CloseGaps();
    // Rejects null, foreign and stale items by returning false; FSlot must still point back at the
    // item.
    if (!AItem || AItem->FCollection != this || AItem->FSlot >= FItems.size() || FItems[AItem->FSlot].get() != AItem)
        return false;
    ++ItemVisitCount;
    const size_t slot = AItem->FSlot;
    if (APlace) {
        int after = -1;
        // The neighbour is the item in the previous slot or, if that slot is empty, the item that
        // left it; at slot 0 it is -1, meaning first. Left numbers each departure, so that sorting
        // can later restore which item left first.
        if (slot > 0 && FItems[slot - 1]) {
            after = FItems[slot - 1]->FID;
        } else if (slot > 0) {
            const auto left = FLeftSlots.find(slot - 1);
            after = left == FLeftSlots.end() ? -1 : left->second;
        }
        *APlace = TItemPlace{AItem->FID, after, ++FLeaves};
    }
    // Remembered so that a later deletion in the next slot can name this item as its neighbour.
    FLeftSlots[slot] = AItem->FID;
    std::unique_ptr<TCollectionItem> item = std::move(FItems[slot]);
    // With 10 slots, the sixth empty one gives 12 > 10, and the list compacts to 4.
    ++FGaps;
    item.reset();
    // Closing the gaps when half the slots are empty keeps the list within twice its items
    // and costs each deleted item one visit more, however many go.
    if (FGaps * 2 > FItems.size())
        CloseGaps();
    Changed(nullptr);
    return true;
}

// Takes a new item under the recorded ID and appends it; PlaceReturned sets its true position at
// the next compaction. FNextID moves past the ID so later inserts do not repeat it: ID 7 with
// FNextID 5 makes it 8.
TCollectionItem* TCollectionBase::ReturnItem(std::unique_ptr<TCollectionItem> AItem, const TItemPlace& APlace)
{
    AItem->FCollection = this;
    AItem->FID = APlace.ID;
    FNextID = std::max(FNextID, APlace.ID + 1);
    TCollectionItem* item = AItem.get();
    item->FSlot = FItems.size();
    FItems.push_back(std::move(AItem));
    FReturned.push_back({item, APlace});
    Changed(nullptr);
    return item;
}

void TCollectionBase::Clear()
{
    // Compacting first makes an empty list return without any notice.
    CloseGaps();
    if (FItems.empty())
        return;
    // One Notify, and through EndUpdate one Update, for the whole clear.
    BeginUpdate();
    while (!FItems.empty())
        FItems.pop_back();
    Notify(nullptr);
    EndUpdate();
}

void TCollectionBase::MoveItem(int AFrom, int ATo)
{
    // An invalid source is ignored. The target is clamped to the last index, so moving item 1 to
    // 99 among five items moves it to 4. Renumbering starts at the lower index, since the slots
    // before it kept their items.
    if (AFrom < 0 || AFrom >= Count())
        return;
    ATo = std::clamp(ATo, 0, Count() - 1);
    if (AFrom == ATo)
        return;
    CloseGaps();
    std::unique_ptr<TCollectionItem> item = std::move(FItems[AFrom]);
    FItems.erase(FItems.begin() + AFrom);
    FItems.insert(FItems.begin() + ATo, std::move(item));
    Renumber(std::min(AFrom, ATo));
    Changed(nullptr);
}

void TCollectionBase::BeginUpdate()
{
    ++FUpdateCount;
}

void TCollectionBase::EndUpdate()
{
    // An unmatched EndUpdate does not go negative, and still triggers Update at zero.
    if (FUpdateCount > 0)
        --FUpdateCount;
    if (FUpdateCount == 0)
        Update(nullptr);
}

void TCollectionBase::Changed(TCollectionItem* AItem)
{
    // Notify runs even inside an update bracket, so look-ups are invalidated at once; only Update
    // waits for the last EndUpdate.
    Notify(AItem);
    if (FUpdateCount == 0)
        Update(AItem);
}

// --- Roles ----------------------------------------------------------------------------------------

void TRole::SetRoleName(const QString& Value)
{
    // An equal value returns before Changed, so no notice is sent.
    if (Value == FRoleName)
        return;
    FRoleName = Value;
    Changed();
}

void TRole::SetDescription(const QString& Value)
{
    if (Value == FDescription)
        return;
    FDescription = Value;
    Changed();
}

void TRole::Assign(const TRole& ASource)
{
    // Copies without a change notice.
    FRoleName = ASource.FRoleName;
    FDescription = ASource.FDescription;
}

QString TRole::GetDisplayName() const
{
    // For example "Foreman (site)"; the parenthesised part is left out when the description is
    // empty.
    return FDescription.isEmpty() ? FRoleName : FRoleName + QStringLiteral(" (") + FDescription + QLatin1Char(')');
}

TRole* TRoles::FindByName(const QString& ARoleName) const
{
    // Linear; the first name that matches by SameTextAscii wins.
    for (int i = 0; i < Count(); ++i)
        if (SameTextAscii(GetItem(i)->RoleName(), ARoleName))
            return GetItem(i);
    return nullptr;
}

// --- User-defined fields -------------------------------------------------------------------

void TCustomField::SetName(const QString& Value)
{
    if (Value == FName)
        return;
    FName = Value;
    Changed();
}

void TCustomField::SetDataType(const QString& Value)
{
    if (Value == FDataType)
        return;
    FDataType = Value;
    Changed();
}

// The data type is matched exactly, case included; any other type name, such as "Text", stores
// nothing and throws nothing. A mismatch throws EInvalidCast and keeps the old value.
void TCustomField::SetValue(const QVariant& AValue)
{
    const int type = AValue.typeId();
    if (FDataType == QLatin1String("text")) {
        if (!IsStringKind(type))
            throw EInvalidCast(QStringLiteral("需要字符串值"));
    } else if (FDataType == QLatin1String("integer")) {
        if (!IsOrdinalKind(type))
            throw EInvalidCast(QStringLiteral("需要整数值"));
    } else if (FDataType == QLatin1String("date")) {
        // Date values are dates too, beside the day counts.
        if (!IsFloatKind(type) && type != QMetaType::QDate && type != QMetaType::QDateTime)
            throw EInvalidCast(QStringLiteral("需要日期值"));
    } else if (FDataType == QLatin1String("double")) {
        if (!IsOrdinalKind(type) && !IsFloatKind(type))
            throw EInvalidCast(QStringLiteral("需要浮点数值"));
    } else if (FDataType == QLatin1String("boolean")) {
        if (type != QMetaType::Bool)
            throw EInvalidCast(QStringLiteral("需要布尔值"));
    } else {
        return;
    }
    FValue = AValue;
}

namespace {

// A boolean as a number, as Delphi variants convert it: True is -1.
bool VariantToDouble(const QVariant& v, double& out)
{
    const int type = v.typeId();
    if (type == QMetaType::Bool) {
        out = v.toBool() ? -1 : 0;
        return true;
    }
    if (IsOrdinalKind(type) || IsFloatKind(type)) {
        bool ok = false;
        out = v.toDouble(&ok);
        return ok;
    }
    if (IsStringKind(type)) {
        bool ok = false;
        const QString text = v.toString().trimmed();
        // The helpers' locale is tried first, then Qt's C-locale reading, so "2.5" is still read
        // where the locale expects a comma.
        out = LocaleDateFormats().Locale.toDouble(text, &ok);
        if (!ok)
            out = text.toDouble(&ok);
        // The readers also take "nan" and "inf", which are no numbers.
        return ok && std::isfinite(out);
    }
    // Other types, such as dates or lists, give no number.
    return false;
}

bool VariantToDate(const QVariant& v, TDateTime& out)
{
    // QDate and QDateTime convert directly and report their validity, strings must parse as a
    // date, and any other number is taken as a day count.
    const int type = v.typeId();
    if (type == QMetaType::QDate) {
        out = FromQDate(v.toDate());
        return v.toDate().isValid();
    }
    if (type == QMetaType::QDateTime) {
        out = FromQDateTime(v.toDateTime());
        return v.toDateTime().isValid();
    }
    if (IsStringKind(type)) {
        try {
            out = ParseDateAnyFormat(v.toString());
            return true;
        } catch (const EConvertError&) {
            return false;
        }
    }
    double d = 0;
    // Bool is excluded, so True does not become day -1.
    if (type != QMetaType::Bool && VariantToDouble(v, d)) {
        out = d;
        return true;
    }
    return false;
}

} // namespace

QString TCustomField::GetValueAsString() const
{
    // A null or invalid value prints as an empty string for every data type.
    if (FValue.isNull() || !FValue.isValid())
        return QString();
    if (FDataType == QLatin1String("text"))
        return FValue.canConvert<QString>() ? FValue.toString() : QString();
    if (FDataType == QLatin1String("integer")) {
        double d = 0;
        // About ±9.2e18 keeps the rounded value within a 64-bit integer; a bool stored here prints
        // as -1 or 0.
        if (!VariantToDouble(FValue, d) || d < -9.2e18 || d > 9.2e18)
            return QString();
        return QString::number(RoundHalfEven64(d));
    }
    if (FDataType == QLatin1String("date")) {
        TDateTime d = 0;
        return VariantToDate(FValue, d) ? ShortDateText(d) : QString();
    }
    if (FDataType == QLatin1String("double")) {
        double d = 0;
        // 0.1 prints as "0.1", whether it comes from a double, an int or numeric text.
        return VariantToDouble(FValue, d) ? GeneralFloatText(d) : QString();
    }
    if (FDataType == QLatin1String("boolean")) {
        // Booleans print as True or False. The texts "true" or "FALSE" are matched without case.
        // Other numbers or text are tested for nonzero, so "2" prints True and "0" prints False,
        // and unreadable text prints empty.
        const int type = FValue.typeId();
        if (type == QMetaType::Bool)
            return BoolText(FValue.toBool());
        if (IsStringKind(type)) {
            const QString text = FValue.toString().trimmed();
            if (SameTextAscii(text, QStringLiteral("True")))
                return BoolText(true);
            if (SameTextAscii(text, QStringLiteral("False")))
                return BoolText(false);
        }
        double d = 0;
        return VariantToDouble(FValue, d) ? BoolText(d != 0) : QString();
    }
    return QString();
}

void TCustomField::Assign(const TCustomField& ASource)
{
    // Copies the value as it is, without checking it against the data type and without a change
    // notice.
    FName = ASource.FName;
    FValue = ASource.FValue;
    FDataType = ASource.FDataType;
}

QString TCustomField::GetDisplayName() const
{
    return FDataType.isEmpty() ? FName : FName + QStringLiteral(" [") + FDataType + QLatin1Char(']');
}

TCustomField* TCustomFields::FindByName(const QString& AName) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameTextAscii(GetItem(i)->Name(), AName))
            return GetItem(i);
    return nullptr;
}

// --- Task assignments ---------------------------------------------------------------------

void TAssignmentTask::SetTaskBar_GUID(const TGUID& Value)
{
    if (Value == FTaskBar_GUID)
        return;
    FTaskBar_GUID = Value;
    // Notify keeps the bar look-up for single-item changes, so the list learns of the new bar here
    // through TaskBarChanged, before Changed.
    if (auto* tasks = static_cast<TAssignmentTasks*>(Collection()))
        tasks->TaskBarChanged();
    Changed();
}

void TAssignmentTask::SetTaskName(const QString& Value)
{
    if (Value == FTaskName)
        return;
    FTaskName = Value;
    Changed();
}

void TAssignmentTask::SetUnits(double Value)
{
    if (Value == FUnits)
        return;
    FUnits = Value;
    Changed();
}

void TAssignmentTask::SetStartDate(TDateTime Value)
{
    if (Value == FStartDate)
        return;
    FStartDate = Value;
    Changed();
}

void TAssignmentTask::SetEndDate(TDateTime Value)
{
    if (Value == FEndDate)
        return;
    FEndDate = Value;
    Changed();
}

void TAssignmentTask::SetDescription(const QString& Value)
{
    if (Value == FDescription)
        return;
    FDescription = Value;
    Changed();
}

void TAssignmentTask::SetIsCompleted(bool Value)
{
    if (Value == FIsCompleted)
        return;
    FIsCompleted = Value;
    Changed();
}

void TAssignmentTask::Assign(const TAssignmentTask& ASource)
{
    // FOrder is not copied: the assignment keeps its own sort position.
    FTaskBar_GUID = ASource.FTaskBar_GUID;
    FTaskName = ASource.FTaskName;
    FUnits = ASource.FUnits;
    FStartDate = ASource.FStartDate;
    FEndDate = ASource.FEndDate;
    FDescription = ASource.FDescription;
    FIsCompleted = ASource.FIsCompleted;
    if (auto* tasks = static_cast<TAssignmentTasks*>(Collection()))
        tasks->TaskBarChanged();
    // No change notice, but the people list's index of assignments must see the new bar.
    NotifyCollection();
}

QString TAssignmentTask::GetDisplayName() const
{
    // Units of 0 show the name alone; otherwise, for example, "Walls (0.5)".
    return FUnits == 0 ? FTaskName : FTaskName + QStringLiteral(" (") + GeneralFloatText(FUnits) + QLatin1Char(')');
}

TAssignmentTask* TAssignmentTasks::FindTaskBarByGUID(const TGUID& AGUID) const
{
    // Built lazily over the whole list; emplace keeps the first task for each GUID, so a later
    // duplicate is never returned here.
    if (!FFirstOfBarValid) {
        FFirstOfBar.clear();
        for (int i = 0; i < Count(); ++i)
            FFirstOfBar.emplace(GetItem(i)->TaskBar_GUID(), GetItem(i));
        FFirstOfBarValid = true;
    }
    const auto it = FFirstOfBar.find(AGUID);
    return it == FFirstOfBar.end() ? nullptr : it->second;
}

TAssignmentTask* TAssignmentTasks::AddForTaskBar(const TGUID& AGUID)
{
    // Read before Add, because the insert's list notice invalidates the look-up; a map that was
    // valid only needs the new task added.
    const bool valid = FFirstOfBarValid;
    TAssignmentTask* task = Add();
    task->SetTaskBar_GUID(AGUID);
    // The new one is last: it is its bar's first only when the bar had none.
    if (valid) {
        FFirstOfBar.emplace(AGUID, task);
        FFirstOfBarValid = true;
    }
    return task;
}

bool TAssignmentTasks::DeleteByTaskBarGUID(const TGUID& AGUID)
{
    // Only the first match goes, removed by index, so no place is kept for a return.
    for (int i = 0; i < Count(); ++i)
        if (GetItem(i)->TaskBar_GUID() == AGUID) {
            Delete(i);
            return true;
        }
    return false;
}

std::unique_ptr<TAssignmentTask> TAssignmentTasks::CreateItem()
{
    auto task = std::make_unique<TAssignmentTask>();
    // The order comes from the people list, so orders compare across persons; outside a people
    // list it keeps its default.
    if (THumanResource* people = FOwner ? FOwner->HumanResource() : nullptr)
        task->FOrder = people->NextAssignmentOrder();
    return task;
}

void TAssignmentTasks::Notify(TCollectionItem* AItem)
{
    // Items tell their own bar changes; a change of the list may be any.
    if (!AItem)
        FFirstOfBarValid = false;
    // Every change, of one item or of the list, reaches the person and through it the people list.
    if (FOwner)
        FOwner->AssignmentsChanged();
}

// --- Person ------------------------------------------------------------------------------------

THuman::THuman()
    : FAvailableFrom(-657434.0),
      FAvailableTo(EncodeDateTime(9999, 12, 31, 23, 59, 59, 999)),
      FRoles(std::make_unique<TRoles>()),
      FCustomFields(std::make_unique<TCustomFields>()),
      FAssignmentTasks(std::make_unique<TAssignmentTasks>(this))
{
}

THuman::~THuman()
{
    // The assignments go with the person; the list's index of them must not keep them.
    FAssignmentTasks.reset();
    if (THumanResource* people = HumanResource())
        people->AssignmentsChanged();
}

THumanResource* THuman::HumanResource() const
{
    // Null when the person is in no collection, or in one that is not a THumanResource.
    return dynamic_cast<THumanResource*>(Collection());
}

void THuman::AssignmentsChanged()
{
    if (THumanResource* people = HumanResource())
        people->AssignmentsChanged();
}

void THuman::SetStandardRate(double Value)
{
    if (Value == FStandardRate)
        return;
    FStandardRate = Value;
    Changed();
}

void THuman::SetDayOffStartDate(TDateTime Value)
{
    if (Value == FDayOffStartDate)
        return;
    FDayOffStartDate = Value;
    Changed();
}

void THuman::SetDayOffEndDate(TDateTime Value)
{
    if (Value == FDayOffEndDate)
        return;
    FDayOffEndDate = Value;
    Changed();
}

double THuman::TotalLoad() const
{
    const THumanResource* people = HumanResource();
    // Without a chart each bar is looked up as null. Each assignment adds BarWorkingHours times
    // its units: 40 hours at 0.5 units adds 20.
    const TCustomGanttChart* chart = people ? people->GetOwner() : nullptr;
    double load = 0;
    for (int i = 0; i < FAssignmentTasks->Count(); ++i) {
        const TAssignmentTask* task = FAssignmentTasks->GetItem(i);
        const TGanttBaseBar* bar = chart ? chart->FindBarByGUID(task->TaskBar_GUID()) : nullptr;
        load += BarWorkingHours(bar) * task->Units();
    }
    return load;
}

double THuman::TotalCost() const
{
    const THumanResource* people = HumanResource();
    const TCustomGanttChart* chart = people ? people->GetOwner() : nullptr;
    double cost = 0;
    for (int i = 0; i < FAssignmentTasks->Count(); ++i) {
        const TAssignmentTask* task = FAssignmentTasks->GetItem(i);
        const TGanttBaseBar* bar = chart ? chart->FindBarByGUID(task->TaskBar_GUID()) : nullptr;
        cost += AssignmentCost(BarWorkingHours(bar), task->Units(), FStandardRate);
    }
    return cost;
}

double THuman::GetTotalUnits() const
{
    double total = 0;
    for (int i = 0; i < FAssignmentTasks->Count(); ++i)
        total += FAssignmentTasks->GetItem(i)->Units();
    return total;
}

double THuman::GetTotalDuration() const
{
    // In days: a day off from 10.0 to 13.0 gives 3; an unset start (0) gives 0 whatever the end.
    return FDayOffStartDate != 0 ? FDayOffEndDate - FDayOffStartDate : 0;
}

bool THuman::IsOnDayOff(TDateTime ADate) const
{
    // Both ends must be set (positive), and both are inclusive.
    return FDayOffStartDate > 0 && FDayOffEndDate > 0 && FDayOffStartDate <= ADate && ADate <= FDayOffEndDate;
}

void THuman::Assign(const THuman& ASource)
{
    // Assigning a person to itself does nothing.
    if (&ASource == this)
        return;
    // FId is the number shown in the display name; it is copied, while the collection ID is not.
    FId = ASource.FId;
    FName = ASource.FName;
    FJob = ASource.FJob;
    FEmail = ASource.FEmail;
    FPhone = ASource.FPhone;
    FDescription = ASource.FDescription;
    FResourcePaymentRate = ASource.FResourcePaymentRate;
    FStandardRate = ASource.FStandardRate;
    FAvailableFrom = ASource.FAvailableFrom;
    FAvailableTo = ASource.FAvailableTo;
    FIsWorkingWeekends = ASource.FIsWorkingWeekends;
    FIsWorkingOvertime = ASource.FIsWorkingOvertime;
    FDayOffStartDate = ASource.FDayOffStartDate;
    FDayOffEndDate = ASource.FDayOffEndDate;
    FRoles->Assign(*ASource.FRoles);
    FCustomFields->Assign(*ASource.FCustomFields);
    FAssignmentTasks->Assign(*ASource.FAssignmentTasks);
}

QString THuman::GetDisplayName() const
{
    // An FId of 0 or less shows the name alone.
    return FId > 0 ? QStringLiteral("%1 - %2").arg(FId).arg(FName) : FName;
}

void THuman::AddDefaultRoles()
{
    if (THumanResource* people = HumanResource())
        FRoles->Assign(*people->DefaultRoles());
}

TRole* THuman::AddRole(const QString& ARoleName, const QString& ADescription)
{
    TRole* role = FRoles->Add();
    role->SetRoleName(ARoleName);
    role->SetDescription(ADescription);
    return role;
}

TCustomField* THuman::AddCustomField(const QString& AName, const QString& ADataType)
{
    TCustomField* field = FCustomFields->Add();
    field->SetName(AName);
    field->SetDataType(ADataType);
    return field;
}

TAssignmentTask* THuman::AddAssignmentTask(const TGUID& FGUID, const QString& ATaskName, double AUnits)
{
    // An existing assignment to the bar is reused, so a second call for the same bar updates the
    // first assignment instead of adding another.
    TAssignmentTask* task = FAssignmentTasks->FindTaskBarByGUID(FGUID);
    if (!task)
        task = FAssignmentTasks->AddForTaskBar(FGUID);
    task->SetTaskName(ATaskName);
    task->SetUnits(AUnits);
    return task;
}

QString THuman::GetRolesAsString() const
{
    QStringList names;
    for (int i = 0; i < FRoles->Count(); ++i) {
        QString name = FRoles->GetItem(i)->RoleName();
        // A lone empty name is quoted so that it still shows. Names with spaces, control
        // characters, commas or quotes are quoted, with inner quotes doubled: project manager
        // becomes "project manager".
        bool quote = name.isEmpty() && FRoles->Count() == 1;
        for (QChar c : name)
            if (c.unicode() <= u' ' || c == QLatin1Char(',') || c == QLatin1Char('"'))
                quote = true;
        if (quote)
            name = QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        names << name;
    }
    // After joining, every comma gets a following space: Foreman,"project manager" reads Foreman,
    // "project manager".
    return names.join(QLatin1Char(',')).replace(QLatin1Char(','), QStringLiteral(", "));
}

QString THuman::GetAssignmentsInfo() const
{
    // One block per assignment, with CRLF line ends and 34-dash separators; units keep two
    // decimals and zero dates show as unset.
    const QString line = QString(34, QLatin1Char('-'));
    const QString crlf = QStringLiteral("\r\n");
    QString info = QStringLiteral("工作任务分配:") + crlf + line + crlf;
    for (int i = 0; i < FAssignmentTasks->Count(); ++i) {
        const TAssignmentTask* task = FAssignmentTasks->GetItem(i);
        info += QStringLiteral("任务GUID: ") + GUIDToString(task->TaskBar_GUID()) + crlf;
        info += QStringLiteral("任务名称: ") + task->TaskName() + crlf;
        info += QStringLiteral("分配单位: %1").arg(task->Units(), 0, 'f', 2) + crlf;
        info += QStringLiteral("开始日期: ") +
                (task->StartDate() == 0 ? QStringLiteral("未设置") : ShortDateText(task->StartDate())) + crlf;
        info += QStringLiteral("结束日期: ") +
                (task->EndDate() == 0 ? QStringLiteral("未设置") : ShortDateText(task->EndDate())) + crlf;
        info += QStringLiteral("完成状态: ") + BoolText(task->IsCompleted()) + crlf;
        info += line + crlf;
    }
    return info;
}

// --- People list ------------------------------------------------------------------------------

THumanResource::THumanResource(TCustomGanttChart* AOwner)
    : FOwner(AOwner), FDefaultRoles(std::make_unique<TRoles>())
{
    // Eight default roles, copied into each person that Add or Insert creates.
    for (const char* name : {"undefined", "project manager", "Architect", "Bricklayer", "Foreman", "Decorator",
                             "Excavator operator", "Roofer"})
        FDefaultRoles->Add()->SetRoleName(QString::fromLatin1(name));
}

THumanResource::~THumanResource() = default;

std::unique_ptr<THuman> THumanResource::CreateItem()
{
    return std::unique_ptr<THuman>(new THuman());
}

THuman* THumanResource::Add()
{
    // The default roles are copied after the base Add, then the chart is refreshed unless it is
    // loading.
    THuman* human = TOwnedCollection<THuman>::Add();
    human->AddDefaultRoles();
    Refresh();
    return human;
}

THuman* THumanResource::Insert(int Index)
{
    THuman* human = static_cast<THuman*>(InsertItem(Index, CreateItem()));
    human->AddDefaultRoles();
    Refresh();
    return human;
}

THuman* THumanResource::AddHuman(const THuman& Value)
{
    // The guard's destructor calls EndUpdate even if Add or Assign throws, so the bracket stays
    // balanced; the default roles come first and Assign then copies the source's fields and lists.
    BeginUpdate();
    struct TEnd {
        THumanResource* people;
        ~TEnd() { people->EndUpdate(); }
    } end{this};
    THuman* human = Add();
    human->Assign(Value);
    return human;
}

bool THumanResource::Remove(THuman* HumanToRemove)
{
    // Searches from the end and deletes by index; returns false when the person is not in the
    // list.
    for (int i = Count() - 1; i >= 0; --i)
        if (GetItem(i) == HumanToRemove) {
            Delete(i);
            return true;
        }
    return false;
}

void THumanResource::Clear()
{
    TCollectionBase::Clear();
    // The kept assignments of leaving bars are dropped too, so a bar entering later brings none
    // back.
    FKeptAssignments.clear();
    Refresh();
}

THuman* THumanResource::FindHumanID(int Id) const
{
    // A linear search on the person's Id; FindByID keys on ID() instead.
    for (int i = 0; i < Count(); ++i)
        if (GetItem(i)->Id() == Id)
            return GetItem(i);
    return nullptr;
}

THuman* THumanResource::FindByID(int AID) const
{
    // Many bars come back at once in an undo: each of their people is found without a pass
    // over the list.
    if (!FByIDValid) {
        // Rebuilt after any list-wide notice; emplace keeps the first person for each ID.
        FByID.clear();
        for (int i = 0; i < Count(); ++i)
            FByID.emplace(GetItem(i)->ID(), GetItem(i));
        FByIDValid = true;
    }
    const auto it = FByID.find(AID);
    return it == FByID.end() ? nullptr : it->second;
}

TRole* THumanResource::AddRole(const QString& ARoleName, const QString& ADescription)
{
    // Adds to the default roles only, which later Add and Insert calls copy; people already in the
    // list keep their roles.
    TRole* role = FDefaultRoles->Add();
    role->SetRoleName(ARoleName);
    role->SetDescription(ADescription);
    return role;
}

bool THumanResource::RoleExists(const QString& ARoleName) const
{
    return FDefaultRoles->RoleExists(ARoleName);
}

void THumanResource::Refresh()
{
    // Skipped while the chart loads, so a run of additions does not update it each time.
    if (FOwner && !FOwner->IsLoading())
        FOwner->Update();
}

void THumanResource::Update(TCollectionItem*)
{
    Refresh();
}

void THumanResource::Notify(TCollectionItem* AItem)
{
    // Only list changes can change which person holds which ID; every notice also goes to
    // AssignmentsChanged.
    if (!AItem)
        FByIDValid = false;
    AssignmentsChanged();
}

void THumanResource::BeginUpdate()
{
    TCollectionBase::BeginUpdate();
    // The chart's update bracket opens and closes with this list's own, unless the chart is being
    // destroyed.
    if (FOwner && !FOwner->IsDestroying())
        FOwner->BeginUpdate();
}

void THumanResource::EndUpdate()
{
    TCollectionBase::EndUpdate();
    if (FOwner && !FOwner->IsDestroying())
        FOwner->EndUpdate();
}

const std::unordered_map<TGUID, std::vector<TBarAssignment>>& THumanResource::AssignmentIndex() const
{
    // Built lazily: for each bar GUID, every person's assignments to it, stable-sorted by
    // AssignmentOrder so that equal orders keep the person-then-list order.
    if (FAssignmentIndexValid)
        return FAssignmentIndex;
    FAssignmentIndex.clear();
    for (int i = 0; i < Count(); ++i) {
        THuman* human = GetItem(i);
        const TAssignmentTasks* tasks = human->AssignmentTasks();
        for (int t = 0; tasks && t < tasks->Count(); ++t) {
            TAssignmentTask* task = tasks->GetItem(t);
            FAssignmentIndex[task->TaskBar_GUID()].push_back({human, task});
        }
    }
    for (auto& [guid, list] : FAssignmentIndex)
        std::stable_sort(list.begin(), list.end(), [](const TBarAssignment& a, const TBarAssignment& b) {
            return a.Task->AssignmentOrder() < b.Task->AssignmentOrder();
        });
    FAssignmentIndexValid = true;
    return FAssignmentIndex;
}

std::vector<TBarAssignment> THumanResource::AssignmentsOf(const TGUID& ABarGUID) const
{
    std::vector<TBarAssignment> result;
    const auto& index = AssignmentIndex();
    const auto it = index.find(ABarGUID);
    if (it == index.end())
        return result;
    // Keeps only each person's first, lowest-order assignment: if P has orders 3 and 7 on the bar
    // and Q has 5, the result is P(3), Q(5).
    std::unordered_set<const THuman*> seen;
    for (const TBarAssignment& a : it->second)
        if (seen.insert(a.Human).second)
            result.push_back(a);
    return result;
}

TAssignmentTask* THumanResource::FindAssignment(const TGUID& ABarGUID, const THuman* AHuman) const
{
    // Null for a person outside this list; otherwise that person's first assignment to the bar.
    if (!AHuman || AHuman->HumanResource() != this)
        return nullptr;
    return AHuman->AssignmentTasks()->FindTaskBarByGUID(ABarGUID);
}

void THumanResource::TaskBarLeft(const TGUID& ABarGUID)
{
    const auto& index = AssignmentIndex();
    const auto it = index.find(ABarGUID);
    if (it == index.end())
        return;
    // A copy, since the deletions below change the persons' lists and send notices while the index
    // entry still exists.
    const std::vector<TBarAssignment> assignments = it->second;
    // Appended, so these records join any still kept for this bar.
    std::vector<TKeptAssignment>& kept = FKeptAssignments[ABarGUID];
    // The index names every assignment of the bar: each goes without a search of what its
    // person holds, so that many bars leaving cost what their assignments count. Each keeps
    // its place in its person's list, for the way back.
    FKeepAssignmentIndex = true;
    for (const TBarAssignment& a : assignments) {
        const TAssignmentTask* t = a.Task;
        // The record holds the person's ID rather than a pointer, so the person is looked up again
        // on return, and it holds the order, so the assignment sorts as it did.
        TKeptAssignment k{a.Human->ID(), {}, t->AssignmentOrder(), t->TaskName(), t->Units(), t->StartDate(),
                          t->EndDate(), t->Description(), t->IsCompleted()};
        // DeleteTask fills in the place that ReturnTask will need.
        a.Human->AssignmentTasks()->DeleteTask(a.Task, &k.Place);
        kept.push_back(std::move(k));
    }
    FKeepAssignmentIndex = false;
    // The other bars' entries point to assignments that stay where they are.
    FAssignmentIndex.erase(ABarGUID);
}

void THumanResource::TaskBarEntered(const TGUID& ABarGUID)
{
    const auto it = FKeptAssignments.find(ABarGUID);
    if (it == FKeptAssignments.end())
        return;
    // Moved out and erased before anything returns, so a second entry of the bar finds nothing to
    // bring back.
    const std::vector<TKeptAssignment> kept = std::move(it->second);
    FKeptAssignments.erase(it);
    // The index gains the returning assignments instead of being rebuilt: an undo brings
    // back bars among others that come and go, each of which would rebuild it.
    FKeepAssignmentIndex = true;
    std::vector<TBarAssignment> returned;
    for (const TKeptAssignment& k : kept) {
        THuman* human = FindByID(k.HumanID);
        // An assignment whose person has left since is dropped.
        if (!human)
            continue;
        // Back in its place in the person's list, under its old number; the list's look-up
        // of bars is rebuilt when next asked.
        TAssignmentTask* task = human->AssignmentTasks()->ReturnTask(k.Place);
        // The fields are set directly, so no change notice or bar look-up update is sent for each
        // field.
        task->FTaskBar_GUID = ABarGUID;
        task->FTaskName = k.TaskName;
        task->FUnits = k.Units;
        task->FStartDate = k.StartDate;
        task->FEndDate = k.EndDate;
        task->FDescription = k.Description;
        task->FIsCompleted = k.IsCompleted;
        task->FOrder = k.Order;
        returned.push_back({human, task});
    }
    FKeepAssignmentIndex = false;
    // An invalid index gains nothing here, since its next build reads the persons' lists; a valid
    // one is re-sorted so the returned assignments stand in their old order.
    if (FAssignmentIndexValid && !returned.empty()) {
        std::vector<TBarAssignment>& list = FAssignmentIndex[ABarGUID];
        list.insert(list.end(), returned.begin(), returned.end());
        std::stable_sort(list.begin(), list.end(), [](const TBarAssignment& a, const TBarAssignment& b) {
            return a.Task->AssignmentOrder() < b.Task->AssignmentOrder();
        });
    }
}
