// Words typed where the main window asks for a number: number readers take "nan" and "inf",
// which are no numbers, and a project holding one cannot be opened again.

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

#include "dlgcontrols.h"
#include "ganttchart.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttprojectfile.h"
#include "ganttrows.h"
#include "ganttundoredo.h"
#include "humanresource.h"
#include "humanresource_add_frm.h"
#include "humanresource_frm.h"
#include "main_frm.h"
#include "mainwindowtests.h"
#include "peoplegrid.h"
#include "propertydialogs.h"

namespace {

using MainWindowNumberTexts = TShownMainWindow;

const QStringList kNoNumbers{"nan", "NaN", "inf", "-inf", "+inf", "1e999"};

// The project still opens from what a save writes.
::testing::AssertionResult Reopens(TfrmMain& AForm)
{
    const QByteArray document = AForm.ProjectFile().WriteDocument();
    try {
        AForm.ProjectFile().ReadDocument(document);
    } catch (const std::exception& e) {
        return ::testing::AssertionFailure() << e.what();
    }
    return ::testing::AssertionSuccess();
}

} // namespace

// A rate typed in the add-person dialog is refused; one typed over a person's rate in the
// people list does not become the rate.
TEST_F(MainWindowNumberTexts, APersonsRateIsAFiniteNumber)
{
    for (const QString& rate : kNoNumbers) {
        SCOPED_TRACE(rate.toStdString());
        messages.Asked.clear();
        bool added = true;
        TDialogRunnerGuard people([&](QDialog* d) {
            if (auto* add = dynamic_cast<TfrmHumanResource_Add*>(d)) {
                TypeInto(add->Edit_Id, QStringLiteral("5"));
                TypeInto(add->Edit_Name, QStringLiteral("Bob"));
                TypeInto(add->Edit_Rate, rate);
                added = add->Post();
                return mrCancel;
            }
            auto* list = dynamic_cast<TfrmHumanResource*>(d);
            EXPECT_NE(list, nullptr);
            if (!list)
                return mrCancel;
            list->Button_Add->click();
            PeopleGrid::AppendRow(list->StringGrid1, {"6", "Cy", "", "", "", "2.5", ""});
            list->StringGrid1->item(list->StringGrid1->rowCount() - 1, PeopleGrid::colRate)->setText(rate);
            return mrOk;
        });
        QTest::mouseClick(RibbonCommand(*form, "scButton50"), Qt::LeftButton);
        EXPECT_FALSE(added);
        EXPECT_EQ(messages.Asked.size(), 1);
        THumanResource* staff = chart()->HumanResource();
        ASSERT_EQ(staff->Count(), 1);
        EXPECT_TRUE(std::isfinite(staff->Items(0)->StandardRate())) << staff->Items(0)->StandardRate();
        EXPECT_TRUE(Reopens(*form));
        staff->Clear();
    }
}

// A duration is read from the digits typed: a word without any is refused, and the row gets no
// bar of some duration it never named.
TEST_F(MainWindowNumberTexts, ADurationWithoutDigitsIsRefused)
{
    const int duration = ColumnOfKind(chart(), TGanttColumnEditorType::etAutoDuration);
    ASSERT_GE(duration, 0);
    chart()->DataController()->AddRow();
    TGanttRow* row = chart()->AbsoluteRows().back();
    ASSERT_EQ(row->BarCount(), 0);
    for (const QString& text : {QStringLiteral("nan"), QStringLiteral("NaN"), QStringLiteral("inf"),
                                QStringLiteral("-inf"), QStringLiteral("+inf")}) {
        SCOPED_TRACE(text.toStdString());
        messages.Asked.clear();
        TypeIntoCell(chart(), row->GetGanttCell(duration), text);
        EXPECT_EQ(messages.Asked.size(), 1);
        ASSERT_TRUE(chart()->TreeCellEditor()->Active());
        QTest::keyClick(KeysOf(chart()->TreeCellEditor()->CellEditor), Qt::Key_Escape);
        EXPECT_EQ(row->BarCount(), 0);
    }
}
