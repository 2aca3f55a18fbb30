// The image list editor window driven headless: files, search against a local server, paging,
// size and style, export, write-back and its settings.
#include "ganttresources.h"
#include "httptestserver.h"
#include "imagelist.h"
#include "imagelisteditor_frm.h"
#include "imagesearch.h"
#include "messages.h"
#include "registryinifile.h"
#include "shellcommands.h"
#include "standarddialogs.h"
#include "testutil.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

// Answers the IconFinder search with 45 icons in all, five on each page, and serves them.
struct Service {
    // Left at its default, so the generated result pages are served; a test sets it to script a
    // failing or hanging search instead.
    THttpTestServer::Answer Search; // used instead of the pages when its status is set
    // Answers every icon-details request; the iconset test later swaps it for a reply that has no
    // iconsetid.
    THttpTestServer::Answer Iconset{200, "text/xml", "<icon><iconsetid>42</iconsetid></icon>"};
    // Declared after both answers, so they are built before the handler that reads them through
    // this pointer exists.
    THttpTestServer Server{[this](const QString& target) { return Answer(target); }};

    THttpTestServer::Answer Answer(const QString& target)
    {
        const QString path = target.section(u'?', 0, 0);
        if (path == u"/xml/search/") {
            // Any scripted answer replaces the pages: a status other than 200, any body, or a
            // hang. The default empty 200 falls through to the generated results.
            if (Search.Status != 200 || !Search.Body.isEmpty() || Search.Hang)
                return Search;
            // The p parameter is the zero-based page, and toInt gives 0 when it is missing. Page p
            // lists ids p*5 to p*5+4, so p=1 yields ids 5 to 9.
            const int page = QUrlQuery(QUrl(target)).queryItemValue(QStringLiteral("p")).toInt();
            QByteArray icons;
            for (int i = 0; i < 5; ++i) {
                const QByteArray id = QByteArray::number(page * 5 + i);
                // Each image address points back at this same server, so downloading a result
                // lands in the /icon branch below.
                icons += "<icon><id>" + id + "</id><size>16</size><image>" + Server.Base().toUtf8() + "/icon" + id +
                         ".png</image></icon>";
            }
            return {200, "text/xml",
                    "<results><opensearch:totalResults>45</opensearch:totalResults><iconmatches>" + icons +
                        "</iconmatches></results>"};
        }
        if (path == u"/xml/icondetails/")
            return Iconset;
        if (path.startsWith(u"/icon")) {
            // mid(5) drops "/icon" and the part before the dot is the id, so "/icon7.png" gives 7.
            // The hue id*8 mod 360 gives neighbouring ids different colours.
            const int id = path.mid(5).section(u'.', 0, 0).toInt();
            return {200, "image/png", PngBytes(16, QColor::fromHsv(id * 8 % 360, 200, 220))};
        }
        // Any other path gets a 404, which the search code sees as an error.
        return {404, "text/html", "<html>not found</html>"};
    }
};

// An editor on a list, with its settings in a private store pointing the services at the server.
struct Editor {
    // Holds the settings file and the picture cache, and is removed with the fixture.
    QTemporaryDir Dir;
    TImageList List{16, 16};
    std::unique_ptr<TRegistryIniFile> Ini;
    // Declared after List and Ini, so it is destroyed first; while it is torn down, the list and
    // settings store it was given still exist.
    std::unique_ptr<TImageListEditorForm> Form;
    // Counts calls of the callback handed to the form, which the tests expect to run once per
    // Apply.
    int Applied = 0;

    explicit Editor(const QString& base = QStringLiteral("http://127.0.0.1:9"))
    {
        // The addresses are written before Open, so the form built there reads them and sends its
        // searches to the given base.
        Ini = std::make_unique<TRegistryIniFile>(QStringLiteral("Software\\Test"), Dir.filePath(QStringLiteral("registry.ini")));
        Ini->WriteString(kImageListEditorSection, QStringLiteral("IconFinderAddress"), base);
        Ini->WriteString(kImageListEditorSection, QStringLiteral("FindIconsAddress"), base);
        Open();
    }
    void Open()
    {
        // The lambda is the apply callback and the last argument puts the cache inside the
        // temporary folder. A second Open builds a new form on the same list and settings.
        Form = std::make_unique<TImageListEditorForm>(&List, Ini.get(), [this](QObject*) { ++Applied; }, nullptr,
                                                      Dir.filePath(QStringLiteral("cache")));
    }
    QString File(const QString& name) const { return Dir.filePath(name); }

    // Sets the keyword, runs the search action and returns whether the search ended within the
    // wait limit.
    bool SearchFor(const QString& keyword)
    {
        Form->cbbKeyword->setEditText(keyword);
        Form->actSearchExecute();
        return Wait();
    }
    bool Wait() const
    {
        // qWaitFor keeps the event loop running, so the server's replies and the downloads are
        // processed while the test waits. It gives up after 15 seconds.
        return QTest::qWaitFor([this] { return !Form->Searching(); }, 15000);
    }
};

QImage Filled(int w, int h, QRgb rgb)
{
    // RGB888 has no alpha channel, so every pixel of the picture is opaque.
    QImage image(w, h, QImage::Format_RGB888);
    image.fill(QColor::fromRgb(rgb));
    return image;
}

} // namespace

TEST(ImageListEditor, SearchesPagesAddsResultsAndApplies)
{
    Service service;
    Editor editor(service.Server.Base());
    TImageListEditorForm& form = *editor.Form;
    TScriptedMessageService messages;
    // Apply stays disabled until the working list has something to write back.
    EXPECT_FALSE(form.btnApply->isEnabled());
    EXPECT_FALSE(form.btnSearch->isEnabled()) << "no keyword";

    QList<int> progress;
    // Records each value the search reports, so the first and last can be checked as 0 and 100.
    QObject::connect(form.Search(), &TImageSearch::Progress, [&](int p) { progress << p; });
    // The spaces around the keyword are trimmed before the request is made, as the check on
    // Request().Keyword shows.
    ASSERT_TRUE(editor.SearchFor(QStringLiteral(" red car ")));
    // The scripted message service records each message shown; an empty record means no error was
    // reported.
    EXPECT_TRUE(messages.Asked.isEmpty()) << messages.Asked.join(u'|').toStdString();
    EXPECT_EQ(form.lvSearch->count(), 5);
    // The label shows the one-based page over the page count.
    EXPECT_EQ(form.lblPage->text(), QStringLiteral("1/3"));
    EXPECT_EQ(progress.first(), 0);
    EXPECT_EQ(progress.last(), 100);
    EXPECT_EQ(form.Request().Keyword, QStringLiteral("red car"));
    EXPECT_FALSE(form.btnPrev->isEnabled());
    EXPECT_TRUE(form.btnNext->isEnabled());

    form.actLastExecute();
    ASSERT_TRUE(editor.Wait());
    EXPECT_EQ(form.lblPage->text(), QStringLiteral("3/3"));
    EXPECT_FALSE(form.btnLast->isEnabled());
    // From page 3, Prev leads to page 2, which the next check shows is requested as p=1.
    form.actPrevExecute();
    ASSERT_TRUE(editor.Wait());
    EXPECT_EQ(form.lblPage->text(), QStringLiteral("2/3"));
    EXPECT_TRUE(service.Server.Requests.filter(QStringLiteral("/xml/search/")).last().contains(u"p=1"));

    // Results 0 and 2 of the page are selected. Adding them puts them at positions 0 and 1 of the
    // empty working list and selects them there.
    form.SelectResults({0, 2});
    form.actSearchAddExecute();
    ASSERT_EQ(form.Work().Count(), 2);
    EXPECT_EQ(form.SelectedImages(), (std::vector<int>{0, 1})) << "the added images are selected";
    EXPECT_TRUE(form.btnApply->isEnabled());
    EXPECT_EQ(editor.List.Count(), 0) << "nothing is written before Apply";
    testutil::SaveScreenshot(&form, QStringLiteral("imagelisteditor_results"));

    // Apply writes the working list into the edited list, calls the callback once and disables
    // Apply again.
    form.actApplyExecute();
    EXPECT_EQ(editor.List.Count(), 2);
    EXPECT_EQ(editor.Applied, 1);
    EXPECT_FALSE(form.btnApply->isEnabled());
    // The pictures came into the cache, under the words of the keyword.
    const QStringList cached = QDir(editor.File(QStringLiteral("cache"))).entryList(QDir::Files);
    // Three pages were visited (1, 3 and 2), each downloading five pictures, which gives 15 files.
    EXPECT_EQ(cached.size(), 15);
    EXPECT_TRUE(cached.first().contains(QStringLiteral("_[red,car]_(16).png")));
}

TEST(ImageListEditor, AFailingProviderShowsOneErrorAndLeavesTheListAlone)
{
    // Three ways the search can fail: an HTTP error, an unreadable body, and a reply that never
    // comes.
    const struct {
        const char* name;
        THttpTestServer::Answer answer;
    } cases[] = {
        {"error", {500, "text/html", "<html>down</html>"}},
        {"garbage", {200, "text/xml", "\x01\x02<<not xml"}},
        {"silence", {200, "text/xml", "", true}},
    };
    for (const auto& c : cases) {
        Service service;
        service.Search = c.answer;
        Editor editor(service.Server.Base());
        // A 300 ms timeout lets the hanging case fail long before Wait's 15 seconds run out.
        editor.Form->Search()->SetTimeOut(300);
        TSplitAnswer answer = TSplitAnswer::Ask;
        // One working image is added before the search, so the checks below can show that a
        // failure leaves it in place.
        editor.Form->Work().AddBitmapImage(Filled(16, 16, 0x123456), QString(), false, answer, false);
        TScriptedMessageService messages;
        ASSERT_TRUE(editor.SearchFor(QStringLiteral("car"))) << c.name;
        // Exactly one message appears, whatever the way of failing.
        EXPECT_EQ(messages.Asked, QStringList{ResStr(TResId::rsIleSearchFailed)}) << c.name;
        EXPECT_EQ(editor.Form->lvSearch->count(), 0) << c.name;
        EXPECT_EQ(editor.Form->lblPage->text(), QStringLiteral("0/0")) << c.name;
        EXPECT_EQ(editor.Form->Work().Count(), 1) << c.name;
        EXPECT_TRUE(editor.Form->btnSearch->isEnabled()) << c.name << ": a new search can start";
    }
}

TEST(ImageListEditor, StoppingOrClosingDuringASearchEndsItQuietly)
{
    Service service;
    // A hanging reply keeps the search running until it is stopped.
    service.Search = {200, "text/xml", "", true};
    Editor editor(service.Server.Base());
    TScriptedMessageService messages;
    editor.Form->cbbKeyword->setEditText(QStringLiteral("car"));
    editor.Form->actSearchExecute();
    // While a search runs, its own controls are disabled but the list commands stay enabled.
    EXPECT_TRUE(editor.Form->Searching());
    EXPECT_FALSE(editor.Form->btnSearch->isEnabled());
    EXPECT_FALSE(editor.Form->cbbSize->isEnabled());
    EXPECT_TRUE(editor.Form->btnAdd->isEnabled()) << "the list commands stay usable";
    // StopSearch ends the search at once; no waiting is needed before the next check.
    editor.Form->StopSearch();
    EXPECT_FALSE(editor.Form->Searching());
    editor.Form->actSearchExecute();
    EXPECT_TRUE(editor.Form->Searching());
    // Closing the dialog also ends a search in progress.
    editor.Form->reject();
    EXPECT_FALSE(editor.Form->Searching());
    // Lets any late events arrive, so an error message shown after the stop or the close would
    // still be caught.
    QTest::qWait(50);
    EXPECT_TRUE(messages.Asked.isEmpty()) << messages.Asked.join(u'|').toStdString();
}

TEST(ImageListEditor, ImportsFilesReportsTheBadOneAndReplacesInPlace)
{
    Editor editor;
    TImageListEditorForm& form = *editor.Form;
    // a.bmp and c.png are valid pictures, b.bmp holds text, and x.txt is never created.
    ASSERT_TRUE(Filled(16, 16, qRgb(10, 0, 0)).save(editor.File("a.bmp"), "BMP"));
    QFile bad(editor.File("b.bmp"));
    bad.open(QIODevice::WriteOnly);
    bad.write("not a picture");
    bad.close();
    QFile png(editor.File("c.png"));
    png.open(QIODevice::WriteOnly);
    png.write(PngBytes(16, QColor(30, 0, 0)));
    png.close();
    // 48 by 16 is three 16-pixel cells, which triggers the split question.
    ASSERT_TRUE(Filled(48, 16, qRgb(40, 0, 0)).save(editor.File("strip.bmp"), "BMP"));

    TScriptedMessageService messages;
    TStandardDialogsGuard dialogs;
    dialogs.OpenFiles({editor.File("a.bmp"), editor.File("b.bmp"), editor.File("c.png"), editor.File("x.txt")});
    form.actAddExecute();
    EXPECT_EQ(form.Work().Count(), 2);
    // Only b.bmp is reported, with its file name appended to the message; the missing x.txt adds
    // no message.
    EXPECT_EQ(messages.Asked, QStringList{ResStr(TResId::rsIleInvalidFile) + QStringLiteral("b.bmp")});
    EXPECT_EQ(form.lvList->count(), 2);

    // Replacing the first image by a strip that is split: the three cells take its place.
    messages.Asked.clear();
    // The single scripted answer agrees to split the strip.
    messages.Answers = {mrYes};
    form.SelectImages({0});
    dialogs.OpenFiles({editor.File("strip.bmp")});
    form.actReplaceExecute();
    // Two images minus the replaced one, plus three cells, makes four.
    ASSERT_EQ(form.Work().Count(), 4);
    EXPECT_EQ(messages.Asked.size(), 1);
    EXPECT_TRUE(messages.Asked.value(0).contains(QStringLiteral("strip.bmp")));
    EXPECT_EQ(qRed(form.Work().ListImage(3).pixel(8, 8)), 30) << "the old second image stays last";
    EXPECT_EQ(form.SelectedImages(), (std::vector<int>{0, 1, 2}));

    // Dragging the first two onto empty space moves them to the end.
    form.SelectImages({0, 1});
    // A target of -1 is empty space. [s0,s1,s2,c] becomes [s2,c,s0,s1], which puts c at index 1
    // and the moved pair at 2 and 3.
    form.lvListDragDrop(-1);
    EXPECT_EQ(qRed(form.Work().ListImage(1).pixel(8, 8)), 30);
    EXPECT_EQ(form.SelectedImages(), (std::vector<int>{2, 3}));

    // Deleting positions 2 and 3 leaves two images. The former position 2 is past the end, so the
    // last image, index 1, is selected.
    form.actDeleteExecute();
    EXPECT_EQ(form.Work().Count(), 2);
    EXPECT_EQ(form.SelectedImages(), (std::vector<int>{1}));
    form.actClearExecute();
    EXPECT_EQ(form.lvList->count(), 0);
    // With no images left, Export is disabled.
    EXPECT_FALSE(form.btnExport->isEnabled());
}

TEST(ImageListEditor, SizeAndStyleChangesAskAndPutTheControlBackOnNo)
{
    Editor editor;
    editor.List.Add(Filled(16, 16, qRgb(0, 0, 200)));
    // Reopened after the add, so the new form loads the list that now holds one image.
    editor.Open();
    TImageListEditorForm& form = *editor.Form;
    EXPECT_EQ(form.cbbSize->currentText(), QStringLiteral("16x16"));
    TScriptedMessageService messages;

    // The answers are used in order: No to the first size change, Yes to the second, and No to the
    // style change.
    messages.Answers = {mrNo, mrYes, mrNo};
    form.cbbSize->setCurrentIndex(form.cbbSize->findText(QStringLiteral("32x32")));
    // After No, the box shows the old size again and the cells keep it.
    EXPECT_EQ(form.cbbSize->currentText(), QStringLiteral("16x16"));
    EXPECT_EQ(form.Work().CellSize, QSize(16, 16));
    form.cbbSize->setCurrentIndex(form.cbbSize->findText(QStringLiteral("32x32")));
    EXPECT_EQ(form.Work().CellSize, QSize(32, 32));
    form.chkXPStyle->click();
    EXPECT_FALSE(form.chkXPStyle->isChecked()) << "put back after No";
    EXPECT_FALSE(form.Work().IsAlphaList());
    EXPECT_EQ(messages.Asked, (QStringList{ResStr(TResId::rsIleAskChangeSize), ResStr(TResId::rsIleAskChangeSize),
                                           ResStr(TResId::rsIleAskChangeStyle)}));

    // Cancel after Apply keeps what was applied; the list's own size comes into the size box.
    form.actApplyExecute();
    form.reject();
    EXPECT_EQ(editor.List.Width(), 32);
    TImageList odd(20, 10);
    // Built with no settings store and an empty callback. A size outside the preset entries still
    // appears as the current text.
    TImageListEditorForm other(&odd, nullptr, {});
    EXPECT_EQ(other.cbbSize->currentText(), QStringLiteral("20x10"));
    EXPECT_EQ(other.cbbSize->count(), 8);
}

TEST(ImageListEditor, ExportsAStripAsBitmapOrPng)
{
    Editor editor;
    TSplitAnswer answer = TSplitAnswer::Ask;
    for (int i = 0; i < 6; ++i)
        editor.Form->Work().AddBitmapImage(Filled(16, 16, qRgb(i * 40, 0, 0)), QString(), false, answer, false);
    for (const char* name : {"strip.png", "strip.bmp", "strip"}) {
        TStandardDialogsGuard dialogs;
        dialogs.SaveFile(editor.File(QString::fromLatin1(name)));
        TScriptedMessageService messages;
        editor.Form->actExportExecute();
        EXPECT_TRUE(messages.Asked.isEmpty()) << name;
        // A name without an extension is saved with .bmp appended.
        const QString written = editor.File(QString::fromLatin1(name)) + (QString::fromLatin1(name).contains(u'.') ? "" : ".bmp");
        const QImage picture(written);
        EXPECT_EQ(picture.size(), QSize(48, 32)) << name;
    }
    TStandardDialogsGuard dialogs;
    // The folder does not exist, so the save fails and exactly one export error is shown.
    dialogs.SaveFile(editor.File(QStringLiteral("missing/folder/x.png")));
    TScriptedMessageService messages;
    editor.Form->actExportExecute();
    EXPECT_EQ(messages.Asked, QStringList{ResStr(TResId::rsIleExportFailed)});
}

TEST(ImageListEditor, SettingsSurviveFromOneOpeningToTheNext)
{
    Editor editor;
    // Index 2 is the provider saved as TImageProvider_LocalCache, as the check after the reset
    // shows.
    editor.Form->cbbProvider->setCurrentIndex(2);
    editor.Form->chkCommercialLicenses->setChecked(true);
    editor.Form->cbbKeyword->addItems({QStringLiteral("red car"), QStringLiteral("a,b"), QStringLiteral("plain")});
    editor.Form->btnShowSearchClick();
    // Destroying the form writes its settings, which the next lines read back.
    editor.Form.reset();
    EXPECT_EQ(editor.Ini->ReadString(kImageListEditorSection, QStringLiteral("Provider"), QString()),
              QStringLiteral("TImageProvider_LocalCache"));

    editor.Open();
    TImageListEditorForm& form = *editor.Form;
    EXPECT_EQ(form.cbbProvider->currentIndex(), 2);
    EXPECT_TRUE(form.chkCommercialLicenses->isChecked());
    ASSERT_EQ(form.cbbKeyword->count(), 3);
    // The comma inside "a,b" survives, so the entry is read back as one item.
    EXPECT_EQ(form.cbbKeyword->itemText(1), QStringLiteral("a,b"));
    // The history comes back, but the keyword box itself starts empty.
    EXPECT_TRUE(form.cbbKeyword->currentText().isEmpty());
    EXPECT_TRUE(form.pnlSearch->isHidden());
    // The panel was toggled hidden before closing, and the button shows ">>" for that state.
    EXPECT_EQ(form.btnShowSearch->text(), QStringLiteral(">>"));

    editor.Ini->WriteString(kImageListEditorSection, QStringLiteral("Provider"), QStringLiteral("TNoSuchProvider"));
    editor.Open();
    // A stored provider name that matches no provider falls back to index 0.
    EXPECT_EQ(editor.Form->cbbProvider->currentIndex(), 0) << "an unknown provider chooses the first";
}

TEST(ImageListEditor, GotoAndOpenInBrowserGoThroughTheShellCommands)
{
    Service service;
    Editor editor(service.Server.Base());
    QList<QStringList> runs;
    // Each shell call is recorded instead of run and reported as successful. The previous launcher
    // is restored before the asserts, so a failure there does not leave the recorder installed.
    const TShellLauncher previous = SetShellLauncher([&](const QString& program, const QStringList& arguments) {
        runs << (QStringList{program} + arguments);
        return true;
    });
    TImageListEditorForm& form = *editor.Form;
    form.cbbProvider->setCurrentIndex(0);
    // With provider 0, Goto opens the server base address.
    form.btnGotoClick();
    ASSERT_TRUE(editor.SearchFor(QStringLiteral("car")));
    form.SelectResults({1});
    // Result 1 opens its details page, built from its id 1 and size 16.
    form.mniOpenClick();
    form.cbbProvider->setCurrentIndex(2);
    // With the local cache provider, Goto opens the cache folder, its path cleaned.
    form.btnGotoClick();
    SetShellLauncher(previous);
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs[0].last(), service.Server.Base());
    EXPECT_EQ(runs[1].last(), service.Server.Base() + QStringLiteral("/icondetails/1/16/"));
    EXPECT_EQ(runs[2].last(), QDir::cleanPath(editor.File(QStringLiteral("cache"))));
}

TEST(ImageListEditor, SearchingTheIconsetOfAResultSearchesItsFirstPage)
{
    Service service;
    Editor editor(service.Server.Base());
    TImageListEditorForm& form = *editor.Form;
    TScriptedMessageService messages;
    ASSERT_TRUE(editor.SearchFor(QStringLiteral("car")));
    // Page 2 holds ids 5 to 9, so result 2 there is id 7, which the details request below carries.
    form.actNextExecute();
    ASSERT_TRUE(editor.Wait());
    form.SelectResults({2});
    form.mniSearchIconsetClick();
    ASSERT_TRUE(editor.Wait());
    EXPECT_TRUE(messages.Asked.isEmpty()) << messages.Asked.join(u'|').toStdString();
    EXPECT_TRUE(service.Server.Requests.filter(QStringLiteral("/xml/icondetails/")).value(0).contains(u"id=7&size=16"));
    // The iconsetid 42 from the details reply becomes the keyword "iconset:42", and the search
    // restarts at its first page, p=0.
    EXPECT_EQ(form.Request().Keyword, QStringLiteral("iconset:42"));
    EXPECT_EQ(form.cbbKeyword->currentText(), QStringLiteral("iconset:42"));
    EXPECT_EQ(form.lblPage->text(), QStringLiteral("1/3"));
    const QString last = service.Server.Requests.filter(QStringLiteral("/xml/search/")).last();
    // The colon in the query is percent-encoded as %3A.
    EXPECT_TRUE(last.contains(u"q=iconset%3A42") && last.contains(u"p=0")) << last.toStdString();

    // An answer without a set leaves the search as it was.
    service.Iconset = {200, "text/xml", "<icon><id>1</id></icon>"};
    form.SelectResults({0});
    form.mniSearchIconsetClick();
    ASSERT_TRUE(editor.Wait());
    EXPECT_EQ(messages.Asked, QStringList{ResStr(TResId::rsIleIconsetFailed)});
    EXPECT_EQ(form.Request().Keyword, QStringLiteral("iconset:42"));
    EXPECT_EQ(form.lvSearch->count(), 5);
}
