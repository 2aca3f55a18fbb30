#pragma once

// What the picture and its cache share inside the platform layer: a picture's source, and the
// plan and decoders that make its images.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <atomic>

#include "picture.h"
#include "picturecache.h"
#include "picturelayout.h"

class TDecodeControl;

struct TPicture::TData {
    QByteArray Bytes;
    QString Format;
    // What the walk of the bytes found (for planning a decoding without walking them again),
    // the size they declare among it.
    TPictureLayout Layout;
    QByteArray Text;
    int DefaultSide = MaxHeldSide;
    QString Place;
    // Shown until a decoding fails or goes past its time; decodings on workers set it.
    std::atomic<TLoad> Load{TLoad::Shown};
    std::atomic<TRefusal> Refusal{TRefusal::None};
    // Its images in the cache.
    quint64 Id = NextId();

    ~TData() { TPictureCache::Instance().Forget(Id); }

    static quint64 NextId()
    {
        static std::atomic<quint64> next{1};
        return next++;
    }
};

// How the bytes are decoded at AMaxSide and what that costs.
struct TPlan {
    TPictureLayout Layout;
    QString Format;
    QSize Held;
    // When valid, the size the decoder makes, resized to Held afterwards (see PlanDecode).
    QSize Decoded;
    TPicture::TDecodeCost Cost;
};

// The size a picture of AFull pixels is held at: its own, or scaled down with its aspect so
// that its longest side is AMaxSide.
QSize HeldSize(const QSize& AFull, int AMaxSide);

TPlan PlanDecode(const QByteArray& bytes, int AMaxSide);
// The same from what a walk of the bytes found, walking nothing again. AHeld, when valid, is
// the size to hold it at (the size a drawing asked, its longest side AMaxSide), rounded as the
// drawing rounded it.
TPlan PlanDecode(const TPictureLayout& ALayout, const QString& AFormat, int AMaxSide, const QSize& AHeld = QSize());
// The image of the bytes at the size the plan holds it, when the plan lets them be decoded.
TPicture::TLoad Decode(const TPlan& APlan, const QByteArray& bytes, QImage& image,
                       TPicture::TRefusal& ARefusal, TDecodeControl* AControl);
// The megabytes the plan's decoding takes while it runs (see TPicture::DecodeMegabytes).
int PlanMegabytes(const TPlan& APlan);
