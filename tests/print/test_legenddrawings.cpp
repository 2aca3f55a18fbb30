// The drawings of the legends page pictures carry: read only when asked for, once per picture
// source, on the worker (or now, when waited for), and let go with their pictures; a legend
// past its limit of processor time is drawn as its picture and not read again.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPicture>
#include <QSemaphore>
#include <QThread>
#include <atomic>
#include <vector>

#include "gantt20legendedrawer.h"
#include "gantt20legendestruktur.h"
#include "hostilepictures.h"
#include "imageencode.h"
#include "legenddrawings.h"
#include "legendfixture.h"
#include "legendpicture.h"
#include "picture.h"
#include "picturecache.h"
#include "picturelayout.h"

namespace {

std::atomic<int> Inflations{0};

// Counts the texts inflated for its life, and keeps the limit of a decoding's time.
struct TLegendReads {
    qint64 SavedLimit = TPicture::DecodeTimeLimitNs();
    TLegendReads()
    {
        Inflations = 0;
        PngTextInflateHookForTests = [] { ++Inflations; };
        TLegendDrawings::Instance().Clear();
    }
    ~TLegendReads()
    {
        TLegendDrawings::Instance().WaitForReadings();
        QCoreApplication::processEvents();
        PngTextInflateHookForTests = nullptr;
        TPicture::DecodeTimeLimitNs() = SavedLimit;
    }
};

const QByteArray TwoCellLegend =
    "[Legende]\r\nVersion=1.0\r\nRows=1\r\nBorders=0\r\n[Row0]\r\nCells=2\r\nHeight=30\r\n"
    "[Cell_R0_C0]\r\nWidth=120\r\nText=Critical path\r\n[Cell_R0_C1]\r\nWidth=120\r\nText=Milestone\r\n";

TPicture Taken(const QByteArray& ABytes)
{
    TPicture picture;
    picture.TakeBytes(ABytes);
    return picture;
}

}  // namespace

TEST(LegendDrawings, AreReadOncePerSourceOnlyWhenAskedAndLeaveWithTheirPictures)
{
    TLegendReads reads;
    TLegendDrawings& drawings = TLegendDrawings::Instance();
    int heard = 0;
    const int listener = drawings.AddReadyListener([&heard] { ++heard; });
    const QByteArray bytes = LegendPictureBytes(TwoCellLegend);
    TPicture first = Taken(bytes);
    TPicture copy = first;
    EXPECT_EQ(Inflations.load(), 0) << "taking the bytes read the legend";

    // Asked without waiting: read on the worker (held there until both copies asked), once for
    // both copies; the listeners hear once.
    QSemaphore held;
    TLegendDrawings::ReadHook() = [&held] { held.acquire(); };
    bool ready = true;
    EXPECT_EQ(drawings.DrawingOf(first, false, &ready), nullptr);
    EXPECT_FALSE(ready);
    EXPECT_EQ(drawings.DrawingOf(copy, false, &ready), nullptr);
    EXPECT_FALSE(ready);
    held.release();
    drawings.WaitForReadings();
    TLegendDrawings::ReadHook() = nullptr;
    QCoreApplication::processEvents();
    EXPECT_EQ(heard, 1);
    const std::shared_ptr<const QPicture> drawing = drawings.DrawingOf(copy, false, &ready);
    EXPECT_TRUE(ready);
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->boundingRect().size(), QSize(241, 31));
    EXPECT_EQ(drawings.DrawingOf(first, true), drawing);
    EXPECT_EQ(Inflations.load(), 1);

    // Waited for, another source is read now, on this thread.
    TPicture other = Taken(bytes);
    EXPECT_NE(drawings.DrawingOf(other, true, &ready), nullptr);
    EXPECT_TRUE(ready);
    EXPECT_EQ(Inflations.load(), 2);

    // A picture that carries no legend has nothing to wait for.
    EXPECT_EQ(drawings.DrawingOf(Taken(EncodeImage(QImage(4, 2, QImage::Format_RGB32))), false, &ready), nullptr);
    EXPECT_TRUE(ready);
    EXPECT_EQ(Inflations.load(), 2);
    EXPECT_EQ(heard, 1);

    EXPECT_EQ(drawings.Count(), 2);
    first = copy = TPicture();
    EXPECT_EQ(drawings.Count(), 1);
    drawings.RemoveListener(listener);
}

TEST(LegendDrawings, ALegendPastItsTimeIsNotReadAgain)
{
    TLegendReads reads;
    TLegendDrawings& drawings = TLegendDrawings::Instance();
    TPicture::DecodeTimeLimitNs() = 1;
    const TPicture picture = Taken(LegendPictureBytes(TwoCellLegend));
    bool ready = false;
    EXPECT_EQ(drawings.DrawingOf(picture, false, &ready), nullptr);
    drawings.WaitForReadings();
    EXPECT_EQ(drawings.DrawingOf(picture, false, &ready), nullptr);
    EXPECT_TRUE(ready);
    EXPECT_EQ(drawings.DrawingOf(picture, true), nullptr);
    EXPECT_EQ(Inflations.load(), 1);
    EXPECT_FALSE(picture.Empty());
}

// Drawings a requester wants are held however many there are, and leave once it lets them go
// beyond the memory kept spare; a reading it let go of before it ended stops, stores nothing
// and is read again when asked.
TEST(LegendDrawings, AreHeldWhileWantedAndStopWhenLetGo)
{
    TLegendReads reads;
    TLegendDrawings& drawings = TLegendDrawings::Instance();
    const qint64 savedSpare = drawings.SpareCapacity();
    drawings.SetSpareCapacity(0);
    std::vector<TPicture> pictures;
    for (int i = 0; i < 40; ++i)
        pictures.push_back(Taken(LegendPictureBytes(OneCellLegend(DistinctLegendWords(i).toLatin1()))));
    {
        TPictureRequester page;
        for (const TPicture& picture : pictures)
            EXPECT_EQ(drawings.DrawingOf(picture, false, nullptr, &page), nullptr);
        drawings.WaitForReadings();
        EXPECT_EQ(Inflations.load(), 40);
        EXPECT_EQ(drawings.Count(), 40);
        bool ready = false;
        for (const TPicture& picture : pictures) {
            EXPECT_NE(drawings.DrawingOf(picture, false, &ready, &page), nullptr);
            EXPECT_TRUE(ready);
        }
        EXPECT_EQ(Inflations.load(), 40) << "a drawing wanted was let go";
        EXPECT_EQ(drawings.SpareBytes(), 0);
    }
    EXPECT_EQ(drawings.Count(), 0) << "drawings let go stay beyond the spare memory";

    Inflations = 0;
    QSemaphore held;
    std::atomic<int> started{0};
    TLegendDrawings::ReadHook() = [&] {
        ++started;
        held.acquire();
    };
    {
        TPictureRequester job;
        drawings.DrawingOf(pictures[0], false, nullptr, &job);
        drawings.DrawingOf(pictures[1], false, nullptr, &job);
        while (started.load() == 0)
            QThread::msleep(1);
        job.Release();
        held.release(2);
        drawings.WaitForReadings();
    }
    TLegendDrawings::ReadHook() = nullptr;
    EXPECT_EQ(started.load(), 1) << "a reading nobody wanted started";
    EXPECT_EQ(drawings.Count(), 0);
    EXPECT_NE(drawings.DrawingOf(pictures[1], true), nullptr);
    EXPECT_NE(drawings.DrawingOf(pictures[0], true), nullptr) << "a reading let go was taken as failed";
    drawings.SetSpareCapacity(savedSpare);
}

// A legend that does not read (its text no base64, its file damaged) or that takes longer than
// its limit is drawn as its picture and told once on the main thread, with where its picture
// is, whether it was read on the worker or waited for; it is neither read nor told again, and
// one that reads is not told. A reading on the worker keeps the pictures' work busy, so that
// what it finds is told with what the same action's decodings find.
TEST(LegendDrawings, ALegendThatDoesNotReadIsToldOnceWithItsPlace)
{
    TLegendReads reads;
    TLegendDrawings& drawings = TLegendDrawings::Instance();
    QStringList told;
    const int listener = drawings.AddFailureListener(
        [&told](const QString& APlace, const QString& AReason) { told << APlace + QStringLiteral(": ") + AReason; });
    const auto placed = [](const QByteArray& ABytes, const char* APlace) {
        TPicture picture = Taken(ABytes);
        picture.SetPlace(QString::fromLatin1(APlace));
        return picture;
    };
    const QByteArray notBase64 = hostile::PngWithChunks(
        EncodeImage(QImage(4, 2, QImage::Format_RGB32)),
        hostile::PngTextChunk("zTXt", "QuorvatelLegend", hostile::Deflated("!!" + TwoCellLegend.toBase64())));
    const TPicture pictures[] = {placed(notBase64, "A"),
                                 placed(LegendPictureBytes(TwoCellLegend + legendfixture::Block(7, "abc", 100)), "B"),
                                 placed(LegendPictureBytes(TwoCellLegend), "C")};
    QSemaphore held;
    TLegendDrawings::ReadHook() = [&held] { held.acquire(); };
    for (const TPicture& picture : pictures)
        EXPECT_EQ(drawings.DrawingOf(picture, false), nullptr);
    EXPECT_TRUE(TPictureCache::Instance().Busy()) << "a reading left the pictures' work idle";
    held.release(3);
    drawings.WaitForReadings();
    TLegendDrawings::ReadHook() = nullptr;
    QCoreApplication::processEvents();
    EXPECT_FALSE(TPictureCache::Instance().Busy());
    const QString unreadable = QStringLiteral("the legend it carries cannot be read; its picture is drawn in its place");
    EXPECT_EQ(told, QStringList({"A: " + unreadable, "B: " + unreadable}));
    for (const TPicture& picture : pictures) {
        drawings.DrawingOf(picture, false);
        drawings.DrawingOf(picture, true);
    }
    drawings.WaitForReadings();
    QCoreApplication::processEvents();
    EXPECT_EQ(told.size(), 2) << "told again";
    EXPECT_EQ(Inflations.load(), 3) << "read again";

    // Waited for, and past its limit.
    told.clear();
    EXPECT_EQ(drawings.DrawingOf(placed(notBase64, "D"), true), nullptr);
    TPicture::DecodeTimeLimitNs() = 1;
    const TPicture slow = placed(LegendPictureBytes(TwoCellLegend), "E");
    drawings.DrawingOf(slow, false);
    drawings.WaitForReadings();
    QCoreApplication::processEvents();
    EXPECT_EQ(told, QStringList({"D: " + unreadable,
                                 "E: the legend it carries takes too long to read; its picture is drawn in its place"}));
    drawings.RemoveListener(listener);
}
