// The providers' requests and readers, the cache names and the PNG helper.
#include "iconsearch.h"
#include "pnghelper.h"
#include "registryinifile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

// Creates or empties the file; a failed ASSERT here returns only from this helper, so the calling
// test goes on.
void Touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

QByteArray IconFinderAnswer(const QByteArray& icons, const QByteArray& total = "45")
{
    return "<?xml version=\"1.0\"?><results><opensearch:totalResults>" + total +
           "</opensearch:totalResults><iconmatches>" + icons + "</iconmatches></results>";
}

// The id is padded with spaces, so a reader that yields the bare id must trim it.
QByteArray Icon(const QByteArray& id, int size, const QByteArray& image)
{
    return "<icon><id> " + id + " </id><size>" + QByteArray::number(size) + "</size><image>" + image + "</image></icon>";
}

// Minimum and maximum are the same size, so only icons of exactly that size are in range.
TImageReqInfo Req(const QString& keyword, int size, int page = 0)
{
    TImageReqInfo req;
    req.Keyword = keyword;
    req.MinSize = size;
    req.MaxSize = size;
    req.Page = page;
    return req;
}

} // namespace

TEST(IconSearchNames, WordsExtensionsAndSafeExtensions)
{
    // Words are split on spaces and a repeated word is kept once; the third keyword, only dots,
    // slashes and an exclamation mark, yields no word.
    EXPECT_EQ(KeywordWords(QStringLiteral("red car")), (QStringList{"red", "car"}));
    EXPECT_EQ(KeywordWords(QStringLiteral("icon icon")), (QStringList{"icon"}));
    EXPECT_EQ(KeywordWords(QStringLiteral("  ../..!/ ")), (QStringList{}));

    // Each case gives a name, the extension NameExtension must find and what SafePictureExt makes
    // of it.
    const struct {
        const char* name;
        const char* ext;
        const char* safe;
    } cases[] = {
        {"a.PNG", ".PNG", ".png"},
        {"x/y.bmp", ".bmp", ".bmp"},
        {"a.png/../../x", "", ""}, // a separator after the dot: no extension
        {"a.gif", ".gif", ""},
        {"noext", "", ""},
        {"c:\\dir.x\\file", "", ""},
    };
    // The extension is taken from the last dot only when no separator of either kind follows it;
    // SafePictureExt lowercases it and keeps only .png and .bmp.
    for (const auto& c : cases) {
        EXPECT_EQ(NameExtension(QString::fromLatin1(c.name)), QString::fromLatin1(c.ext)) << c.name;
        EXPECT_EQ(SafePictureExt(NameExtension(QString::fromLatin1(c.name))), QString::fromLatin1(c.safe)) << c.name;
    }
}

TEST(IconCache, NameCarriesTheLastKeywordAndStaysInTheFolder)
{
    QTemporaryDir dir;
    const QString url = QStringLiteral("http://h/a.png");
    const QString key = CacheKey(url);
    ASSERT_EQ(key.size(), 32);
    const QString first = MakeCacheName(dir.path(), url, QStringLiteral("red car"), QStringLiteral(".png"), 16);
    // A cache name is the key, the words in brackets joined by commas, the size in parentheses,
    // then the lowercased extension.
    EXPECT_EQ(first, QDir(dir.path()).filePath(key + "_[red,car]_(16).png"));
    Touch(first);
    // Found again under another keyword: the file takes the new words.
    const QString second = MakeCacheName(dir.path(), url, QStringLiteral("car"), QStringLiteral(".PNG"), 16);
    EXPECT_EQ(second, QDir(dir.path()).filePath(key + "_[car]_(16).png"));
    EXPECT_TRUE(QFile::exists(second));
    EXPECT_FALSE(QFile::exists(first));
    // Another size is another file.
    EXPECT_EQ(MakeCacheName(dir.path(), url, QStringLiteral("car"), QStringLiteral(".png"), 24),
              QDir(dir.path()).filePath(key + "_[car]_(24).png"));
    // Nothing but the two picture extensions ever names a file; a keyword cannot climb out.
    EXPECT_TRUE(MakeCacheName(dir.path(), url, QStringLiteral("x"), QStringLiteral(".png/../../evil"), 16).isEmpty());
    EXPECT_TRUE(MakeCacheName(dir.path(), url, QStringLiteral("x"), QStringLiteral(".gif"), 16).isEmpty());
    // A keyword with ../ parts still yields a file directly inside the cache folder.
    const QString climbing = MakeCacheName(dir.path(), url, QStringLiteral("../../etc/x"), QStringLiteral(".bmp"), 16);
    EXPECT_EQ(QFileInfo(climbing).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
}

TEST(IconCache, FolderIsInTheUsersDataFolder)
{
    const QString path = IconCachePath();
    // The folder must lie under XDG_DATA_HOME and end in ImageCache with a trailing slash.
    EXPECT_TRUE(path.startsWith(qEnvironmentVariable("XDG_DATA_HOME"))) << path.toStdString();
    EXPECT_TRUE(path.endsWith(QStringLiteral("/ImageCache/")));
}

TEST(IconFinderProvider, RequestEncodesTheKeywordAndUsesTheKeySetting)
{
    TIconSearchSettings settings;
    settings.IconFinderBase = QStringLiteral("https://svc.example");
    settings.IconFinderApiKey = QStringLiteral("mykey");
    TImageProvider_IconFinder provider(settings);
    // The keyword carries &, # and + and an api_key pair of its own; it must travel encoded as the
    // single q value, leaving the setting's key as the only api_key.
    TImageReqInfo req = Req(QStringLiteral("a&api_key=stolen#x+y"), 24, 2);
    req.CommercialLicenses = true;
    const QUrl url = provider.PageRequest(req);
    EXPECT_EQ(url.scheme(), u"https");
    EXPECT_EQ(url.path(), u"/xml/search/");
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue("q", QUrl::FullyDecoded), u"a&api_key=stolen#x+y");
    EXPECT_EQ(query.allQueryItemValues("api_key"), QStringList{"mykey"});
    // Page 2 goes out as given, and commercial licences go out as l=1.
    EXPECT_EQ(query.queryItemValue("p"), u"2");
    EXPECT_EQ(query.queryItemValue("l"), u"1");
    EXPECT_EQ(query.queryItemValue("c"), u"20");
    EXPECT_EQ(provider.DispName(), u"svc.example");
    // The default key is the service's published one, kept as a setting.
    EXPECT_EQ(TIconSearchSettings().IconFinderApiKey, u"e0e0b90a15ccee3a4ab806757f68eaff");
}

TEST(IconFinderProvider, ReadsTheAnswer)
{
    TImageProvider_IconFinder provider;
    const QByteArray icons = Icon("1", 16, "http://h/1.png") + Icon("2", 24, "http://h/2.PNG") +
                             Icon("3", 32, "http://h/3.png") + Icon("4", 24, "file:///etc/passwd.png") +
                             "<icon><id>5</id><size>big</size><image>http://h/5.png</image></icon>";
    // Of five icons only id 2 is kept: ids 1 and 3 are not size 24, id 4 is a file URL and id 5's
    // size is not a number.
    ASSERT_TRUE(provider.ReadPage(IconFinderAnswer(icons), Req("x", 24)));
    ASSERT_EQ(provider.Items.size(), 1u);
    EXPECT_EQ(provider.Items[0].FId, u"2");
    EXPECT_EQ(provider.Items[0].FExt, u".PNG");
    EXPECT_EQ(provider.TotalCount, 45);
    // The total is read from totalResults, and 45 gives a PageCount of 3.
    EXPECT_EQ(provider.PageCount, 3);

    // Empty, non-XML and foreign-root answers are refused as well.
    const QByteArray failures[] = {
        "", "not xml at all <", "<?xml version=\"1.0\"?><other/>",
        "<results><opensearch:totalResults>4</opensearch:totalResults></results>", // no iconmatches
    };
    for (const QByteArray& answer : failures)
        EXPECT_FALSE(provider.ReadPage(answer, Req("x", 24))) << answer.constData();
    // Matches present but none in range: still a success, with no results.
    EXPECT_TRUE(provider.ReadPage(IconFinderAnswer(Icon("1", 16, "http://h/1.png"), "x"), Req("x", 24)));
    // A total of x is not a number and reads as 0, and the single out-of-range icon leaves Items
    // empty.
    EXPECT_TRUE(provider.Items.empty());
    EXPECT_EQ(provider.TotalCount, 0);
}

TEST(IconFinderProvider, IconsetAnswerChangesTheRequestOnlyWhenComplete)
{
    TImageProvider_IconFinder provider;
    TImageReqInfo req = Req("car", 24, 3);
    // Without an IconSetId the read fails and the request keeps its keyword.
    EXPECT_FALSE(provider.ReadIconset("<icon><id>1</id></icon>", req));
    EXPECT_EQ(req.Keyword, u"car");
    // Element names match whatever their case and the id is trimmed; success sets the keyword to
    // iconset: plus the id and sends the search back to page 0.
    EXPECT_TRUE(provider.ReadIconset("<ICON><IconSetId> 77 </IconSetId></ICON>", req));
    EXPECT_EQ(req.Keyword, u"iconset:77");
    EXPECT_EQ(req.Page, 0);
    TImageRespItem item;
    item.FId = QStringLiteral("a/b");
    item.FSize = 24;
    // The item id goes into the iconset request as one id value, with its slash intact after
    // decoding.
    EXPECT_EQ(QUrlQuery(provider.IconsetRequest(item)).queryItemValue("id", QUrl::FullyDecoded), u"a/b");
}

TEST(FindIconsProvider, RequestTermPageAndLicence)
{
    TImageProvider_FindIcons provider;
    TImageReqInfo req = Req(QStringLiteral("red  car!"), 16, 2);
    req.CommercialLicenses = true;
    const QUrl url = provider.PageRequest(req);
    // Words are joined with a dash and the exclamation mark is dropped; page 2 appears in the path
    // as 3, one higher.
    EXPECT_EQ(url.path(), u"/search/red-car/3");
    EXPECT_EQ(QUrlQuery(url).queryItemValue("license"), u"cf");
    EXPECT_EQ(QUrlQuery(url).queryItemValue("icons"), u"24");
    // Page 0 puts no page number in the path.
    EXPECT_EQ(provider.PageRequest(Req("car", 16, 0)).path(), u"/search/car");
    // A keyword with no usable word gives an invalid URL.
    EXPECT_FALSE(provider.PageRequest(Req("!?", 16)).isValid());
}

TEST(FindIconsProvider, ReadsThePage)
{
    TImageProvider_FindIcons provider;
    // A download link whose %1 marks where extra characters go into the icon's name.
    const QByteArray link = "<a class=\"header_download_link\" href=\"#\" rel=\"/icon/download/12/car%1/16/png?id=99\" "
                            "title=\"PNG\">PNG</a>";
    QByteArray page = "1 - 24 of 50 icons for car ";
    // Two links: one with a plain name, and one whose name carries ..?x.
    page += QByteArray(link).replace("%1", "") + QByteArray(link).replace("%1", "..?x");
    ASSERT_TRUE(provider.ReadPage(page, Req("car", 16)));
    // The page reports 50 icons at 24 a page, which rounds up to 3 pages.
    EXPECT_EQ(provider.PageCount, 3);
    ASSERT_EQ(provider.Items.size(), 2u);
    EXPECT_EQ(provider.Items[0].FId, u"12/car?id=99");
    EXPECT_EQ(provider.Items[0].FExt, u".png");
    EXPECT_EQ(provider.Items[0].FSize, 16);
    EXPECT_TRUE(provider.Items[0].FUrl.endsWith(u"/icon/download/12/car/16/png?id=99"));
    EXPECT_TRUE(provider.Items[0].FReferer.endsWith(u"/icon/12/car?id=99"));
    // A name from the page is one encoded path segment.
    EXPECT_EQ(QUrl(provider.Items[1].FUrl).path(QUrl::FullyEncoded), u"/icon/download/12/car..%3Fx/16/png");

    // A count of 0, a page without links or an empty page is a failed read.
    EXPECT_FALSE(provider.ReadPage("of 0 icons for x " + link, Req("x", 16)));
    EXPECT_FALSE(provider.ReadPage("of 5 icons for x, no links", Req("x", 16)));
    EXPECT_FALSE(provider.ReadPage("", Req("x", 16)));
}

TEST(LocalCacheProvider, SearchesTheCacheFolder)
{
    QTemporaryDir dir;
    const QString a = CacheKey("a") + "_[car]_(16).png";
    Touch(dir.filePath(a));
    Touch(dir.filePath(CacheKey("b") + "_[red,car]_(24).png"));
    TImageProvider_LocalCache provider(dir.path() + '/');
    // The keyword matches a bracketed word whatever its case, and the size must match as well, so
    // the size-24 red,car file is left out.
    ASSERT_TRUE(provider.SearchPage(Req("CAR", 16)));
    ASSERT_EQ(provider.Items.size(), 1u);
    EXPECT_EQ(provider.Items[0].FId, a);
    EXPECT_EQ(provider.Items[0].FUrl, dir.filePath(a));
    EXPECT_EQ(provider.Items[0].FSize, 16);
    EXPECT_FALSE(provider.SearchPage(Req("bike", 16)));

    for (int i = 0; i < 45; ++i)
        Touch(dir.filePath(CacheKey(QString::number(i)) + "_[bike]_(32).bmp"));
    const struct {
        int page, shown, count;
    } pages[] = {{0, 0, 20}, {2, 2, 5}, {7, 2, 5}, {-1, 0, 20}};
    for (const auto& p : pages) {
        ASSERT_TRUE(provider.SearchPage(Req("bike", 32, p.page))) << p.page;
        EXPECT_EQ(provider.TotalCount, 45);
        EXPECT_EQ(provider.PageCount, 3);
        EXPECT_EQ(static_cast<int>(provider.Items.size()), p.count) << p.page;
    }
}

TEST(PngHelper, ConvertsBothWaysAndReportsFailure)
{
    QTemporaryDir dir;
    QImage image(5, 3, QImage::Format_RGB32);
    image.fill(QColor(200, 10, 30));
    ASSERT_TRUE(image.save(dir.filePath("a.png"), "PNG"));
    // Both conversions return non-zero on success and 0 on failure.
    EXPECT_TRUE(PngHelperAvailable());
    EXPECT_NE(ConvertPngFileToBmp(dir.filePath("a.png"), dir.filePath("a.bmp")), 0);
    EXPECT_NE(ConvertBmpFileToPng(dir.filePath("a.bmp"), dir.filePath("b.png")), 0);
    EXPECT_EQ(QImage(dir.filePath("b.png")).pixelColor(4, 2), QColor(200, 10, 30));
    // A BMP is not a PNG, a missing file is nothing.
    EXPECT_EQ(ConvertPngFileToBmp(dir.filePath("a.bmp"), dir.filePath("c.bmp")), 0);
    EXPECT_EQ(ConvertBmpFileToPng(dir.filePath("none.bmp"), dir.filePath("c.png")), 0);
    // With the helper marked unavailable the conversion returns 0; it is then marked available
    // again so that later tests see the usual state.
    SetPngHelperAvailableForTest(false);
    EXPECT_EQ(ConvertPngFileToBmp(dir.filePath("a.png"), dir.filePath("d.bmp")), 0);
    SetPngHelperAvailableForTest(true);

    // A picture with transparency keeps it through the bitmap file, both ways.
    QImage clear(4, 4, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    clear.setPixel(1, 2, qRgba(10, 20, 30, 128));
    ASSERT_TRUE(clear.save(dir.filePath("clear.png"), "PNG"));
    ASSERT_NE(ConvertPngFileToBmp(dir.filePath("clear.png"), dir.filePath("clear.bmp")), 0);
    const QImage bmp(dir.filePath("clear.bmp"), "BMP");
    ASSERT_TRUE(bmp.hasAlphaChannel());
    EXPECT_EQ(qAlpha(bmp.pixel(0, 0)), 0);
    EXPECT_EQ(bmp.convertToFormat(QImage::Format_ARGB32).pixel(1, 2), qRgba(10, 20, 30, 128));
    ASSERT_NE(ConvertBmpFileToPng(dir.filePath("clear.bmp"), dir.filePath("clear2.png")), 0);
    EXPECT_EQ(QImage(dir.filePath("clear2.png")).convertToFormat(QImage::Format_ARGB32).pixel(1, 2), qRgba(10, 20, 30, 128));
}

TEST(IconSearchSettings, AddressesAndKeyComeFromTheEditorsSettingsWithSafeDefaults)
{
    const TIconSearchSettings defaults;
    EXPECT_TRUE(defaults.IconFinderBase.startsWith(u"https://"));
    EXPECT_TRUE(defaults.FindIconsBase.startsWith(u"https://"));
    EXPECT_EQ(defaults.IconFinderApiKey, QStringLiteral("e0e0b90a15ccee3a4ab806757f68eaff"));
    // With no settings store, the defaults are used.
    EXPECT_EQ(ReadIconSearchSettings(nullptr).IconFinderBase, defaults.IconFinderBase);

    QTemporaryDir dir;
    TRegistryIniFile ini(QStringLiteral("Software\\Test"), dir.filePath(QStringLiteral("registry.ini")));
    EXPECT_EQ(ReadIconSearchSettings(&ini).IconFinderApiKey, defaults.IconFinderApiKey) << "nothing stored";
    ini.WriteString(kImageListEditorSection, QStringLiteral("IconFinderAddress"), QStringLiteral("http://127.0.0.1:8080/"));
    ini.WriteString(kImageListEditorSection, QStringLiteral("FindIconsAddress"), QStringLiteral("file:///etc"));
    ini.WriteString(kImageListEditorSection, QStringLiteral("IconFinderApiKey"), QStringLiteral("0123abcd"));
    const TIconSearchSettings read = ReadIconSearchSettings(&ini);
    // A stored http loopback address is kept, without its trailing slash.
    EXPECT_EQ(read.IconFinderBase, QStringLiteral("http://127.0.0.1:8080"));
    // A file URL is refused and the default address stays.
    EXPECT_EQ(read.FindIconsBase, defaults.FindIconsBase) << "not a web address";
    EXPECT_EQ(read.IconFinderApiKey, QStringLiteral("0123abcd"));
}
