#pragma once

// The project's people: the chart's people list (THumanResource) of persons (THuman) with
// their roles, user-defined fields, rates and task assignments (TAssignmentTask, naming a bar
// by GUID with assignment units).
//
// The people list owns every person; nothing creates a person outside it. An assignment is
// kept once, by the person: a task bar finds its people by looking its GUID up here, so a
// rate edited in the list reaches every bar, a removed person is assigned nowhere any more,
// and a bar's drag and undo copies (which share its GUID) see the same people. When the last
// bar with a GUID leaves the chart, the assignments that name it are taken from the people
// (and kept aside, so that an undo that brings the bar back brings them back too, each to its
// place in its person's list).

#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "datetime.h"
#include "guid.h"
#include "object.h"

class TCustomGanttChart;
class TCollectionBase;
class THuman;
class THumanResource;
class TAssignmentTask;

// A value of the wrong kind for a user-defined field.
class EInvalidCast : public std::runtime_error {
public:
    explicit EInvalidCast(const QString& AMessage) : std::runtime_error(AMessage.toStdString()), FMessage(AMessage) {}
    const QString& Message() const { return FMessage; }

private:
    QString FMessage;
};

// --- Owned collections --------------------------------------------------------------------
// Items live in index order and are owned by their collection; each gets a number (ID) that
// its collection never gives again. A change of an item or of the list reaches the collection's
// Update (once per change, or once at the end of a BeginUpdate/EndUpdate bracket). Index
// arguments outside 0 .. Count - 1 throw std::out_of_range.
class TCollectionItem : public TObject {
public:
    TCollectionBase* Collection() const { return FCollection; }
    int ID() const { return FID; }
    // -1 for an item of no collection.
    int Index() const;
    // Moves the item within its collection (clamped to the items).
    void SetIndex(int Value);
    virtual QString GetDisplayName() const { return QString(); }

protected:
    TCollectionItem() = default;
    // Tells the collection's Update (through its bracket) and its Notify.
    void Changed();
    // Tells only the collection's Notify.
    void NotifyCollection();

private:
    friend class TCollectionBase;
    TCollectionBase* FCollection = nullptr;
    int FID = 0;
    // The item's place among its collection's slots, gaps included.
    size_t FSlot = 0;
};

// Where an item stood when it was taken out of its collection: its number, the number of the
// item just before it (-1 at the front; it may be one that left before it), and when it left
// among the items of that collection.
struct TItemPlace {
    int ID = -1;
    int After = -1;
    uint64_t Left = 0;
};

class TCollectionBase : public TObject {
public:
    TCollectionBase() = default;
    ~TCollectionBase() override;
    TCollectionBase(const TCollectionBase&) = delete;
    TCollectionBase& operator=(const TCollectionBase&) = delete;

    int Count() const { return static_cast<int>(FItems.size() - FGaps); }
    void Delete(int Index);
    void Clear();
    int IndexOf(const TCollectionItem* AItem) const;
    virtual void BeginUpdate();
    virtual void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }
    // How many items the collections of the calling thread have looked at or moved so far:
    // read by index, compared in a search, shifted by an insert, a delete or a move. Tests
    // read it to see that work on many items grows with their number, not with its square.
    static uint64_t ItemVisits();

protected:
    TCollectionItem* ItemAt(int Index) const;
    // Index clamped to 0 .. Count.
    TCollectionItem* InsertItem(int Index, std::unique_ptr<TCollectionItem> AItem);
    void MoveItem(int AFrom, int ATo);
    // Deletes that item of this collection without a search and without moving the others
    // at once: its slot stays empty until the items are next reached by index (or until
    // half of the slots are empty), so that taking many items out costs one pass over the
    // list, not one per item. False for an item of another collection. With APlace, tells
    // where the item stood, for ReturnItem.
    bool DeleteItem(TCollectionItem* AItem, TItemPlace* APlace = nullptr);
    // Appends an item that DeleteItem took out, under its old number; before the items are
    // next reached by index it moves back after the item it followed (when that one is here
    // again), so that items taken out and returned in any order stand as they stood. One
    // whose neighbour is gone for good stays last.
    TCollectionItem* ReturnItem(std::unique_ptr<TCollectionItem> AItem, const TItemPlace& APlace);
    // An item changed (AItem) or the list changed (nullptr); not called inside a bracket,
    // whose end calls it once with nullptr.
    virtual void Update(TCollectionItem* AItem) {}
    // Every change, at once, also inside a bracket.
    virtual void Notify(TCollectionItem* AItem) {}
    void Changed(TCollectionItem* AItem);

private:
    friend class TCollectionItem;
    // Closes the empty slots that DeleteItem left, keeping the items' order, and puts the
    // returned items in their places.
    void CloseGaps() const;
    void PlaceReturned() const;
    void Renumber(size_t AFrom) const;

    struct TReturned {
        TCollectionItem* Item;
        TItemPlace Place;
    };

    mutable std::vector<std::unique_ptr<TCollectionItem>> FItems;
    mutable size_t FGaps = 0;
    // The number of the item that left each empty slot, so that the next one taken out
    // beside it can name it.
    mutable std::unordered_map<size_t, int> FLeftSlots;
    // Returned items, appended, waiting for their places.
    mutable std::vector<TReturned> FReturned;
    uint64_t FLeaves = 0;
    int FNextID = 0;
    int FUpdateCount = 0;
};

template <class T>
class TOwnedCollection : public TCollectionBase {
public:
    T* GetItem(int Index) const { return static_cast<T*>(ItemAt(Index)); }
    T* Items(int Index) const { return GetItem(Index); }
    // Copies Value into the item at Index.
    void SetItem(int Index, const T& Value) { GetItem(Index)->Assign(Value); }
    T* Add() { return static_cast<T*>(InsertItem(Count(), CreateItem())); }
    // Replaces all items by copies of the source's.
    void Assign(const TOwnedCollection<T>& ASource)
    {
        if (&ASource == this)
            return;
        BeginUpdate();
        struct TEnd {
            TCollectionBase* c;
            ~TEnd() { c->EndUpdate(); }
        } end{this};
        Clear();
        for (int i = 0; i < ASource.Count(); ++i)
            Add()->Assign(*ASource.GetItem(i));
    }

protected:
    virtual std::unique_ptr<T> CreateItem() = 0;
};

// --- Roles ------------------------------------------------------------------------------------
class TRole : public TCollectionItem {
public:
    TRole() = default;
    const QString& RoleName() const { return FRoleName; }
    void SetRoleName(const QString& Value);
    const QString& Description() const { return FDescription; }
    void SetDescription(const QString& Value);
    void Assign(const TRole& ASource);
    // RoleName, then " (Description)" when there is one.
    QString GetDisplayName() const override;

private:
    QString FRoleName;
    QString FDescription;
};

class TRoles : public TOwnedCollection<TRole> {
public:
    // The first role of that name, comparing the letters A to Z regardless of case.
    TRole* FindByName(const QString& ARoleName) const;
    bool RoleExists(const QString& ARoleName) const { return FindByName(ARoleName) != nullptr; }

protected:
    std::unique_ptr<TRole> CreateItem() override { return std::make_unique<TRole>(); }
};

// --- User-defined fields ---------------------------------------------------------------------
class TCustomField : public TCollectionItem {
public:
    TCustomField() = default;
    const QString& Name() const { return FName; }
    void SetName(const QString& Value);
    // "text", "integer", "date", "double" or "boolean"; other texts are stored but give no
    // check and no value text.
    const QString& DataType() const { return FDataType; }
    void SetDataType(const QString& Value);
    const QVariant& Value() const { return FValue; }
    // Stores a value of a kind the data type accepts; throws EInvalidCast for another kind
    // (the value stays); a field of another data type stores nothing.
    void SetValue(const QVariant& AValue);
    // The value as text by the data type; empty for a value that does not convert (a value
    // read from a file may not match its data type).
    QString GetValueAsString() const;
    QString ValueAsString() const { return GetValueAsString(); }
    void Assign(const TCustomField& ASource);
    // Name, then " [DataType]" when there is one.
    QString GetDisplayName() const override;

private:
    QString FName;
    QVariant FValue;
    QString FDataType;
};

class TCustomFields : public TOwnedCollection<TCustomField> {
public:
    TCustomField* FindByName(const QString& AName) const;

protected:
    std::unique_ptr<TCustomField> CreateItem() override { return std::make_unique<TCustomField>(); }
};

// --- Task assignments ---------------------------------------------------------------------
class TAssignmentTask : public TCollectionItem {
public:
    TAssignmentTask() = default;
    // Each setter stores a different value and tells its collection.
    const TGUID& TaskBar_GUID() const { return FTaskBar_GUID; }
    void SetTaskBar_GUID(const TGUID& Value);
    const QString& TaskName() const { return FTaskName; }
    void SetTaskName(const QString& Value);
    double Units() const { return FUnits; }
    void SetUnits(double Value);
    // 0 means not set.
    TDateTime StartDate() const { return FStartDate; }
    void SetStartDate(TDateTime Value);
    TDateTime EndDate() const { return FEndDate; }
    void SetEndDate(TDateTime Value);
    const QString& Description() const { return FDescription; }
    void SetDescription(const QString& Value);
    bool IsCompleted() const { return FIsCompleted; }
    void SetIsCompleted(bool Value);
    void Assign(const TAssignmentTask& ASource);
    // TaskName, then " (units)" when the units are not 0.
    QString GetDisplayName() const override;

    // Order in which the assignments were made in the people list; a bar lists its people
    // in this order.
    int64_t AssignmentOrder() const { return FOrder; }

private:
    friend class TAssignmentTasks;
    friend class THumanResource;
    TGUID FTaskBar_GUID;
    QString FTaskName;
    double FUnits = 0;
    TDateTime FStartDate = 0;
    TDateTime FEndDate = 0;
    QString FDescription;
    bool FIsCompleted = false;
    int64_t FOrder = 0;
};

class TAssignmentTasks : public TOwnedCollection<TAssignmentTask> {
public:
    explicit TAssignmentTasks(THuman* AOwner = nullptr) : FOwner(AOwner) {}
    THuman* Owner() const { return FOwner; }
    // The first assignment of that bar; nullptr when none.
    TAssignmentTask* FindTaskBarByGUID(const TGUID& AGUID) const;
    // Deletes the first assignment of that bar; False when there is none.
    bool DeleteByTaskBarGUID(const TGUID& AGUID);
    // Deletes that assignment of this list (see DeleteItem); False for one of another list.
    bool DeleteTask(TAssignmentTask* ATask, TItemPlace* APlace = nullptr) { return DeleteItem(ATask, APlace); }
    // A new assignment in the place that DeleteTask told (see ReturnItem).
    TAssignmentTask* ReturnTask(const TItemPlace& APlace)
    {
        return static_cast<TAssignmentTask*>(ReturnItem(CreateItem(), APlace));
    }
    // Appends an assignment of that bar.
    TAssignmentTask* AddForTaskBar(const TGUID& AGUID);

protected:
    std::unique_ptr<TAssignmentTask> CreateItem() override;
    void Notify(TCollectionItem* AItem) override;

private:
    friend class TAssignmentTask;
    void TaskBarChanged() { FFirstOfBarValid = false; }

    THuman* FOwner;
    // The first assignment of each bar, built on the first look-up after a change of the
    // list or of a bar; an append through AddForTaskBar keeps it, so that a person's
    // assignments are added in linear time.
    mutable std::unordered_map<TGUID, TAssignmentTask*> FFirstOfBar;
    mutable bool FFirstOfBarValid = false;
};

// One person assigned to one bar.
struct TBarAssignment {
    THuman* Human = nullptr;
    TAssignmentTask* Task = nullptr;
};

// --- Person ------------------------------------------------------------------------------------
class THuman : public TCollectionItem {
public:
    ~THuman() override;

    THumanResource* HumanResource() const;

    int Id() const { return FId; }
    void SetId(int Value) { FId = Value; }
    const QString& Name() const { return FName; }
    void SetName(const QString& Value) { FName = Value; }
    const QString& Job() const { return FJob; }
    void SetJob(const QString& Value) { FJob = Value; }
    const QString& Phone() const { return FPhone; }
    void SetPhone(const QString& Value) { FPhone = Value; }
    const QString& Email() const { return FEmail; }
    void SetEmail(const QString& Value) { FEmail = Value; }
    const QString& Description() const { return FDescription; }
    void SetDescription(const QString& Value) { FDescription = Value; }
    // Per working hour.
    double StandardRate() const { return FStandardRate; }
    void SetStandardRate(double Value);
    double ResourcePaymentRate() const { return FResourcePaymentRate; }
    void SetResourcePaymentRate(double Value) { FResourcePaymentRate = Value; }
    TDateTime AvailableFrom() const { return FAvailableFrom; }
    void SetAvailableFrom(TDateTime Value) { FAvailableFrom = Value; }
    TDateTime AvailableTo() const { return FAvailableTo; }
    void SetAvailableTo(TDateTime Value) { FAvailableTo = Value; }
    bool IsWorkingWeekends() const { return FIsWorkingWeekends; }
    void SetIsWorkingWeekends(bool Value) { FIsWorkingWeekends = Value; }
    bool IsWorkingOvertime() const { return FIsWorkingOvertime; }
    void SetIsWorkingOvertime(bool Value) { FIsWorkingOvertime = Value; }
    // One period of leave; 0 means not set.
    TDateTime DayOffStartDate() const { return FDayOffStartDate; }
    void SetDayOffStartDate(TDateTime Value);
    TDateTime DayOffEndDate() const { return FDayOffEndDate; }
    void SetDayOffEndDate(TDateTime Value);

    // Totals over the person's assignments, computed when read, with the measure of the
    // bars' costs: TotalLoad is the sum of each assigned bar's working hours × units (a bar
    // not in the chart counts no hours), TotalCost that load × StandardRate.
    double TotalLoad() const;
    double TotalCost() const;
    double CalculateTotalCost() const { return TotalCost(); }
    double GetTotalUnits() const;
    double TotalUnits() const { return GetTotalUnits(); }
    // Length of the leave in days; 0 while its start is not set.
    double GetTotalDuration() const;
    double TotalDuration() const { return GetTotalDuration(); }
    bool IsOnDayOff(TDateTime ADate) const;

    TRoles* Roles() const { return FRoles.get(); }
    void SetRoles(const TRoles& Value) { FRoles->Assign(Value); }
    TCustomFields* CustomFields() const { return FCustomFields.get(); }
    void SetCustomFields(const TCustomFields& Value) { FCustomFields->Assign(Value); }
    TAssignmentTasks* AssignmentTasks() const { return FAssignmentTasks.get(); }
    void SetAssignmentTasks(const TAssignmentTasks& Value) { FAssignmentTasks->Assign(Value); }
    int GetRoleCount() const { return FRoles->Count(); }
    int RoleCount() const { return GetRoleCount(); }
    int GetCustomFieldCount() const { return FCustomFields->Count(); }
    int CustomFieldCount() const { return GetCustomFieldCount(); }
    int GetAssignmentTasksCount() const { return FAssignmentTasks->Count(); }
    int AssignmentTasksCount() const { return GetAssignmentTasksCount(); }

    // Copies every field, the roles, fields and assignments included.
    void Assign(const THuman& ASource);
    // Name, or "Id - Name" when the id is above 0.
    QString GetDisplayName() const override;
    // The roles become copies of the people list's default roles.
    void AddDefaultRoles();
    TRole* AddRole(const QString& ARoleName, const QString& ADescription);
    TCustomField* AddCustomField(const QString& AName, const QString& ADataType);
    // Creates the assignment of that bar or updates its name and units.
    TAssignmentTask* AddAssignmentTask(const TGUID& FGUID, const QString& ATaskName, double AUnits);
    // The role names joined by ", ", names with blanks, commas or quotes in double quotes.
    QString GetRolesAsString() const;
    // A report of the assignments, one line each ending in CR LF.
    QString GetAssignmentsInfo() const;

private:
    friend class THumanResource;
    friend class TAssignmentTasks;
    THuman();
    void AssignmentsChanged();

    int FId = 0;
    QString FName;
    QString FJob;
    QString FPhone;
    QString FEmail;
    double FStandardRate = 0;
    QString FDescription;
    double FResourcePaymentRate = 0;
    TDateTime FAvailableFrom;
    TDateTime FAvailableTo;
    bool FIsWorkingWeekends = false;
    bool FIsWorkingOvertime = false;
    TDateTime FDayOffStartDate = 0;
    TDateTime FDayOffEndDate = 0;
    std::unique_ptr<TRoles> FRoles;
    std::unique_ptr<TCustomFields> FCustomFields;
    std::unique_ptr<TAssignmentTasks> FAssignmentTasks;
};

// --- People list ------------------------------------------------------------------------------
class THumanResource : public TOwnedCollection<THuman> {
public:
    // Starts with the eight default roles.
    explicit THumanResource(TCustomGanttChart* AOwner);
    ~THumanResource() override;

    TCustomGanttChart* GetOwner() const { return FOwner; }
    TRoles* DefaultRoles() const { return FDefaultRoles.get(); }

    // A new person with copies of the default roles; the chart repaints.
    THuman* Add();
    // A new person that copies every field of Value.
    THuman* AddHuman(const THuman& Value);
    // Index clamped to 0 .. Count.
    THuman* Insert(int Index);
    // False for a person that is not in this list.
    bool Remove(THuman* HumanToRemove);
    void Clear();
    // The first person with that Id; nullptr when none.
    THuman* FindHumanID(int Id) const;
    // Appends a default role; people that exist already keep their roles.
    TRole* AddRole(const QString& ARoleName, const QString& ADescription);
    bool RoleExists(const QString& ARoleName) const;
    // Repaints the chart unless it is loading.
    void Refresh();
    void BeginUpdate() override;
    void EndUpdate() override;

    // The people assigned to a bar, in assignment order, each once (with its first
    // assignment of the bar).
    std::vector<TBarAssignment> AssignmentsOf(const TGUID& ABarGUID) const;
    // The first assignment of that person to that bar; nullptr for none or a person of
    // another list.
    TAssignmentTask* FindAssignment(const TGUID& ABarGUID, const THuman* AHuman) const;

    // The chart tells when the last bar with a GUID leaves it (its assignments are taken
    // from the people and kept aside) and when a bar with a GUID enters it (assignments kept
    // aside for it return to the people that still exist).
    void TaskBarLeft(const TGUID& ABarGUID);
    void TaskBarEntered(const TGUID& ABarGUID);

protected:
    std::unique_ptr<THuman> CreateItem() override;
    void Update(TCollectionItem* AItem) override;
    void Notify(TCollectionItem* AItem) override;

private:
    friend class THuman;
    friend class TAssignmentTasks;
    void AssignmentsChanged()
    {
        if (!FKeepAssignmentIndex)
            FAssignmentIndexValid = false;
    }
    int64_t NextAssignmentOrder() { return ++FAssignmentOrder; }
    THuman* FindByID(int AID) const;
    const std::unordered_map<TGUID, std::vector<TBarAssignment>>& AssignmentIndex() const;

    struct TKeptAssignment {
        int HumanID = 0;
        TItemPlace Place;
        int64_t Order = 0;
        QString TaskName;
        double Units = 0;
        TDateTime StartDate = 0;
        TDateTime EndDate = 0;
        QString Description;
        bool IsCompleted = false;
    };

    TCustomGanttChart* FOwner;
    std::unique_ptr<TRoles> FDefaultRoles;
    int64_t FAssignmentOrder = 0;
    // Every assignment of every person by bar GUID, in assignment order; rebuilt on the
    // first question after a change.
    mutable std::unordered_map<TGUID, std::vector<TBarAssignment>> FAssignmentIndex;
    mutable bool FAssignmentIndexValid = false;
    // Set while the assignments of one bar are taken out: the index then only loses that
    // bar's entry, so that deleting many bars does not rebuild it for each.
    bool FKeepAssignmentIndex = false;
    std::unordered_map<TGUID, std::vector<TKeptAssignment>> FKeptAssignments;
    // The people by their numbers in this list; rebuilt on the first look-up after the list
    // changed.
    mutable std::unordered_map<int, THuman*> FByID;
    mutable bool FByIDValid = false;
};
