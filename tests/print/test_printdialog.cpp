// The print dialog: reading typed page lists, and refusing a list that cannot be read.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "dlgganttprintform.h"
#include "messages.h"
#include "testutil.h"

TEST(PrintDialog, PageListsAreReadIntoZeroBasedIndexes)
{
    struct TCase {
        const char* Text;
        std::vector<int> Pages;
        bool Valid;
    };
    // Repeated pages appear once, in first-seen order ("2-4,3-5" gives 1, 2, 3, 4). An open end
    // runs to the 500 pages ("498-" gives 497 to 499). Reading stops at a bad item but keeps what
    // came before it ("1,,2" keeps 0 and is refused).
    const std::vector<TCase> cases{
        {"1-4", {0, 1, 2, 3}, true},
        {"1,4", {0, 3}, true},
        {" 3 , 1 - 2 ", {2, 0, 1}, true},
        {"2-4,3-5", {1, 2, 3, 4}, true},
        {"1,", {0}, true},
        {"0", {0}, true},
        {"", {}, false},
        {"   ", {}, false},
        {"1 2", {}, false},
        {"4-1", {}, false},
        {"498-", {497, 498, 499}, true},
        {"499 - , 1", {498, 499, 0}, true},
        {"1-x", {}, false},
        {"1,,2", {0}, false},
        {"a", {}, false},
        {"99999999999", {}, false},
    };
    for (const TCase& c : cases) {
        // The list starts as {42}, so each case shows that the result is replaced rather than
        // appended to, even when the list is refused.
        TPPIntArray pages{42};
        EXPECT_EQ(ParsePageRange(QString::fromUtf8(c.Text), pages, 500), c.Valid) << c.Text;
        EXPECT_EQ(pages, c.Pages) << c.Text;
    }
}

TEST(PrintDialog, AHugeRangeCostsNoMoreThanTheDocumentHasPages)
{
    TPPIntArray pages;
    // The 2000000000 pages are cut to the 5 the document has. Page 3 comes first and is not listed
    // again.
    EXPECT_TRUE(ParsePageRange(QStringLiteral("3,1-2000000000"), pages, 5));
    EXPECT_EQ(pages, (TPPIntArray{2, 0, 1, 3, 4}));
    // A range lying wholly past the last page reads as valid but names no page.
    EXPECT_TRUE(ParsePageRange(QStringLiteral("7-9"), pages, 5));
    EXPECT_TRUE(pages.empty());
}

TEST(PrintDialog, AMistypedOrForeignPageListIsRefusedAndTheDialogStaysOpen)
{
    TScriptedMessageService messages;
    TfrmGanttPrintForm dialog;
    dialog.PageCount = 5;
    // With an empty printer name, the label still shows some text.
    dialog.SetPrinterName(QString());
    EXPECT_FALSE(dialog.lbPrinterName->text().isEmpty());
    dialog.show();
    EXPECT_TRUE(dialog.cbPrintAll->isChecked());
    // Typing a list chooses the page list.
    QTest::keyClicks(dialog.edPageNumbers, QStringLiteral("1 2"));
    EXPECT_TRUE(dialog.cbPrintRange->isChecked());
    ASSERT_TRUE(testutil::SaveScreenshot(&dialog, QStringLiteral("print_dialog")));
    // "1 2" cannot be read, and "8-9" reads but lies past the fifth page. Both keep the dialog
    // open and ask the message service.
    for (const char* text : {"1 2", "8-9"}) {
        dialog.edPageNumbers->setText(QString::fromUtf8(text));
        QTest::mouseClick(dialog.bnOkBtn, Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible()) << text;
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << text;
    }
    // The refusal tells how many pages there are.
    ASSERT_EQ(messages.Asked.size(), 2);
    EXPECT_TRUE(messages.Asked[1].contains(QStringLiteral("5"))) << messages.Asked[1].toStdString();

    // From a page to the end.
    dialog.edPageNumbers->setText(QStringLiteral("4-"));
    QTest::mouseClick(dialog.bnOkBtn, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // With 5 pages, "4-" runs to the last page, giving indexes 3 and 4.
    EXPECT_EQ(dialog.lPrintRange, (TPPIntArray{3, 4}));
    // An empty list prints every page.
    dialog.show();
    // The range is chosen with nothing typed. This is accepted as an empty list and asks nothing.
    dialog.edPageNumbers->clear();
    dialog.cbPrintRange->setChecked(true);
    QTest::mouseClick(dialog.bnOkBtn, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.lPrintRange.empty());
    EXPECT_EQ(messages.Asked.size(), 2);
    // The dialog is shown again because accepting it closed it.
    dialog.show();

    dialog.edPageNumbers->setText(QStringLiteral("1,3-4"));
    QTest::mouseClick(dialog.bnOkBtn, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.lPrintRange, (TPPIntArray{0, 2, 3}));
    EXPECT_EQ(messages.Asked.size(), 2);
}
