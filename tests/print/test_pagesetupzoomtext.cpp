// The zoom typed into the page setup dialog: number readers take "nan" and "inf", which are no
// zoom; like any other word they leave the preview at 100 %.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "../render/renderfixture.h"
#include "dlgganttprintpreview_pagesetupdlg.h"
#include "printfixture.h"

TEST(PageSetupZoomText, WordsANumberReaderTakesGiveTheDefaultZoom)
{
    renderfixture::TSampleChart chart{3};
    TPrintPreviewOptions options;
    TPageSetupDlg dialog{nullptr, &chart};
    dialog.ShowPrintPreviewOptions(&options);
    for (const QString& text : {QStringLiteral("nan"), QStringLiteral("inf"), QStringLiteral("-inf")}) {
        SCOPED_TRACE(text.toStdString());
        dialog.edPrintZoom->selectAll();
        QTest::keyClicks(dialog.edPrintZoom, text);
        options.Zoom = 0.5;
        dialog.GetPrintPreviewOptions(&options);
        EXPECT_DOUBLE_EQ(options.Zoom, 1.0);
    }
}
