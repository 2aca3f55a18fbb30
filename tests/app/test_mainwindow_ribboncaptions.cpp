// The ribbon's group captions show whole in every language on every page: each caption's text
// lies inside its group and inside the part of the page that shows, above a scroll bar the page
// may need.

#include <QLabel>
#include <QScrollArea>
#include <QTabBar>

#include "ganttresources.h"
#include "mainwindowtests.h"
#include "ribbon.h"
#include "testutil.h"

namespace {

// The window as the application starts it, in the language stored by an earlier run, so that
// its own size (the screen's) decides which pages scroll; later languages come through the
// options dialog.
struct MainWindowRibbonCaptions : TOptionsForgotten {
    void Start(int ALanguage)
    {
        ASSERT_TRUE(OptionIni::WriteLanguage(ALanguage, LanguageCode(ALanguage)));
        form = std::make_unique<TfrmMain>();
        form->show();
        QApplication::processEvents();
    }
};

// What of each group caption on the page shown does not show, one line per caption.
QStringList CutCaptions(TRibbon* ARibbon)
{
    QStringList cut;
    auto* page = ARibbon->Page(ARibbon->ActivePageIndex());
    auto* area = qobject_cast<QScrollArea*>(page->parentWidget()->parentWidget());
    if (!area)
        return {QStringLiteral("page outside a scroll area")};
    QWidget* viewport = area->viewport();
    const QRect shown(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
    for (auto* group : page->findChildren<TRibbonGroup*>()) {
        if (group->isHidden())
            continue;
        auto* caption = group->findChild<QLabel*>(QStringLiteral("RibbonGroupCaption"));
        if (!caption)
            continue;
        // The text as the label draws it: centred across, at the bottom.
        const QSize text = caption->fontMetrics().size(0, caption->text());
        const QRect label(caption->mapToGlobal(QPoint(0, 0)), caption->size());
        const QRect drawn(label.center().x() - text.width() / 2, label.bottom() + 1 - text.height(), text.width(),
                          text.height());
        const QRect inGroup(group->mapToGlobal(QPoint(0, 0)), group->size());
        const auto where = [&](const char* AWhat, const QRect& r) {
            return QStringLiteral("%1: text at %2..%3 x %4..%5, %6 at %7..%8 x %9..%10")
                .arg(group->objectName())
                .arg(drawn.left())
                .arg(drawn.right())
                .arg(drawn.top())
                .arg(drawn.bottom())
                .arg(QLatin1String(AWhat))
                .arg(r.left())
                .arg(r.right())
                .arg(r.top())
                .arg(r.bottom());
        };
        if (!inGroup.contains(drawn))
            cut << where("group", inGroup);
        // Across, the page scrolls to the group; upwards nothing scrolls.
        if (drawn.top() < shown.top() || drawn.bottom() > shown.bottom())
            cut << where("page shown", shown);
    }
    return cut;
}

// Clicks each tab in turn and checks the captions of the page it shows.
void ExpectEveryPageShowsItsCaptions(TRibbon* ARibbon, const QString& APicture)
{
    for (int index = 0; index < ARibbon->PageCount(); ++index) {
        QTabBar* tabs = ARibbon->TabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        QApplication::processEvents();
        ASSERT_EQ(ARibbon->ActivePageIndex(), index);
        SCOPED_TRACE(ARibbon->PageCaption(index).toStdString());
        const QStringList cut = CutCaptions(ARibbon);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(testutil::SaveScreenshot(ARibbon, QStringLiteral("%1-page%2").arg(APicture).arg(index)));
    }
}

} // namespace

TEST_F(MainWindowRibbonCaptions, EveryGroupCaptionShowsWholeInEveryLanguage)
{
    Start(EnglishLanguageIndex);
    TRibbon* ribbon = form->scGPToolPager1;
    ASSERT_NE(ribbon, nullptr);
    for (int language = 0; language < LanguageCount; ++language) {
        SCOPED_TRACE(LanguageCode(language).toStdString());
        if (language != CurrentLanguageIndex())
            SwitchLanguage(*form, language, [](TfrmAppOption&) {});
        ASSERT_EQ(CurrentLanguageIndex(), language);
        ExpectEveryPageShowsItsCaptions(ribbon, QStringLiteral("ribbon-%1").arg(LanguageCode(language)));
    }
}

// Started in German, the Project page scrolls sideways at the screen's width.
TEST_F(MainWindowRibbonCaptions, TheProjectPageShowsItsCaptionsWhenStartedInGerman)
{
    constexpr int GermanLanguageIndex = 5;
    Start(GermanLanguageIndex);
    ExpectEveryPageShowsItsCaptions(form->scGPToolPager1, QStringLiteral("ribbon-started-de"));
}
