#pragma once

// The pictures of a project document decoded before the document is read, several at a time:
// a file of many large pictures costs the time of the largest few, not of all of them one
// after another. Decodings that run side by side stay within a bound of memory together.

#include <QByteArray>
#include <functional>
#include <unordered_map>
#include <vector>

#include "picture.h"

class TProjectPictures {
public:
    // The memory the decodings running at one time may take together (MB); one that needs
    // more runs alone.
    static constexpr int MemoryBudgetMegabytes = 320;

    // A picture attribute's text (the document's own, which stays in place while this lives)
    // to be read as ReadPictureText reads it, held at most AMaxSide on its longest side. An
    // empty text and "None" are left to the read.
    void Add(const char* AText, int AMaxSide);
    // Decodes every picture added. AWait is called on this thread once they start and then
    // while they run; an exception it throws stops them (the ones running finish) and passes
    // on.
    void Decode(const std::function<void(int ADone, int ATotal)>& AWait);
    // The picture of a text added and decoded, or nil.
    const TPicture* Find(const char* AText) const;

private:
    struct TJob {
        const char* Text;
        int MaxSide;
        TPicture Picture;
    };
    std::vector<TJob> FJobs;
    std::unordered_map<const char*, size_t> FIndex;
};
