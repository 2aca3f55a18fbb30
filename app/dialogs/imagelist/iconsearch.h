#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <vector>

// One icon search request of the image list editor.
struct TImageReqInfo {
    QString Keyword;
    int Page = 0;
    int MinSize = 0;
    int MaxSize = 0;
    bool CommercialLicenses = false;
};

// One result of a page search; FBitmap holds the picture once fetched.
struct TImageRespItem {
    QString FId;
    QString FUrl;
    QString FExt;
    QImage FBitmap;
    int FSize = 0;
    QString FFileName;
    QString FCacheName;
    QString FUserAgent;
    QString FReferer;
};
using TImageRespItems = std::vector<TImageRespItem>;

enum TImageProviderFeature { pfOpenInBrowser = 1, pfSearchIconset = 2 };
using TImageProviderFeatures = int;

// The addresses and key of the online services. The key is a setting (the editor keeps it on
// its registry key) so that a user can put in a key of their own.
struct TIconSearchSettings {
    QString IconFinderBase = QStringLiteral("https://iconfinder.example");
    QString IconFinderApiKey = QStringLiteral("e05f16a8d4c7391e2b6fa8c05d9e4b71");
    QString FindIconsBase = QStringLiteral("https://findicons.example");
};

class TRegistryIniFile;
// The editor's settings section, which also holds the services' addresses and key.
inline const QString kImageListEditorSection = QStringLiteral("ImageListEditor");
// Reads the addresses ("IconFinderAddress", "FindIconsAddress") and the key ("IconFinderApiKey")
// from the editor's settings section; a missing value, an empty key or an address that is not
// http or https keeps its default. Without a store, the defaults.
TIconSearchSettings ReadIconSearchSettings(TRegistryIniFile* ini);

// The words of a keyword (runs of word characters), each once, in order of first appearance.
QStringList KeywordWords(const QString& keyword);
// The part of a name from its last "." when no path or address separator follows it.
QString NameExtension(const QString& name);
// ".png" or ".bmp" in lower case for those extensions (any case), else empty: only these two
// ever become part of a file name in the cache.
QString SafePictureExt(const QString& ext);

// The icon cache folder in the user's data folder, with a trailing slash.
QString IconCachePath();
// Upper-case hex MD5 of the address: the first part of every cache name.
QString CacheKey(const QString& url);
// The cache file of a picture: an existing file of the same key, size and extension takes the
// words of the new keyword (renamed), else a new name. Empty when the extension is not one
// the cache keeps, so that nothing from an answer can choose a path.
QString MakeCacheName(const QString& cacheDir, const QString& url, const QString& keyword,
                      const QString& ext, int size);

// A provider of the online search. Network providers say which request gives a page and read
// its answer; the local cache provider reads the cache folder itself.
class TBaseImageProvider {
public:
    virtual ~TBaseImageProvider() = default;

    TImageRespItems Items;
    int PageCount = 0;
    int TotalCount = 0;
    int ItemsPerPage = 20;
    TImageProviderFeatures Features = 0;

    virtual QString DispName() const = 0;
    virtual QString HomeUrl() const = 0;
    virtual bool IsLocalImage() const { return false; }

    // The page request; an invalid address means that no request is made and the search fails.
    virtual QUrl PageRequest(const TImageReqInfo& req) const = 0;
    // Extra request headers (name, value) and the user agent; empty for the client's default.
    virtual QList<QPair<QByteArray, QByteArray>> RequestHeaders() const { return {}; }
    virtual QByteArray UserAgent() const { return {}; }
    // Reads the answer of the page request into Items, PageCount and TotalCount.
    virtual bool ReadPage(const QByteArray& answer, const TImageReqInfo& req) = 0;

    // Where "open in browser" leads for a result; invalid when nowhere.
    virtual QUrl BrowserUrl(const TImageRespItem&) const { return {}; }
    // The request of the icon set of a result; invalid when the provider has no icon sets.
    virtual QUrl IconsetRequest(const TImageRespItem&) const { return {}; }
    // Reads the icon set answer: true and req changed to search that set, else req unchanged.
    virtual bool ReadIconset(const QByteArray&, TImageReqInfo&) const { return false; }

protected:
    void ResetResults();
};

class TImageProvider_IconFinder : public TBaseImageProvider {
public:
    explicit TImageProvider_IconFinder(TIconSearchSettings settings = {});
    QString DispName() const override;
    QString HomeUrl() const override { return FSettings.IconFinderBase; }
    QUrl PageRequest(const TImageReqInfo& req) const override;
    bool ReadPage(const QByteArray& answer, const TImageReqInfo& req) override;
    QUrl BrowserUrl(const TImageRespItem& item) const override;
    QUrl IconsetRequest(const TImageRespItem& item) const override;
    bool ReadIconset(const QByteArray& answer, TImageReqInfo& req) const override;

private:
    TIconSearchSettings FSettings;
};

class TImageProvider_FindIcons : public TBaseImageProvider {
public:
    explicit TImageProvider_FindIcons(TIconSearchSettings settings = {});
    QString DispName() const override;
    QString HomeUrl() const override { return FSettings.FindIconsBase; }
    QUrl PageRequest(const TImageReqInfo& req) const override;
    QList<QPair<QByteArray, QByteArray>> RequestHeaders() const override;
    QByteArray UserAgent() const override;
    bool ReadPage(const QByteArray& answer, const TImageReqInfo& req) override;
    QUrl BrowserUrl(const TImageRespItem& item) const override;

private:
    TIconSearchSettings FSettings;
};

class TImageProvider_LocalCache : public TBaseImageProvider {
public:
    explicit TImageProvider_LocalCache(QString cacheDir = IconCachePath());
    QString DispName() const override;
    QString HomeUrl() const override;
    bool IsLocalImage() const override { return true; }
    QUrl PageRequest(const TImageReqInfo&) const override { return {}; }
    bool ReadPage(const QByteArray&, const TImageReqInfo& req) override { return SearchPage(req); }
    // Searches the cache folder.
    bool SearchPage(const TImageReqInfo& req);

private:
    QString FCacheDir;
};

// The providers in the order of the editor's provider box.
std::vector<std::unique_ptr<TBaseImageProvider>> CreateImageProviders(const TIconSearchSettings& settings,
                                                                      const QString& cacheDir);
