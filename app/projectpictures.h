#pragma once

// The pictures of a project document decoded before the document is read, several at a time:
// a file of many large pictures costs the time of the largest few, not of all of them one
// after another. Every picture is costed from its bytes first, and the file's pictures share
// one budget: what their images hold together and the work of decoding them. A picture past
// it is kept as its bytes, undecoded. Pictures of the same text are decoded once. Decodings
// that run side by side stay within a bound of memory together.
//
// The decodings own what they use (the document the texts point into is held by them), so
// that a stop leaves the ones running behind: they end by themselves and their results are
// dropped, and the open that stopped them returns at once.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "picture.h"

class QThreadPool;

class TProjectPictures {
public:
    // The memory the decodings running at one time may take together (MB); one that needs
    // more runs alone.
    static constexpr int MemoryBudgetMegabytes = 320;

    // What the pictures of one file may cost together.
    struct TLimits {
        qint64 HeldBytes;  // their images once decoded
        qint64 Work;       // the work of decoding them (ChargedWork, nanoseconds of one core)
    };
    // 256 MB of images (with the decodings running side by side, an open of pictures stays
    // within a few hundred MB), and about 24 s of one core's decoding (3 s on eight).
    static constexpr TLimits FileLimits{qint64(256) << 20, qint64(24'000'000'000)};
    // What a picture's decoding costs the open's work limit: its own work, more for one that
    // takes so much of the memory bound that others wait while it runs.
    static qint64 ChargedWork(const TPicture::TDecodeCost& ACost);
    // The limits opens use: FileLimits unless a test set others.
    static TLimits& Limits();

    TProjectPictures() = default;
    // Decodings still running (a stopped Decode) are told to stop; nothing waits for them.
    ~TProjectPictures();
    TProjectPictures(const TProjectPictures&) = delete;
    TProjectPictures& operator=(const TProjectPictures&) = delete;

    // What the texts added point into (the parsed document): held until the last decoding
    // that reads them has ended.
    void HoldDocument(std::shared_ptr<const void> ADocument) { FDocument = std::move(ADocument); }
    // A picture attribute's text (the held document's, or one that outlives this object) to be
    // read as ReadPictureText reads it, held at most AMaxSide on its longest side. An empty
    // text and "None" are left to the read; a text equal to one added before shares its
    // picture.
    void Add(const char* AText, int AMaxSide);
    // Costs and decodes every picture added. AWait is called on this thread once they start
    // and then while they run; an exception it throws stops them and passes on at once: a
    // decoding not started does not start, and those running are left to end by themselves.
    void Decode(const std::function<void(int ADone, int ATotal)>& AWait);
    // The picture of a text added and decoded, or nil.
    const TPicture* Find(const char* AText) const;
    // Why a picture found here is not shown, for the open's warnings.
    QString NotShownReason(const TPicture& APicture) const;

    // Runs on a decoding's thread right before each picture is decoded: tests count decodes
    // there, or hold one to act while it runs. Set it while no decoding runs.
    static std::function<void()>& DecodeHook();
    // The threads the pictures decode on; tests wait there for decodings left behind.
    static QThreadPool& Pool();

private:
    struct TJob;
    struct TShared;
    std::shared_ptr<const void> FDocument;
    std::shared_ptr<TShared> FShared;
    // The job of each text added, by the text's address and by its content and size.
    std::unordered_map<const char*, size_t> FIndex;
    struct TKeyHash {
        size_t operator()(const std::pair<std::string_view, int>& AKey) const
        {
            return std::hash<std::string_view>()(AKey.first) ^ static_cast<size_t>(AKey.second);
        }
    };
    std::unordered_map<std::pair<std::string_view, int>, size_t, TKeyHash> FByContent;
    // The bytes (by their data) of the pictures left undecoded for the work they need.
    std::unordered_set<const char*> FOverWork;

    void Stop();
};
