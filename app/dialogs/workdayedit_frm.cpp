/*
 * Edits the base calendar's weekend rules and its single working and non-working dates. ShowData
 * reads the calendar into a TState (Saturday and Sunday flags plus two date lists) and shows it.
 * Each add button asks RoomFor whether the calendar still has space before a date is picked.
 * CheckInput repeats that check and tries a full rebuild on a copy. AssignValue compares the
 * dialog's state with the calendar's and, only when they differ and a rebuild of a copy succeeds,
 * assigns that copy back. Rebuild replaces only categories made wholly of the four captions below
 * and leaves every other category in place.
 */
#include "workdayedit_frm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "calendar_frm.h"
#include "ganttcalendar.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "messages.h"

namespace {

// Captions marking the calendar elements this dialog reads and writes; elements with any other
// caption are left untouched.
const QString kWeekEnds6 = QStringLiteral("WeekEnds6");
const QString kWeekEnds7 = QStringLiteral("WeekEnds7");
const QString kWorkDate = QStringLiteral("WorkDate");
const QString kNotWorkDate = QStringLiteral("NotWorkDate");

bool IsDialogCaption(const QString& ACaption)
{
    return ACaption == kWeekEnds6 || ACaption == kWeekEnds7 || ACaption == kWorkDate || ACaption == kNotWorkDate;
}

// A category the dialog shows completely: every element of every exception has one of its
// four captions (and at least one element exists).
bool IsDialogCategory(const TDateCategory* ACategory)
{
    int elements = 0;
    for (int e = 0; e < ACategory->Count(); ++e) {
        const TBaseDateException* ex = ACategory->Exception(e);
        for (int i = 0; ex && i < ex->ExceptionListCount(); ++i) {
            if (!IsDialogCaption(ex->ExceptionList(i).ACaption))
                return false;
            ++elements;
        }
    }
    // A category with no elements at all gives false, so Rebuild leaves it in place.
    return elements > 0;
}

void Inform(TResId AText)
{
    MessageDlg(ResStr(AText), TMsgDlgType::mtInformation, TMsgDlgButtons{TMsgDlgBtn::mbOK});
}

} // namespace

TfrmWorkDayEdit::TfrmWorkDayEdit(QWidget* AOwner) : TPropertyDialog(AOwner)
{
    SetTitle(TResId::rsDlgOptions);
    auto* columns = new QHBoxLayout;
    ContentLayout()->addLayout(columns, 1);

    auto list = [](QWidget* parent, const char* name) {
        auto* l = new QListWidget(parent);
        l->setObjectName(QString::fromLatin1(name));
        l->setMinimumSize(140, 160);
        return l;
    };

    auto* week = new QGroupBox(ResStr(TResId::rsDlgWeekday), Content());
    auto* weekLayout = new QVBoxLayout(week);
    CheckBoxSaturdayWork = new QCheckBox(ResStr(TResId::rsDlgSaturday), week);
    CheckBoxSaturdayWork->setObjectName(QStringLiteral("CheckBoxSaturdayWork"));
    CheckBoxSundayWork = new QCheckBox(ResStr(TResId::rsDlgSunday), week);
    CheckBoxSundayWork->setObjectName(QStringLiteral("CheckBoxSundayWork"));
    weekLayout->addWidget(CheckBoxSaturdayWork);
    weekLayout->addWidget(CheckBoxSundayWork);
    ListBoxWorkDay = list(week, "ListBoxWorkDay");
    weekLayout->addWidget(ListBoxWorkDay, 1);
    auto* workButtons = new QHBoxLayout;
    AddSpeedButton = AddButton(week, workButtons, "AddSpeedButton", ResStr(TResId::rsDlgAdd));
    DeleteSpeedButton = AddButton(week, workButtons, "DeleteSpeedButton", ResStr(TResId::rsDlgDelete));
    weekLayout->addLayout(workButtons);
    columns->addWidget(week, 1);

    auto* notWork = new QGroupBox(ResStr(TResId::rsDlgNonWorkingDay), Content());
    auto* notWorkLayout = new QVBoxLayout(notWork);
    ListBoxNotWorkDay = list(notWork, "ListBoxNotWorkDay");
    notWorkLayout->addWidget(ListBoxNotWorkDay, 1);
    auto* notWorkButtons = new QHBoxLayout;
    SpeedButton2 = AddButton(notWork, notWorkButtons, "SpeedButton2", ResStr(TResId::rsDlgAdd));
    SpeedButton1 = AddButton(notWork, notWorkButtons, "SpeedButton1", ResStr(TResId::rsDlgDelete));
    notWorkLayout->addLayout(notWorkButtons);
    auto* range = new QGridLayout;
    DateTimePicker_Start = new TDateEdit(notWork);
    DateTimePicker_Start->setObjectName(QStringLiteral("DateTimePicker_Start"));
    DateTimePicker_End = new TDateEdit(notWork);
    DateTimePicker_End->setObjectName(QStringLiteral("DateTimePicker_End"));
    range->addWidget(new QLabel(ResStr(TResId::rsDlgRangeStart), notWork), 0, 0);
    range->addWidget(DateTimePicker_Start, 0, 1);
    range->addWidget(new QLabel(ResStr(TResId::rsDlgRangeEnd), notWork), 1, 0);
    range->addWidget(DateTimePicker_End, 1, 1);
    auto* rangeButton = new QHBoxLayout;
    Button2 = AddButton(notWork, rangeButton, "Button2", ResStr(TResId::rsDlgAdd));
    range->addLayout(rangeButton, 2, 1);
    notWorkLayout->addLayout(range);
    columns->addWidget(notWork, 1);

    // The OK and Cancel buttons keep the names they have everywhere else in this dialog.
    OKButton->setObjectName(QStringLiteral("Button1"));
    CancelButton->setObjectName(QStringLiteral("ButtonCancel"));

    // The calendar picker opens at FPickerStart, which ShowData takes from the chart view's start
    // date. A cancelled picker adds nothing, and the add buttons check PickDate is set before
    // calling it.
    PickDate = [this](TDateTime& ADate) {
        TfrmCalendar picker(this, FPickerStart);
        if (picker.exec() != mrOk)
            return false;
        ADate = picker.SelectedDate();
        return true;
    };
    // A date the lists have no room for is refused before one is asked for.
    connect(AddSpeedButton, &QPushButton::clicked, this, [this] {
        TDateTime d = 0;
        if (RoomFor(1) && PickDate && PickDate(d))
            AddDate(ListBoxWorkDay, d);
    });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] {
        TDateTime d = 0;
        if (RoomFor(1) && PickDate && PickDate(d))
            AddDate(ListBoxNotWorkDay, d);
    });
    connect(DeleteSpeedButton, &QPushButton::clicked, this, [this] { DeleteSelected(ListBoxWorkDay); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { DeleteSelected(ListBoxNotWorkDay); });
    connect(Button2, &QPushButton::clicked, this, [this] { AddRange(); });
}

std::vector<TDateTime> TfrmWorkDayEdit::Dates(const QListWidget* AList) const
{
    std::vector<TDateTime> dates;
    for (int i = 0; i < AList->count(); ++i)
        dates.push_back(AList->item(i)->data(Qt::UserRole).toDouble());
    return dates;
}

void TfrmWorkDayEdit::AddDate(QListWidget* AList, TDateTime ADate)
{
    // The row shows the short date; the date itself travels with it, so that reading it back
    // never depends on the format.
    auto* item = new QListWidgetItem(QLocale().toString(ToQDate(ADate), QLocale::ShortFormat));
    // The stored value is DateOf(ADate), the same form CalendarState collects, so the dialog's
    // state and the calendar's compare alike.
    item->setData(Qt::UserRole, DateOf(ADate));
    AList->addItem(item);
}

void TfrmWorkDayEdit::AddRange()
{
    if (!CheckDates({DateTimePicker_Start, DateTimePicker_End}))
        return;
    const TDateTime start = DateTimePicker_Start->Date();
    const TDateTime end = DateTimePicker_End->Date();
    // A reversed range is refused with a message before any room is checked.
    if (start > end) {
        Inform(TResId::rsDlgStartAfterEnd);
        return;
    }
    // The whole range or none of it.
    if (!RoomFor(static_cast<qint64>(end - start) + 1))
        return;
    // One date per day, both ends included. Example: start 100 and end 102 give 102 - 100 + 1 = 3
    // dates, the count RoomFor was asked about.
    for (TDateTime d = start; d <= end; d += 1)
        AddDate(ListBoxNotWorkDay, d);
}

void TfrmWorkDayEdit::DeleteSelected(QListWidget* AList)
{
    QListWidgetItem* item = AList->currentItem();
    // The current item must also be selected; otherwise nothing is deleted and a message is shown.
    if (!item || !item->isSelected()) {
        Inform(TResId::rsDlgSelectItemToDelete);
        return;
    }
    delete AList->takeItem(AList->row(item));
}

TfrmWorkDayEdit::TState TfrmWorkDayEdit::CalendarState(const TGanttCalendar* ACalendar)
{
    TState s;
    for (int c = 0; c < ACalendar->Count(); ++c) {
        const TDateCategory* cat = ACalendar->GetCategory(c);
        for (int e = 0; cat && e < cat->Count(); ++e) {
            const TBaseDateException* ex = cat->Exception(e);
            for (int i = 0; ex && i < ex->ExceptionListCount(); ++i) {
                const TExceptionListElement el = ex->ExceptionList(i);
                // A weekend day counts as working only when some element with its caption has
                // AWorking set; otherwise the flag stays false. Dates are gathered from every
                // category, in the order they are found.
                if (el.ACaption == kWeekEnds6 && el.AWorking)
                    s.Saturday = true;
                else if (el.ACaption == kWeekEnds7 && el.AWorking)
                    s.Sunday = true;
                else if (el.ACaption == kWorkDate)
                    s.Work.push_back(DateOf(el.AStart));
                else if (el.ACaption == kNotWorkDate)
                    s.NotWork.push_back(DateOf(el.AStart));
            }
        }
    }
    return s;
}

TfrmWorkDayEdit::TState TfrmWorkDayEdit::DialogState() const
{
    TState s;
    s.Saturday = CheckBoxSaturdayWork->isChecked();
    s.Sunday = CheckBoxSundayWork->isChecked();
    s.Work = Dates(ListBoxWorkDay);
    s.NotWork = Dates(ListBoxNotWorkDay);
    return s;
}

void TfrmWorkDayEdit::ShowData(TGanttChart* AGanttChart)
{
    FChart = AGanttChart;
    // Cleared first, so a second ShowData does not append to the dates of the first.
    ListBoxWorkDay->clear();
    ListBoxNotWorkDay->clear();
    const TState s = CalendarState(AGanttChart->BaseCalendar());
    CheckBoxSaturdayWork->setChecked(s.Saturday);
    CheckBoxSundayWork->setChecked(s.Sunday);
    for (TDateTime d : s.Work)
        AddDate(ListBoxWorkDay, d);
    for (TDateTime d : s.NotWork)
        AddDate(ListBoxNotWorkDay, d);
    // Without a chart view the date pickers keep their values and FPickerStart is unchanged.
    if (TGanttChartView* view = AGanttChart->GanttChartView()) {
        // The span the chart scrolls over: the stored range widened to every bar, so that a
        // plan running past the range offers its later days too.
        DateTimePicker_Start->ShowDate(view->ScrollSpanStart());
        DateTimePicker_End->ShowDate(view->ScrollSpanEnd());
        FPickerStart = view->StartDate();
    }
}

void TfrmWorkDayEdit::Rebuild(TGanttCalendar* ACalendar, const TState& AState)
{
    // Categories the dialog shows completely are replaced; the others (row-level rules,
    // holidays of other captions) stay in front, so that the dialog's rules decide.
    for (int c = ACalendar->Count() - 1; c >= 0; --c)
        if (IsDialogCategory(ACalendar->GetCategory(c)))
            ACalendar->Delete(c, true);
    // Both weekend rules are always added, working or not: Saturday as day 6 and Sunday as day 7,
    // each in its own new category. After them comes one category per listed date.
    ACalendar->Add()->AddWeekException()->DeclareDayOfTheWeek(kWeekEnds6, 6, 6, AState.Saturday);
    ACalendar->SetModified();
    ACalendar->Add()->AddWeekException()->DeclareDayOfTheWeek(kWeekEnds7, 7, 7, AState.Sunday);
    ACalendar->SetModified();
    for (TDateTime d : AState.Work)
        ACalendar->Add()->AddYearException()->DeclareDate(kWorkDate, d, d, true);
    for (TDateTime d : AState.NotWork)
        ACalendar->Add()->AddYearException()->DeclareDate(kNotWorkDate, d, d, false);
    ACalendar->SetModified();
}

int TfrmWorkDayEdit::DateRoom(const TGanttCalendar* ACalendar)
{
    // What is left once the weekend and the categories the dialog does not show are in.
    TGanttCalendar trial(nullptr);
    trial.Assign(ACalendar);
    // An empty TState adds only the two weekend categories to the kept ones. The remainder is how
    // many dates both lists may hold together. Example: a limit of 100 with 30 observers after the
    // trial leaves room for 70.
    Rebuild(&trial, TState{});
    return TBaseGanttCalendar::MaxExceptions - trial.ExceptionObserverCount();
}

bool TfrmWorkDayEdit::RoomFor(qint64 AAdded)
{
    // With no chart bound yet there is nothing to measure against, so every add is allowed.
    if (!FChart)
        return true;
    const qint64 listed = ListBoxWorkDay->count() + ListBoxNotWorkDay->count();
    const int room = DateRoom(FChart->BaseCalendar());
    if (listed + AAdded <= room)
        return true;
    // An Add is refused before it lists anything: the message counts what the lists hold.
    const QString message = AAdded > 0
                                ? ResStr(TResId::rsDlgNoRoomForDates).arg(room).arg(listed).arg(AAdded)
                                : ResStr(TResId::rsDlgTooManyDates).arg(room).arg(listed).arg(listed - room);
    MessageDlg(message, TMsgDlgType::mtInformation, TMsgDlgButtons{TMsgDlgBtn::mbOK});
    return false;
}

bool TfrmWorkDayEdit::CheckInput()
{
    if (!FChart)
        return true;
    // AAdded 0 checks only what the lists already hold.
    if (!RoomFor(0))
        return false;
    // A trial on a copy: a calendar that cannot hold the dates is refused while the dialog is
    // still open, and the chart's calendar is never left half rebuilt.
    TGanttCalendar trial(nullptr);
    trial.Assign(FChart->BaseCalendar());
    try {
        Rebuild(&trial, DialogState());
    } catch (const std::exception& e) {
        MessageDlg(QString::fromUtf8(e.what()), TMsgDlgType::mtInformation, TMsgDlgButtons{TMsgDlgBtn::mbOK});
        return false;
    }
    return true;
}

bool TfrmWorkDayEdit::AssignValue(TGanttChart* AGanttChart)
{
    TGanttCalendar* cal = AGanttChart->BaseCalendar();
    const TState wanted = DialogState();
    // An equal state leaves the calendar untouched and reports no change.
    if (wanted == CalendarState(cal))
        return false;
    TGanttCalendar built(nullptr);
    built.Assign(cal);
    try {
        Rebuild(&built, wanted);
    } catch (const std::exception& e) {
        MessageDlg(QString::fromUtf8(e.what()), TMsgDlgType::mtInformation, TMsgDlgButtons{TMsgDlgBtn::mbOK});
        return false;
    }
    // Only a complete rebuild reaches the chart's calendar, in one Assign.
    cal->Assign(&built);
    return true;
}
