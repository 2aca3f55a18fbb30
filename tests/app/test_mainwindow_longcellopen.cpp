// Opening a project whose task name is megabytes of text without a blank: the open and its
// first paint lay out only what the window shows of it, the name stays whole, and Cancel in the
// open's progress is heard at every stage and leaves the open project as it was.

#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttprojectfile.h"
#include "ganttrows.h"
#include "imagelist.h"
#include "mainwindowtests.h"
#include "plannernetwork.h"
#include "progresswatch.h"
#include "projectfiletests.h"
#include "standarddialogs.h"
#include "testutil.h"
#include "textlayoutprobe.h"

namespace {

// Long enough that laying all of it out shows, short enough for a quick test.
constexpr qsizetype LongNameLength = qsizetype(2) << 20;

// A planner's project of three tasks, the second named by ALength letters without a blank
// (word wrap on, as a pasted log would have it).
QByteArray NameDocument(const QString& AName)
{
    TImageList images;
    TGanttChart source;
    plannernet::Build(source, 3);
    TGanttCell* name = source.GetAbsoluteGanttRow(1)->GetGanttCell(0);
    name->SetWordWrap(true);
    name->SetText(AName);
    return TGanttProjectFile(&source, &images).WriteDocument();
}

QByteArray LongNameDocument(qsizetype ALength)
{
    return NameDocument(QString(ALength, QLatin1Char('A')));
}

using MainWindowLongCellOpen = TProjectFilesWindow;

}  // namespace

// The open and its first paint hand no text to layout longer than the window is wide in pixels
// (no line can show more characters than that); the name is kept whole and saved as it was read.
TEST_F(MainWindowLongCellOpen, OpeningALongNameLaysOutOnlyWhatShows)
{
    const QString path = Write(QStringLiteral("long-name.gant"), LongNameDocument(LongNameLength));
    ResetLongestTextLaidOut();
    Open(path);
    QApplication::processEvents();
    form->repaint();
    ASSERT_TRUE(messages.Asked.isEmpty()) << messages.Asked.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(chart()->AbsoluteRowCount(), 3);
    const TGanttCell* name = chart()->GetAbsoluteGanttRow(1)->GetGanttCell(0);
    EXPECT_EQ(name->Text(), QString(LongNameLength, QLatin1Char('A')));
    EXPECT_LE(LongestTextLaidOut(), form->width());
    EXPECT_TRUE(testutil::SaveScreenshot(form.get(), QStringLiteral("main_window_long_name_opened")));
    EXPECT_TRUE(Document().contains(QByteArray("CellText=\"") + QByteArray(LongNameLength, 'A') + '"'));
}

// A name of more bytes than the open converts at one go (between two of its looks at the
// progress), in characters of one to four bytes, so that the pieces end inside characters of
// every length: it opens whole.
TEST_F(MainWindowLongCellOpen, ANameInCharactersOfEveryLengthOpensWhole)
{
    const QString unit = QString::fromUtf8("a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80");  // 1 + 2 + 3 + 4 bytes
    const QString longName = unit.repeated((qsizetype(9) << 20) / 10 + 7);
    Open(Write(QStringLiteral("characters.gant"), NameDocument(longName)));
    ASSERT_TRUE(messages.Asked.isEmpty()) << messages.Asked.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(chart()->AbsoluteRowCount(), 3);
    EXPECT_TRUE(chart()->GetAbsoluteGanttRow(1)->GetGanttCell(0)->Text() == longName);
}

// Cancel pressed at each stage of the open is heard at once (the open takes no further look at
// its progress) and leaves the project that was open as it was, without a word. The parse of the
// document runs away from the window, which keeps hearing Cancel meanwhile: the parse is held
// until the press was heard. Pressed while the open holds the window, the press waits among the
// events: the open hears it before it puts the project in place.
TEST_F(MainWindowLongCellOpen, CancelAtEveryStageOfTheOpenLeavesTheOpenProject)
{
    Open(Write(QStringLiteral("plan.gant"), LongNameDocument(10)));
    ASSERT_TRUE(messages.Asked.isEmpty());
    ASSERT_EQ(chart()->AbsoluteRowCount(), 3);
    const QByteArray before = Document();
    const QString caption = form->windowTitle();
    const QString path = Write(QStringLiteral("long-name.gant"), LongNameDocument(LongNameLength));

    using F = TGanttProjectFile;
    const struct {
        const char* Stage;
        int From, To;  // the progress Cancel is pressed at, in per cent
        bool Busy;
        bool WhileParsing;  // pressed once the parse has started (and is held)
    } stages[] = {
        {"unpacking", 10, F::ReadPercentUnpacked, false, false},
        {"checking and parsing the document", F::ReadPercentUnpacked, F::ReadPercentParsed, false, false},
        {"while the document is parsed", F::ReadPercentUnpacked, F::ReadPercentParsed, false, true},
        {"building the rows", F::ReadPercentParsed, F::ReadPercentRows, false, false},
        {"the end of the read", F::ReadPercentRead, F::ReadPercentRead + 1, false, false},
        {"pressed while the rows were built, the window busy", F::ReadPercentParsed, F::ReadPercentRows, true, false},
    };
    for (const auto& s : stages) {
        SCOPED_TRACE(s.Stage);
        std::optional<THeldAwayWork> parse;
        if (s.WhileParsing)
            parse.emplace();
        TProgressWatch watch(*form, QStringLiteral("main-window-open-long-name-progress"), [&] {
            return form->findChild<QProgressDialog*>()->value() >= s.From && (!parse || parse->Entered());
        });
        watch.Busy = s.Busy;
        Open(path);
        ASSERT_TRUE(watch.Pressed);
        EXPECT_GE(watch.ValueAtPress, s.From);
        EXPECT_LT(watch.ValueAtPress, s.To);
        if (!s.Busy) {
            EXPECT_EQ(watch.LooksAfterPress, 0);
        }
        EXPECT_TRUE(messages.Asked.isEmpty()) << messages.Asked.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(Document() == before) << "the cancelled open changed the project";
        EXPECT_EQ(form->windowTitle(), caption);
        EXPECT_FALSE(form->Modified());
        EXPECT_FALSE(form->findChild<QProgressDialog*>());
    }
}
