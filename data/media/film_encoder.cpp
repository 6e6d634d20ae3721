/*
 * Encodes a short drawn film with the FFmpeg libraries into a file held in memory, as AVI or as an
 * MPEG-1 program stream, and can wrap a program stream in the RIFF/CDXA sectors of a Video CD.
 * Both encoders go through make_film with a different Plan. There each picture is drawn, converted
 * and encoded, and then enough tone is encoded to reach that picture's end. Packets pass through
 * the muxer and the I/O callbacks into MemoryOutput. A Muxing object owns the libraries' objects,
 * so an early return on failure frees them too.
 */
#include "data/media/film_encoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "data/media/film_frames.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

namespace orvix::media {

namespace {

constexpr int kIoBufferSize = 32 * 1024;
// The data bytes of one sector. It serves both as the MPEG muxer's packet size and as the step of
// wrap_cdxa, so each pack fits one sector.
constexpr size_t kSectorPayload = 2324;

// A growing file in memory the muxers write and seek in (AVI rewrites its header at the end).
struct MemoryOutput {
    std::vector<uint8_t> bytes;
    // Where the next write goes; after a seek back it lies before the end of `bytes`.
    int64_t pos = 0;

    static int write(void* opaque, uint8_t* data, int size) {  // not const in this version of the libraries
        auto* o = static_cast<MemoryOutput*>(opaque);
        const auto end = static_cast<size_t>(o->pos) + static_cast<size_t>(size);
        // The file grows only when a write passes its end, so rewriting a header in place keeps
        // what follows. After a seek beyond the end, resize fills the gap with zeros.
        if (end > o->bytes.size()) o->bytes.resize(end);
        std::memcpy(o->bytes.data() + o->pos, data, static_cast<size_t>(size));
        o->pos = static_cast<int64_t>(end);
        return size;
    }
    static int64_t seek(void* opaque, int64_t offset, int whence) {
        auto* o = static_cast<MemoryOutput*>(opaque);
        const auto size = static_cast<int64_t>(o->bytes.size());
        // With this flag the library asks for the file's size and the position must not move.
        if (whence & AVSEEK_SIZE) return size;
        // The force flag may be joined to `whence`, so it is masked off before comparing. Any
        // other value counts from the start.
        const int64_t base = (whence & ~AVSEEK_FORCE) == SEEK_CUR   ? o->pos
                             : (whence & ~AVSEEK_FORCE) == SEEK_END ? size
                                                                    : 0;
        // A target before the start is refused and the position stays as it was.
        if (base + offset < 0) return -1;
        o->pos = base + offset;
        return o->pos;
    }
};

struct Encoder {
    // Owned by the format context, which is why the destructor frees only the codec context and
    // the frame.
    AVStream* stream = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    ~Encoder() {
        av_frame_free(&frame);
        avcodec_free_context(&codec);
    }
};

// Everything one encoding run holds, freed in order whatever happens.
struct Muxing {
    MemoryOutput out;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    // Members are destroyed after the body of ~Muxing, so the codec contexts and frames go after
    // the format context.
    Encoder video, audio;
    SwsContext* scaler = nullptr;
    AVPacket* packet = av_packet_alloc();
    ~Muxing() {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        if (format) avformat_free_context(format);
        // The format context does not free an I/O context supplied by its user. The buffer is
        // freed through io->buffer, because the library may have replaced the one first given to
        // it.
        if (io) av_freep(&io->buffer);
        avio_context_free(&io);
    }
};

std::string fail(const char* what) {
    return std::string("encoding the sample film: ") + what;
}

// Sends a frame (or the end, with null) and writes every packet the encoder gives back.
bool encode(Muxing& m, Encoder& e, AVFrame* frame) {
    if (avcodec_send_frame(e.codec, frame) < 0) return false;
    while (true) {
        const int got = avcodec_receive_packet(e.codec, m.packet);
        // Neither result is a failure: the first means the encoder wants another frame, the second
        // that a drained encoder has nothing left.
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
        if (got < 0) return false;
        // The encoder counts in its own time base, but the muxer may have chosen another when the
        // header was written. In a 90 kHz stream, picture 1 at 15 pictures a second moves from 1
        // to 6000.
        av_packet_rescale_ts(m.packet, e.codec->time_base, e.stream->time_base);
        m.packet->stream_index = e.stream->index;
        // The call takes over the packet's data and leaves the packet blank, so the loop can use
        // it again.
        if (av_interleaved_write_frame(m.format, m.packet) < 0) return false;
    }
}

// A false return may leave some of the objects made; they sit in m.video and go with the Muxing.
bool add_video(Muxing& m, const FilmSpec& film, AVCodecID id, int64_t bit_rate) {
    const AVCodec* codec = avcodec_find_encoder(id);
    if (!codec) return false;
    Encoder& e = m.video;
    e.stream = avformat_new_stream(m.format, nullptr);
    e.codec = avcodec_alloc_context3(codec);
    if (!e.stream || !e.codec) return false;
    e.codec->width = film.width;
    e.codec->height = film.height;
    // The time base is the frame rate turned over, so a timestamp is simply the picture's number:
    // 30000/1001 pictures a second gives units of 1001/30000 second.
    e.codec->time_base = AVRational{film.fps_den, film.fps_num};
    e.codec->framerate = AVRational{film.fps_num, film.fps_den};
    e.codec->pix_fmt = codec->pix_fmts ? codec->pix_fmts[0] : AV_PIX_FMT_YUV420P;
    e.codec->gop_size = 15;
    // Without B-frames the pictures are coded in the order they are shown.
    e.codec->max_b_frames = 0;
    e.codec->bit_rate = bit_rate;
    // One thread and the bit-exact flag serve to keep the bytes the same from run to run.
    e.codec->thread_count = 1;
    e.codec->flags |= AV_CODEC_FLAG_BITEXACT;
    // Some containers keep the codec's headers once, in the file header. The encoder has to know
    // this before it is opened.
    if (m.format->oformat->flags & AVFMT_GLOBALHEADER) e.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(e.codec, codec, nullptr) < 0) return false;
    e.stream->time_base = e.codec->time_base;
    // Copied after opening, because the encoder may fill in header data and adjust settings at
    // that point.
    avcodec_parameters_from_context(e.stream->codecpar, e.codec);
    e.frame = av_frame_alloc();
    e.frame->format = e.codec->pix_fmt;
    e.frame->width = film.width;
    e.frame->height = film.height;
    // The buffer's size follows from the format, width and height, so these are set first; 0 lets
    // the library choose the alignment.
    return av_frame_get_buffer(e.frame, 0) == 0;
}

bool add_audio(Muxing& m, AVCodecID id, int rate, int channels, int64_t bit_rate) {
    const AVCodec* codec = avcodec_find_encoder(id);
    if (!codec) return false;
    Encoder& e = m.audio;
    e.stream = avformat_new_stream(m.format, nullptr);
    e.codec = avcodec_alloc_context3(codec);
    if (!e.stream || !e.codec) return false;
    // The codec's first format is taken as it is. fill_tone writes only U8, S16 and S16P, so a
    // codec chosen in a Plan must offer one of these first.
    e.codec->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    e.codec->sample_rate = rate;
    av_channel_layout_default(&e.codec->ch_layout, channels);
    e.codec->bit_rate = bit_rate;
    // Sound timestamps count samples.
    e.codec->time_base = AVRational{1, rate};
    e.codec->flags |= AV_CODEC_FLAG_BITEXACT;
    if (avcodec_open2(e.codec, codec, nullptr) < 0) return false;
    e.stream->time_base = e.codec->time_base;
    avcodec_parameters_from_context(e.stream->codecpar, e.codec);
    e.frame = av_frame_alloc();
    e.frame->format = e.codec->sample_fmt;
    e.frame->sample_rate = rate;
    av_channel_layout_copy(&e.frame->ch_layout, &e.codec->ch_layout);
    // PCM encoders state no frame size and get 1024 samples; an MP2 encoder fixes its own, 1152.
    e.frame->nb_samples = e.codec->frame_size > 0 ? e.codec->frame_size : 1024;
    return av_frame_get_buffer(e.frame, 0) == 0;
}

// A soft tone whose pitch follows the film's hue, in the encoder's sample format.
void fill_tone(AVFrame* f, int64_t first_sample, int hue) {
    const double pitch = 330.0 + hue;
    const int channels = f->ch_layout.nb_channels;
    for (int i = 0; i < f->nb_samples; ++i) {
        // Time runs from the start of the film, not of the frame, so the wave goes on without a
        // jump from one frame to the next.
        const double t = static_cast<double>(first_sample + i) / f->sample_rate;
        const double v = 0.2 * std::sin(2 * M_PI * pitch * t);
        for (int c = 0; c < channels; ++c) {
            // Unsigned 8-bit sound rests at 128, and the 0.2 amplitude keeps it between 102 and
            // 153. The first two formats interleave the channels in one plane; the last has a
            // plane for each channel.
            if (f->format == AV_SAMPLE_FMT_U8)
                f->data[0][i * channels + c] = static_cast<uint8_t>(128 + v * 127);
            else if (f->format == AV_SAMPLE_FMT_S16)
                reinterpret_cast<int16_t*>(f->data[0])[i * channels + c] = static_cast<int16_t>(v * 32767);
            else if (f->format == AV_SAMPLE_FMT_S16P)
                reinterpret_cast<int16_t*>(f->data[c])[i] = static_cast<int16_t>(v * 32767);
        }
    }
}

struct Plan {
    const char* container;
    AVCodecID video;
    int64_t video_rate;
    AVCodecID audio;
    int audio_rate;
    int channels;
    int64_t audio_bit_rate;
    // 0 leaves the muxer's own packet size.
    int packet_size;
};

// The order of steps matters: both streams and the output must be in place before the header, and
// both encoders drained before the trailer.
Result<std::vector<uint8_t>, std::string> make_film(const FilmSpec& film, const Plan& plan) {
    // This setting holds for the whole process and is not put back afterwards.
    av_log_set_level(AV_LOG_QUIET);
    Muxing m;
    if (avformat_alloc_output_context2(&m.format, nullptr, plan.container, nullptr) < 0 || !m.format)
        return unexpected(fail("no muxer"));
    m.format->flags |= AVFMT_FLAG_BITEXACT;
    if (plan.packet_size) m.format->packet_size = static_cast<unsigned>(plan.packet_size);
    if (!add_video(m, film, plan.video, plan.video_rate)) return unexpected(fail("no picture encoder"));
    if (film.sound && !add_audio(m, plan.audio, plan.audio_rate, plan.channels, plan.audio_bit_rate))
        return unexpected(fail("no sound encoder"));
    auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferSize));
    // The 1 opens the context for writing, and there is no read callback. It keeps the address of
    // m.out, so `m` must stay where it is while the context lives.
    m.io = avio_alloc_context(buffer, kIoBufferSize, 1, &m.out, nullptr, MemoryOutput::write,
                              MemoryOutput::seek);
    if (!buffer || !m.io) return unexpected(fail("out of memory"));
    m.format->pb = m.io;
    if (avformat_write_header(m.format, nullptr) < 0) return unexpected(fail("the header"));

    RgbImage picture(film.width, film.height);
    // Both sides have the same size; only the pixel format changes, to the one the encoder took.
    m.scaler = sws_getContext(film.width, film.height, AV_PIX_FMT_RGB24, film.width, film.height,
                              m.video.codec->pix_fmt, SWS_POINT, nullptr, nullptr, nullptr);
    if (!m.scaler) return unexpected(fail("no colour conversion"));
    // Adding half a divisor rounds to the nearest whole picture: 10000 ms at 30000/1001 is 299.7
    // pictures and gives 300.
    const int64_t frames =
        (int64_t{film.length_ms} * film.fps_num + film.fps_den * 500) / (film.fps_den * 1000);
    int64_t samples_done = 0;
    for (int64_t i = 0; i < frames; ++i) {
        const uint64_t ms = static_cast<uint64_t>(i * 1000 * film.fps_den / film.fps_num);
        draw_film_frame(picture, film.name, ms, film.hue);
        // The encoder may still hold the last picture's buffer; this gives the frame one of its
        // own before it is drawn over.
        if (av_frame_make_writable(m.video.frame) < 0) return unexpected(fail("a frame"));
        const uint8_t* planes[1] = {picture.rgb.data()};
        const int strides[1] = {film.width * 3};
        sws_scale(m.scaler, planes, strides, 0, film.height, m.video.frame->data, m.video.frame->linesize);
        m.video.frame->pts = i;
        if (!encode(m, m.video, m.video.frame)) return unexpected(fail("a picture"));
        // Sound up to the end of this picture.
        const int64_t until = (i + 1) * plan.audio_rate * film.fps_den / film.fps_num;
        // Sound goes out in whole frames and may run ahead. At 15 pictures a second and 11025 Hz
        // the first picture ends at sample 735, and one frame of 1024 covers it; the second ends
        // at 1470 and needs another.
        while (film.sound && samples_done < until) {
            if (av_frame_make_writable(m.audio.frame) < 0) return unexpected(fail("a sound frame"));
            fill_tone(m.audio.frame, samples_done, film.hue);
            m.audio.frame->pts = samples_done;
            if (!encode(m, m.audio, m.audio.frame)) return unexpected(fail("the sound"));
            samples_done += m.audio.frame->nb_samples;
        }
    }
    // A null frame makes an encoder hand over the packets it still holds.
    if (!encode(m, m.video, nullptr) || (film.sound && !encode(m, m.audio, nullptr)))
        return unexpected(fail("the end of the streams"));
    if (av_write_trailer(m.format) < 0) return unexpected(fail("the trailer"));
    // Bytes still waiting in the I/O buffer must reach m.out before its vector is moved away.
    avio_flush(m.io);
    return std::move(m.out.bytes);
}

}  // namespace

Result<std::vector<uint8_t>, std::string> encode_avi(const FilmSpec& film) {
    // A codec of the era when the libraries can write it, else motion JPEG.
    const AVCodecID video =
        avcodec_find_encoder(AV_CODEC_ID_MSVIDEO1) ? AV_CODEC_ID_MSVIDEO1 : AV_CODEC_ID_MJPEG;
    // Sound is 8-bit mono at 11025 Hz; its bit rate is left at 0, as PCM's follows from the
    // format.
    return make_film(film, Plan{"avi", video, 400000, AV_CODEC_ID_PCM_U8, 11025, 1, 0, 0});
}

Result<std::vector<uint8_t>, std::string> encode_mpeg(const FilmSpec& film) {
    return make_film(film, Plan{"mpeg", AV_CODEC_ID_MPEG1VIDEO, 400000, AV_CODEC_ID_MP2, 44100, 2, 128000,
                                static_cast<int>(kSectorPayload)});
}

std::vector<uint8_t> wrap_cdxa(std::span<const uint8_t> program_stream) {
    // Rounds up, so a partly filled last sector counts: 3000 bytes need 2 sectors. An empty stream
    // gives only the 44 bytes of headers.
    const size_t sectors = (program_stream.size() + kSectorPayload - 1) / kSectorPayload;
    const uint32_t data_size = static_cast<uint32_t>(sectors * 2352);
    std::vector<uint8_t> out;
    auto le32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // A RIFF size leaves out its own first 8 bytes. It counts the form name, the fmt chunk's
    // header and 16 bytes, the data chunk's header and the sectors: 2388 for one sector.
    le32(4 + 8 + 16 + 8 + data_size);
    out.insert(out.end(), {'C', 'D', 'X', 'A', 'f', 'm', 't', ' '});
    le32(16);
    // The disc's file attributes: owner ids, Form 2 interleaved, the "XA" mark, file number.
    out.insert(out.end(), {0, 0, 0, 0, 0x15, 0x55, 'X', 'A', 1, 0, 0, 0, 0, 0, 0, 0});
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    le32(data_size);
    // Each decimal digit takes four bits, so 37 becomes 0x37; this holds up to 99.
    const auto bcd = [](size_t v) { return static_cast<uint8_t>((v / 10) << 4 | (v % 10)); };
    for (size_t s = 0; s < sectors; ++s) {
        // Sync, the sector's address (counted from 00:02:00) and mode 2, the sub-header twice.
        out.insert(out.end(), {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00});
        const size_t address = s + 150;
        // A minute has 4500 sectors and a second 75. Sector 4425 has address 4575 and is written
        // 01:01:00.
        out.insert(out.end(), {bcd(address / 4500), bcd(address / 75 % 60), bcd(address % 75), 2});
        for (int twice = 0; twice < 2; ++twice) out.insert(out.end(), {1, 1, 0x62, 0x0F});
        const size_t from = s * kSectorPayload;
        const size_t n = std::min(kSectorPayload, program_stream.size() - from);
        out.insert(out.end(), program_stream.begin() + static_cast<ptrdiff_t>(from),
                   program_stream.begin() + static_cast<ptrdiff_t>(from + n));
        // The padding and the 4 closing bytes bring each sector to 12 + 4 + 8 + 2324 + 4 = 2352
        // bytes, which data_size relies on. In a 3000-byte stream the second sector holds 676
        // bytes and gets 1652 zeros.
        out.insert(out.end(), kSectorPayload - n + 4, 0);  // the last payload padded; no error-detection code
    }
    return out;
}

}  // namespace orvix::media
