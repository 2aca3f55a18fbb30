// Page searches and downloads against a local server that answers like each provider.
#include "downmgr.h"
#include "httptestserver.h"
#include "imagesearch.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Answers the IconFinder search with the icons listed by path, and serves them.
struct Service {
    // Maps a request path to the answer the server gives for it. With SearchFromFiles set, the
    // keys also become the search results.
    QMap<QString, THttpTestServer::Answer> Files; // path -> answer
    // Returned unchanged for the search path when SearchFromFiles is false, which is how the
    // failure cases inject broken search answers.
    THttpTestServer::Answer Search;
    bool SearchFromFiles = true;
    // The handler lambda captures this, so a Service must stay where it was built for as long as
    // the server runs.
    THttpTestServer Server{[this](const QString& target) { return Answer(target); }};

    THttpTestServer::Answer Answer(const QString& target)
    {
        // The query string is cut off so that the search and file paths match whatever keyword
        // parameters the provider appends.
        const QString path = target.section(u'?', 0, 0);
        if (path == u"/xml/search/") {
            if (!SearchFromFiles)
                return Search;
            // Emits one icon element per file, in the QMap's sorted key order, with ids counted
            // from 1 and an image URL on this server. totalResults equals the count. For example,
            // the five files of the first test become ids 1 to 5, with /a.png first.
            QByteArray icons;
            int id = 0;
            for (auto it = Files.keyBegin(); it != Files.keyEnd(); ++it)
                icons += "<icon><id>" + QByteArray::number(++id) + "</id><size>16</size><image>" +
                         (Server.Base() + *it).toUtf8() + "</image></icon>";
            return {200, "text/xml",
                    "<results><opensearch:totalResults>" + QByteArray::number(id) +
                        "</opensearch:totalResults><iconmatches>" + icons + "</iconmatches></results>"};
        }
        // Any path that is not registered gets a 404 HTML page.
        return Files.value(path, {404, "text/html", "<html>not found</html>"});
    }

    // Counts the recorded requests for a path, ignoring their query strings; it is used to prove
    // that cached pictures are not fetched again.
    int Hits(const QString& path) const
    {
        return static_cast<int>(std::count_if(Server.Requests.begin(), Server.Requests.end(),
                                              [&](const QString& r) { return r.section(u'?', 0, 0) == path; }));
    }
};

struct SearchRun {
    bool Ok = false;
    QList<int> Progress;
};

// Records every Progress value and checks that a second Start is refused while one search runs. It
// waits up to 10 s only if Finished has not already arrived, and expects exactly one Finished,
// whose first argument is the result.
SearchRun Search(TImageSearch& search, TBaseImageProvider& provider, const QString& keyword)
{
    SearchRun run;
    QObject::connect(&search, &TImageSearch::Progress, [&](int p) { run.Progress << p; });
    QSignalSpy finished(&search, &TImageSearch::Finished);
    TImageReqInfo req;
    req.Keyword = keyword;
    req.MinSize = req.MaxSize = 16;
    EXPECT_TRUE(search.Start(&provider, req));
    EXPECT_FALSE(search.Start(&provider, req)) << "a second search while one runs";
    if (finished.isEmpty()) {
        EXPECT_TRUE(finished.wait(10000));
    }
    EXPECT_EQ(finished.size(), 1);
    run.Ok = !finished.isEmpty() && finished.first().first().toBool();
    // The Progress lambda holds a reference to the local run, so the search must be disconnected
    // before run goes out of scope and the search is used again.
    search.disconnect();
    return run;
}

// Points both providers' base URLs at the local server so that no request leaves the machine.
TIconSearchSettings SettingsFor(const THttpTestServer& server)
{
    TIconSearchSettings settings;
    settings.IconFinderBase = server.Base();
    settings.FindIconsBase = server.Base();
    return settings;
}

} // namespace

TEST(ImageSearch, DownloadsIntoTheCacheAndTakesPicturesFromItLater)
{
    QTemporaryDir cache;
    Service service;
    service.Files["/a.png"] = {200, "image/png", PngBytes(16, Qt::red)};
    service.Files["/b.png"] = {200, "image/png", PngBytes(16, Qt::blue)};
    service.Files["/c.gif"] = {200, "image/gif", "GIF89a"};
    // Sorted keys put /a.png and /b.png first, so Items[0] is red and Items[1] is blue. The gif is
    // dropped, which leaves 4 items, and only the two real PNGs decode into pictures.
    service.Files["/html.png"] = {200, "text/html", "<html>sorry</html>"};   // error page as success
    service.Files["/fake.png"] = {200, "image/png", "<html>sorry</html>"};   // wrong body
    TImageProvider_IconFinder provider(SettingsFor(service.Server));
    TImageSearch search(cache.path());

    const SearchRun first = Search(search, provider, QStringLiteral("red car"));
    ASSERT_TRUE(first.Ok);
    EXPECT_EQ(first.Progress.first(), 0);
    EXPECT_EQ(first.Progress.last(), 100);
    EXPECT_TRUE(std::is_sorted(first.Progress.begin(), first.Progress.end()));
    // The gif is dropped without a download; the pages that are not pictures stay empty.
    ASSERT_EQ(provider.Items.size(), 4u);
    EXPECT_EQ(service.Hits("/c.gif"), 0);
    int withPicture = 0;
    for (const auto& item : provider.Items)
        withPicture += !item.FBitmap.isNull();
    EXPECT_EQ(withPicture, 2);
    EXPECT_EQ(provider.Items[0].FBitmap.pixelColor(0, 0), QColor(Qt::red));
    const QStringList cached = QDir(cache.path()).entryList(QDir::Files);
    // Only the two decodable pictures are written to the cache. Their file names carry the keyword
    // words and the size.
    EXPECT_EQ(cached.size(), 2) << cached.join(u' ').toStdString();
    for (const QString& name : cached)
        EXPECT_TRUE(name.contains(u"_[red,car]_(16).png")) << name.toStdString();

    // Again under another keyword: the pictures come from the cache, which takes the new words.
    const SearchRun second = Search(search, provider, QStringLiteral("car"));
    ASSERT_TRUE(second.Ok);
    // Still one request for /a.png after the second search, so its picture came from the cache,
    // and the cached names were renamed to the new keyword.
    EXPECT_EQ(service.Hits("/a.png"), 1);
    EXPECT_EQ(provider.Items[1].FBitmap.pixelColor(0, 0), QColor(Qt::blue));
    for (const QString& name : QDir(cache.path()).entryList(QDir::Files))
        EXPECT_TRUE(name.contains(u"_[car]_(16).png")) << name.toStdString();
}

TEST(ImageSearch, AllCachedReportsZeroFiveHundred)
{
    QTemporaryDir cache;
    Service service;
    service.Files["/a.png"] = {200, "image/png", PngBytes(16, Qt::green)};
    TImageProvider_IconFinder provider(SettingsFor(service.Server));
    TImageSearch search(cache.path());
    ASSERT_TRUE(Search(search, provider, "x").Ok);
    // When everything is already cached, and also when the search has no results at all, progress
    // jumps straight from 0 through 5 to 100.
    EXPECT_EQ(Search(search, provider, "x").Progress, (QList<int>{0, 5, 100}));
    service.Files.clear();
    EXPECT_EQ(Search(search, provider, "x").Progress, (QList<int>{0, 5, 100})) << "no results";
}

TEST(ImageSearch, ProviderFailuresEndTheSearchAsFailed)
{
    // Each case breaks the search answer differently: an HTTP error, a non-XML body, an empty
    // body, an answer flagged with the fourth field, and a body over the 2000-byte limit set
    // below.
    const struct {
        const char* what;
        THttpTestServer::Answer answer;
    } cases[] = {
        {"error", {500, "text/xml", "<results><iconmatches/></results>"}},
        {"garbage", {200, "text/xml", "\x01\x02<<not xml"}},
        {"empty", {200, "text/xml", ""}},
        {"silent", {200, "text/xml", "", true}},
        {"too large", {200, "text/xml", "<results><iconmatches/>" + QByteArray(3000, ' ') + "</results>"}},
    };
    for (const auto& c : cases) {
        QTemporaryDir cache;
        Service service;
        service.SearchFromFiles = false;
        service.Search = c.answer;
        TImageProvider_IconFinder provider(SettingsFor(service.Server));
        TImageSearch search(cache.path());
        // The short timeout lets the flagged case fail well within the helper's 10 s wait.
        search.SetTimeOut(300);
        search.SetMaxBytes(2000);
        const SearchRun run = Search(search, provider, "x");
        EXPECT_FALSE(run.Ok) << c.what;
        EXPECT_NE(run.Progress.last(), 100) << c.what;
        EXPECT_FALSE(search.Busy()) << c.what;
    }
}

TEST(ImageSearch, FindIconsAndLocalCacheProviders)
{
    QTemporaryDir cache;
    THttpTestServer::Answer picture{200, "image/png", PngBytes(16, Qt::yellow)};
    QByteArray page = "of 1 icons for sun <a class=\"header_download_link\" href=\"#\" "
                      "rel=\"/icon/download/5/sun/16/png?id=7\" title=\"PNG\">PNG</a>";
    THttpTestServer server([&](const QString& target) -> THttpTestServer::Answer {
        if (target.startsWith(u"/search/sun?"))
            return {200, "text/html", page};
        if (target == u"/icon/download/5/sun/16/png?id=7")
            return picture;
        return {404, "text/html", "no"};
    });
    TImageProvider_FindIcons findIcons(SettingsFor(server));
    TImageSearch search(cache.path());
    ASSERT_TRUE(Search(search, findIcons, "sun").Ok);
    ASSERT_EQ(findIcons.Items.size(), 1u);
    EXPECT_FALSE(findIcons.Items[0].FBitmap.isNull());
    const QByteArray head = server.Heads.last().toLower();
    EXPECT_TRUE(head.contains("referer: " + server.Base().toLower().toUtf8() + "/icon/5/sun?id=7")) << head.constData();
    EXPECT_TRUE(server.Heads.first().toLower().contains("x-requested-with: xmlhttprequest"));

    TImageProvider_LocalCache local(cache.path() + '/');
    const SearchRun run = Search(search, local, "sun");
    ASSERT_TRUE(run.Ok);
    ASSERT_EQ(local.Items.size(), 1u);
    EXPECT_EQ(local.Items[0].FBitmap.pixelColor(0, 0), QColor(Qt::yellow));
    EXPECT_EQ(run.Progress, (QList<int>{0, 5, 100}));
}

TEST(ImageSearch, CancelStopsDownloads)
{
    QTemporaryDir cache;
    Service service;
    // With the fourth field set, this picture stays in flight, so the download is still running
    // when Cancel is called.
    service.Files["/slow.png"] = {200, "image/png", {}, true};
    TImageProvider_IconFinder provider(SettingsFor(service.Server));
    TImageSearch search(cache.path());
    QSignalSpy finished(&search, &TImageSearch::Finished);
    TImageReqInfo req;
    req.Keyword = "x";
    req.MinSize = req.MaxSize = 16;
    ASSERT_TRUE(search.Start(&provider, req));
    QSignalSpy progress(&search, &TImageSearch::Progress);
    ASSERT_TRUE(progress.wait(5000)); // 5: the download is queued
    search.Cancel();
    // Cancel emits Finished with false before it returns, so no wait is needed, and nothing
    // reaches the cache directory.
    ASSERT_EQ(finished.size(), 1);
    EXPECT_FALSE(finished.first().first().toBool());
    EXPECT_FALSE(search.Busy());
    EXPECT_TRUE(QDir(cache.path()).isEmpty());
}

TEST(DownMgr, RetriesLimitsAndFailures)
{
    QTemporaryDir dir;
    int emptyHits = 0;
    THttpTestServer server([&](const QString& target) -> THttpTestServer::Answer {
        if (target == u"/empty")
            return ++emptyHits, THttpTestServer::Answer{200, "image/png", ""};
        if (target == u"/big")
            return {200, "image/png", QByteArray(5000, 'x')};
        if (target == u"/hang")
            return {200, "", "", true};
        if (target == u"/missing")
            return {404, "text/html", "<html>gone</html>"};
        return {200, "image/png", "ok"};
    });
    TDownMgr mgr;
    mgr.SetTimeOut(300);
    mgr.SetMaxBytes(1000);
    // An empty URL creates no task and returns nullptr.
    EXPECT_EQ(mgr.NewDownload("", dir.filePath("x"), {}, {}, nullptr), nullptr);
    const struct {
        const char* path;
        TTaskStatus status;
    } cases[] = {{"/ok", tsFinished}, {"/empty", tsFailure}, {"/big", tsFailure}, {"/hang", tsFailure}, {"/missing", tsFailure}};
    std::vector<TDownTask*> tasks;
    int n = 0;
    for (const auto& c : cases)
        tasks.push_back(mgr.NewDownload(server.Base() + c.path, dir.filePath(QString::number(n++)), {}, {}, nullptr));
    // A non-HTTP URL also ends as tsFailure.
    tasks.push_back(mgr.NewDownload("file:///etc/passwd", dir.filePath("f"), {}, {}, nullptr));
    QSignalSpy ended(&mgr, &TDownMgr::TaskEnded);
    // Waits until every task has ended, allowing up to 5 s per TaskEnded signal.
    while (mgr.FinishCount() < mgr.Count())
        ASSERT_TRUE(ended.wait(5000));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(tasks[i]->FStatus, cases[i].status) << cases[i].path;
    EXPECT_EQ(tasks.back()->FStatus, tsFailure);
    // The empty answer is requested twice, so it is retried once before it is marked failed.
    EXPECT_EQ(emptyHits, 2) << "an empty answer is tried twice";
    EXPECT_TRUE(QFile::exists(tasks[0]->FFileName));
    EXPECT_EQ(tasks[0]->FContentType, u"image/png");
    EXPECT_FALSE(QFile::exists(tasks[4]->FFileName)) << "an error page is not written";
}

TEST(DownMgr, TenRunAtOnceAndTheEleventhWhenOneEnds)
{
    QTemporaryDir dir;
    // Only /0 answers; every other path stays unanswered, so those downloads keep running until
    // they are cancelled.
    THttpTestServer server([](const QString& target) {
        return target == u"/0" ? THttpTestServer::Answer{200, "image/png", "ok"}
                               : THttpTestServer::Answer{200, "image/png", {}, true};
    });
    TDownMgr mgr;
    std::vector<TDownTask*> tasks;
    for (int i = 0; i < 11; ++i)
        tasks.push_back(mgr.NewDownload(server.Base() + "/" + QString::number(i), dir.filePath(QString::number(i)), {},
                                        {}, nullptr));
    // One event-loop pass starts the queue. Ten tasks start, and the eleventh waits for a free
    // slot.
    QCoreApplication::processEvents();
    EXPECT_EQ(mgr.RunningCount(), 10);
    EXPECT_EQ(tasks[10]->FStatus, tsWaiting);
    QSignalSpy ended(&mgr, &TDownMgr::TaskEnded);
    ASSERT_TRUE(ended.wait(5000));
    // When /0 ends, the waiting eleventh task takes its slot, so the running count stays at ten.
    EXPECT_EQ(tasks[0]->FStatus, tsFinished);
    EXPECT_EQ(tasks[10]->FStatus, tsWorking);
    EXPECT_EQ(mgr.RunningCount(), 10);
    // CancelAll ends every task at once, so all 11 count as finished and none is running.
    mgr.CancelAll();
    EXPECT_EQ(mgr.FinishCount(), 11);
    EXPECT_EQ(mgr.RunningCount(), 0);
}
