#pragma once

// The sample chart in an open print-preview window, and PDF output of its print jobs into a
// folder of the test.

#include <QApplication>
#include <QCoreApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <functional>

#include "dlgganttprintform.h"
#include "ganttprintpreview_frm.h"
#include "pdfoutput.h"
#include "printfixture.h"
#include "standarddialogs.h"

namespace printfixture {

// The sample chart in an open preview window whose page chains have run.
struct TWindowSample {
    TPrintSample Sample;
    std::unique_ptr<TfrmGanttPrintPreview_2> Window;

    explicit TWindowSample(int ARows = 60) : Sample(ARows)
    {
        TPrintPreviewOptions* s = Sample.Settings();
        s->FitToPage = false;
        s->Zoom = 1.0;
        s->PreviewZoom = 0.6;
        s->PrinterName = DefaultPrinterName;
        s->Paperformat = QStringLiteral("A4");
        Window = std::make_unique<TfrmGanttPrintPreview_2>(&Sample.Preview);
        Window->resize(1100, 760);
    }
    TfrmGanttPrintPreview_2* Open()
    {
        Window->show();
        Settle();
        return Window.get();
    }
    void Settle()
    {
        QElapsedTimer timer;
        timer.start();
        while (Window->ThreadsRunning() > 0 && timer.elapsed() < 60000)
            QCoreApplication::processEvents();
    }
};

// A stretched 40 x 30 mm picture over the sample's pages, anchored top left, and its place
// on the preview image.
struct TPictureWindow : TWindowSample {
    TOverlayImageEntity* Picture = nullptr;
    TfrmGanttPrintPreview_2* W = nullptr;

    TPictureWindow()
    {
        Picture = Sample.Settings()->OverlayImages.Add();
        Picture->Picture = PngPicture(qRgb(200, 40, 40));
        Picture->Stretched = true;
        Place(TOverlayAlignToMode::atTopLeft, 20, 30, false);
        W = Open();
    }
    void Place(TOverlayAlignToMode AAnchor, int AX, int AY, bool AAuto)
    {
        Picture->WidthMM = 40;
        Picture->HeightMM = 30;
        Picture->AlignTo = AAnchor;
        Picture->DistanceX_MM = AX;
        Picture->DistanceY_MM = AY;
        Picture->AutoAlignTo = AAuto;
    }
    TRect OnPreview() const
    {
        TRect r;
        W->Pages.GetOverlayImageRect(Picture, W->Pages.PrepValues_Preview, r, true, W->ADrawRectPage);
        return r;
    }
    // Preview pixels per mm of the page.
    double PxPerMM() const { return double(W->ADrawRectPage.Width()) / W->Pages.PrepValues_Preview.FullPageMM.X; }
};

inline int PdfPageCount(const QString& AFileName)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(file.readAll());
    return static_cast<int>(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

// A PDF stream as its page draws it: inflated when it is deflated, as it stands otherwise.
inline QByteArray InflatedStream(const QByteArray& AStream)
{
    // qUncompress takes the expected size first, big-endian, and grows past a short guess.
    const quint32 guess = static_cast<quint32>(std::min<qsizetype>(AStream.size() * 8 + 64, 1 << 28));
    QByteArray framed(4, '\0');
    framed[0] = static_cast<char>(guess >> 24);
    framed[1] = static_cast<char>(guess >> 16);
    framed[2] = static_cast<char>(guess >> 8);
    framed[3] = static_cast<char>(guess);
    framed += AStream;
    const QByteArray inflated = qUncompress(framed);
    return inflated.isEmpty() ? AStream : inflated;
}

// Two streams that draw the same: equal, or equal but for coordinates within one device unit.
// The font engine hands a job outlines of glyphs shown in part from a cache another job may
// have filled at another size, which moves their points by a fraction of a unit.
inline bool StreamsDrawTheSame(const QByteArray& A, const QByteArray& B)
{
    if (A == B)
        return true;
    const QList<QByteArray> a = A.simplified().split(' ');
    const QList<QByteArray> b = B.simplified().split(' ');
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] == b[i])
            continue;
        bool isNumberA = false;
        bool isNumberB = false;
        const double x = a[i].toDouble(&isNumberA);
        const double y = b[i].toDouble(&isNumberB);
        if (!isNumberA || !isNumberB || std::abs(x - y) > 1.0)
            return false;
    }
    return true;
}

// The page sizes of a PDF in page order, and every stream it holds (page contents, fonts,
// pictures): two files with equal lists print the same pages.
struct TPdfSummary {
    std::vector<QByteArray> MediaBoxes;
    std::vector<QByteArray> Streams;
    bool operator==(const TPdfSummary& AOther) const
    {
        return MediaBoxes == AOther.MediaBoxes && Streams.size() == AOther.Streams.size() &&
               std::equal(Streams.begin(), Streams.end(), AOther.Streams.begin(), StreamsDrawTheSame);
    }
};

inline TPdfSummary ReadPdfSummary(const QString& AFileName)
{
    TPdfSummary result;
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const QByteArray data = file.readAll();
    const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[([^\\]]*)\\]"));
    for (auto it = box.globalMatch(QString::fromLatin1(data)); it.hasNext();)
        result.MediaBoxes.push_back(it.next().captured(1).simplified().toLatin1());
    for (qsizetype at = data.indexOf("stream\n"); at >= 0; at = data.indexOf("stream\n", at)) {
        at += 7;
        const qsizetype end = data.indexOf("endstream", at);
        if (end < 0)
            break;
        result.Streams.push_back(InflatedStream(data.mid(at, end - at)));
        at = end + 9;
    }
    return result;
}

// A radio button of the settings panel clicked on its round mark.
inline void ClickRadio(QRadioButton* AButton)
{
    QTest::mouseClick(AButton, Qt::LeftButton, {}, QPoint(8, AButton->height() / 2));
}

// A field's text replaced by typing, then Return.
inline void TypeAndReturn(QWidget* AField, const QString& AText)
{
    AField->setFocus();
    QTest::keyClick(AField, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(AField, AText);
    QTest::keyClick(AField, Qt::Key_Return);
}

// Print in the window, then the pages chosen in the print dialog and OK.
inline void PrintChosenInPrintDialog(TfrmGanttPrintPreview_2* AWindow,
                                     const std::function<void(TfrmGanttPrintForm*)>& AChoose)
{
    QTimer::singleShot(0, [AChoose] {
        auto* dialog = qobject_cast<TfrmGanttPrintForm*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        AChoose(dialog);
        QTest::mouseClick(dialog->bnOkBtn, Qt::LeftButton);
    });
    QTest::mouseClick(AWindow->bnPrintPlan, Qt::LeftButton);
}

// Print in the window, then OK in the print dialog with every page chosen.
inline void PrintAllInPrintDialog(TfrmGanttPrintPreview_2* AWindow)
{
    PrintChosenInPrintDialog(AWindow, [](TfrmGanttPrintForm* ADialog) { ADialog->cbPrintAll->setChecked(true); });
}

} // namespace printfixture
