/*
 * Opens a file, picks its best video stream, copies the stream's declared properties, then sends
 * its packets through a decoder and stores each decoded frame as packed RGB. All frames stay in
 * memory together, so long or large videos cost width x height x 3 bytes a frame. The comparison
 * at the end works on such byte arrays and needs no FFmpeg state.
 */
#include "video_probe.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {

// FFmpeg's free functions take the address of a pointer and null it; here that is the deleter's
// own copy, so the owning unique_ptr can be const.
struct FormatCloser {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecFreer {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFreer {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFreer {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};

std::vector<std::uint8_t> ToRgb(const AVFrame& frame) {
    SwsContext* converter = sws_getContext(
        frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), frame.width,
        frame.height, AV_PIX_FMT_RGB24, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (converter == nullptr)
        throw std::runtime_error("no conversion from the video's pixels to RGB");
    // The stream's own colour tags say how its YUV is to be read.
    const int space = frame.colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT;
    // Input range follows the frame's tag, output is full range (0 to 255). Brightness 0 and 1 <<
    // 16, which is 1.0 in 16.16 fixed point, leave brightness, contrast and saturation unchanged.
    sws_setColorspaceDetails(converter, sws_getCoefficients(space),
                             frame.color_range == AVCOL_RANGE_JPEG ? 1 : 0,
                             sws_getCoefficients(SWS_CS_ITU709), 1, 0, 1 << 16, 1 << 16);
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(frame.width) * frame.height * 3);
    std::uint8_t* out[1] = {rgb.data()};
    // No padding between rows: a picture 13 pixels wide has a stride of 39 bytes.
    const int stride[1] = {frame.width * 3};
    sws_scale(converter, frame.data, frame.linesize, 0, frame.height, out, stride);
    sws_freeContext(converter);
    return rgb;
}

} // namespace

TProbedVideo ProbeVideo(const std::filesystem::path& path) {
    const auto fail = [&](const std::string& why) -> std::runtime_error {
        return std::runtime_error("\"" + path.string() + "\": " + why);
    };
    AVFormatContext* opened = nullptr;
    if (avformat_open_input(&opened, path.c_str(), nullptr, nullptr) < 0)
        throw fail("not a video FFmpeg opens");
    // Owned only once opening has succeeded, since a failed open frees the context itself.
    const std::unique_ptr<AVFormatContext, FormatCloser> format(opened);
    if (avformat_find_stream_info(format.get(), nullptr) < 0)
        throw fail("no stream information");
    const AVCodec* decoder = nullptr;
    const int index = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (index < 0 || decoder == nullptr)
        throw fail("no video stream with a decoder");
    const AVStream& stream = *format->streams[index];

    TProbedVideo video;
    video.Container = format->iformat->name;
    video.Codec = avcodec_get_name(stream.codecpar->codec_id);
    video.Width = stream.codecpar->width;
    video.Height = stream.codecpar->height;
    video.FramesPerSecond = av_q2d(stream.avg_frame_rate);
    video.StreamFrames = stream.nb_frames;

    const std::unique_ptr<AVCodecContext, CodecFreer> codec(avcodec_alloc_context3(decoder));
    avcodec_parameters_to_context(codec.get(), stream.codecpar);
    if (avcodec_open2(codec.get(), decoder, nullptr) < 0)
        throw fail("the decoder does not open");
    const std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    const std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    // One packet can yield no frame or several, so this takes frames until the decoder returns
    // anything but 0. The single AVFrame is reused: ToRgb copies its pixels out before the unref.
    const auto receive = [&] {
        while (avcodec_receive_frame(codec.get(), frame.get()) == 0) {
            ++video.DecodedFrames;
            video.Frames.push_back(ToRgb(*frame));
            av_frame_unref(frame.get());
        }
    };
    while (av_read_frame(format.get(), packet.get()) >= 0) {
        if (packet->stream_index == index && avcodec_send_packet(codec.get(), packet.get()) == 0)
            receive();
        av_packet_unref(packet.get());
    }
    // A null packet starts draining: frames the decoder held back for reordering come out now, and
    // would otherwise be lost.
    avcodec_send_packet(codec.get(), nullptr);
    receive();
    return video;
}

TPictureDifference DifferenceOf(const std::vector<std::uint8_t>& a,
                                const std::vector<std::uint8_t>& b) {
    // Equal lengths keep b[i] in range; a non-empty array keeps the divisions below from dividing
    // by zero.
    if (a.size() != b.size() || a.empty())
        throw std::invalid_argument("pictures of different sizes");
    TPictureDifference d;
    long long sum = 0;
    std::size_t far = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int difference = std::abs(int{a[i]} - int{b[i]});
        sum += difference;
        far += difference > 64;
        d.Largest = std::max(d.Largest, difference);
    }
    // For {10, 200} against {10, 100} the sum is 100: Mean 50, Largest 100, FarShare 0.5. A
    // difference of exactly 64 is not far.
    d.Mean = static_cast<double>(sum) / static_cast<double>(a.size());
    d.FarShare = static_cast<double>(far) / static_cast<double>(a.size());
    return d;
}
