#pragma once

// The working-days dialog: whether Saturday and Sunday are worked, and lists of extra working
// and extra non-working dates of the chart's base calendar.

#include <functional>
#include <vector>

#include "dlgcontrols.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class TGanttCalendar;
class TGanttChart;

class TfrmWorkDayEdit : public TPropertyDialog {
    Q_OBJECT
public:
    explicit TfrmWorkDayEdit(QWidget* AOwner);

    // Fills the dialog from the chart's base calendar; the range pickers take the span the
    // Gantt view scrolls over.
    void ShowData(TGanttChart* AGanttChart);
    // Writes the weekend boxes and the two lists into the base calendar. Exceptions the dialog
    // does not show are kept; nothing is written when nothing changed. True when it changed.
    bool AssignValue(TGanttChart* AGanttChart);

    // The dates of a list, top to bottom.
    std::vector<TDateTime> Dates(const QListWidget* AList) const;
    void AddDate(QListWidget* AList, TDateTime ADate);
    // "Hinzufügen": every day from the start picker to the end picker to the non-working list,
    // or none of them when the lists have no room for all.
    void AddRange();
    // Either Delete button.
    void DeleteSelected(QListWidget* AList);

    // Asks for one date (the date picker by default); tests replace it.
    std::function<bool(TDateTime& ADate)> PickDate;

    QCheckBox* CheckBoxSaturdayWork;
    QCheckBox* CheckBoxSundayWork;
    QListWidget* ListBoxWorkDay;
    QPushButton* AddSpeedButton;
    QPushButton* DeleteSpeedButton;
    QListWidget* ListBoxNotWorkDay;
    QPushButton* SpeedButton1;
    QPushButton* SpeedButton2;
    TDateEdit* DateTimePicker_Start;
    TDateEdit* DateTimePicker_End;
    QPushButton* Button2;

protected:
    bool CheckInput() override;

private:
    struct TState {
        bool Saturday = false;
        bool Sunday = false;
        std::vector<TDateTime> Work, NotWork;
        friend bool operator==(const TState&, const TState&) = default;
    };
    TState DialogState() const;
    static TState CalendarState(const TGanttCalendar* ACalendar);
    // Rebuilds ACalendar from AState, keeping the categories that hold other exceptions;
    // throws when the calendar cannot hold them.
    static void Rebuild(TGanttCalendar* ACalendar, const TState& AState);
    // How many listed dates the calendar can hold beside the exceptions the dialog keeps.
    static int DateRoom(const TGanttCalendar* ACalendar);
    // Whether the lists can take AAdded dates more; when not, says how many they hold, the
    // limit and the dates that do not fit (for 0, how many to delete).
    bool RoomFor(qint64 AAdded);

    TGanttChart* FChart = nullptr;
    TDateTime FPickerStart = 0;
};
