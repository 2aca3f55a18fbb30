// A job whose printer layout has too many pages, printed through the preview's Print button as
// a user prints it: it says so before it asks for a file, and writes nothing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "dlgganttprintform.h"
#include "ganttresources.h"
#include "messages.h"
#include "previewwindowfixture.h"

using namespace printfixture;

TEST(PrintTooManyPages, IsSaidBeforeTheFileIsAskedForAndNothingIsWritten)
{
    TWindowSample sample(600);
    sample.Sample.Settings()->GanttRangeEnd = EncodeDate(2025, 12, 31);
    // No thumbnails: the strip would draw every page after each choice.
    sample.Window->actThumbnails->trigger();
    TfrmGanttPrintPreview_2* w = sample.Open();
    // Letter, portrait, 150 %, chosen in the settings panel.
    w->cbPaperformats->setCurrentIndex(w->cbPaperformats->findText(QStringLiteral("Letter")));
    QTest::mouseClick(w->bnHochformat, Qt::LeftButton);
    ClickRadio(w->chkZoom);
    TypeAndReturn(w->edPrintZoom, QStringLiteral("150"));
    sample.Settle();
    ASSERT_EQ(w->Pages.FPrepareResult, TPrepareResult::rsToManyPages);

    TScriptedMessageService messages;
    TPdfOutput pdf;
    PrintAllInPrintDialog(w);
    EXPECT_TRUE(pdf.Dialogs.Calls().empty()) << "a file name was asked for";
    ASSERT_EQ(messages.Asked.size(), 1) << messages.Asked.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages.Asked[0].contains(ResStr(TResId::rsPrintTooManyPages))) << messages.Asked[0].toStdString();
    EXPECT_EQ(QDir(pdf.Dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->PrintJobRunning());
}
