#pragma once

// The small date picker: one month calendar with week numbers and an OK button.

#include <QDialog>

#include "datetime.h"

class QCalendarWidget;
class QPushButton;

class TfrmCalendar : public QDialog {
    Q_OBJECT
public:
    // Shows and selects AStartDate.
    TfrmCalendar(QWidget* AOwner, TDateTime AStartDate);

    TDateTime SelectedDate() const;

    QCalendarWidget* CalendarView1;
    QPushButton* Button1;
};
