// The answers of the icon services are outside input: the first byte picks the reader.
#include "iconsearch.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An empty input has no byte to pick the reader with.
    if (size == 0)
        return 0;
    const QByteArray answer(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    // Every reader gets the same fixed request; only the answer bytes vary.
    TImageReqInfo req;
    req.Keyword = QStringLiteral("car");
    req.MinSize = 16;
    req.MaxSize = 32;
    // The first byte modulo 3 picks IconFinder's page reader, the FindIcons page reader or
    // IconFinder's iconset reader.
    switch (data[0] % 3) {
    case 0: {
        TImageProvider_IconFinder provider;
        // The items' fields are used only after a read that succeeded.
        if (provider.ReadPage(answer, req))
            for (const auto& item : provider.Items)
                (void)SafePictureExt(item.FExt);
        break;
    }
    case 1: {
        TImageProvider_FindIcons provider;
        if (provider.ReadPage(answer, req))
            for (const auto& item : provider.Items)
                (void)provider.BrowserUrl(item);
        break;
    }
    default: {
        TImageProvider_IconFinder provider;
        (void)provider.ReadIconset(answer, req);
        break;
    }
    }
    return 0;
}
