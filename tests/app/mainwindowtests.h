#pragma once

// What the main window's tests share: a shown window whose message boxes a script answers,
// the grid column of an editor kind, and the places the mouse aims at.

#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QFile>
#include <QMouseEvent>
#include <QPoint>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

#include "appoption_frm.h"
#include "ganttbarbuttons.h"
#include "ganttbasebars.h"
#include "ganttchart.h"
#include "ganttcolumns.h"
#include "ganttdrawer.h"
#include "ganttindicator.h"
#include "ganttlayout.h"
#include "ganttrows.h"
#include "ganttscrollbar.h"
#include "ganttselection.h"
#include "gantttreecelleditor.h"
#include "ganttuicomps.h"
#include "languageswitch.h"
#include "main_frm.h"
#include "messages.h"
#include "optionini.h"
#include "propertydialogs.h"
#include "ribbon.h"
#include "standarddialogs.h"

// The ribbon control or menu item named AId (its component's name, e.g. "scButton16", "Gantt1");
// fails the test when the ribbon has none of that name and type.
template <typename T = TRibbonButton>
T* RibbonCommand(const TfrmMain& AForm, const char* AId)
{
    T* found = AForm.Command<T>(QLatin1String(AId));
    EXPECT_NE(found, nullptr) << "no ribbon command " << AId;
    return found;
}

// Picks ALanguage in the options dialog opened from the ribbon, as the user does, and runs
// ACheck(dialog) while the dialog still shows; the dialog then closes with OK.
template <class TCheck>
void SwitchLanguage(TfrmMain& AForm, int ALanguage, TCheck ACheck)
{
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TfrmAppOption*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        dialog->LanguageList()->setCurrentIndex(ALanguage);
        emit dialog->LanguageList()->activated(ALanguage);
        QApplication::processEvents();
        ACheck(*dialog);
        dialog->accept();
    });
    QTest::mouseClick(RibbonCommand(AForm, "scButton49"), Qt::LeftButton);
    ASSERT_TRUE(seen);
    QApplication::processEvents();
}

// While it lives, each property dialog the window opens is answered by AAnswer(the dialog), which
// returns the dialog's modal result; a dialog of another kind fails the test and is cancelled.
template <class TDialog, class TAnswer>
TDialogRunnerGuard AnswerDialogs(TAnswer AAnswer)
{
    return TDialogRunnerGuard([AAnswer](QDialog* ADialog) {
        auto* dialog = dynamic_cast<TDialog*>(ADialog);
        EXPECT_NE(dialog, nullptr) << "an unexpected dialog";
        return dialog ? static_cast<int>(AAnswer(dialog)) : static_cast<int>(mrCancel);
    });
}

// Replaces a field's text by keystrokes, as a user does.
inline void TypeInto(QWidget* AField, const QString& AText)
{
    AField->setFocus();
    QTest::keyClick(AField, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(AField, Qt::Key_Delete);
    QTest::keyClicks(AField, AText);
}

// Two saved documents are the same, or where the first difference lies.
inline ::testing::AssertionResult SameDocument(const QByteArray& a, const QByteArray& b)
{
    if (a == b)
        return ::testing::AssertionSuccess();
    qsizetype at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    return ::testing::AssertionFailure() << "first difference at byte " << at << ": "
                                         << a.mid(std::max<qsizetype>(at - 60, 0), 160).toStdString() << "\n  vs "
                                         << b.mid(std::max<qsizetype>(at - 60, 0), 160).toStdString();
}

// The index of the first column of AKind, -1 when the chart has none.
inline int ColumnOfKind(const TCustomGanttChart* AChart, TGanttColumnEditorType AKind)
{
    for (int c = 0; c < AChart->Columns()->Count(); ++c)
        if (AChart->Columns()->Items(c)->PropertySelector() == AKind)
            return c;
    return -1;
}

// The middle of a painted rectangle.
inline QPoint CenterOf(const TRect& r)
{
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

// Hovers the bar so that its link buttons show; the middle of the button of AOperation, or a
// null point when none shows.
inline QPoint ShowLinkButton(TGanttChart* AChart, const TGanttBaseBar* ABar, TBarButtonOperation AOperation)
{
    AChart->Repaint();
    QTest::mouseMove(AChart, CenterOf(PaintedBar(ABar).Rect));
    AChart->Repaint();
    for (const auto& b : AChart->BarButtonManager()->Buttons())
        if (b->Bar() == ABar && b->BarButtonOperation == AOperation)
            return CenterOf(b->DrawedRect);
    return {};
}

// A mouse event on the chart as a hand makes it: a move reports no button of its own.
inline void SendChartMouse(TGanttChart* AChart, QEvent::Type AType, const QPoint& APoint, Qt::MouseButtons AHeld,
                           Qt::KeyboardModifiers AKeys = Qt::NoModifier)
{
    QMouseEvent event(AType, APoint, AChart->mapToGlobal(APoint),
                      AType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, AHeld, AKeys);
    QApplication::sendEvent(AChart, &event);
}

// The middle of a row's number cell as the last paint drew it.
inline QPoint RowNumberPoint(const TGanttChart* AChart, const TGanttRow* ARow)
{
    const TRect& r = AChart->Drawer()->Layout().Get(ARow).TreeRect;
    return {AChart->IndicatorColumn()->Width() / 2, (r.Top + r.Bottom) / 2};
}

// A double press on the row's number starts the drag; the release over another row's number
// drops it there.
inline void DragRowByNumber(TGanttChart* AChart, const TGanttRow* AFrom, const TGanttRow* AOnto)
{
    AChart->Repaint();
    const QPoint start = RowNumberPoint(AChart, AFrom);
    const QPoint end = RowNumberPoint(AChart, AOnto);
    SendChartMouse(AChart, QEvent::MouseMove, start, Qt::NoButton);
    SendChartMouse(AChart, QEvent::MouseButtonPress, start, Qt::LeftButton);
    SendChartMouse(AChart, QEvent::MouseButtonRelease, start, Qt::NoButton);
    SendChartMouse(AChart, QEvent::MouseButtonDblClick, start, Qt::LeftButton);
    SendChartMouse(AChart, QEvent::MouseMove, (start + end) / 2, Qt::LeftButton);
    SendChartMouse(AChart, QEvent::MouseMove, end, Qt::LeftButton);
    SendChartMouse(AChart, QEvent::MouseButtonRelease, end, Qt::NoButton);
}

// A click on one of the bar's arrows.
inline void ClickArrow(TGanttScrollBar* bar, int AArea)
{
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->AreaRect(AArea).ToQRect().center());
}

// Drags the scroller of the bar to x (to y on an upright bar).
inline void DragScroller(TGanttScrollBar* bar, int x)
{
    const QPoint from = bar->AreaRect(TGanttScrollBar::saScroller).ToQRect().center();
    const bool upright = bar->height() > bar->width();
    const QPoint to = upright ? QPoint(from.x(), x) : QPoint(x, from.y());
    QTest::mousePress(bar, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, to, bar->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
}

// Drags the scroller of the bar to one end of its track.
inline void DragScrollerToEnd(TGanttScrollBar* bar, bool ARight)
{
    const int length = bar->height() > bar->width() ? bar->height() : bar->width();
    DragScroller(bar, ARight ? length - 2 : 2);
}

// The widget that takes the keys typed into an in-place control.
inline QWidget* KeysOf(QWidget* AControl)
{
    if (auto* spin = qobject_cast<TGanttDurationSpin*>(AControl))
        return spin->Edit();
    return AControl;
}

// Selects the cell and types the text over it as a user does: the first key opens the in-place
// editor, the rest go into it; Enter posts unless AEnter is false.
inline void TypeIntoCell(TGanttChart* AChart, TGanttCell* ACell, const QString& AText, bool AEnter = true)
{
    AChart->Selection()->SelectCell(ACell);
    AChart->Repaint();
    QTest::keyClicks(AChart, AText.left(1));
    ASSERT_TRUE(AChart->TreeCellEditor()->Active()) << AText.toStdString();
    QWidget* keys = KeysOf(AChart->TreeCellEditor()->CellEditor);
    QTest::keyClicks(keys, AText.mid(1));
    if (AEnter)
        QTest::keyClick(keys, Qt::Key_Return);
}

// Forgets the options a test stored and goes back to English, the language of a first start.
inline void ForgetStoredOptions()
{
    QFile::remove(OptionIni::FileName());
    ApplyLanguage(EnglishLanguageIndex);
}

// A window test that may store options or switch the language: it leaves no options stored and
// the interface in English.
struct TOptionsForgotten : ::testing::Test {
    TScriptedMessageService messages;
    std::unique_ptr<TfrmMain> form;

    void TearDown() override
    {
        form.reset();
        ForgetStoredOptions();
    }
};

// The main window shown at the size the window tests work at, laid out.
inline void ShowAtTestSize(TfrmMain& AForm)
{
    AForm.resize(1400, 800);
    AForm.show();
    QApplication::processEvents();
}

struct TShownMainWindow : ::testing::Test {
    TScriptedMessageService messages;
    std::unique_ptr<TfrmMain> form = std::make_unique<TfrmMain>();

    void SetUp() override { ShowAtTestSize(*form); }
    TGanttChart* chart() const { return form->GanttChart1; }
};

// A shown main window that opens files through its ribbon's Open, the Open dialog answering
// with the file given; an open shows its progress at once.
struct TOpeningMainWindow : TShownMainWindow {
    QTemporaryDir dir;
    TStandardDialogsGuard dialogs;
    QString opened;  // the file the Open dialog answers with

    void SetUp() override
    {
        TShownMainWindow::SetUp();
        dialogs.Always(TStdDialogKind::OpenFile, [this](TStdDialogCall& call) {
            call.Text = opened;
            return true;
        });
        form->ProgressAfterMs = 0;
    }
    void Open(const QString& APath)
    {
        opened = APath;
        QTest::mouseClick(RibbonCommand(*form, "Open_Button"), Qt::LeftButton);
    }
};

// A shown main window that starts in English without stored options, and leaves none; its tests
// switch the language in the options dialog.
struct TLanguageMainWindow : TShownMainWindow {
    void SetUp() override
    {
        ForgetStoredOptions();
        form = std::make_unique<TfrmMain>();
        TShownMainWindow::SetUp();
    }
    void TearDown() override
    {
        form.reset();
        ForgetStoredOptions();
    }

    template <class TCheck>
    void SwitchTo(int language, TCheck check)
    {
        SwitchLanguage(*form, language, check);
    }
    void SwitchTo(int language)
    {
        SwitchTo(language, [](TfrmAppOption&) {});
    }
};
