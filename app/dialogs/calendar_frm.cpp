/*
 * A modal date picker: it opens on AStartDate, closes with mrOk from the button or an activated
 * date, and SelectedDate turns the calendar's QDate back into a TDateTime.
 */
#include "calendar_frm.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "ganttresources.h"
#include "messages.h"

TfrmCalendar::TfrmCalendar(QWidget* AOwner, TDateTime AStartDate) : QDialog(AOwner)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(ResStr(TResId::rsDlgCalendar));
    auto* lay = new QVBoxLayout(this);
    CalendarView1 = new QCalendarWidget(this);
    CalendarView1->setObjectName(QStringLiteral("CalendarView1"));
    // With ISO week numbers and Monday as the first day, each row of the month lines up with one
    // numbered ISO week.
    CalendarView1->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    CalendarView1->setFirstDayOfWeek(Qt::Monday);
    CalendarView1->setSelectedDate(ToQDate(AStartDate));
    lay->addWidget(CalendarView1, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    Button1 = new QPushButton(ResStr(TResId::rsOK), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    row->addWidget(Button1);
    lay->addLayout(row);
    connect(Button1, &QPushButton::clicked, this, [this] { done(mrOk); });
    // Activating a date, by double-click or Return, closes the dialog the same way the OK button
    // does. The caller then reads SelectedDate.
    connect(CalendarView1, &QCalendarWidget::activated, this, [this] { done(mrOk); });
}

TDateTime TfrmCalendar::SelectedDate() const
{
    return FromQDate(CalendarView1->selectedDate());
}
