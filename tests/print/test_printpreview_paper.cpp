// The paper lists of the preview window and of its page setup show the paper the page is set
// to, also when the settings name it by its short name ("Letter", as files written elsewhere
// and older files store it), and an OK in the page setup keeps that paper.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPageSize>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "dlgganttprintpreview_pagesetupdlg.h"
#include "previewwindowfixture.h"
#include "testutil.h"

using namespace printfixture;

namespace {

// The paper of the list's chosen entry (each entry holds its paper's number).
QPageSize::PageSizeId ChosenPaper(const QComboBox* AList)
{
    if (AList->currentIndex() < 0)
        return QPageSize::Custom;
    return QPageSize::id(AList->currentData().toInt());
}

} // namespace

TEST(PrintPreviewPaper, TheListsShowThePaperThePageIsSetTo)
{
    const struct {
        const char* Stored;
        QPageSize::PageSizeId Paper;
    } cases[] = {
        {"Letter", QPageSize::Letter},
        {"letter", QPageSize::Letter},
        {"Legal", QPageSize::Legal},
        {"Tabloid", QPageSize::Tabloid},
        {"A5", QPageSize::A5},
        {"A3", QPageSize::A3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        TWindowSample sample;
        TPrintPreviewOptions* s = sample.Sample.Settings();
        s->Paperformat = QString::fromLatin1(c.Stored);
        TfrmGanttPrintPreview_2* w = sample.Open();
        EXPECT_EQ(ChosenPaper(w->cbPaperformats), c.Paper) << w->cbPaperformats->currentText().toStdString();
        // The page laid out is that paper, and the status line says its size.
        const QSizeF mm = QPageSize(c.Paper).size(QPageSize::Millimeter);
        const TPoint page = w->Pages.PrepValues_Preview.FullPageMM;
        EXPECT_NEAR(std::max(page.X, page.Y), std::max(mm.width(), mm.height()), 10);
        EXPECT_TRUE(w->lbFormatInfo->text().startsWith(QStringLiteral("%1 x %2 mm").arg(page.X).arg(page.Y)))
            << w->lbFormatInfo->text().toStdString();
        if (c.Paper == QPageSize::Letter) {
            ASSERT_TRUE(testutil::SaveScreenshot(w, QStringLiteral("print_preview_paper_letter")));
        }

        // The page setup opened from the toolbar shows the same paper; its OK keeps it.
        bool seen = false;
        QPageSize::PageSizeId inDialog = QPageSize::Custom;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TPageSetupDlg*>(QApplication::activeModalWidget());
            seen = dialog != nullptr;
            if (!dialog)
                return;
            inDialog = ChosenPaper(dialog->cbPaperformats);
            dialog->accept();
        });
        QTest::mouseClick(w->bnPageSetup, Qt::LeftButton);
        sample.Settle();
        ASSERT_TRUE(seen);
        EXPECT_EQ(inDialog, c.Paper);
        EXPECT_EQ(ChosenPaper(w->cbPaperformats), c.Paper);
        EXPECT_EQ(w->Pages.PrepValues_Preview.FullPageMM.X, page.X);
        EXPECT_EQ(w->Pages.PrepValues_Preview.FullPageMM.Y, page.Y);
    }
}
