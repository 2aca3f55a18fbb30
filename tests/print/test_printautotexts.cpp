// Automatic texts in headers, footers and titles: in the interface language and local time.

#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>

#include "ganttresources.h"
#include "printfixture.h"

using namespace printfixture;

TEST(PrintAutoTexts, FollowTheInterfaceLanguageAndShowLocalTime)
{
    TPrintSample sample(40);
    ASSERT_EQ(sample.Prepare(ScreenDeviceCaps()), TPrepareResult::rsOK);
    TGanttPrintPages& pages = sample.Pages;
    pages.AutoTextCurPage = 2;
    struct TCase {
        int Language;
        const char* Code;
    };
    for (const TCase& c : {TCase{EnglishLanguageIndex, "en"}, TCase{5, "de"}, TCase{4, "fr"}}) {
        SetLanguage(c.Language);
        const QLocale locale(QString::fromLatin1(c.Code));
        const QString page = pages.ExpandAutoTexts(QStringLiteral("[PageFromPages]"));
        EXPECT_EQ(page, QStringLiteral("2 / %1").arg(pages.PageCount)) << c.Code;
        EXPECT_EQ(pages.ExpandAutoTexts(QStringLiteral("[Date]")),
                  locale.toString(QDate::currentDate(), QLocale::ShortFormat))
            << c.Code;
        // The clock time as read on the wall: no zone name.
        const QString time = pages.ExpandAutoTexts(QStringLiteral("[Time]"));
        EXPECT_FALSE(time.contains(QStringLiteral("UTC"))) << time.toStdString();
        EXPECT_FALSE(time.isEmpty());
    }
    SetLanguage(EnglishLanguageIndex);
}
