// The working-days dialog, the calendar and the project file share one limit: the base
// calendar holds 254 exceptions, two of them the weekend rules, so the dialog's lists hold 252
// dates. What the dialog takes is saved and opened whole; one date more is refused at its Add.

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QLocale>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "ganttcalendar.h"
#include "ganttchart.h"
#include "main_frm.h"
#include "mainwindowtests.h"
#include "messagewatch.h"
#include "projectfiletests.h"
#include "testutil.h"
#include "workdayedit_frm.h"

namespace {

struct CalendarLimit : TFileDialogAnswers {
    std::unique_ptr<TfrmMain> form = std::make_unique<TfrmMain>();

    void SetUp() override { ShowAtTestSize(*form); }
    TGanttChart* chart() const { return form->GanttChart1; }

    // Opens the working-days dialog from the ribbon and hands it to AWork, which answers it.
    void WorkDays(const std::function<TModalResult(TfrmWorkDayEdit*)>& AWork)
    {
        bool opened = false;
        const auto runner = AnswerDialogs<TfrmWorkDayEdit>([&](TfrmWorkDayEdit* dlg) {
            opened = true;
            dlg->show();
            return AWork(dlg);
        });
        QTest::mouseClick(RibbonCommand(*form, "scButton39"), Qt::LeftButton);
        EXPECT_TRUE(opened);
    }
    // The dates the dialog lists, as it shows them.
    QStringList Listed()
    {
        QStringList rows;
        WorkDays([&](TfrmWorkDayEdit* dlg) {
            for (QListWidget* list : {dlg->ListBoxWorkDay, dlg->ListBoxNotWorkDay})
                for (int i = 0; i < list->count(); ++i)
                    rows << list->item(i)->text();
            return mrCancel;
        });
        return rows;
    }
    void Click(const char* ACommand) { QTest::mouseClick(RibbonCommand(*form, ACommand), Qt::LeftButton); }
};

// Adds the days from AFrom to ATo to the non-working list with the range button.
void AddRange(TfrmWorkDayEdit* dlg, const QDate& AFrom, const QDate& ATo)
{
    dlg->DateTimePicker_Start->setDate(AFrom);
    dlg->DateTimePicker_End->setDate(ATo);
    QTest::mouseClick(dlg->Button2, Qt::LeftButton);
}

// The refusal of an Add of AAdded dates while the lists hold AHeld of the 252 they can.
QString NoRoomFor(int AHeld, int AAdded)
{
    return QStringLiteral("The working calendar can hold at most 252 listed dates and the two lists hold %1: there is "
                          "no room for %2 more.")
        .arg(AHeld)
        .arg(AAdded);
}

QString ShortDate(const QDate& ADate)
{
    return QLocale().toString(ADate, QLocale::ShortFormat);
}

} // namespace

TEST_F(CalendarLimit, TheDialogTakes252DatesThatSaveAndOpenWholeAndRefusesThe253rdAtAdd)
{
    const QDate first(2026, 1, 5);
    bool accepted = false;
    WorkDays([&](TfrmWorkDayEdit* dlg) {
        AddRange(dlg, first, first.addDays(249));
        // Two more picked one by one: one working, one not.
        dlg->PickDate = [](TDateTime& ADate) {
            ADate = EncodeDate(2026, 12, 19);
            return true;
        };
        QTest::mouseClick(dlg->AddSpeedButton, Qt::LeftButton);
        dlg->PickDate = [](TDateTime& ADate) {
            ADate = EncodeDate(2026, 12, 24);
            return true;
        };
        QTest::mouseClick(dlg->SpeedButton2, Qt::LeftButton);
        EXPECT_EQ(dlg->ListBoxWorkDay->count() + dlg->ListBoxNotWorkDay->count(), 252);
        accepted = dlg->PressOK();
        return accepted ? mrOk : mrCancel;
    });
    ASSERT_TRUE(accepted) << Said().toStdString();
    EXPECT_EQ(Said(), QString());
    EXPECT_EQ(chart()->BaseCalendar()->ExceptionObserverCount(), TBaseGanttCalendar::MaxExceptions);
    const QStringList accepted252 = Listed();
    ASSERT_EQ(accepted252.size(), 252);

    saveNames << Path(QStringLiteral("holidays.gant"));
    Click("Save_Button");
    Click("New_Button");
    ASSERT_NE(Listed(), accepted252);
    openNames << Path(QStringLiteral("holidays.gant"));
    messages.Asked.clear();
    Click("Open_Button");
    EXPECT_EQ(Said(), QString()) << "the open dropped something";
    EXPECT_EQ(Listed(), accepted252);
    EXPECT_TRUE(chart()->BaseCalendar()->IsWorking(EncodeDate(2026, 12, 19) + 0.5));  // a Saturday
    EXPECT_FALSE(chart()->BaseCalendar()->IsWorking(EncodeDate(2026, 12, 24) + 0.5));

    // One date more, however it is added, is refused at the Add that would list it: the message
    // says how many the lists hold, the limit and how many the Add brought, and the lists stay
    // as they were.
    const struct {
        const char* How;
        int Added;
        std::function<void(TfrmWorkDayEdit*)> Add;
    } adds[] = {
        {"a working date picked", 1, [](TfrmWorkDayEdit* dlg) { QTest::mouseClick(dlg->AddSpeedButton, Qt::LeftButton); }},
        {"a non-working date picked", 1, [](TfrmWorkDayEdit* dlg) { QTest::mouseClick(dlg->SpeedButton2, Qt::LeftButton); }},
        {"a range of one day", 1, [](TfrmWorkDayEdit* dlg) { AddRange(dlg, QDate(2027, 2, 1), QDate(2027, 2, 1)); }},
        {"a range of a week", 7, [](TfrmWorkDayEdit* dlg) { AddRange(dlg, QDate(2027, 2, 1), QDate(2027, 2, 7)); }},
    };
    for (const auto& add : adds) {
        SCOPED_TRACE(add.How);
        messages.Asked.clear();
        int picks = 0;
        WorkDays([&](TfrmWorkDayEdit* dlg) {
            dlg->PickDate = [&picks](TDateTime& ADate) {
                ++picks;
                ADate = EncodeDate(2027, 2, 6);
                return true;
            };
            add.Add(dlg);
            EXPECT_EQ(Said(), NoRoomFor(252, add.Added));
            EXPECT_EQ(dlg->ListBoxWorkDay->count() + dlg->ListBoxNotWorkDay->count(), 252);
            EXPECT_EQ(picks, 0) << "a date was asked for that the lists cannot take";
            messages.Asked.clear();
            accepted = dlg->PressOK();
            return accepted ? mrOk : mrCancel;
        });
        EXPECT_TRUE(accepted);
        EXPECT_EQ(Said(), QString());
        EXPECT_EQ(Listed(), accepted252);
    }
    // The box a person sees at the refused Add.
    {
        TMessageWatch watch(QStringLiteral("workdays-253rd-date-refused"));
        WorkDays([&](TfrmWorkDayEdit* dlg) {
            AddRange(dlg, QDate(2027, 2, 1), QDate(2027, 2, 1));
            EXPECT_EQ(dlg->ListBoxWorkDay->count() + dlg->ListBoxNotWorkDay->count(), 252);
            return mrCancel;
        });
        EXPECT_EQ(watch.Texts, QStringList{NoRoomFor(252, 1)});
    }
}

// A file of 253 dates (as the dialog once saved them) opens with the 252 the calendar holds; the
// warning names the date left out, and a save of what opened opens again without loss.
TEST_F(CalendarLimit, AFileOfOneDateTooManyNamesTheDateItLeavesOut)
{
    const QString path = Path(QStringLiteral("holidays-253.gant"));
    ASSERT_TRUE(QFile::copy(testutil::DataPath(QStringLiteral("fuzz/projectfile/calendar-253-dates.gant")), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    openNames << path;
    Click("Open_Button");
    const QDate left = ToQDate(46274);
    EXPECT_EQ(Said(), QStringLiteral("The file was opened without these parts:\n\nCalendar entry 255 was skipped: the "
                                     "calendar holds at most 254 exceptions, so the non-working date %1 is left out")
                          .arg(ShortDate(left)));
    const QStringList opened = Listed();
    ASSERT_EQ(opened.size(), 252);
    EXPECT_FALSE(opened.contains(ShortDate(left)));
    EXPECT_TRUE(opened.contains(ShortDate(ToQDate(46273))));
    EXPECT_FALSE(chart()->BaseCalendar()->IsWorking(46273 + 0.5));
    EXPECT_TRUE(chart()->BaseCalendar()->IsWorking(46274 + 0.5));
    // The date left out cannot be added back: the lists hold the 252 the calendar can.
    messages.Asked.clear();
    WorkDays([&](TfrmWorkDayEdit* dlg) {
        AddRange(dlg, ToQDate(46274), ToQDate(46274));
        EXPECT_EQ(dlg->ListBoxWorkDay->count() + dlg->ListBoxNotWorkDay->count(), 252);
        return mrCancel;
    });
    EXPECT_EQ(Said(), NoRoomFor(252, 1));

    saveNames << Path(QStringLiteral("kept.gant"));
    Click("SaveAs_Button");
    openNames << Path(QStringLiteral("kept.gant"));
    messages.Asked.clear();
    Click("Open_Button");
    EXPECT_EQ(Said(), QString());
    EXPECT_EQ(Listed(), opened);
}
