// The page setup's colour, font and picture buttons ask the shared standard dialogs.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "../render/renderfixture.h"
#include "dlgganttprintpreview_pagesetupdlg.h"
#include "messages.h"
#include "standarddialogs.h"

TEST(PageSetupStandardDialogs, ColourFontAndPictureButtonsTakeTheAnswersInTheOrderClicked)
{
    renderfixture::TSampleChart chart{3};
    TScriptedMessageService messages;
    TPageSetupDlg dialog(nullptr, &chart);
    TPrintPreviewOptions options;
    options.BorderVisible = true;
    // This border colour is the start value that the first colour dialog must receive, as checked
    // below.
    options.BorderColor = 0x112233;
    dialog.ShowPrintPreviewOptions(&options);

    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("back.png"));
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(picture));
    TFont courier;
    courier.Name = QStringLiteral("Courier");
    courier.SetSize(14);

    // The guard queues four scripted answers, and each request takes the next one: two colours, a
    // font, then a file name. The buttons must be clicked in that same order, or an answer reaches
    // the wrong button.
    TStandardDialogsGuard dialogs;
    dialogs.Color(0x0000FF).Color(0x00FF00).Font(courier).OpenFile(picture);
    dialog.bnBorderColor->click();
    dialog.bnBackgroundColor->click();
    EXPECT_TRUE(dialog.cbFillBackground->isChecked()) << "a chosen background colour fills the page";
    // The title font button is found by its object name, because the test reaches it through no
    // member of the dialog.
    auto* titleFont = dialog.findChild<QPushButton*>(QStringLiteral("bnTitleFont"));
    ASSERT_NE(titleFont, nullptr);
    titleFont->click();
    dialog.bnBackgroundPicture->click();
    // No pending answers means all four were taken, and Calls records each request; the fourth,
    // index 3, is the open-file request, whose title is the picture button's text.
    EXPECT_EQ(dialogs.Pending(), 0);
    ASSERT_EQ(dialogs.Calls().size(), 4u);
    EXPECT_EQ(dialogs.Calls()[0].Color, 0x112233) << "the colour dialog starts at the swatch's colour";
    EXPECT_EQ(dialogs.Calls()[3].Title, dialog.bnBackgroundPicture->text());

    // Reading the settings back shows that each scripted answer was stored in its own option.
    dialog.GetPrintPreviewOptions(&options);
    EXPECT_EQ(options.BorderColor, 0x0000FF);
    EXPECT_EQ(options.Background.Color, 0x00FF00);
    EXPECT_EQ(options.Title.Font.Name, QStringLiteral("Courier"));
    EXPECT_EQ(options.Title.Font.Size(), 14);
    EXPECT_TRUE(options.Background.UsePicture);
    EXPECT_EQ(options.Background.Picture.Width(), 8);
    // None of these buttons showed a message box.
    EXPECT_TRUE(messages.Asked.isEmpty());
}
