// JPEG decoding and encoding through libjpeg: the 256-colour dithered decode, full colour, quality-100 export.
//
// libjpeg reports fatal errors through error_exit, which must not return. We leave through
// longjmp back into a function that holds no C++ objects with destructors: every object that
// outlives a libjpeg call lives in the job structure owned by the caller, so the jump never
// skips a destructor.
#include "graphics/Jpeg.h"
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <jerror.h>

namespace Jpeg {
namespace {

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void Leave(ErrorManager* err)
{
    std::longjmp(err->jump, 1);
}

void OnErrorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    Leave(err);
}

// Messages are never printed.
void OnOutputMessage(j_common_ptr) {}

// Warnings that mean pixels are missing or wrong: the data is cut off or corrupt inside the scans.
bool MeansDamage(int code)
{
    switch (code) {
    case JWRN_JPEG_EOF: case JWRN_HIT_MARKER: case JWRN_HUFF_BAD_CODE: case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC: case JWRN_NOT_SEQUENTIAL: case JWRN_BOGUS_PROGRESSION:
        return true;
    default:
        return false;
    }
}

// Warnings are counted; the first one that means damage ends the decode, since the picture would be
// refused anyway (and a file cut short would otherwise be decoded in full from padding).
void OnEmitMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return;   // trace messages
    ++cinfo->err->num_warnings;
    if (MeansDamage(cinfo->err->msg_code))
        OnErrorExit(cinfo);
}

void OnProgress(j_common_ptr cinfo)
{
    if (!cinfo->is_decompressor)
        return;
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) {
        auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
        std::snprintf(err->message, sizeof err->message, "JPEG file has more than %d scans", kMaxScans);
        Leave(err);
    }
}

void InstallErrorManager(ErrorManager* err)
{
    jpeg_std_error(&err->pub);
    err->pub.error_exit = OnErrorExit;
    err->pub.output_message = OnOutputMessage;
    err->pub.emit_message = OnEmitMessage;
    err->message[0] = '\0';
}

struct DecodeJob {
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    jpeg_progress_mgr progress{};
    const QByteArray* file = nullptr;
    DecodeMode mode = DecodeMode::Quantised;
    qint64 maxPixels = kMaxPixels;
    bool cmyk = false;
    bool adobeInverted = false;
    QImage image;
};

bool IsCmyk(const jpeg_decompress_struct& cinfo)
{
    return cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
}

void Configure(DecodeJob* job)
{
    jpeg_decompress_struct& cinfo = job->cinfo;
    cinfo.dct_method = JDCT_ISLOW;
    cinfo.do_fancy_upsampling = TRUE;
    job->cmyk = IsCmyk(cinfo);
    job->adobeInverted = cinfo.saw_Adobe_marker;
    if (job->cmyk) {
        cinfo.out_color_space = JCS_CMYK;   // converted to RGB by us; libjpeg quantises RGB only
        return;
    }
    const bool quantise = job->mode != DecodeMode::FullColour;
    cinfo.out_color_space = quantise && cinfo.num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    if (quantise) {
        cinfo.quantize_colors = TRUE;
        cinfo.desired_number_of_colors = 256;
        cinfo.two_pass_quantize = TRUE;
        cinfo.dither_mode = JDITHER_FS;
    }
}

// Allocates the output picture once libjpeg knows the output size and colour map.
bool AllocateImage(DecodeJob* job)
{
    const jpeg_decompress_struct& cinfo = job->cinfo;
    const QSize size(int(cinfo.output_width), int(cinfo.output_height));
    if (job->cmyk) {
        job->image = QImage(size, QImage::Format_RGB32);
    } else if (cinfo.quantize_colors) {
        job->image = QImage(size, QImage::Format_Indexed8);
        QList<QRgb> table;
        for (int i = 0; i < cinfo.actual_number_of_colors; ++i) {
            const int c = cinfo.out_color_components;
            const auto at = [&](int component) { return int(cinfo.colormap[c == 1 ? 0 : component][i]); };
            table.append(qRgb(at(0), at(1), at(2)));
        }
        job->image.setColorTable(table);
    } else {
        job->image = QImage(size, QImage::Format_RGB888);
    }
    return !job->image.isNull();
}

uchar* Row(DecodeJob* job, int y)
{
    return job->image.scanLine(y);
}

void Fail(DecodeJob* job, const char* text)
{
    std::snprintf(job->err.message, sizeof job->err.message, "%s", text);
}

// Runs libjpeg; returns false with job->err.message set. Holds no objects with destructors.
bool RunDecode(DecodeJob* job)
{
    j_decompress_ptr cinfo = &job->cinfo;
    cinfo->err = &job->err.pub;
    InstallErrorManager(&job->err);
    if (setjmp(job->err.jump)) {
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    jpeg_create_decompress(cinfo);
    cinfo->mem->max_memory_to_use = kMaxDecoderMemory;
    job->progress.progress_monitor = OnProgress;
    cinfo->progress = &job->progress;
    jpeg_mem_src(cinfo, reinterpret_cast<const unsigned char*>(job->file->constData()),
                 static_cast<unsigned long>(job->file->size()));
    jpeg_read_header(cinfo, TRUE);
    const qint64 pixels = qint64(cinfo->image_width) * cinfo->image_height;
    if (pixels > job->maxPixels || pixels > qint64(job->file->size()) * kMaxPixelsPerByte) {
        Fail(job, pixels > job->maxPixels ? "JPEG picture is too large" : "JPEG picture is too large for its data");
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    Configure(job);
    jpeg_start_decompress(cinfo);
    if (!AllocateImage(job)) {
        Fail(job, "Not enough memory for the JPEG picture");
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = Row(job, int(cinfo->output_scanline));
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_decompress(cinfo);
    jpeg_destroy_decompress(cinfo);
    return true;
}

// CMYK rows as libjpeg gives them (four bytes per pixel) turned into RGB in place. Adobe files
// store the inks inverted.
void CmykToRgb(QImage* image, bool inverted)
{
    for (int y = 0; y < image->height(); ++y) {
        uchar* p = image->scanLine(y);
        auto* out = reinterpret_cast<QRgb*>(p);
        for (int x = 0; x < image->width(); ++x, p += 4) {
            int c = p[0], m = p[1], ye = p[2], k = p[3];
            if (!inverted) {
                c = 255 - c; m = 255 - m; ye = 255 - ye; k = 255 - k;
            }
            out[x] = qRgb(c * k / 255, m * k / 255, ye * k / 255);
        }
    }
}

struct EncodeJob {
    jpeg_compress_struct cinfo{};
    ErrorManager err{};
    QImage rgb;
    int quality = 100;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
};

const uchar* ConstRow(const EncodeJob* job, int y)
{
    return job->rgb.constScanLine(y);
}

bool RunEncode(EncodeJob* job)
{
    j_compress_ptr cinfo = &job->cinfo;
    cinfo->err = &job->err.pub;
    InstallErrorManager(&job->err);
    if (setjmp(job->err.jump)) {
        jpeg_destroy_compress(cinfo);
        return false;
    }
    jpeg_create_compress(cinfo);
    jpeg_mem_dest(cinfo, &job->buffer, &job->size);
    cinfo->image_width = JDIMENSION(job->rgb.width());
    cinfo->image_height = JDIMENSION(job->rgb.height());
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_RGB;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, job->quality, TRUE);
    cinfo->dct_method = JDCT_ISLOW;
    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(ConstRow(job, int(cinfo->next_scanline)));
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    jpeg_destroy_compress(cinfo);
    return true;
}

} // namespace

bool Decode(const QByteArray& file, DecodeMode mode, QImage* image, QString* error, qint64 maxPixels)
{
    DecodeJob job;
    job.file = &file;
    job.mode = mode;
    job.maxPixels = maxPixels;
    if (!RunDecode(&job)) {
        if (error)
            *error = QStringLiteral("Cannot decode JPEG file: %1").arg(QString::fromLatin1(job.err.message));
        return false;
    }
    if (job.cmyk) {
        CmykToRgb(&job.image, job.adobeInverted);
        job.image = mode == DecodeMode::FullColour
            ? job.image.convertToFormat(QImage::Format_RGB888)
            : job.image.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither | Qt::PreferDither);
    }
    *image = job.image;
    return true;
}

QByteArray Encode(const QImage& image, int quality, QString* error)
{
    if (image.isNull()) {
        if (error)
            *error = QStringLiteral("Cannot encode an empty picture as JPEG");
        return {};
    }
    EncodeJob job;
    job.rgb = image.convertToFormat(QImage::Format_RGB888);
    job.quality = qBound(1, quality, 100);
    const bool ok = RunEncode(&job);
    QByteArray out;
    if (ok)
        out = QByteArray(reinterpret_cast<const char*>(job.buffer), qsizetype(job.size));
    else if (error)
        *error = QStringLiteral("Cannot encode JPEG file: %1").arg(QString::fromLatin1(job.err.message));
    std::free(job.buffer);
    return out;
}

} // namespace Jpeg
