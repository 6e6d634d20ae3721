/*
 * Makes short films with the encoders and reads them back with the prober and the decoder, so each
 * side checks the other. The film's description supplies the expected size, length and rate, and
 * the moving bar in the picture shows which moment was decoded. Damaged or foreign input must be
 * refused.
 */
#include <gtest/gtest.h>

#include "data/media/film_encoder.h"
#include "data/media/film_frames.h"
#include "platform/media/media_probe.h"

namespace orvix::media {
namespace {

TEST(Films, EncodedFilmsProbeAsWhatWasMade) {
    FilmSpec avi{"INTRO.AVI", 160, 120, 15, 1, 3000, 200, true};
    const auto avi_bytes = encode_avi(avi);
    ASSERT_TRUE(avi_bytes) << avi_bytes.error();
    auto probe = probe_media(*avi_bytes);
    ASSERT_TRUE(probe) << probe.error();
    EXPECT_EQ(probe->container, "avi");
    EXPECT_EQ(probe->length_ms, 3000u);
    EXPECT_EQ(probe->width, 160u);
    EXPECT_EQ(probe->height, 120u);
    // Rates are given in thousandths of a frame per second: 15/1 becomes 15000.
    EXPECT_EQ(probe->frame_rate_milli, 15000u);
    EXPECT_TRUE(probe->audio);
    EXPECT_EQ(probe->audio_rate, 11025u);

    // 30000/1001 is about 29.97 frames a second, so four seconds is not a whole number of frames
    // and the length is checked with a tolerance.
    FilmSpec vcd{"MUSIC01", 352, 240, 30000, 1001, 4000, 30, true};
    const auto ps = encode_mpeg(vcd);
    ASSERT_TRUE(ps) << ps.error();
    const auto dat = wrap_cdxa(*ps);
    probe = probe_media(dat);
    ASSERT_TRUE(probe) << probe.error();
    EXPECT_EQ(probe->container, "mpeg");
    EXPECT_NEAR(probe->length_ms, 4000.0, 100.0);
    EXPECT_EQ(probe->width, 352u);
    EXPECT_EQ(probe->height, 240u);
    EXPECT_EQ(probe->audio_rate, 44100u);
    // The sectors carry the program stream unchanged.
    const auto unwrapped = unwrap_cdxa(dat);
    ASSERT_TRUE(unwrapped);
    // The unwrapped stream may be longer than the original but not shorter, since the comparison
    // below reads ps->size() bytes from it.
    ASSERT_GE(unwrapped->size(), ps->size());
    EXPECT_TRUE(std::equal(ps->begin(), ps->end(), unwrapped->begin()));
    // The same description makes the same bytes.
    EXPECT_EQ(*encode_mpeg(vcd), *ps);
}

TEST(Films, APictureIsDecodedAtTheTimeAsked) {
    FilmSpec film{"CLIP", 160, 120, 10, 1, 4000, 120, false};
    const auto bytes = encode_avi(film);
    ASSERT_TRUE(bytes) << bytes.error();
    auto decoder = VideoDecoder::open(*bytes);
    ASSERT_TRUE(decoder) << decoder.error();
    // The moving bar is white; it crosses the picture every two seconds, so 500 ms is a quarter of the way.
    auto bar_at = [](const VideoFrame& f) {
        // Scans the middle row from the left and returns the first nearly white pixel, the bar's
        // left edge, or -1 if there is none.
        const size_t row = f.height / 2;
        for (size_t x = 0; x < f.width; ++x) {
            const uint8_t* p = &f.rgb[(row * f.width + x) * 3];
            if (p[0] > 230 && p[1] > 230 && p[2] > 230) return static_cast<int>(x);
        }
        return -1;
    };
    // The times go back as well as forward, so the decoder must also cope with an earlier picture
    // being asked for.
    for (const uint64_t ms : {500u, 2600u, 1200u, 3950u}) {
        const VideoFrame* f = (*decoder)->frame_at(ms);
        ASSERT_NE(f, nullptr) << ms;
        EXPECT_LE(f->at_ms, ms);
        EXPECT_GT(f->at_ms + 100, ms);  // the picture shown then, at ten frames a second
        // The position follows from the frame's own time, not the time asked. A frame at 500 ms
        // puts the bar at 500 * 160 / 2000 = 40.
        EXPECT_NEAR(bar_at(*f), static_cast<int>((f->at_ms % 2000) * 160 / 2000), 4) << ms;
    }
}

TEST(Films, FilesTheLibrariesCannotReadAreRefused) {
    const std::vector<uint8_t> text{'h', 'e', 'l', 'l', 'o'};
    EXPECT_FALSE(probe_media(text));
    EXPECT_FALSE(probe_media({}));
    auto avi = encode_avi(FilmSpec{});
    ASSERT_TRUE(avi);
    avi->resize(200);  // the header and nothing else
    // Either refusal counts: open fails, or it succeeds but yields no first picture. The second
    // open is reached only when the first succeeded.
    EXPECT_FALSE(VideoDecoder::open(*avi) && (*VideoDecoder::open(*avi))->frame_at(0));
}

}  // namespace
}  // namespace orvix::media
