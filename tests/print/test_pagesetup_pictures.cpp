// The page setup's questions before overlay pictures are deleted, in every language.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "../render/renderfixture.h"
#include "dlgganttprintpreview_pagesetupdlg.h"
#include "ganttresources.h"
#include "messages.h"

// The picture file is written once before the loop, and each language's dialog adds that same file
// again.
TEST(PageSetupPictures, DeleteQuestionsAskToDeleteTheNamedPictureInEveryLanguage)
{
    renderfixture::TSampleChart chart(3);
    TPrintPreviewOptions options;
    QTemporaryDir dir;
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString file = dir.filePath(QStringLiteral("site plan.png"));
    ASSERT_TRUE(image.save(file, "PNG"));

    // Each pass builds its own message service and dialog after switching the language, so
    // scripted answers and recorded questions never carry over from one language to the next.
    for (int language = 0; language < LanguageCount; ++language) {
        SCOPED_TRACE(LanguageCode(language).toStdString());
        SetLanguage(language);
        TScriptedMessageService messages;
        TPageSetupDlg dialog(nullptr, &chart);
        dialog.ShowPrintPreviewOptions(&options);
        // The same file is added twice, so the first delete can be declined and a second entry is
        // still left after the confirmed delete.
        ASSERT_TRUE(dialog.AddOverlayFile(file));
        ASSERT_TRUE(dialog.AddOverlayFile(file));

        // No keeps the picture, Yes deletes it.
        messages.Answers = {mrNo, mrYes};
        // The answers are used in click order: this click asks and gets No, so both entries stay;
        // the next click gets Yes and removes one, taking the count from 2 to 1.
        QTest::mouseClick(dialog.bnOverlayDelete, Qt::LeftButton);
        EXPECT_EQ(dialog.OverlayImagesLocal().Count(), 2);
        QTest::mouseClick(dialog.bnOverlayDelete, Qt::LeftButton);
        EXPECT_EQ(dialog.OverlayImagesLocal().Count(), 1);
        // Each click asked exactly once, and Asked keeps the questions in the order they were
        // shown.
        ASSERT_EQ(messages.Asked.size(), 2);
        const QString one = messages.Asked[0];
        // The name stands apart from the question, inside it.
        const qsizetype at = one.indexOf(QStringLiteral("site plan.png"));
        // Greater than zero means the name was found and is not the first character, so the
        // character in front of it at index at - 1 exists for the next two checks.
        ASSERT_GT(at, 0) << one.toStdString();
        EXPECT_FALSE(one.at(at - 1).isLetterOrNumber()) << one.toStdString();
        // The character in front of the name must not be a question mark in its Latin, full-width
        // or Arabic form, so the name is not placed after the end of the question.
        EXPECT_FALSE(QStringLiteral("?？؟").contains(one.at(at - 1))) << one.toStdString();
        // A remaining %1 would mean the name was never put into the translated text.
        EXPECT_FALSE(one.contains(QStringLiteral("%1")));

        messages.Answers = {mrYes};
        QTest::mouseClick(dialog.bnOverlayDeleteAll, Qt::LeftButton);
        EXPECT_EQ(dialog.OverlayImagesLocal().Count(), 0);
        // Delete all asks one more question, the third, so its text sits at index 2.
        ASSERT_EQ(messages.Asked.size(), 3);
        const QString all = messages.Asked[2];
        for (const QString& text : {one, all}) {
            EXPECT_FALSE(text.contains(QStringLiteral("sio sio"))) << text.toStdString();
            // Hindi in its own script.
            if (LanguageCode(language) == QStringLiteral("hi")) {
                // Any character in the Arabic block, U+0600 to U+06FF, fails the Hindi questions.
                for (QChar c : text)
                    EXPECT_FALSE(c.unicode() >= 0x0600 && c.unicode() <= 0x06FF) << text.toStdString();
            }
        }
        if (language == EnglishLanguageIndex) {
            EXPECT_EQ(one, QStringLiteral("Do you really want to delete the picture \"site plan.png\"?"));
            EXPECT_EQ(all, QStringLiteral("Do you really want to delete all pictures?"));
        }
        if (LanguageCode(language) == QStringLiteral("de")) {
            EXPECT_TRUE(one.contains(QStringLiteral("löschen"))) << one.toStdString();
            EXPECT_TRUE(all.contains(QStringLiteral("löschen"))) << all.toStdString();
        }
    }
    // Puts the language back to English so later tests do not run in whichever language the loop
    // ended on.
    SetLanguage(EnglishLanguageIndex);
}
