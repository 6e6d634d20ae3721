/*
 * Reads AVI and MPEG files held in memory through FFmpeg, to tell what they contain, to decode a
 * stretch of their sound to 16-bit mono, and to give the picture for a point in time. All three
 * open the bytes with Input::open, which removes CDXA sector wrapping and lets libavformat read
 * through the callbacks of MemoryFile. probe_media and decode_audio open the file anew on each
 * call, while VideoDecoder keeps its container and decoder between calls, so that moving forward
 * in small steps needs no seek.
 */
#include "platform/media/media_probe.h"

#include <algorithm>
#include <cmath>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

namespace orvix {

namespace {

constexpr int kIoBufferSize = 32 * 1024;
// The containers the PC's players open; nothing else is tried on outside bytes.
constexpr const char* kFormats = "avi,mpeg,mpegvideo";
constexpr size_t kCdxaSector = 2352;
constexpr size_t kCdxaHeader = 24;  // sync, address and mode, sub-header twice
// 24 + 2324 = 2348, so the last 4 bytes of each 2352-byte sector are left out of the stream.
constexpr size_t kCdxaPayload = 2324;

// A file held in memory, read and sought by the libraries through callbacks.
struct MemoryFile {
    std::vector<uint8_t> bytes;
    // Stays within 0 .. bytes.size(): read moves it by no more than what is left, and seek refuses
    // targets outside.
    int64_t pos = 0;

    static int read(void* opaque, uint8_t* buffer, int size) {
        auto* f = static_cast<MemoryFile*>(opaque);
        const int64_t left = static_cast<int64_t>(f->bytes.size()) - f->pos;
        // libavformat expects this code at the end of the data, not a count of 0.
        if (left <= 0) return AVERROR_EOF;
        const int n = static_cast<int>(std::min<int64_t>(left, size));
        std::memcpy(buffer, f->bytes.data() + f->pos, static_cast<size_t>(n));
        f->pos += n;
        return n;
    }
    static int64_t seek(void* opaque, int64_t offset, int whence) {
        auto* f = static_cast<MemoryFile*>(opaque);
        const auto size = static_cast<int64_t>(f->bytes.size());
        // With AVSEEK_SIZE the library asks for the file's size, and the position must not move.
        // AVSEEK_FORCE can be combined with the other values, so it is masked out below.
        if (whence & AVSEEK_SIZE) return size;
        int64_t to = offset;
        switch (whence & ~AVSEEK_FORCE) {
            case SEEK_SET:
                break;
            case SEEK_CUR:
                to += f->pos;
                break;
            case SEEK_END:
                to += size;
                break;
            default:
                return -1;
        }
        // The very end is a valid target; the next read then reports the end of the file. A
        // refused seek leaves the position as it was.
        if (to < 0 || to > size) return -1;
        f->pos = to;
        return to;
    }
};

// An opened container over a memory file; everything freed in the right order.
struct Input {
    // `io` keeps the address of this member, so an Input must not be moved; open creates it on the
    // heap and passes on the pointer.
    MemoryFile file;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;

    ~Input() {
        // The container is closed first, as it may still use `io`. It does not free a custom `io`,
        // and avio_context_free does not free the buffer, so both are done here. The buffer is
        // taken from `io` because the library may have replaced the one that open allocated.
        avformat_close_input(&format);
        if (io) av_freep(&io->buffer);
        avio_context_free(&io);
    }

    static Result<std::unique_ptr<Input>, std::string> open(std::vector<uint8_t> bytes) {
        // This setting holds for the whole process, not for this file alone.
        av_log_set_level(AV_LOG_QUIET);
        auto in = std::make_unique<Input>();
        // No value means the file is not wrapped and its bytes are used as they are.
        if (auto stream = unwrap_cdxa(bytes)) bytes = std::move(*stream);
        in->file.bytes = std::move(bytes);
        auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferSize));
        in->io = avio_alloc_context(buffer, kIoBufferSize, 0, &in->file, MemoryFile::read, nullptr,
                                    MemoryFile::seek);
        in->format = avformat_alloc_context();
        if (!buffer || !in->io || !in->format) return unexpected(std::string("out of memory"));
        in->format->pb = in->io;
        in->format->flags |= AVFMT_FLAG_CUSTOM_IO;
        // The context frees this string itself, so it needs its own copy from FFmpeg's allocator.
        in->format->format_whitelist = av_strdup(kFormats);
        // On failure the library frees the context and sets the pointer to null, which the
        // destructor accepts.
        if (avformat_open_input(&in->format, nullptr, nullptr, nullptr) < 0)
            return unexpected(std::string("not a film or sound file the players know"));
        // Reads some packets ahead to find stream details that the headers do not give;
        // probe_media reports sizes and rates from them.
        if (avformat_find_stream_info(in->format, nullptr) < 0)
            return unexpected(std::string("the file's streams cannot be read"));
        return in;
    }
};

// Rounds up, so that a length does not lose its last part: 1001 ticks of 1/90000 s are 11.12 ms
// and give 12. Unset and negative values give 0, and values too large for 32 bits are held at
// UINT32_MAX.
uint32_t to_ms(int64_t value, AVRational base) {
    if (value == AV_NOPTS_VALUE || value < 0) return 0;
    const int64_t ms = av_rescale_q_rnd(value, base, AVRational{1, 1000},
                                        static_cast<AVRounding>(AV_ROUND_UP | AV_ROUND_PASS_MINMAX));
    return static_cast<uint32_t>(std::min<int64_t>(ms, UINT32_MAX));
}

}  // namespace

// No value means the bytes are not a CDXA file; an empty vector means they are one but have no
// "data" chunk.
std::optional<std::vector<uint8_t>> unwrap_cdxa(std::span<const uint8_t> bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "CDXA", 4) != 0)
        return std::nullopt;
    // The sectors are the "data" chunk's contents; other chunks (the "fmt " of the disc) are skipped.
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint32_t size = bytes[at + 4] | bytes[at + 5] << 8 | bytes[at + 6] << 16 |
                              static_cast<uint32_t>(bytes[at + 7]) << 24;
        const bool data = std::memcmp(bytes.data() + at, "data", 4) == 0;
        at += 8;
        if (!data) {
            // RIFF chunks are padded to an even length, so a chunk of 17 bytes takes up 18.
            at += size + (size & 1);
            continue;
        }
        // A chunk that claims more than the file holds is cut at the end of the file.
        const size_t end = std::min(bytes.size(), at + size);
        std::vector<uint8_t> stream;
        stream.reserve((end - at) / kCdxaSector * kCdxaPayload);
        // Copies whole sectors only. A chunk of 5000 bytes holds two sectors (4704 bytes), giving
        // 4648 bytes of stream; the remaining 296 are dropped.
        for (size_t s = at; s + kCdxaSector <= end; s += kCdxaSector)
            stream.insert(stream.end(), bytes.begin() + static_cast<ptrdiff_t>(s + kCdxaHeader),
                          bytes.begin() + static_cast<ptrdiff_t>(s + kCdxaHeader + kCdxaPayload));
        return stream;
    }
    return std::vector<uint8_t>{};
}

Result<MediaProbe, std::string> probe_media(std::span<const uint8_t> bytes) {
    auto in = Input::open(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    if (!in) return unexpected(in.error());
    const AVFormatContext* f = (*in)->format;
    MediaProbe probe;
    probe.container = f->iformat && f->iformat->name ? f->iformat->name : "";
    // A first value; the loop raises it to the longest stream, so the result is the greatest
    // length that the container or a stream states.
    if (f->duration != AV_NOPTS_VALUE) probe.length_ms = to_ms(f->duration, AVRational{1, AV_TIME_BASE});
    for (unsigned i = 0; i < f->nb_streams; ++i) {
        const AVStream* s = f->streams[i];
        const AVCodecParameters* p = s->codecpar;
        if (s->duration != AV_NOPTS_VALUE)
            probe.length_ms = std::max(probe.length_ms, to_ms(s->duration, s->time_base));
        // The first video stream with a real size is the one reported; later ones add only their
        // length.
        if (p->codec_type == AVMEDIA_TYPE_VIDEO && !probe.video && p->width > 0 && p->height > 0) {
            probe.video = true;
            probe.width = static_cast<uint32_t>(p->width);
            probe.height = static_cast<uint32_t>(p->height);
            // The average rate is unset when its numerator is 0; the rate guessed from the
            // timestamps then stands in.
            const AVRational rate = s->avg_frame_rate.num ? s->avg_frame_rate : s->r_frame_rate;
            // Thousandths keep fractional rates apart: 30000/1001 becomes 29970, where whole
            // frames would give 30.
            if (rate.num > 0 && rate.den > 0)
                probe.frame_rate_milli = static_cast<uint32_t>(av_rescale(rate.num, 1000, rate.den));
        }
        if (p->codec_type == AVMEDIA_TYPE_AUDIO && !probe.audio) {
            probe.audio = true;
            probe.audio_rate = static_cast<uint32_t>(std::max(p->sample_rate, 0));
            probe.audio_channels = static_cast<uint32_t>(std::max(p->ch_layout.nb_channels, 0));
        }
    }
    if (!probe.video && !probe.audio)
        return unexpected(std::string("the file holds neither pictures nor sound"));
    return probe;
}

// --- A film's sound, for the recording ---

namespace {

// Bounds the output of one decode_audio call: 1800 s at 22050 Hz are 39,690,000 samples.
constexpr uint32_t kAudioMaxMs = 30 * 60 * 1000;

// Sample `i` of a decoded frame, its channels mixed, as -1 .. 1.
double mono_sample(const AVFrame* f, int i) {
    const auto format = static_cast<AVSampleFormat>(f->format);
    const bool planar = av_sample_fmt_is_planar(format);
    const int channels = std::max(f->ch_layout.nb_channels, 1);
    double sum = 0;
    for (int c = 0; c < channels; ++c) {
        // Planar formats have one plane per channel, while packed ones interleave all channels in
        // plane 0. For packed stereo, sample 3 of channel 1 is at 3 * 2 + 1 = 7.
        const uint8_t* plane = f->extended_data[planar ? c : 0];
        const int at = planar ? i : i * channels + c;
        switch (av_get_packed_sample_fmt(format)) {
            case AV_SAMPLE_FMT_U8:
                // Unsigned 8-bit sound has its silence at 128, so 0 becomes -1 and 255 becomes
                // about 0.99.
                sum += (plane[at] - 128) / 128.0;
                break;
            case AV_SAMPLE_FMT_S16:
                sum += reinterpret_cast<const int16_t*>(plane)[at] / 32768.0;
                break;
            case AV_SAMPLE_FMT_S32:
                sum += reinterpret_cast<const int32_t*>(plane)[at] / 2147483648.0;
                break;
            case AV_SAMPLE_FMT_FLT:
                sum += reinterpret_cast<const float*>(plane)[at];
                break;
            case AV_SAMPLE_FMT_DBL:
                sum += reinterpret_cast<const double*>(plane)[at];
                break;
            // A sample format not listed above adds nothing and so comes out as silence.
            default:
                break;
        }
    }
    // Dividing by the channel count keeps the mix in range; the clamp is for float formats, whose
    // samples can go beyond 1.
    return std::clamp(sum / channels, -1.0, 1.0);
}

}  // namespace

std::vector<int16_t> decode_audio(std::span<const uint8_t> bytes, uint32_t from_ms, uint32_t to_ms,
                                  uint32_t rate) {
    // An empty range, a zero rate or a file that cannot be opened gives an empty result. From then
    // on the result has its full length, with silence wherever nothing was decoded.
    if (to_ms <= from_ms || rate == 0) return {};
    to_ms = std::min(to_ms, from_ms + kAudioMaxMs);
    auto in = Input::open(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    if (!in) return {};
    AVFormatContext* format = (*in)->format;
    // The product needs 64 bits: 1,800,000 ms at 44100 Hz is 79,380,000,000 before the division.
    const size_t total = static_cast<size_t>(uint64_t{to_ms - from_ms} * rate / 1000);
    std::vector<int16_t> out(total, 0);
    const AVCodec* codec = nullptr;
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream < 0 || !codec) return out;
    std::unique_ptr<AVCodecContext, void (*)(AVCodecContext*)> context(
        avcodec_alloc_context3(codec), [](AVCodecContext* c) { avcodec_free_context(&c); });
    std::unique_ptr<AVPacket, void (*)(AVPacket*)> packet(av_packet_alloc(),
                                                          [](AVPacket* p) { av_packet_free(&p); });
    std::unique_ptr<AVFrame, void (*)(AVFrame*)> frame(av_frame_alloc(),
                                                       [](AVFrame* f) { av_frame_free(&f); });
    if (!context || !packet || !frame) return out;
    const AVStream* s = format->streams[stream];
    avcodec_parameters_to_context(context.get(), s->codecpar);
    context->thread_count = 1;
    if (avcodec_open2(context.get(), codec, nullptr) < 0) return out;
    const double base = av_q2d(s->time_base);
    // Stream timestamps need not begin at 0; the seek adds this start and place subtracts it.
    const int64_t start = s->start_time == AV_NOPTS_VALUE ? 0 : s->start_time;
    // Lands at or before the wanted time, and place skips what comes before from_ms. The result is
    // not checked, because without the seek the loop simply reads from the beginning.
    if (from_ms > 0)
        av_seek_frame(format, stream, start + static_cast<int64_t>(from_ms / 1000.0 / base),
                      AVSEEK_FLAG_BACKWARD);
    const double from_s = from_ms / 1000.0, to_s = to_ms / 1000.0;
    // Each output sample takes the nearest source sample of the frame that covers its time.
    auto place = [&](const AVFrame* f) -> bool {
        // Frames with no timestamp, rate or samples are passed over; the result is false only once
        // a frame begins at or after the end, which stops all reading.
        const int64_t pts = f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts;
        if (pts == AV_NOPTS_VALUE || f->sample_rate <= 0 || f->nb_samples <= 0) return true;
        const double begin = (pts - start) * base;
        const double end = begin + static_cast<double>(f->nb_samples) / f->sample_rate;
        if (begin >= to_s) return false;
        // Rounding both ends up makes neighbouring frames meet without overlap or gap. At rate
        // 1000 from time 0, a frame from 0 to 26.5 ms fills samples 0 to 26, and the next one
        // starts at 27.
        const auto k0 = static_cast<int64_t>(std::ceil((begin - from_s) * rate));
        const auto k1 = static_cast<int64_t>(std::ceil((end - from_s) * rate));
        for (int64_t k = std::max<int64_t>(k0, 0); k < std::min<int64_t>(k1, static_cast<int64_t>(total));
             ++k) {
            const double t = from_s + static_cast<double>(k) / rate - begin;
            // Rounding in the floating-point time could put the index just outside the frame,
            // hence the clamp.
            const int i = std::clamp(static_cast<int>(t * f->sample_rate), 0, f->nb_samples - 1);
            out[static_cast<size_t>(k)] = static_cast<int16_t>(mono_sample(f, i) * 32767);
        }
        return true;
    };
    bool more = true;
    while (more && av_read_frame(format, packet.get()) >= 0) {
        if (packet->stream_index == stream && avcodec_send_packet(context.get(), packet.get()) >= 0)
            while (more && avcodec_receive_frame(context.get(), frame.get()) == 0) more = place(frame.get());
        av_packet_unref(packet.get());
    }
    avcodec_send_packet(context.get(), nullptr);  // what the decoder still holds
    while (more && avcodec_receive_frame(context.get(), frame.get()) == 0) more = place(frame.get());
    return out;
}

// --- Decoding pictures on demand ---

struct VideoDecoder::State {
    std::unique_ptr<Input> in;
    int stream = -1;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* decoded = nullptr;  // the frame the decoder gave last, possibly past the time asked for
    // True while `decoded` holds a picture not yet copied to `frame`; frame_at leaves it so when
    // that picture is too late, and the next call begins with it.
    bool decoded_pending = false;
    SwsContext* scaler = nullptr;
    VideoFrame frame;
    bool have_frame = false;
    // Set when the decoder gives no more pictures, and cleared by a seek.
    bool ended = false;

    // This body runs before the members are destroyed, so the decoder is gone before `in` closes
    // the container. The calls accept null, so a State that open left half built can be destroyed
    // too.
    ~State() {
        sws_freeContext(scaler);
        av_frame_free(&decoded);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
    }

    // Time since the start of the stream, or 0 without a timestamp. With a time base of 1/90000
    // and a start of 9000, a timestamp of 12600 gives 3600 ticks, which is 40 ms.
    uint64_t ms_of(const AVFrame* f) const {
        const AVStream* s = in->format->streams[stream];
        int64_t ts = f->best_effort_timestamp;
        if (ts == AV_NOPTS_VALUE) ts = f->pts;
        if (ts == AV_NOPTS_VALUE) return 0;
        if (s->start_time != AV_NOPTS_VALUE) ts -= s->start_time;
        return ts > 0 ? static_cast<uint64_t>(av_rescale_q(ts, s->time_base, AVRational{1, 1000})) : 0;
    }

    // The next picture out of the decoder into `decoded`; false at the end of the film or on a broken one.
    bool next_decoded() {
        while (true) {
            const int got = avcodec_receive_frame(codec, decoded);
            if (got == 0) return true;
            // EAGAIN means the decoder needs another packet. After the drain below it reports the
            // end of the stream instead, which ends the loop here.
            if (got != AVERROR(EAGAIN)) return false;
            int read = 0;
            // Packets of other streams are released on the way, since the same packet object is
            // filled again.
            while ((read = av_read_frame(in->format, packet)) >= 0 && packet->stream_index != stream)
                av_packet_unref(packet);
            if (read < 0) {
                avcodec_send_packet(codec, nullptr);  // drain what the decoder still holds
            } else {
                const int sent = avcodec_send_packet(codec, packet);
                av_packet_unref(packet);
                if (sent < 0 && sent != AVERROR(EAGAIN)) return false;
            }
        }
    }

    void keep(const AVFrame* f) {
        frame.width = static_cast<uint32_t>(f->width);
        frame.height = static_cast<uint32_t>(f->height);
        frame.at_ms = ms_of(f);
        frame.rgb.assign(static_cast<size_t>(f->width) * f->height * 3, 0);
        // The scaler is reused while size and pixel format stay the same, and replaced when they
        // change. Only the pixel format is converted, so point sampling is enough.
        scaler =
            sws_getCachedContext(scaler, f->width, f->height, static_cast<AVPixelFormat>(f->format), f->width,
                                 f->height, AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr, nullptr);
        if (!scaler) return;
        uint8_t* planes[1] = {frame.rgb.data()};
        // Rows follow each other without padding: a picture 320 wide has rows of 960 bytes.
        const int strides[1] = {f->width * 3};
        sws_scale(scaler, f->data, f->linesize, 0, f->height, planes, strides);
        have_frame = true;
    }

    void seek_before(uint64_t ms) {
        const AVStream* s = in->format->streams[stream];
        // The reverse of ms_of: milliseconds to stream ticks, plus the stream's start.
        int64_t ts = av_rescale_q(static_cast<int64_t>(ms), AVRational{1, 1000}, s->time_base);
        if (s->start_time != AV_NOPTS_VALUE) ts += s->start_time;
        av_seek_frame(in->format, stream, ts, AVSEEK_FLAG_BACKWARD);
        // The decoder still holds pictures and reference data from the old position, which must
        // not mix with packets from the new one.
        avcodec_flush_buffers(codec);
        decoded_pending = false;
        ended = false;
        have_frame = false;  // the picture held is from before the seek
    }
};

VideoDecoder::VideoDecoder(std::unique_ptr<State> state) : state_(std::move(state)) {}
// Defined here because unique_ptr needs the complete State to delete it.
VideoDecoder::~VideoDecoder() = default;

Result<std::unique_ptr<VideoDecoder>, std::string> VideoDecoder::open(std::vector<uint8_t> bytes) {
    auto in = Input::open(std::move(bytes));
    if (!in) return unexpected(in.error());
    auto s = std::make_unique<State>();
    s->in = std::move(*in);
    const AVCodec* codec = nullptr;
    s->stream = av_find_best_stream(s->in->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (s->stream < 0 || !codec) return unexpected(std::string("the file has no pictures to show"));
    s->codec = avcodec_alloc_context3(codec);
    s->packet = av_packet_alloc();
    s->decoded = av_frame_alloc();
    if (!s->codec || !s->packet || !s->decoded) return unexpected(std::string("out of memory"));
    avcodec_parameters_to_context(s->codec, s->in->format->streams[s->stream]->codecpar);
    s->codec->thread_count = 1;  // the same pictures on every run
    if (avcodec_open2(s->codec, codec, nullptr) < 0)
        return unexpected(std::string("the pictures cannot be decoded"));
    return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(s)));
}

// Gives the last picture at or before `ms`. With pictures at 0, 40 and 80 ms, asking for 50 keeps
// 0, then 40, and leaves 80 pending; asking for 90 next takes up 80 without a seek. The pointer
// refers to the decoder's own frame, which a later call overwrites, and is null if nothing could
// be decoded.
const VideoFrame* VideoDecoder::frame_at(uint64_t ms) {
    State& s = *state_;
    // Backwards, or far ahead: start again from the key frame before the time.
    constexpr uint64_t kDecodeAheadMs = 2000;
    if (!s.have_frame || ms < s.frame.at_ms || ms > s.frame.at_ms + kDecodeAheadMs) s.seek_before(ms);
    // Bounds the work of one call, whatever timestamps the file carries.
    for (int guard = 0; guard < 100000; ++guard) {
        if (!s.decoded_pending) {
            if (s.ended || !s.next_decoded()) {
                // The picture held stays in `frame`, so times just after the end still show the
                // last one.
                s.ended = true;
                break;
            }
            s.decoded_pending = true;
        }
        if (s.have_frame && s.ms_of(s.decoded) > ms && s.frame.at_ms <= ms) break;  // the next one is later
        s.keep(s.decoded);
        s.decoded_pending = false;
        if (s.frame.at_ms > ms) break;  // the first picture after a seek may already be later
    }
    return s.have_frame ? &s.frame : nullptr;
}

}  // namespace orvix
