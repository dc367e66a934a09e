/*
 * Turns RGB pictures of one fixed size into an MP4 or WebM video through FFmpeg. The constructor
 * picks the format from the path's ending, reserves a temporary file and opens encoder, muxer and
 * colour converter; AddFrame then converts and encodes one picture at a time, and Finish drains
 * the encoder, completes the file and gives it its name. AddFrame and Finish share WritePackets,
 * which moves encoded data on to the muxer. Until Finish commits, the data stays under the
 * temporary name, which is removed if the writer is destroyed first.
 */
#include "platform/video_writer.h"

#include "platform/file_read.h"
#include "platform/new_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <stdexcept>
#include <unistd.h>

namespace {

// What each kind is written with: the muxer, the encoders in the order tried, and the options
// given to the encoder (quality that does not show its loss on the program's pictures, at a
// speed that keeps up with the drawing).
struct TKindFacts {
    TVideoKind Kind;
    const char* Ending;
    const char* Muxer;
    AVCodecID Codec;
    const char* PreferredEncoder;
    const char* Description;
    // Slots left out of an initialiser are null, and the constructor skips them. VP9 uses all
    // five, so a sixth option needs a larger array.
    const char* Options[5][2];
};

// Endings are lower case with the dot, because FactsFor compares them with a lower-cased
// extension.
const TKindFacts kKinds[] = {
    {TVideoKind::H264InMp4,
     ".mp4",
     "mp4",
     AV_CODEC_ID_H264,
     "libx264",
     "H.264 in MP4",
     {{"preset", "veryfast"}, {"crf", "18"}}},
    {TVideoKind::Vp9InWebm,
     ".webm",
     "webm",
     AV_CODEC_ID_VP9,
     "libvpx-vp9",
     "VP9 in WebM",
     {{"deadline", "good"}, {"cpu-used", "5"}, {"row-mt", "1"}, {"crf", "30"}, {"b", "0"}}},
};

// The path given is the one the caller asked for, so messages never show the temporary name.
[[noreturn]] void RaiseWriteError(const std::filesystem::path& path, const std::string& reason) {
    throw EInOutError("Cannot write \"" + path.string() + "\": " + reason);
}

std::string FFmpegText(int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

std::string Lowercase(std::string text) {
    // The parameter is unsigned char because tolower is undefined for negative values, which a
    // plain char holds for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The encoder for a kind: the preferred one, else any this FFmpeg has for the codec.
const AVCodec* FindEncoder(const TKindFacts& facts) {
    if (const AVCodec* preferred = avcodec_find_encoder_by_name(facts.PreferredEncoder))
        return preferred;
    // Null when this FFmpeg has no encoder for the codec at all; FactsFor turns that into an
    // error.
    return avcodec_find_encoder(facts.Codec);
}

// Matches without regard to case, so "clip.MP4" finds the ".mp4" entry. The reference is into the
// static table and stays valid. An ending that matches but has no encoder throws here, before any
// file is made.
const TKindFacts& FactsFor(const std::filesystem::path& path) {
    const std::string ending = Lowercase(path.extension().string());
    for (const TKindFacts& facts : kKinds)
        if (ending == facts.Ending) {
            if (FindEncoder(facts) == nullptr)
                RaiseWriteError(path, std::string("this FFmpeg has no encoder for ") +
                                          facts.Description + "; write a " +
                                          (facts.Kind == TVideoKind::H264InMp4 ? ".webm" : ".mp4") +
                                          " file instead");
            return facts;
        }
    RaiseWriteError(path, "videos are written as .mp4 (H.264) or .webm (VP9); the name ends "
                          "in neither");
}

} // namespace

TVideoKind VideoKindFor(const std::filesystem::path& path) {
    return FactsFor(path).Kind;
}

struct TVideoWriter::TEncoder {
    // Written by name: the encoder's own output opens the temporary file.
    std::optional<TNewFile> File;
    // These start as null so that the destructor can clean up after a constructor that threw at
    // any step.
    AVFormatContext* Format = nullptr;
    AVCodecContext* Codec = nullptr;
    AVStream* Stream = nullptr;
    AVFrame* Picture = nullptr;
    AVPacket* Packet = nullptr;
    SwsContext* Converter = nullptr;
    bool Finished = false;

    // Runs before File is destroyed, so the output is closed by the time TNewFile removes an
    // uncommitted temporary file. The free functions called first accept null.
    ~TEncoder() {
        sws_freeContext(Converter);
        av_packet_free(&Packet);
        av_frame_free(&Picture);
        avcodec_free_context(&Codec);
        if (Format != nullptr) {
            // Freeing the format context does not close its output. After Finish has closed it, pb
            // is null and this is skipped.
            if (Format->pb != nullptr)
                avio_closep(&Format->pb);
            avformat_free_context(Format);
        }
    }

    // Hands every packet the encoder has ready to the muxer; false once the encoder is drained.
    bool WritePackets(const std::filesystem::path& path) {
        for (;;) {
            // One picture may give no packet or several, as an encoder can hold pictures back to
            // compare them, hence the loop until it asks for more input (EAGAIN) or reports its
            // end.
            const int received = avcodec_receive_packet(Codec, Packet);
            if (received == AVERROR(EAGAIN))
                return true;
            if (received == AVERROR_EOF)
                return false;
            if (received < 0)
                RaiseWriteError(path, "the encoder failed: " + FFmpegText(received));
            // The encoder counts in frames, but writing the header may have given the stream
            // another time base. At 25 frames a second, picture 50 has time 50; in a stream
            // counting milliseconds it becomes 2000.
            av_packet_rescale_ts(Packet, Codec->time_base, Stream->time_base);
            Packet->stream_index = Stream->index;
            // The muxer takes over the packet's data and leaves Packet blank, ready for the next
            // round.
            if (const int written = av_interleaved_write_frame(Format, Packet); written < 0)
                RaiseWriteError(path, FFmpegText(written));
        }
    }
};

TVideoWriter::TVideoWriter(std::filesystem::path path, std::int32_t width, std::int32_t height,
                           std::int32_t framesPerSecond)
    : path_(std::move(path)), width_(width), height_(height),
      encoder_(std::make_unique<TEncoder>()) {
    // YUV 4:2:0 stores one colour sample for each 2 x 2 pixels, so both sides must be even.
    if (width < 2 || height < 2 || width % 2 != 0 || height % 2 != 0)
        throw std::invalid_argument("A video's width and height are even numbers from 2, not " +
                                    std::to_string(width) + " x " + std::to_string(height));
    if (framesPerSecond < MinVideoFramesPerSecond || framesPerSecond > MaxVideoFramesPerSecond)
        throw std::invalid_argument("A video has " + std::to_string(MinVideoFramesPerSecond) +
                                    " to " + std::to_string(MaxVideoFramesPerSecond) +
                                    " frames a second, not " + std::to_string(framesPerSecond));
    const TKindFacts& facts = FactsFor(path_);
    av_log_set_level(AV_LOG_ERROR); // the encoders' statistics are not for the user's terminal
    std::error_code ignored;
    // symlink_status does not follow links, so a link whose target is missing also counts as an
    // existing file.
    if (std::filesystem::symlink_status(path_, ignored).type() !=
        std::filesystem::file_type::not_found)
        RaiseWriteError(path_, "a file of that name exists; it is left as it is");

    // Under a temporary name beside the final one until it is complete.
    TEncoder& e = *encoder_;
    // A bare name has an empty parent path, so the current folder is named instead. The temporary
    // file must share the final one's folder for Commit to rename it.
    e.File.emplace(path_.has_parent_path() ? path_.parent_path() : ".", path_.stem().string(),
                   path_.extension().string());
    // Only the stream is closed; the file stays, holding the name, and File still renames or
    // removes it.
    e.File->Close();
    const std::string temporary = e.File->TemporaryPath().string();

    // The muxer is named outright because the temporary name ends in ".part", which tells FFmpeg
    // nothing.
    if (const int made =
            avformat_alloc_output_context2(&e.Format, nullptr, facts.Muxer, temporary.c_str());
        made < 0)
        RaiseWriteError(path_, "no " + std::string(facts.Muxer) + " muxer: " + FFmpegText(made));
    const AVCodec* codec = FindEncoder(facts);
    e.Codec = avcodec_alloc_context3(codec);
    e.Stream = avformat_new_stream(e.Format, nullptr);
    e.Picture = av_frame_alloc();
    e.Packet = av_packet_alloc();
    if (e.Codec == nullptr || e.Stream == nullptr || e.Picture == nullptr || e.Packet == nullptr)
        RaiseWriteError(path_, "out of memory");

    e.Codec->width = width;
    e.Codec->height = height;
    // One tick is one frame, so a picture's time is simply its number.
    e.Codec->time_base = AVRational{1, framesPerSecond};
    e.Codec->framerate = AVRational{framesPerSecond, 1};
    e.Codec->pix_fmt = AV_PIX_FMT_YUV420P;
    e.Codec->gop_size = 2 * framesPerSecond; // a key frame every 2 s to seek to
    e.Codec->colorspace = AVCOL_SPC_BT709;
    e.Codec->color_primaries = AVCOL_PRI_BT709;
    e.Codec->color_trc = AVCOL_TRC_BT709;
    e.Codec->color_range = AVCOL_RANGE_MPEG;
    // Such a muxer wants the codec's headers once, in the file's header. The encoder must be told
    // before it is opened.
    if (e.Format->oformat->flags & AVFMT_GLOBALHEADER)
        e.Codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    for (const auto& option : facts.Options)
        if (option[0] != nullptr)
            av_dict_set(&options, option[0], option[1], 0);
    // Options the encoder does not know stay in the dictionary and are freed with it, so a
    // fallback encoder lacking one is not refused for that.
    const int opened = avcodec_open2(e.Codec, codec, &options);
    av_dict_free(&options);
    if (opened < 0)
        RaiseWriteError(path_, std::string("the ") + codec->name +
                                   " encoder does not start: " + FFmpegText(opened));
    // Copied after opening, since the encoder fills in its header data then.
    if (const int copied = avcodec_parameters_from_context(e.Stream->codecpar, e.Codec); copied < 0)
        RaiseWriteError(path_, FFmpegText(copied));
    e.Stream->time_base = e.Codec->time_base;
    e.Stream->avg_frame_rate = e.Codec->framerate;

    if (const int opened_file = avio_open(&e.Format->pb, temporary.c_str(), AVIO_FLAG_WRITE);
        opened_file < 0)
        RaiseWriteError(path_, FFmpegText(opened_file));
    AVDictionary* muxerOptions = nullptr;
    if (facts.Kind == TVideoKind::H264InMp4)
        av_dict_set(&muxerOptions, "movflags", "+faststart", 0); // plays while it downloads
    const int header = avformat_write_header(e.Format, &muxerOptions);
    av_dict_free(&muxerOptions);
    if (header < 0)
        RaiseWriteError(path_, FFmpegText(header));

    // Format and size must be set before the buffer is requested, as they determine its planes.
    e.Picture->format = e.Codec->pix_fmt;
    e.Picture->width = width;
    e.Picture->height = height;
    if (av_frame_get_buffer(e.Picture, 0) < 0)
        RaiseWriteError(path_, "out of memory");
    e.Converter = sws_getContext(width, height, AV_PIX_FMT_RGB24, width, height, AV_PIX_FMT_YUV420P,
                                 SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (e.Converter == nullptr)
        RaiseWriteError(path_, "no RGB to YUV conversion");
    // BT.709 in the limited range, as the stream is tagged.
    sws_setColorspaceDetails(e.Converter, sws_getCoefficients(SWS_CS_ITU709), 1,
                             sws_getCoefficients(SWS_CS_ITU709), 0, 0, 1 << 16, 1 << 16);
}

// Without a successful Finish, File is uncommitted and its temporary file goes too.
TVideoWriter::~TVideoWriter() = default;

void TVideoWriter::AddFrame(std::span<const std::uint8_t> rgb) {
    // Rows are packed without padding: a 4 x 2 picture takes 24 bytes.
    if (rgb.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3)
        throw std::invalid_argument("A video frame of " + std::to_string(width_) + " x " +
                                    std::to_string(height_) + " takes " +
                                    std::to_string(static_cast<std::size_t>(width_) * height_ * 3) +
                                    " RGB bytes, not " + std::to_string(rgb.size()));
    if (encoder_->Finished)
        throw std::logic_error("AddFrame after Finish");
    TEncoder& e = *encoder_;
    // The encoder may still refer to the previous picture's buffer; this gives Picture a fresh one
    // then, so pictures waiting inside are not overwritten.
    if (av_frame_make_writable(e.Picture) < 0)
        RaiseWriteError(path_, "out of memory");
    const std::uint8_t* source[1] = {rgb.data()};
    const int sourceStride[1] = {width_ * 3};
    sws_scale(e.Converter, source, sourceStride, 0, height_, e.Picture->data, e.Picture->linesize);
    e.Picture->pts = frames_;
    if (const int sent = avcodec_send_frame(e.Codec, e.Picture); sent < 0)
        RaiseWriteError(path_, "the encoder failed: " + FFmpegText(sent));
    // The result matters only while draining, so it is ignored here.
    e.WritePackets(path_);
    ++frames_;
}

std::filesystem::path TVideoWriter::Finish() {
    TEncoder& e = *encoder_;
    if (e.Finished)
        throw std::logic_error("Finish called twice");
    // A null picture tells the encoder that no more follow, so it releases those it held back.
    if (const int sent = avcodec_send_frame(e.Codec, nullptr); sent < 0)
        RaiseWriteError(path_, "the encoder failed: " + FFmpegText(sent));
    while (e.WritePackets(path_)) {
    }
    // Must follow the last packet: the muxer completes the file here, for instance with the MP4
    // index.
    if (const int trailer = av_write_trailer(e.Format); trailer < 0)
        RaiseWriteError(path_, FFmpegText(trailer));
    // Everything is on the disk (or a full disk shows) only once the file is closed.
    if (const int closed = avio_closep(&e.Format->pb); closed < 0)
        RaiseWriteError(path_, FFmpegText(closed));
    // On the disk before it takes its name, as every new file is.
    const int fd = ::open(e.File->TemporaryPath().c_str(), O_RDONLY | O_CLOEXEC);
    // fsync works on the file, not the descriptor, so a second, read-only one also flushes what
    // FFmpeg wrote.
    if (fd < 0 || ::fsync(fd) != 0) {
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        RaiseWriteError(path_, std::strerror(error));
    }
    ::close(fd);
    // Set before Commit, so that even if the renaming throws, the drained encoder gets no further
    // calls.
    e.Finished = true;
    // If the name was taken since the constructor looked, Commit picks the next free one, such as
    // "clip-2.mp4", so the returned path can differ from the one asked for.
    const std::filesystem::path written = e.File->Commit();
    // Named as it was asked for: a bare name stays bare.
    return path_.has_parent_path() ? written : written.filename();
}
