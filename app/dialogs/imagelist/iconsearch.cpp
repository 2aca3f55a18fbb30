/*
 * Provides the image search providers and the helpers for the icon cache on disk. Each web
 * provider builds a request address from a TImageReqInfo with PageRequest. Its ReadPage first
 * calls ResetResults, then parses the answer into Items, TotalCount and PageCount. The local cache
 * provider instead lists the cache folder directly in SearchPage. A cache file name joins an MD5
 * key of the picture's address with the keyword's words, the size and a png or bmp extension.
 * MakeCacheName reuses or renames an existing file with the same key, size and extension.
 * ReadIconSearchSettings overrides the service addresses and the API key from the settings file,
 * but only with usable values.
 */
#include "iconsearch.h"

#include "paths.h"
#include "registryinifile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrlQuery>

#include <pugixml.hpp>

namespace {

// Gives names such as KEY_[red,disk]_(32).png, where KEY is the 32 hex digits from CacheKey; the
// pattern in MakeCacheName reads the same shape back.
const QString kCacheNameFormat = QStringLiteral("_[%1]_(%2)%3");

QString DomainOf(const QString& base)
{
    return QUrl(base).host();
}

bool IsWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

QUrl ServiceUrl(const QString& base, const QString& path, const QUrlQuery& query)
{
    QUrl url(base + path);
    url.setQuery(query);
    return url;
}

int ToIntOr(const QString& text, int fallback)
{
    bool ok = false;
    // Trimmed before parsing, so " 32 " reads as 32; any other non-numeric text, or an empty one,
    // gives the fallback.
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

bool SameName(const char* a, const char* b)
{
    // Names are compared without case, so "Results" matches "results". ChildText instead uses
    // pugixml's exact-name child lookup.
    return QString::fromUtf8(a).compare(QString::fromUtf8(b), Qt::CaseInsensitive) == 0;
}

pugi::xml_node FirstChildNamed(const pugi::xml_node& parent, const char* name)
{
    for (pugi::xml_node child : parent.children())
        if (SameName(child.name(), name))
            return child;
    return {};
}

QString ChildText(const pugi::xml_node& node, const char* name)
{
    return QString::fromUtf8(node.child(name).text().get()).trimmed();
}

bool LoadXml(pugi::xml_document& doc, const QByteArray& answer)
{
    if (answer.isEmpty())
        return false;
    // pugixml's parse result converts to true only when the buffer parsed without error.
    return doc.load_buffer(answer.constData(), static_cast<size_t>(answer.size()));
}

QString FileNameWords(const QString& keyword)
{
    // Keyword "red disk red" gives "red,disk": the word runs, without repeats, in first-seen
    // order.
    return KeywordWords(keyword).join(u',');
}

} // namespace

namespace {
// Every run of word characters, in order, repeats included.
QStringList WordRuns(const QString& text)
{
    // With Unicode properties, \w also matches letters and digits outside ASCII, so keywords in
    // any script yield words.
    static const QRegularExpression word(QStringLiteral("\\w+"), QRegularExpression::UseUnicodePropertiesOption);
    QStringList runs;
    for (auto it = word.globalMatch(text); it.hasNext();)
        runs << it.next().captured(0);
    return runs;
}
} // namespace

QStringList KeywordWords(const QString& keyword)
{
    QStringList words = WordRuns(keyword);
    words.removeDuplicates();
    return words;
}

QString NameExtension(const QString& name)
{
    // The extension runs from the last dot to the end. "dir.v2/icon" gives ".v2/icon", which holds
    // a separator and is rejected, so a dot inside a folder name is never taken for an extension.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return {};
    const QString ext = name.mid(dot);
    if (ext.contains(u'\\') || ext.contains(u':') || ext.contains(u'/'))
        return {};
    return ext;
}

QString SafePictureExt(const QString& ext)
{
    const QString lower = ext.toLower();
    // Only ".png" and ".bmp" are accepted, returned in lower case; anything else gives empty, and
    // MakeCacheName then makes no name.
    return lower == u".png" || lower == u".bmp" ? lower : QString();
}

QString IconCachePath()
{
    return QDir(UserDataFolder()).filePath(QStringLiteral("ImageCache")) + u'/';
}

QString CacheKey(const QString& url)
{
    // The key is the MD5 of the address in its local 8-bit form, written as 32 upper-case hex
    // digits, which is the form the name pattern expects.
    return QString::fromLatin1(QCryptographicHash::hash(url.toLocal8Bit(), QCryptographicHash::Md5).toHex().toUpper());
}

QString MakeCacheName(const QString& cacheDir, const QString& url, const QString& keyword, const QString& ext, int size)
{
    const QString safeExt = SafePictureExt(ext);
    // With no allowed extension or a negative size, no name is made and the caller gets an empty
    // path.
    if (safeExt.isEmpty() || size < 0)
        return {};
    const QDir dir(cacheDir);
    const QString key = CacheKey(url);
    const QString newName = key + kCacheNameFormat.arg(FileNameWords(keyword)).arg(size).arg(safeExt);
    static const QRegularExpression pattern(QStringLiteral("^[0-9A-F]{32}_\\[([^\\]]+)\\]_\\((\\d+)\\)(\\.[^.]*)$"));
    // Files with this key are listed by name; files with another size or extension are other
    // pictures and are skipped. The first one that matches both decides the result.
    const QStringList found = dir.entryList({key + QStringLiteral("_*.*")}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : found) {
        const auto m = pattern.match(name);
        if (!m.hasMatch() || ToIntOr(m.captured(2), -1) != size || m.captured(3).compare(safeExt, Qt::CaseInsensitive) != 0)
            continue;
        // Already under the current words: the file is used as it is.
        if (name == newName)
            return dir.filePath(name);
        // A cached picture carries the words it was last found under; when the rename fails
        // the old name still serves.
        if (QFile::rename(dir.filePath(name), dir.filePath(newName)))
            return dir.filePath(newName);
        return dir.filePath(name);
    }
    return dir.filePath(newName);
}

TIconSearchSettings ReadIconSearchSettings(TRegistryIniFile* ini)
{
    TIconSearchSettings settings;
    if (!ini)
        return settings;
    // The settings defaults stay in place unless the settings file gives a usable value.
    const auto address = [ini](const char* key, QString& value) {
        QString text = ini->ReadString(kImageListEditorSection, QString::fromLatin1(key), value).trimmed();
        while (text.endsWith(u'/'))
            text.chop(1);
        // The stored address is replaced only by a valid http or https address with a host;
        // anything else keeps the default.
        if (IsWebAddress(QUrl(text)))
            value = text;
    };
    address("IconFinderAddress", settings.IconFinderBase);
    address("FindIconsAddress", settings.FindIconsBase);
    const QString key = ini->ReadString(kImageListEditorSection, QStringLiteral("IconFinderApiKey"), QString()).trimmed();
    // An empty or blank key leaves the default key in place.
    if (!key.isEmpty())
        settings.IconFinderApiKey = key;
    return settings;
}

// Every reader calls this first, so a failed or empty parse never leaves items or counts from the
// previous page.
void TBaseImageProvider::ResetResults()
{
    Items.clear();
    PageCount = 0;
    TotalCount = 0;
}

// ---- IconFinder: an XML interface

TImageProvider_IconFinder::TImageProvider_IconFinder(TIconSearchSettings settings) : FSettings(std::move(settings))
{
    // The 20 here matches the fixed 20 that ReadPage uses to work out PageCount.
    ItemsPerPage = 20;
    Features = pfOpenInBrowser | pfSearchIconset;
}

QString TImageProvider_IconFinder::DispName() const
{
    return DomainOf(FSettings.IconFinderBase);
}

QUrl TImageProvider_IconFinder::PageRequest(const TImageReqInfo& req) const
{
    // Every value goes through the query encoder: "&" or "#" typed into the keyword must not
    // add or override keys such as the API key.
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("q"), QString::fromLatin1(QUrl::toPercentEncoding(req.Keyword.trimmed())));
    query.addQueryItem(QStringLiteral("c"), QString::number(ItemsPerPage));
    query.addQueryItem(QStringLiteral("p"), QString::number(req.Page));
    // The licence flag is sent as "1" or "0".
    query.addQueryItem(QStringLiteral("l"), req.CommercialLicenses ? QStringLiteral("1") : QStringLiteral("0"));
    query.addQueryItem(QStringLiteral("min"), QString::number(req.MinSize));
    query.addQueryItem(QStringLiteral("max"), QString::number(req.MaxSize));
    query.addQueryItem(QStringLiteral("api_key"), QString::fromLatin1(QUrl::toPercentEncoding(FSettings.IconFinderApiKey)));
    return ServiceUrl(FSettings.IconFinderBase, QStringLiteral("/xml/search/"), query);
}

bool TImageProvider_IconFinder::ReadPage(const QByteArray& answer, const TImageReqInfo& req)
{
    ResetResults();
    pugi::xml_document doc;
    if (!LoadXml(doc, answer))
        return false;
    // The root is searched without case among the document's top-level nodes; without a results
    // element the page is a failure.
    const pugi::xml_node results = FirstChildNamed(doc, "results");
    if (!results)
        return false;
    bool matched = false;
    for (pugi::xml_node node : results.children()) {
        if (SameName(node.name(), "opensearch:totalResults")) {
            // A negative or unreadable total becomes 0. Pages round up by 20: a total of 45 gives
            // (45+19)/20 = 3.
            TotalCount = std::max(0, ToIntOr(QString::fromUtf8(node.text().get()), 0));
            PageCount = static_cast<int>((static_cast<qint64>(TotalCount) + 19) / 20);
        } else if (SameName(node.name(), "iconmatches")) {
            // Success depends on the iconmatches element being present, not on its content: an
            // answer whose icons are all filtered out returns true with no items.
            matched = true;
            for (pugi::xml_node icon : node.children()) {
                if (!SameName(icon.name(), "icon"))
                    continue;
                const int size = ToIntOr(ChildText(icon, "size"), 0);
                // Sizes outside the requested range are dropped here, on the client, even though
                // the range was also sent in the request; a missing size reads as 0.
                if (size < req.MinSize || size > req.MaxSize)
                    continue;
                TImageRespItem item;
                item.FSize = size;
                item.FId = ChildText(icon, "id");
                item.FUrl = ChildText(icon, "image");
                // Only web addresses are fetched: an answer must not make the client read
                // local files or other schemes.
                if (!IsWebAddress(QUrl(item.FUrl)))
                    continue;
                // The extension comes from the address's path, so a query string never counts; it
                // can be empty, and MakeCacheName then refuses a name.
                item.FExt = NameExtension(QUrl(item.FUrl).path());
                Items.push_back(std::move(item));
            }
        }
    }
    return matched;
}

QUrl TImageProvider_IconFinder::BrowserUrl(const TImageRespItem& item) const
{
    // The id is percent-encoded so it stays one path segment, for example
    // ".../icondetails/ID/32/".
    return QUrl(FSettings.IconFinderBase + QStringLiteral("/icondetails/") +
                QString::fromLatin1(QUrl::toPercentEncoding(item.FId)) + u'/' + QString::number(item.FSize) + u'/');
}

QUrl TImageProvider_IconFinder::IconsetRequest(const TImageRespItem& item) const
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("id"), QString::fromLatin1(QUrl::toPercentEncoding(item.FId)));
    query.addQueryItem(QStringLiteral("size"), QString::number(item.FSize));
    query.addQueryItem(QStringLiteral("api_key"), QString::fromLatin1(QUrl::toPercentEncoding(FSettings.IconFinderApiKey)));
    return ServiceUrl(FSettings.IconFinderBase, QStringLiteral("/xml/icondetails/"), query);
}

bool TImageProvider_IconFinder::ReadIconset(const QByteArray& answer, TImageReqInfo& req) const
{
    pugi::xml_document doc;
    if (!LoadXml(doc, answer))
        return false;
    const pugi::xml_node icon = FirstChildNamed(doc, "icon");
    // The set id is looked for only inside the top-level icon element; when either element is
    // missing, the request is left unchanged.
    const pugi::xml_node set = icon ? FirstChildNamed(icon, "iconsetid") : pugi::xml_node();
    if (!set)
        return false;
    // Turns the request into a search for the whole icon set, "iconset:" followed by the id, and
    // resets Page to 0 so that the results start at the first page.
    req.Keyword = QStringLiteral("iconset:") + QString::fromUtf8(set.text().get()).trimmed();
    req.Page = 0;
    return true;
}

// ---- FindIcons: search result pages of a web site

namespace {
const char* const kFindIconsAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)";
}

TImageProvider_FindIcons::TImageProvider_FindIcons(TIconSearchSettings settings) : FSettings(std::move(settings))
{
    ItemsPerPage = 24;
    Features = pfOpenInBrowser;
}

QString TImageProvider_FindIcons::DispName() const
{
    return DomainOf(FSettings.FindIconsBase) + QStringLiteral(" (Beta)");
}

QUrl TImageProvider_FindIcons::PageRequest(const TImageReqInfo& req) const
{
    // The words are joined by hyphens into one path segment, so "red  disk!" gives "red-disk". A
    // keyword with no word characters gives an empty address, which the page fetch rejects as not
    // http.
    const QStringList words = WordRuns(req.Keyword);
    if (words.isEmpty())
        return {};
    const QString term = QString::fromLatin1(QUrl::toPercentEncoding(words.join(u'-')));
    // Page 0 adds no suffix and page n adds "/" with n+1, so page 2 asks for "/3".
    const QString page = req.Page == 0 ? QString() : u'/' + QString::number(req.Page + 1);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("icons"), QString::number(ItemsPerPage));
    query.addQueryItem(QStringLiteral("width_from"), QString::number(req.MinSize));
    query.addQueryItem(QStringLiteral("width_to"), QString::number(req.MaxSize));
    query.addQueryItem(QStringLiteral("color"), QStringLiteral("all"));
    query.addQueryItem(QStringLiteral("style"), QStringLiteral("all"));
    query.addQueryItem(QStringLiteral("order"), QStringLiteral("default"));
    // "cf" is sent for the commercial filter, and "all" otherwise.
    query.addQueryItem(QStringLiteral("license"), req.CommercialLicenses ? QStringLiteral("cf") : QStringLiteral("all"));
    query.addQueryItem(QStringLiteral("icon_box"), QStringLiteral("small"));
    query.addQueryItem(QStringLiteral("icon"), QString());
    query.addQueryItem(QStringLiteral("png_file"), QString());
    query.addQueryItem(QStringLiteral("output_format"), QStringLiteral("jpg"));
    return ServiceUrl(FSettings.FindIconsBase, QStringLiteral("/search/") + term + page, query);
}

QList<QPair<QByteArray, QByteArray>> TImageProvider_FindIcons::RequestHeaders() const
{
    return {{QByteArrayLiteral("x-requested-with"), QByteArrayLiteral("XMLHttpRequest")}};
}

QByteArray TImageProvider_FindIcons::UserAgent() const
{
    return kFindIconsAgent;
}

bool TImageProvider_FindIcons::ReadPage(const QByteArray& answer, const TImageReqInfo& req)
{
    ResetResults();
    if (answer.isEmpty())
        return false;
    // The page text is decoded with the local 8-bit encoding before matching.
    const QString page = QString::fromLocal8Bit(answer);
    static const QRegularExpression count(QStringLiteral("of (\\d+) icons for"));
    const auto total = count.match(page);
    if (!total.hasMatch())
        return false;
    // Pages round up by 24, so 50 icons give 3 pages. A total of 0 returns false even though the
    // count line was found.
    TotalCount = std::max(0, ToIntOr(total.captured(1), 0));
    PageCount = static_cast<int>((static_cast<qint64>(TotalCount) + 23) / 24);
    if (TotalCount <= 0)
        return false;
    static const QRegularExpression link(QStringLiteral(
        "<a class=\"header_download_link\" href=\"#\" rel=\"/icon/download/(\\d+)/([^\\/]+)/(\\d+)/png\\?id=(\\d+)\" "
        "title=\"PNG\">PNG</a>"));
    for (auto it = link.globalMatch(page); it.hasNext();) {
        const auto m = it.next();
        // The name part comes from the page: it goes into addresses as one encoded segment.
        const QString name = QString::fromLatin1(QUrl::toPercentEncoding(m.captured(2)));
        TImageRespItem item;
        // FId keeps the form "number/name?id=n", which BrowserUrl and the referer both reuse after
        // "/icon/".
        item.FId = QStringLiteral("%1/%2?id=%3").arg(m.captured(1), name, m.captured(4));
        item.FUrl = FSettings.FindIconsBase +
                    QStringLiteral("/icon/download/%1/%2/%3/png?id=%4").arg(m.captured(1), name, m.captured(3), m.captured(4));
        item.FExt = QStringLiteral(".png");
        // The size comes from the link's third number, with MinSize as the fallback if it does not
        // parse.
        item.FSize = ToIntOr(m.captured(3), req.MinSize);
        // Each download is sent with the same fixed user agent as the page request, and a referer
        // pointing to the icon's own page.
        item.FUserAgent = QString::fromLatin1(kFindIconsAgent);
        item.FReferer = FSettings.FindIconsBase + QStringLiteral("/icon/") + item.FId;
        Items.push_back(std::move(item));
    }
    return !Items.empty();
}

QUrl TImageProvider_FindIcons::BrowserUrl(const TImageRespItem& item) const
{
    return QUrl(FSettings.FindIconsBase + QStringLiteral("/icon/") + item.FId);
}

// ---- the icon cache on disk

TImageProvider_LocalCache::TImageProvider_LocalCache(QString cacheDir) : FCacheDir(std::move(cacheDir))
{
    ItemsPerPage = 20;
    Features = pfOpenInBrowser;
}

QString TImageProvider_LocalCache::DispName() const
{
    return QStringLiteral("Local Cache");
}

QString TImageProvider_LocalCache::HomeUrl() const
{
    QString path = FCacheDir;
    // Trailing slashes are removed, but a lone "/" is kept.
    while (path.endsWith(u'/') && path.size() > 1)
        path.chop(1);
    return path;
}

bool TImageProvider_LocalCache::SearchPage(const TImageReqInfo& req)
{
    ResetResults();
    static const QRegularExpression sizePattern(QStringLiteral("\\((\\d+)\\)"));
    // The keyword is matched without case as a substring of the whole file name, so it can also
    // hit the key or the size text. An empty keyword matches every file.
    const QString keyword = req.Keyword.trimmed().toUpper();
    const QDir dir(FCacheDir);
    std::vector<std::pair<QString, int>> found;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        // The size is read from the first "(digits)" in the name; files without one are not
        // listed.
        const auto m = sizePattern.match(name);
        if (!m.hasMatch())
            continue;
        const int size = ToIntOr(m.captured(1), 0);
        if (!name.toUpper().contains(keyword) || size < req.MinSize || size > req.MaxSize)
            continue;
        found.emplace_back(name, size);
    }
    TotalCount = static_cast<int>(found.size());
    PageCount = (TotalCount + 19) / 20;
    // An out-of-range page is clamped: asking for page 7 with 3 pages shows page 2, and with no
    // results page 0 stays empty.
    const int page = std::clamp(req.Page, 0, std::max(PageCount - 1, 0));
    // For example, 45 files on page 2 give indices 40 to 44.
    const int last = std::min(TotalCount, (page + 1) * 20);
    for (int i = page * 20; i < last; ++i) {
        TImageRespItem item;
        item.FId = found[static_cast<size_t>(i)].first;
        // The address here is a local file path, not a web address.
        item.FUrl = dir.filePath(item.FId);
        item.FExt = NameExtension(item.FId);
        item.FSize = found[static_cast<size_t>(i)].second;
        Items.push_back(std::move(item));
    }
    return !Items.empty();
}

std::vector<std::unique_ptr<TBaseImageProvider>> CreateImageProviders(const TIconSearchSettings& settings,
                                                                      const QString& cacheDir)
{
    std::vector<std::unique_ptr<TBaseImageProvider>> providers;
    // The providers are returned in this order, each web provider holding its own copy of the
    // settings.
    providers.push_back(std::make_unique<TImageProvider_IconFinder>(settings));
    providers.push_back(std::make_unique<TImageProvider_FindIcons>(settings));
    providers.push_back(std::make_unique<TImageProvider_LocalCache>(cacheDir));
    return providers;
}
