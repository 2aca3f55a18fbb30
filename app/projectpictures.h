#pragma once

// The pictures of a project document read before the document is: each picture text's
// hexadecimal digits turned into bytes and the bytes walked (damaged ones found, what they
// declare read), several at a time, so that a file of many large pictures costs about what
// reading it costs. Nothing is decoded here: a picture is decoded when it is drawn, at the
// size it is drawn at (TPictureCache). Pictures of the same text share one source, so that
// they decode once per size.
//
// The work owns what it uses (the document the texts point into is held by it), so that a
// stop leaves what runs behind: it ends by itself, its results are dropped, and the open that
// stopped it returns at once.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "picture.h"

class QThreadPool;

class TProjectPictures {
public:
    TProjectPictures() = default;
    // Work still running (a stopped Read) is told to stop; nothing waits for it.
    ~TProjectPictures();
    TProjectPictures(const TProjectPictures&) = delete;
    TProjectPictures& operator=(const TProjectPictures&) = delete;

    // What the texts added point into (the parsed document): held until the last piece of work
    // that reads them has ended.
    void HoldDocument(std::shared_ptr<const void> ADocument) { FDocument = std::move(ADocument); }
    // A picture attribute's text (the held document's, or one that outlives this object) to be
    // read as ReadPictureText reads it, held at AMaxSide by Image(). An empty text and "None"
    // are left to the read; a text equal to one added before shares its picture.
    void Add(const char* AText, int AMaxSide);
    // Reads every picture added. AWait is called on this thread once they start and then
    // while they run; an exception it throws stops them and passes on at once.
    void Read(const std::function<void(int ADone, int ATotal)>& AWait);
    // The picture of a text added and read, or nil.
    const TPicture* Find(const char* AText) const;

    // The threads the pictures are read on.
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

    void Stop();
};
