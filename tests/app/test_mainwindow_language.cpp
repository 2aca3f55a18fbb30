// One language at a time: what the main window, its time scale, its dialogs, the print preview
// and the undo history show follows the language chosen in the options dialog, with no text of
// another language's table and no caption cut.

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include "appoption_frm.h"
#include "barsoptionsedit_frm.h"
#include "ganttcalendar.h"
#include "ganttcell.h"
#include "ganttchartview.h"
#include "ganttdatacontroller.h"
#include "ganttdrawer.h"
#include "ganttprintpreview.h"
#include "ganttprintpreview_frm.h"
#include "ganttresources.h"
#include "ganttundoredo.h"
#include "ganttrows.h"
#include "gantttimescale.h"
#include "languageswitch.h"
#include "mainwindowtests.h"
#include "optionini.h"
#include "ribbon.h"
#include "testutil.h"

namespace {

using tm_ = TGanttChartTimeMode;
using tmf = TGanttTimeFormat;

// Every text of a language's table, and of the texts that table leaves at their default.
QSet<QString> TableTexts(int language)
{
    TResourceTexts texts;
    texts.SetLanguage(language);
    QSet<QString> all;
    for (int id = 0; id < ResIdCount; ++id)
        all.insert(texts.Text(static_cast<TResId>(id)));
    return all;
}

// Texts that some other language's table gives and the current language's does not.
QSet<QString> ForeignTexts(int current)
{
    const QSet<QString> own = TableTexts(current);
    QSet<QString> foreign;
    for (int language = 0; language < LanguageCount; ++language)
        if (language != current)
            foreign.unite(TableTexts(language));
    return foreign.subtract(own);
}

// What a person reads in a widget tree: window titles, button and label texts, group titles,
// tab captions, list entries and menu entries (the history menus among them).
struct TShownText {
    QString Text;
    QString Where;
};

void CollectMenu(const QMenu* AMenu, const QString& AWhere, QList<TShownText>& AOut)
{
    for (const QAction* action : AMenu->actions()) {
        if (!action->text().isEmpty())
            AOut.push_back({action->text(), AWhere + u'/' + action->text()});
        if (action->menu())
            CollectMenu(action->menu(), AWhere, AOut);
    }
}

// Shown now or when its page of a ribbon, tab or stack is opened; a control kept hidden is
// no text a person reads.
bool Reachable(const QWidget* AWidget, const QWidget* ARoot)
{
    for (const QWidget* w = AWidget; w && w != ARoot; w = w->parentWidget())
        if (w->isHidden() && !qobject_cast<const QStackedWidget*>(w->parentWidget()))
            return false;
    return true;
}

QList<TShownText> ShownTexts(const QWidget* ARoot)
{
    QList<TShownText> out;
    out.push_back({ARoot->windowTitle(), ARoot->objectName() + QStringLiteral(":title")});
    for (const QWidget* w : ARoot->findChildren<QWidget*>()) {
        if (!Reachable(w, ARoot))
            continue;
        const QString where = QStringLiteral("%1/%2(%3)").arg(ARoot->objectName(), w->objectName(),
                                                             QLatin1String(w->metaObject()->className()));
        if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            out.push_back({button->text(), where});
            if (const auto* tool = qobject_cast<const QToolButton*>(w); tool && tool->menu())
                CollectMenu(tool->menu(), where, out);
        } else if (const auto* label = qobject_cast<const QLabel*>(w)) {
            out.push_back({label->text(), where});
        } else if (const auto* group = qobject_cast<const QGroupBox*>(w)) {
            out.push_back({group->title(), where});
        } else if (const auto* tabs = qobject_cast<const QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                out.push_back({tabs->tabText(i), where});
        } else if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
            // The language list names each language in its own script, and the font list names fonts.
            if (combo->objectName() != u"CBLange" && combo->objectName() != u"cbFontNames")
                for (int i = 0; i < combo->count(); ++i)
                    out.push_back({combo->itemText(i), where});
        }
    }
    return out;
}

// A caption is cut when its widget is narrower than the caption asks.
QStringList CutCaptions(const QWidget* ARoot)
{
    QStringList cut;
    for (const QWidget* w : ARoot->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        QString text;
        if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            const auto* tool = qobject_cast<const QToolButton*>(w);
            if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
                continue;
            text = button->text();
        } else if (const auto* label = qobject_cast<const QLabel*>(w); label && !label->wordWrap()) {
            text = label->text();
        }
        if (!text.isEmpty() && w->width() < w->sizeHint().width())
            cut << QStringLiteral("%1 \"%2\" %3<%4").arg(w->objectName(), text).arg(w->width()).arg(w->sizeHint().width());
    }
    return cut;
}

QStringList ForeignIn(const QList<TShownText>& ATexts, const QSet<QString>& AForeign)
{
    QStringList found;
    for (const TShownText& t : ATexts)
        if (!t.Text.isEmpty() && AForeign.contains(t.Text))
            found << QStringLiteral("%1 \"%2\"").arg(t.Where, t.Text);
    return found;
}

// The scripts a language's time-scale labels may use besides digits and punctuation.
bool LetterBelongsTo(int language, QChar c)
{
    switch (c.script()) {
    case QChar::Script_Common:
    case QChar::Script_Inherited: return true;
    case QChar::Script_Arabic: return language == 0;
    case QChar::Script_Han: return language == 1 || language == 2 || language == 8 || language == 9;
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana: return language == 8;
    case QChar::Script_Hangul: return language == 9;
    case QChar::Script_Devanagari: return language == 6;
    case QChar::Script_Cyrillic: return language == 11;
    case QChar::Script_Latin: return !(language == 0 || language == 1 || language == 2 || language == 6 ||
                                       language == 8 || language == 9 || language == 11);
    default: return false;
    }
}

// Every drawn unit of every band, as its band labels it.
QStringList BandLabels(const TGanttChart* AChart)
{
    QStringList labels;
    for (int b = 0; b < AChart->TimeScales()->Count(); ++b) {
        const TGanttTimeScale* band = AChart->TimeScales()->Items(b);
        for (int u = 0; u < band->TimeUnitCount(); ++u)
            labels << band->GetUnitText(band->VisibleTimeMode(), band->TimeUnit(u)->Date());
    }
    return labels;
}

using MainWindowLanguage = TLanguageMainWindow;

} // namespace

// Month and day names come from the interface language, not the system's, and a composed label
// is written in the language's own order.
TEST_F(MainWindowLanguage, TimeScaleLabelsSpeakTheInterfaceLanguage)
{
    const TDateTime monday = EncodeDate(2026, 12, 7);  // ISO week 50, second week of December
    struct Case {
        int Language;
        tm_ Mode;
        tmf Format;
        const char16_t* Label;
    };
    const Case cases[] = {
        {3, tm_::tmMonth, tmf::tmfMonthFullYear, u"December 2026"},
        {3, tm_::tmMonth, tmf::tmfMonthFullYearM, u"12/2026"},
        {3, tm_::tmMonth, tmf::tmfMonthShort, u"D"},
        {3, tm_::tmQuarter, tmf::tmfQuarterFull, u"Quarter 4"},
        {3, tm_::tmQuarter, tmf::tmfQuarterFullYear, u"Quarter 4 2026"},
        {3, tm_::tmQuarter, tmf::tmfQuarterShort, u"Q4"},
        {3, tm_::tmWeek, tmf::tmfWeekYear, u"CW 50"},
        {3, tm_::tmDay, tmf::tmfDayFull, u"Monday"},
        {3, tm_::tmDay, tmf::tmfDayShort, u"M"},
        {5, tm_::tmMonth, tmf::tmfMonthFullYear, u"Dezember 2026"},
        {5, tm_::tmQuarter, tmf::tmfQuarterFullYear, u"4. Quartal 2026"},
        {5, tm_::tmWeek, tmf::tmfWeekYear, u"50. KW"},
        {5, tm_::tmWeek, tmf::tmfWeekMonth, u"2. W"},
        {5, tm_::tmDay, tmf::tmfDayFull, u"Montag"},
        {0, tm_::tmMonth, tmf::tmfMonthFullYear, u"ديسمبر 2026"},
        {0, tm_::tmQuarter, tmf::tmfQuarterFull, u"ربع 4"},
        {1, tm_::tmMonth, tmf::tmfMonthFullYear, u"2026年12月"},
        {1, tm_::tmMonth, tmf::tmfMonthFullYearM, u"2026年12月"},
        {1, tm_::tmQuarter, tmf::tmfQuarterFullYear, u"2026年4季度"},
        {1, tm_::tmQuarter, tmf::tmfQuarterChina, u"四季度"},
        {1, tm_::tmWeek, tmf::tmfWeekYear, u"50周"},
        {1, tm_::tmDay, tmf::tmfDayShort, u"一"},
        {2, tm_::tmQuarter, tmf::tmfQuarterFull, u"4季"},
        {9, tm_::tmMonth, tmf::tmfMonthFullYear, u"2026년 12월"},
        {9, tm_::tmQuarter, tmf::tmfQuarterFull, u"4분기"},
        {11, tm_::tmQuarter, tmf::tmfQuarterShort, u"Кв 4"},
        {11, tm_::tmWeek, tmf::tmfWeekYear, u"НН 50"},
        // Files keep the format they name, whatever the language.
        {3, tm_::tmYear, tmf::tmfYearFullChina, u"2026年"},
    };
    TGanttTimeScale* band = chart()->TimeScales()->Items(0);
    for (const Case& c : cases) {
        // The window takes the stored language when it is made; the switch comes after, as
        // the options dialog makes it in a running window.
        TfrmMain form;
        form.show();
        ASSERT_TRUE(ApplyLanguage(c.Language));
        band->SetTimeFormat(c.Format);
        EXPECT_EQ(band->GetUnitText(c.Mode, monday), QString::fromUtf16(c.Label))
            << LanguageCode(c.Language).toStdString() << " " << static_cast<int>(c.Format);
    }
    // Week hints name the week's end in the language too.
    ASSERT_TRUE(ApplyLanguage(3));
    band->SetTimeMode(tm_::tmWeek);
    QString title, tag, description;
    band->GetHintInfo(monday, title, tag, description);
    EXPECT_FALSE(title.contains(QStringLiteral(" bis "))) << title.toStdString();
    EXPECT_TRUE(title.startsWith(QStringLiteral("Week Mon"))) << title.toStdString();
}

// New gives the Chinese bands only to a Chinese interface; every other language gets the full
// forms, which its own words compose.
TEST_F(MainWindowLanguage, NewProjectUsesTheChineseBandsOnlyInChinese)
{
    for (int language : {1, 2, 3, 0, 5, 8}) {
        SwitchTo(language);
        QTest::mouseClick(RibbonCommand(*form, "New_Button"), Qt::LeftButton);
        QApplication::processEvents();
        const bool chinese = language == 1 || language == 2;
        ASSERT_EQ(chart()->TimeScales()->Count(), 5);
        EXPECT_EQ(chart()->TimeScales()->Items(2)->TimeFormat(),
                  chinese ? tmf::tmfMonthFullYearM : tmf::tmfMonthFullYear);
        EXPECT_EQ(chart()->TimeScales()->Items(3)->TimeFormat(), chinese ? tmf::tmfQuarterChina : tmf::tmfQuarterFull);
        EXPECT_EQ(chart()->TimeScales()->Items(4)->TimeFormat(), chinese ? tmf::tmfYearFullChina : tmf::tmfYearFull);
        if (chinese || language == 8)
            continue;
        for (const QString& label : BandLabels(chart())) {
            EXPECT_FALSE(label.contains(QChar(u'年')) || label.contains(QStringLiteral("季度")))
                << LanguageCode(language).toStdString() << " " << label.toStdString();
        }
    }
}

// A switch repaints the chart at once: what shows is what a fresh paint in the new language
// draws, with no view switch or resize in between; the duration cells speak the new language.
TEST_F(MainWindowLanguage, LanguageSwitchRepaintsTheChartAtOnce)
{
    TGanttRow* row = chart()->Rows()[0].get();
    chart()->DataController()->AddTaskBar(chart()->GanttChartView()->StartDate() + 1,
                                          chart()->GanttChartView()->StartDate() + 4, row);
    const int duration = ColumnOfKind(chart(), TGanttColumnEditorType::etAutoDuration);
    ASSERT_GE(duration, 0);
    for (int language : {5, 1, 0, 3}) {
        SwitchTo(language);
        const QImage shown = chart()->BackBuffer().copy();
        chart()->Repaint();
        EXPECT_TRUE(shown == chart()->BackBuffer()) << LanguageCode(language).toStdString();
        EXPECT_TRUE(row->Cells(duration)->Text().endsWith(ResStr(TResId::rsUnitDays)))
            << LanguageCode(language).toStdString() << " " << row->Cells(duration)->Text().toStdString();
    }
}

// The weekend and working-day categories are painted into the chart under the interface's
// words; the calendar keeps the identifiers the file stores.
TEST_F(MainWindowLanguage, CalendarCategoriesShowTheInterfaceWords)
{
    for (int language : {3, 1}) {
        SwitchTo(language);
        chart()->Repaint();
        const std::vector<TExceptionDrawInfoElement>& drawn = chart()->Drawer()->TableDrawer()->ExceptionsDrawInfo;
        ASSERT_FALSE(drawn.empty());
        for (const TExceptionDrawInfoElement& e : drawn) {
            EXPECT_TRUE(e.ACaption == ResStr(TResId::rsDlgSaturday) || e.ACaption == ResStr(TResId::rsDlgSunday))
                << e.ACaption.toStdString();
        }
    }
    EXPECT_EQ(chart()->BaseCalendar()->GetCategory(0)->Exception(0)->ExceptionList(0).ACaption, u"WeekEnds6");
    EXPECT_EQ(ShownCategoryCaption(u"NotWorkDate"_qs), ResStr(TResId::rsDlgNonWorkingDay));
    EXPECT_EQ(ShownCategoryCaption(u"Betriebsferien"_qs), u"Betriebsferien");
}

// The pages of the drawing styles read as the style list names them.
TEST_F(MainWindowLanguage, DrawStylePagesAreCaptionedInTheLanguage)
{
    for (int language : {3, 1}) {
        SwitchTo(language);
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TfrmBarsOptionsEdit*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen = true;
            auto* pages = dialog->findChild<QTabWidget*>(QStringLiteral("PageControl_Colors"));
            auto* styles = dialog->findChild<QComboBox*>(QStringLiteral("ComboBox_DrawStyle"));
            ASSERT_TRUE(pages && styles);
            ASSERT_EQ(pages->count(), styles->count());
            for (int i = 0; i < pages->count(); ++i)
                EXPECT_EQ(pages->tabText(i), styles->itemText(i));
            EXPECT_TRUE(testutil::SaveScreenshot(dialog, QStringLiteral("bar-options-") + LanguageCode(language)));
            dialog->reject();
        });
        QTest::mouseClick(RibbonCommand(*form, "Option_Button"), Qt::LeftButton);
        EXPECT_TRUE(seen);
    }
}

// Qt's own buttons (those of the save question) follow the language where Qt translates it,
// and fall back to Qt's English where it does not.
TEST(MainWindowQtTexts, SaveQuestionButtonsFollowTheLanguage)
{
    const QDir folder(QtTranslationsPath());
    if (folder.entryList({QStringLiteral("qtbase_*.qm")}).isEmpty())
        GTEST_SKIP() << "Qt's translations are not installed in " << folder.path().toStdString();
    QFile::remove(OptionIni::FileName());
    struct Case {
        int Language;
        bool Translated;
    } cases[] = {{1, true}, {5, true}, {6, false}, {3, false}};
    for (const Case& c : cases) {
        // The window takes the stored language when it is made; the switch comes after, as
        // the options dialog makes it in a running window.
        TfrmMain form;
        form.show();
        ASSERT_TRUE(ApplyLanguage(c.Language));
        QString expected = u"&Yes"_qs;
        if (c.Translated) {
            QTranslator reference;
            ASSERT_TRUE(reference.load(QtTranslationLocale(c.Language), u"qtbase"_qs, u"_"_qs, QtTranslationsPath()));
            expected = reference.translate("QPlatformTheme", "&Yes");
            ASSERT_FALSE(expected.isEmpty());
        }
        EXPECT_EQ(QtTranslationLoaded(), c.Translated) << LanguageCode(c.Language).toStdString();
        form.SetModified(true);
        QString yes;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            yes = box->button(QMessageBox::Yes)->text();
            EXPECT_TRUE(testutil::SaveScreenshot(box, QStringLiteral("save-question-") + LanguageCode(c.Language)));
            box->button(QMessageBox::Cancel)->click();
        });
        form.close();
        EXPECT_EQ(yes, expected) << LanguageCode(c.Language).toStdString();
        form.SetModified(false);
    }
    ApplyLanguage(EnglishLanguageIndex);
    QFile::remove(OptionIni::FileName());
}

// All fourteen languages with a project open: the options dialog, the main window, its undo
// history, the print preview and the time scale show no text of another language's table and
// no cut caption.
TEST_F(MainWindowLanguage, EveryLanguageShowsItsOwnTextsOnly)
{
    TGanttPrintPreview::SetInstalledPrinterCountForTest(1);
    TGanttPrintPreview::SetWindowFactory(nullptr);
    TGanttRow* row = chart()->Rows()[0].get();
    const TDateTime start = chart()->GanttChartView()->StartDate();
    chart()->DataController()->AddTaskBar(start + 1, start + 3, row);
    QTest::mouseClick(RibbonCommand(*form, "scButton16"), Qt::LeftButton);  // add a row: one undo entry
    chart()->DataController()->AddTaskBar(start + 4, start + 6, chart()->Rows()[1].get());
    ASSERT_GT(chart()->UndoRedoStack()->UndoStack().size(), 0u);
    for (int language = 0; language < LanguageCount; ++language) {
        const std::string code = LanguageCode(language).toStdString();
        const QSet<QString> foreign = ForeignTexts(language);
        SwitchTo(language, [&](TfrmAppOption& dialog) {
            EXPECT_EQ(ForeignIn(ShownTexts(&dialog), foreign), QStringList()) << code;
            EXPECT_EQ(CutCaptions(&dialog), QStringList()) << code;
        });
        EXPECT_EQ(ForeignIn(ShownTexts(form.get()), foreign), QStringList()) << code;
        EXPECT_EQ(CutCaptions(form->scGPToolPager1), QStringList()) << code;
        for (const QMenu* history : {form->Undo1, form->Redo1}) {
            QList<TShownText> entries;
            CollectMenu(history, history->objectName(), entries);
            EXPECT_EQ(ForeignIn(entries, foreign), QStringList()) << code;
        }
        for (int c = 0; c < chart()->Columns()->Count(); ++c)
            EXPECT_FALSE(foreign.contains(chart()->Columns()->Items(c)->Caption())) << code;
        chart()->Repaint();
        for (const QString& label : BandLabels(chart()))
            for (const QChar ch : label)
                EXPECT_TRUE(LetterBelongsTo(language, ch)) << code << " \"" << label.toStdString() << "\"";

        // The print preview of the project, in the same language.
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<TfrmGanttPrintPreview_2*>(QApplication::activeModalWidget());
            ASSERT_NE(window, nullptr);
            QApplication::processEvents();
            EXPECT_EQ(ForeignIn(ShownTexts(window), foreign), QStringList()) << code;
            EXPECT_TRUE(testutil::SaveScreenshot(window, QStringLiteral("print-preview-") + LanguageCode(language)));
            window->close();
        });
        form->bnPrintPreview();
        form->PrintPreviewModified = false;
        form->SetModified(false);
    }
    TGanttPrintPreview::SetWindowFactory(nullptr);
    TGanttPrintPreview::SetInstalledPrinterCountForTest(-1);
}

// The default project as each script shows it, to be looked at.
TEST_F(MainWindowLanguage, DefaultProjectPictures)
{
    for (int language : {3, 5, 0, 1, 2, 6, 11}) {
        SwitchTo(language);
        form->resize(1400, 800);
        QApplication::processEvents();
        EXPECT_TRUE(testutil::SaveScreenshot(form.get(), QStringLiteral("language-main-window-") + LanguageCode(language)));
    }
}
