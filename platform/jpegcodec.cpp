#include "jpegcodec.h"

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <optional>

#include <jpeglib.h>

#include "boxaverage.h"
#include "decodecontrol.h"
#include "picturelayout.h"

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return. It jumps back
// to DecodeJpeg; the frames between the library calls and the jump target
// (ReadHeader's among them) hold nothing with a destructor, so none is skipped.
struct TJpegErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

void JpegErrorExit(j_common_ptr cinfo)
{
    auto* manager = reinterpret_cast<TJpegErrorManager*>(cinfo->err);
    std::longjmp(manager->jump, 1);
}

// Warnings (a damaged tail, extraneous bytes) do not stop the decoding.
void JpegOutputMessage(j_common_ptr) {}

// Errors of the decompressor go to AErrors: a fatal one jumps to AErrors.jump, which each
// caller sets itself (a jump target must be in a frame that is still running).
void UseErrorManager(jpeg_decompress_struct& cinfo, TJpegErrorManager& AErrors)
{
    cinfo.err = jpeg_std_error(&AErrors.pub);
    AErrors.pub.error_exit = JpegErrorExit;
    AErrors.pub.output_message = JpegOutputMessage;
}

// Creates the decompressor over ABytes and reads the header; a fatal error jumps.
void ReadHeader(jpeg_decompress_struct& cinfo, const QByteArray& ABytes)
{
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(ABytes.constData()),
                 static_cast<unsigned long>(ABytes.size()));
    jpeg_read_header(&cinfo, TRUE);
}

// The size the header declares, held to what a QSize takes.
QSize DeclaredSize(const jpeg_decompress_struct& cinfo)
{
    return QSize(static_cast<int>(std::min<JDIMENSION>(cinfo.image_width, INT_MAX)),
                 static_cast<int>(std::min<JDIMENSION>(cinfo.image_height, INT_MAX)));
}

// The coefficients libjpeg buffers for a progressive picture: one block of 64 for every 8 x 8
// samples of each component of the full-size picture, whatever the scale of the output.
qint64 CoefficientBytes(const jpeg_decompress_struct& cinfo)
{
    if (!cinfo.progressive_mode)
        return 0;
    qint64 bytes = 0;
    for (int c = 0; c < cinfo.num_components; ++c) {
        const jpeg_component_info& k = cinfo.comp_info[c];
        const qint64 across = 8LL * cinfo.max_h_samp_factor;
        const qint64 down = 8LL * cinfo.max_v_samp_factor;
        const qint64 w = (static_cast<qint64>(cinfo.image_width) * k.h_samp_factor + across - 1) / across;
        const qint64 h = (static_cast<qint64>(cinfo.image_height) * k.v_samp_factor + down - 1) / down;
        bytes += (w + k.h_samp_factor) * (h + k.v_samp_factor) * static_cast<qint64>(sizeof(JBLOCK));
    }
    return bytes;
}

// Called by libjpeg as it goes (every row of every scan it reads, every call for output rows):
// gives up, through the error manager's jump, once the decoding is stopped or has read more
// scans than it may.
struct TJpegProgress {
    jpeg_progress_mgr pub;
    TJpegErrorManager* Errors = nullptr;
    TDecodeControl* Control = nullptr;
    int MaxScans = 0;
    TJpegDecode Verdict = TJpegDecode::Damaged;
};


void JpegProgress(j_common_ptr cinfo)
{
    auto* progress = reinterpret_cast<TJpegProgress*>(cinfo->progress);
    const auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (progress->MaxScans > 0 && d->input_scan_number > progress->MaxScans)
        progress->Verdict = TJpegDecode::TooLarge;
    else if (DecodeHalted(progress->Control))
        progress->Verdict = TJpegDecode::Stopped;
    else
        return;
    std::longjmp(progress->Errors->jump, 1);
}

// Made apart from DecodeJpeg, whose frame a jump comes back to: nothing of its making is held
// in that frame's registers. libjpeg's rows at a scale of 1/d stand for the picture's own
// size over d, a fraction of a pixel less than there are of them: averaged with the weights of
// that scale, so that the held image neither shifts nor stretches.
[[gnu::noinline]] void StartAverage(std::optional<TBoxAverage>& AAverage, const jpeg_decompress_struct& cinfo, int d,
                                    QImage& AImage)
{
    AAverage.emplace(cinfo.output_width, cinfo.output_height, AImage, false,
                     QSizeF(static_cast<double>(cinfo.image_width) / d, static_cast<double>(cinfo.image_height) / d));
}

} // namespace

int JpegScaleDenominator(const QSize& AFull, const QSize& AHeld)
{
    if (AHeld.isEmpty())
        return 1;
    // libjpeg's pixel at a scale of 1/d is already the mean of d x d (its chroma of more):
    // averaged again by fewer than one and a half into a held pixel, the two means together
    // blur more than one would.
    int d = 1;
    while (d < 8 && qint64(AFull.width()) >= qint64(3 * d) * AHeld.width() &&
           qint64(AFull.height()) >= qint64(3 * d) * AHeld.height())
        d *= 2;
    return d;
}

TJpegDecode DecodeJpeg(const QByteArray& bytes, QImage& image, const QSize& AHeld, qint64 AMaxBufferBytes, int AMaxScans,
                       QSize* ADeclared, TDecodeControl* AControl)
{
    if (bytes.size() < 4)
        return TJpegDecode::Damaged;
    // Everything with a destructor is made before the jump target.
    QImage decoded;
    QByteArray line;
    std::optional<TBoxAverage> average;
    jpeg_decompress_struct cinfo{};
    TJpegErrorManager errors{};
    UseErrorManager(cinfo, errors);
    TJpegProgress progress{};
    progress.pub.progress_monitor = JpegProgress;
    progress.Errors = &errors;
    progress.Control = AControl;
    progress.MaxScans = AMaxScans;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return progress.Verdict;
    }
    ReadHeader(cinfo, bytes);
    cinfo.progress = &progress.pub;
    if (ADeclared)
        *ADeclared = DeclaredSize(cinfo);
    if (AMaxBufferBytes > 0) {
        if (CoefficientBytes(cinfo) > AMaxBufferBytes) {
            jpeg_destroy_decompress(&cinfo);
            return TJpegDecode::TooLarge;
        }
        // And libjpeg itself refuses to take more, whatever it finds in the scans.
        cinfo.mem->max_memory_to_use = static_cast<long>(AMaxBufferBytes + (64 << 20));
    }
    const QSize declared = DeclaredSize(cinfo);
    const QSize held = AHeld.isEmpty() ? declared : AHeld.boundedTo(declared);
    const int d = JpegScaleDenominator(declared, held);
    cinfo.scale_num = 1;
    cinfo.scale_denom = static_cast<unsigned>(d);
    jpeg_calc_output_dimensions(&cinfo);
    const int width = static_cast<int>(std::min<JDIMENSION>(cinfo.output_width, INT_MAX));
    const int height = static_cast<int>(std::min<JDIMENSION>(cinfo.output_height, INT_MAX));
    // Another size than held at the scale libjpeg decodes it (larger on both sides): its rows
    // averaged down as they come, never held whole.
    const bool averaged = QSize(width, height) != held;
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : averaged ? JCS_EXT_RGBX : JCS_RGB;
    jpeg_start_decompress(&cinfo);
    if (width <= 0 || height <= 0 || cinfo.output_components != (cmyk || averaged ? 4 : 3)) {
        jpeg_destroy_decompress(&cinfo);
        return TJpegDecode::Damaged;
    }
    if (averaged) {
        decoded = QImage(held, QImage::Format_RGB32);
        if (!decoded.isNull())
            StartAverage(average, cinfo, d, decoded);
    } else {
        decoded = QImage(width, height, cmyk ? QImage::Format_RGB32 : QImage::Format_RGB888);
    }
    if (decoded.isNull()) {
        jpeg_destroy_decompress(&cinfo);
        return TJpegDecode::TooLarge;
    }
    // CMYK scanlines, and those averaged down, are read into a row of their own.
    if (cmyk || averaged)
        line.resize(static_cast<qsizetype>(width) * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        // Between rows, a stopped decoding gives up (libjpeg looks only once a call).
        if (DecodeHalted(AControl)) {
            jpeg_destroy_decompress(&cinfo);
            return TJpegDecode::Stopped;
        }
        const int y = static_cast<int>(cinfo.output_scanline);
        auto* in = reinterpret_cast<unsigned char*>(line.data());
        JSAMPROW row = cmyk || averaged ? in : decoded.scanLine(y);
        jpeg_read_scanlines(&cinfo, &row, 1);
        if (cmyk) {
            // Adobe writes inverted ink values: 255 means no ink. Converted in place to RGBX
            // when averaged.
            auto* out = averaged ? nullptr : reinterpret_cast<QRgb*>(decoded.scanLine(y));
            for (int x = 0; x < width; ++x, in += 4) {
                const int k = in[3];
                const int r = in[0] * k / 255, g = in[1] * k / 255, b = in[2] * k / 255;
                if (out)
                    out[x] = qRgb(r, g, b);
                else
                    in[0] = static_cast<unsigned char>(r), in[1] = static_cast<unsigned char>(g),
                    in[2] = static_cast<unsigned char>(b);
            }
        }
        if (averaged)
            average->AddRow(reinterpret_cast<const unsigned char*>(line.constData()), static_cast<uint32_t>(y));
    }
    // Whatever follows the last row is not read.
    jpeg_destroy_decompress(&cinfo);
    if (averaged)
        average->Emit();
    image = decoded;
    return TJpegDecode::Decoded;
}
