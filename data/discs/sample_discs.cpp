/*
 * Builds sample discs from code: each maker function returns a manifest text and a list of folders
 * and files. A table ties each name to its maker, and sample_disc_source runs the one that
 * matches. sample_disc takes that source further, through the manifest parser and then the image
 * builder, and passes on the first error it meets. Track positions are added up from lengths in
 * blocks, so the tables of contents follow from the length lists.
 */
#include "data/discs/sample_discs.h"

#include <array>
#include <cstdio>
#include <functional>

#include "data/media/sample_media.h"

namespace orvix::drive {

namespace {

std::vector<uint8_t> bytes_of(std::string_view text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The flag marks a folder, which carries no bytes. The samples list a folder before the entries
// inside it.
DiscEntry folder(std::string path) {
    return DiscEntry{std::move(path), true, {}};
}
DiscEntry file(std::string path, std::vector<uint8_t> bytes) {
    return DiscEntry{std::move(path), false, std::move(bytes)};
}
DiscEntry text_file(std::string path, std::string_view text) {
    return file(std::move(path), bytes_of(text));
}

// A block of `size` bytes that starts with `head`; the rest is a simple counting pattern so no two files of
// a sample look alike.
std::vector<uint8_t> block(std::string_view head, size_t size, uint8_t seed) {
    std::vector<uint8_t> b(size);
    // The cast keeps the low eight bits, so the pattern wraps and repeats every 256 bytes; seed 3
    // starts 3, 10, 17. The next loop then lays `head` over the start, cut off if the block is
    // shorter.
    for (size_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>(seed + i * 7);
    for (size_t i = 0; i < head.size() && i < size; ++i) b[i] = static_cast<uint8_t>(head[i]);
    return b;
}

// A sample media file made at build time (films, music, sounds).
std::vector<uint8_t> media_file(std::string_view name) {
    const auto bytes = media::sample_media_file(name);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Block 0 is written 00:02:00, because disc addresses count from 150 frames earlier at 75 frames a
// second.
std::string msf(int lba) {
    const Msf m = lba_to_msf(lba);
    char s[16];
    std::snprintf(s, sizeof s, "%02u:%02u:%02u", unsigned{m.minute}, unsigned{m.second}, unsigned{m.frame});
    return s;
}

// Track lines for `kinds` ('a' audio, 'd' data) starting at `first_lba`, each `lengths[i]` blocks long,
// followed by the lead-out.
std::string track_lines(std::string_view kinds, int first_lba, std::span<const int> lengths) {
    // `lengths` needs at least one entry per letter in `kinds`; further entries are ignored. With
    // "da" and lengths 42000 and 15840, track 1 is data at 00:02:00, track 2 is audio at 09:22:00
    // and the lead-out falls at 12:53:15.
    std::string out;
    int lba = first_lba;
    for (size_t i = 0; i < kinds.size(); ++i) {
        out += "track " + std::to_string(i + 1) + (kinds[i] == 'd' ? " data " : " audio ") + msf(lba) + "\n";
        lba += lengths[i];
    }
    return out + "leadout " + msf(lba) + "\n";
}

// Lengths in blocks of 1/75 second: 15840 is about 3 minutes 31 seconds. The audio, pregap and
// cdextra samples share the list and use its first ten, eight and nine entries, so a change here
// moves the tracks of all three.
constexpr std::array<int, 12> kSongLengths{15840, 19577, 13402, 21011, 17266, 16125,
                                           18890, 14233, 20150, 12688, 17761, 15309};

SampleDiscSource audio() {
    return {"orvix-disc 1\n# an audio CD: ten songs from 00:02:00\nhint 4\n" +
                track_lines("aaaaaaaaaa", 0, kSongLengths),
            {}};
}

// Block 6767 plus the 150 frames is 6917, which is 92 seconds and 17 frames.
SampleDiscSource pregap() {
    // Hidden audio before track 1: the first track starts at 01:32:17.
    return {"orvix-disc 1\nhint 7\n" + track_lines("aaaaaaaa", 6767, kSongLengths), {}};
}

// The data track comes first and seven audio tracks follow in the same session. Its own length
// list is needed because the first entry is the data track's.
SampleDiscSource mixed() {
    const std::array<int, 8> lengths{42000, 15840, 19577, 13402, 21011, 17266, 16125, 18890};
    return {"orvix-disc 1\nlabel MIXEDMODE\nserial 2B7C0415\nhint 5\nfiles files\n" +
                track_lines("daaaaaaa", 0, lengths),
            {folder("GAME"), file("GAME\\GAME.EXE", block("MZ", 4096, 3)),
             text_file("README.TXT", "Game data.\r\n")}};
}

SampleDiscSource cdextra() {
    // Nine songs in the first session; the data track follows after the session gap.
    std::string toc = "track 1 audio 00:02:00\n";
    // Track 1 is already written, so each pass first steps over the track before: track 2 starts
    // at block 15840.
    int lba = 0;
    for (int i = 1; i < 9; ++i) {
        lba += kSongLengths[static_cast<size_t>(i - 1)];
        toc += "track " + std::to_string(i + 1) + " audio " + msf(lba) + "\n";
    }
    // The ninth song is stepped over here, as the loop only reached its start, and 11400 blocks (2
    // minutes 32 seconds) are left as the gap. The data track so starts at block 167894, or
    // 37:20:44, and the lead-out follows 30000 blocks later.
    lba += kSongLengths[8] + 11400;
    toc += "track 10 data " + msf(lba) + "\nleadout " + msf(lba + 30000) + "\n";
    return {"orvix-disc 1\nlabel CDEXTRA\nserial 51D0E3A2\nhint 6\nfiles files\n" + toc,
            {folder("CDPLUS"), text_file("CDPLUS\\INFO.TXT", "Enhanced content.\r\n"), folder("PICTURES"),
             file("PICTURES\\COVER.BMP", block("BM", 2048, 11))}};
}

// The film a CD-i player finds on the disc (the "CDIVideo" device opened by the drive plays it).
SampleDiscSource cdi() {
    // This is the only sample whose manifest has a sector16 line, and it gives no label or serial.
    const std::array<int, 1> lengths{120000};
    return {"orvix-disc 1\nhint 8\nsector16 zero\nfiles files\n" + track_lines("d", 0, lengths),
            {folder("CDI"), file("CDI\\MOVIE.MPG", media_file("FILM.MPG"))}};
}

SampleDiscSource videocd() {
    const std::array<int, 3> lengths{1200, 96000, 88000};
    std::vector<uint8_t> info = block("VIDEO_CD", 2048, 0);
    // The eight letters of the head fill bytes 0 to 7, so the version goes right after them. Both
    // bytes must be set, since the counting pattern has left 56 and 63 there.
    info[8] = 2;  // version 2.0
    info[9] = 0;
    return {
        "orvix-disc 1\nlabel VIDEOCD\nserial 0C4D9E10\nhint 9\nfiles files\n" +
            track_lines("ddd", 0, lengths),
        {folder("CDI"), folder("EXT"), folder("MPEGAV"), file("MPEGAV\\MUSIC01.DAT", media_file("MUSIC01.DAT")),
         file("MPEGAV\\MUSIC02.DAT", media_file("MUSIC02.DAT")), folder("SEGMENT"), folder("VCD"),
         file("VCD\\ENTRIES.VCD", block("ENTRYVCD", 2048, 0)), file("VCD\\INFO.VCD", std::move(info))}};
}

// The 150000 blocks belong to the track in the table of contents; the files listed add up to far
// less, and the two are set independently.
SampleDiscSource photocd() {
    const std::array<int, 1> lengths{150000};
    return {
        "orvix-disc 1\nlabel PHOTOCD\nserial 77E1A0C3\nhint 1\nfiles files\n" + track_lines("d", 0, lengths),
        {folder("PHOTO_CD"), folder("PHOTO_CD\\IMAGES"),
         file("PHOTO_CD\\IMAGES\\IMG0001.PCD", block("PCD_IPI", 8192, 5)),
         file("PHOTO_CD\\INFO.PCD", block("PHOTO_CD", 2048, 0))}};
}

SampleDiscSource vmcd() {
    const std::array<int, 1> lengths{90000};
    return {"orvix-disc 1\nlabel VMCD\nserial 3F00B7D2\nhint 2\nfiles files\n" + track_lines("d", 0, lengths),
            {text_file("CONTENTS.INF", "[Contents]\r\nTitle=Orvix sampler\r\n"),
             text_file("DISC_ID.INF", "[Disc]\r\nId=VMCD-0001\r\n"), folder("WAVE"),
             file("WAVE\\INTRO.WAV", media_file("INTRO.WAV")), folder("MIDI"),
             file("MIDI\\THEME.MID", media_file("THEME.MID")), folder("RMID"),
             file("RMID\\THEME.RMI", media_file("THEME.RMI")), folder("AVI"),
             file("AVI\\INTRO.AVI", media_file("INTRO.AVI"))}};
}

// The autorun text names SETUP.EXE, so that file's entry has to keep the same name.
SampleDiscSource data() {
    const std::array<int, 1> lengths{60000};
    return {"orvix-disc 1\nlabel ORVIXDATA\nserial 1A2B3C4D\nhint 0\nfiles files\n" +
                track_lines("d", 0, lengths),
            {text_file("AUTORUN.INF", "[autorun]\r\nopen=SETUP.EXE\r\nicon=SETUP.EXE,0\r\n"),
             text_file("README.TXT", "Sample program disc.\r\n"), file("SETUP.EXE", block("MZ", 4096, 1))}};
}

struct Sample {
    std::string_view name;
    // A function pointer, so a disc's text and files are made only when that disc is asked for.
    SampleDiscSource (*make)();
};
constexpr std::array<Sample, 9> kSamples{{
    {"audio", audio},
    {"mixed", mixed},
    {"cdextra", cdextra},
    {"pregap", pregap},
    {"cdi", cdi},
    {"videocd", videocd},
    {"photocd", photocd},
    {"vmcd", vmcd},
    {"data", data},
}};
// Repeats the names of kSamples in the same order. A sample added only there could be opened by
// name but would not be listed, so change both together.
constexpr std::array<std::string_view, 9> kNames{"audio",   "mixed",   "cdextra", "pregap", "cdi",
                                                 "videocd", "photocd", "vmcd",    "data"};

}  // namespace

// The span points at a constant array and stays valid for the whole run.
std::span<const std::string_view> sample_disc_names() {
    return kNames;
}

// The match is exact, capitals included: "Audio" is not a sample.
bool is_sample_disc_name(std::string_view name) {
    for (const Sample& s : kSamples)
        if (s.name == name) return true;
    return false;
}

Result<SampleDiscSource, std::string> sample_disc_source(std::string_view name) {
    for (const Sample& s : kSamples)
        if (s.name == name) return s.make();
    // The name is cut to 40 characters so that a long one cannot swell the message.
    return unexpected("no sample disc \"" + std::string(name.substr(0, 40)) + "\"");
}

// The composed manifest name, such as "sample cdi/" and the usual file name, tells the parser what
// it is reading. The files are moved out of the local source, which is not used again after that.
Result<DiscImage, std::string> sample_disc(std::string_view name) {
    auto source = sample_disc_source(name);
    if (!source) return unexpected(source.error());
    const std::string manifest_name = "sample " + std::string(name) + "/" + kManifestName;
    auto manifest = parse_disc_manifest(source->manifest, manifest_name);
    if (!manifest) return unexpected(manifest.error());
    return build_disc_image(std::string(name), *manifest, std::move(source->files));
}

}  // namespace orvix::drive
