// The image-combo column dialog: texts paired with the shared pictures, whose editor it opens.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "col_edit_frm.h"
#include "col_itemlist.h"
#include "dialogfixture.h"
#include "ganttcolumns.h"
#include "gantteditors.h"
#include "imagelist.h"
#include "imagelisteditor_frm.h"
#include "propertydialogs.h"
#include "registryinifile.h"
#include "testutil.h"

namespace {

using K = TGanttColumnEditorType;

// Fixture: a chart with one image-combo column whose editor holds three texts, a 16×16 picture
// list that the dialog shares, and a settings store in a temporary folder.
struct ImageComboColumn : ::testing::Test, TDialogFixture {
    QTemporaryDir Dir;
    TImageList Images{16, 16};
    // Dir is declared before Ini, so it exists when Ini's path is built from it; each test starts
    // with an empty store.
    TRegistryIniFile Ini{QStringLiteral("Software\\Test"), Dir.filePath(QStringLiteral("registry.ini"))};
    TGanttColumn* Column = nullptr;

    ImageComboColumn()
    {
        Column = Chart.Columns()->Add(K::etImageComboBox);
        Editor()->SetItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    }
    TImageComboBoxEditorProperties* Editor() const
    {
        // The cast gives null if the column's editor is of another kind.
        return dynamic_cast<TImageComboBoxEditorProperties*>(Column->CellEditor());
    }
    void SetPictures(int count)
    {
        Images.Clear();
        for (int i = 0; i < count; ++i) {
            QImage picture(16, 16, QImage::Format_ARGB32);
            // Hue steps of 60 give each picture its own colour.
            picture.fill(QColor::fromHsv(i * 60, 255, 255));
            Images.Add(picture);
        }
    }
    // Opens the column's dialog, lets AEdit work in it, and returns its result.
    bool Edit(const std::function<int(TfrmCol_Edit&)>& AEdit)
    {
        // While the guard lives, the dialog that EditColumn opens is passed to AEdit, and AEdit's
        // return value is taken as the dialog's result.
        TDialogRunnerGuard runner([&](QDialog* d) { return AEdit(*dynamic_cast<TfrmCol_Edit*>(d)); });
        return EditColumn(nullptr, &Chart, Column, &Images, &Ini);
    }
    // The image list editor, when opened, deletes the last picture and presses OK.
    static int DeleteLastPicture(TImageListEditorForm* AForm)
    {
        // Only the last index is selected, so one picture goes: a list of 4 ends with 3.
        AForm->SelectImages({AForm->Work().Count() - 1});
        AForm->actDeleteExecute();
        AForm->btnOKClick();
        return AForm->result();
    }
};

struct EditorRunner {
    TImageListEditorRunner Previous;
    // Installs ARunner and keeps the runner it replaces; the destructor puts that one back, so the
    // replacement lasts only one scope.
    explicit EditorRunner(TImageListEditorRunner ARunner) : Previous(SetImageListEditorRunner(std::move(ARunner))) {}
    ~EditorRunner() { SetImageListEditorRunner(Previous); }
};

} // namespace

TEST_F(ImageComboColumn, OKNeedsAsManyTextsAsPictures)
{
    // OK writes only when texts and pictures match in number: 3 texts to 4 pictures is refused
    // with a message containing "exceeds", 4 to 3 with "less", while 0/0 and 2/2 pass.
    const struct {
        int texts;
        int pictures;
        const char* refusal; // empty when OK writes
    } cases[] = {
        {3, 4, "exceeds"},
        {4, 3, "less"},
        {0, 0, ""},
        {2, 2, ""},
    };
    for (const auto& c : cases) {
        SetPictures(c.pictures);
        Settle();
        // Cleared each round, so the size check counts only this round's messages.
        Messages.Asked.clear();
        Edit([&](TfrmCol_Edit& d) {
            QStringList texts;
            for (int i = 0; i < c.texts; ++i)
                texts << QStringLiteral("t%1").arg(i);
            d.ItemList->SetItems(texts);
            // Auto-complete is switched off so that a write shows: a refused OK leaves it on.
            d.CheckBoxCellEditorAutoComplete->setChecked(false);
            const bool closed = d.PressOK();
            EXPECT_EQ(closed, !*c.refusal) << c.texts << "/" << c.pictures;
            return closed ? mrOk : mrCancel;
        });
        if (*c.refusal) {
            ASSERT_EQ(Messages.Asked.size(), 1);
            EXPECT_TRUE(Messages.Asked[0].contains(QLatin1String(c.refusal))) << Messages.Asked[0].toStdString();
            EXPECT_EQ(UndoCount(), 0);
            EXPECT_TRUE(Editor()->AutoComplete()) << "nothing is written";
        } else {
            EXPECT_TRUE(Messages.Asked.isEmpty());
            EXPECT_EQ(Editor()->Items().size(), c.texts);
            EXPECT_FALSE(Editor()->AutoComplete());
            EXPECT_EQ(UndoCount(), 1);
            // Switched back on so the next case can again tell whether OK wrote.
            Editor()->SetAutoComplete(true);
        }
        // Whether or not OK wrote, the editor shows the fixture's list.
        EXPECT_EQ(Editor()->Images(), &Images) << "the column shows the shared pictures";
    }
}

TEST_F(ImageComboColumn, TheImageListEditorMendsTheCountAndOKThenWrites)
{
    SetPictures(4);
    Settle();
    EditorRunner editor(DeleteLastPicture);
    Edit([&](TfrmCol_Edit& d) {
        // Four pictures against three texts: this first OK is refused.
        EXPECT_FALSE(d.PressOK());
        d.Edit2->setText(QStringLiteral("never")); // no item is being edited: changes nothing
        // The runner deletes the last picture at once, in the shared list, leaving 3 pictures for
        // the 3 texts.
        d.Button_ImageList->click();
        EXPECT_EQ(Images.Count(), 3) << "the editor applied to the shared list";
        EXPECT_TRUE(d.PressOK());
        return mrOk;
    });
    EXPECT_EQ(Editor()->Items(), (QStringList{"a", "b", "c"}));
    EXPECT_TRUE(Chart.Modified());
    // The editor kept its settings in the store it was handed.
    EXPECT_TRUE(Ini.ReadString(kImageListEditorSection, QStringLiteral("Provider"), QString()).startsWith(u"TImageProvider"));
}

TEST_F(ImageComboColumn, CancelKeepsTheAppliedPicturesAndDropsTheTexts)
{
    SetPictures(3);
    Settle();
    EditorRunner editor(DeleteLastPicture);
    // Cancel keeps the editor's deletion (3 pictures become 2) and the old texts, and pushes no
    // undo entry, yet the chart is marked modified.
    EXPECT_FALSE(Edit([&](TfrmCol_Edit& d) {
        d.ItemList->SetItems({QStringLiteral("x")});
        d.Button_ImageList->click();
        return mrCancel;
    }));
    EXPECT_EQ(Images.Count(), 2);
    EXPECT_EQ(Editor()->Items(), (QStringList{"a", "b", "c"}));
    EXPECT_TRUE(Chart.Modified()) << "the project holds the pictures: closing must offer to save them";
    EXPECT_EQ(UndoCount(), 0);
}

TEST_F(ImageComboColumn, Screenshot)
{
    SetPictures(3);
    // Built directly rather than through EditColumn; tab index 2 holds the image list button
    // checked below.
    TfrmCol_Edit dlg(nullptr, K::etImageComboBox);
    dlg.SharedImages = &Images;
    dlg.ShowData(Column);
    dlg.findChild<QTabWidget*>()->setCurrentIndex(2);
    ASSERT_NE(dlg.Button_ImageList, nullptr);
    EXPECT_TRUE(testutil::SaveScreenshot(&dlg, QStringLiteral("dialog_column_imagecombo")));
}
