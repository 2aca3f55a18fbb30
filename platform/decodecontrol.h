#pragma once

#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>

#include "picturelayout.h"

// Tells a running decoding when to give up: a stop flag that whoever wanted the picture sets
// once it no longer does, and a limit on the processor time of the decoding's own thread,
// measured while it runs. Decoders ask Halted() between rows, inflate blocks, runs, scans
// and frames. Reading a thread's processor clock is a system call: it is read at most every
// millisecond of wall time (the steady clock is cheap), so that a picture of a million
// one-pixel rows pays for a few reads, not a million, and a stop comes within about 10 ms.
class TDecodeControl {
public:
    explicit TDecodeControl(const std::atomic<bool>* AStop = nullptr, qint64 ALimitNs = 0,
                            std::function<bool()> AGone = nullptr)
        : FStop(AStop), FLimitNs(ALimitNs), FGone(std::move(AGone)), FStartNs(ALimitNs > 0 ? ThreadNs() : 0)
    {
    }

    // True once the decoding must give up (and from then on).
    bool Halted()
    {
        if (PictureRowHookForTests)
            PictureRowHookForTests();
        if (FHalted)
            return true;
        if (FStop && FStop->load(std::memory_order_relaxed))
            return FHalted = true;
        if (FLimitNs <= 0 && !FGone)
            return false;
        const qint64 now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                               std::chrono::steady_clock::now().time_since_epoch())
                               .count();
        if (FLastLook != 0 && now - FLastLook < LookEveryNs)
            return false;
        FLastLook = now;
        if (FGone && FGone())
            return FHalted = true;
        if (FLimitNs > 0 && ThreadNs() - FStartNs >= FLimitNs)
            return FHalted = FTimedOut = true;
        return false;
    }
    // Halted by the limit on processor time (not by a stop).
    bool TimedOut() const { return FTimedOut; }

    // The processor time of the calling thread.
    static qint64 ThreadNs()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<qint64>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
    }

private:
    static constexpr qint64 LookEveryNs = 1'000'000;
    const std::atomic<bool>* FStop;
    qint64 FLimitNs;
    std::function<bool()> FGone;
    qint64 FStartNs;
    qint64 FLastLook = 0;
    bool FHalted = false;
    bool FTimedOut = false;
};

// Whether a decoding given AControl (or none) must give up now; one without a control never
// does, and still calls the tests' hook where a control would look.
inline bool DecodeHalted(TDecodeControl* AControl)
{
    if (!AControl) {
        if (PictureRowHookForTests)
            PictureRowHookForTests();
        return false;
    }
    return AControl->Halted();
}

// What a decoder that reads rows made of the bytes.
enum class TStreamDecode { Decoded, Damaged, Stopped };

// A decoder of rows looks at its control once a band of rows of about 65,536 pixels, so that a
// picture of millions of narrow rows pays a few hundred looks, not one a row.
class TBandLook {
public:
    TBandLook(qint64 AWidth, TDecodeControl* AControl)
        : FBand(std::max<qint64>(1, 65536 / std::max<qint64>(1, AWidth))), FControl(AControl)
    {
    }
    // Called after each row: true once the decoding must give up.
    bool Halted()
    {
        if (++FRows < FBand)
            return false;
        FRows = 0;
        return DecodeHalted(FControl);
    }

private:
    qint64 FBand;
    qint64 FRows = 0;
    TDecodeControl* FControl;
};
