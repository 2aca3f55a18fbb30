#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QTabWidget>

#include "col_edit_frm.h"
#include "dialogfixture.h"
#include "ganttcolumns.h"
#include "ganttresources.h"
#include "languageswitch.h"
#include "taskbaredit_frm.h"
#include "testutil.h"

namespace {

// The characters of a dialog's visible texts that no installed font draws (they would show as
// boxes). The widget's font falls back to any font that has the character.
QString Undrawable(QWidget* ADialog)
{
    QStringList texts{ADialog->windowTitle()};
    for (const auto& caption : VisibleCaptions(ADialog))
        texts << caption.second;
    for (QWidget* w : ADialog->findChildren<QWidget*>()) {
        if (auto* group = qobject_cast<QGroupBox*>(w); group && group->isVisibleTo(ADialog))
            texts << group->title();
        else if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->isVisibleTo(ADialog))
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        else if (auto* tabs = qobject_cast<QTabWidget*>(w); tabs && tabs->isVisibleTo(ADialog))
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
    }
    const QFontMetrics metrics(ADialog->font());
    QString missing;
    for (const QString& text : texts)
        for (char32_t c : text.toUcs4())
            if (!QChar::isSpace(c) && !metrics.inFontUcs4(c) && !missing.contains(QString::fromUcs4(&c, 1)))
                missing += QString::fromUcs4(&c, 1);
    return missing;
}

} // namespace

// Two dialogs in one language of each script (Latin, Cyrillic, Arabic, Devanagari, Chinese,
// Japanese, Korean): captioned in the language, laid out in its direction, and every character
// drawn by an installed font.
TEST(DialogScripts, TwoDialogsInEveryScript)
{
    TDialogFixture f;
    TGanttRow* row = f.AddRow();
    auto* task = f.AddBar<TGanttTaskBar>(row, TGanttBarType::btTaskBar, 45000, 45004);
    TGanttColumn* column = f.Chart.Columns()->Add(TGanttColumnEditorType::etDateTime);

    QLabel probe;
    probe.setWindowTitle(QStringLiteral("a\u0378"));
    EXPECT_EQ(Undrawable(&probe), QStringLiteral("\u0378"));  // an unassigned character has no glyph

    for (int language : {4, 11, 0, 6, 1, 8, 9}) {
        ASSERT_TRUE(ApplyLanguage(language));
        const QString code = LanguageCode(language);
        const Qt::LayoutDirection direction = language == 0 ? Qt::RightToLeft : Qt::LeftToRight;

        TfrmTaskBarEdit bar(nullptr);
        bar.ShowData(task);
        TfrmCol_Edit dates(nullptr, TGanttColumnEditorType::etDateTime);
        dates.ShowData(column);
        dates.findChild<QTabWidget*>()->setCurrentIndex(2);  // the cell tab with the date settings
        EXPECT_EQ(dates.findChild<QTabWidget*>()->tabText(2), ResStr(TResId::rsColCell)) << code.toStdString();

        for (QDialog* dialog : std::initializer_list<QDialog*>{&bar, &dates}) {
            dialog->adjustSize();
            dialog->show();
            QApplication::processEvents();
            EXPECT_EQ(dialog->layoutDirection(), direction) << code.toStdString();
            EXPECT_EQ(Undrawable(dialog), QString()) << code.toStdString();
        }
        EXPECT_TRUE(testutil::SaveScreenshot(&bar, QStringLiteral("dialog-taskbar-%1").arg(code)));
        EXPECT_TRUE(testutil::SaveScreenshot(&dates, QStringLiteral("dialog-column-datetime-%1").arg(code)));
    }
    ApplyLanguage(EnglishLanguageIndex);
}
