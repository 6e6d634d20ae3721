/*
 * Classifies media through constant tables, each searched from the top until a row matches. Disc
 * types lead to a start routine with its kind and album key, while paths lead to a kind by one of
 * two rules: their last three characters or everything from the last dot. The group tests then
 * tell the transport which player a kind belongs to.
 */
#include "deck/media_kind.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace orvix::deck {

namespace {

struct DiscRow {
    int disc_type;
    DiscStart start;
};

// Types without a row, such as 3 or 10, get the default DiscStart, whose routine is None.
constexpr DiscRow kDiscStarts[] = {
    {0, {StartRoutine::NoMedia, kKindNone, "", false}},
    {1, {StartRoutine::NoMedia, kKindNone, "", false}},
    {2, {StartRoutine::NoMedia, kKindNone, "", false}},
    {4, {StartRoutine::CdAudio, kKindCdAudio, "Audio", true}},
    {5, {StartRoutine::CdAudio, kKindMixedMode, "Mixed", true}},
    {6, {StartRoutine::CdAudio, kKindCdExtra, "Extra", true}},
    {7, {StartRoutine::CdAudio, kKindPreGap, "PreGap", true}},
    {8, {StartRoutine::VideoDisc, kKindCdi, "Cdi", false}},
    {9, {StartRoutine::VideoDisc, kKindVideoCd, "Video", false}},
    {12, {StartRoutine::Vmcd, kKindVmcdDisc, "VMCD", true}},
    {15, {StartRoutine::NoDisc, kKindNoDisc, "", false}},
};

struct ExtensionRow {
    const char* extension;
    int kind;
};

// By the last three characters of a command-line path.
constexpr ExtensionRow kFileKinds[] = {
    {"DAT", kKindVideoCd},  {"CDA", kKindCdAudio}, {"WAV", kKindWaveFile},
    {"MID", kKindMidiFile}, {"AVI", kKindAviFile}, {"RMI", kKindRmiFile},
};

// By the extension from the last dot: the file players' kinds only.
constexpr ExtensionRow kExtensionKinds[] = {
    {".WAV", kKindWaveFile}, {".MID", kKindMidiFile}, {".RMI", kKindRmiFile}, {".AVI", kKindAviFile}};

bool equal_no_case(std::string_view a, std::string_view b) {
    // The sizes must be compared first, because std::equal reads as many characters of b as a has.
    // The casts keep characters above 127 from reaching toupper as negative values, which is
    // undefined.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

}  // namespace

// kKindCdPlus and kKindVmcdDisc belong to none of the three groups.
bool is_cd_kind(int kind) {
    return kind == kKindCdAudio || kind == kKindMixedMode || kind == kKindCdExtra || kind == kKindPreGap;
}

bool is_file_kind(int kind) {
    return kind == kKindAviFile || kind == kKindMidiFile || kind == kKindWaveFile || kind == kKindRmiFile;
}

bool is_video_kind(int kind) {
    return kind == kKindVideoCd || kind == kKindCdi;
}

DiscStart disc_start(int disc_type) {
    for (const DiscRow& row : kDiscStarts)
        if (row.disc_type == disc_type) return row.start;
    return {};
}

// No dot is needed: "TRACKDAT" counts as a Video CD file, just as "TRACK.DAT" does.
std::optional<int> kind_of_file(std::string_view path) {
    if (path.size() < 3) return std::nullopt;
    const std::string_view last = path.substr(path.size() - 3);
    for (const ExtensionRow& row : kFileKinds)
        if (equal_no_case(last, row.extension)) return row.kind;
    return std::nullopt;
}

// The last dot may sit in a folder name: "C:\A.B\SONG" yields ".B\SONG", which matches no row.
std::optional<int> kind_of_extension(std::string_view path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string_view extension = path.substr(dot);
    for (const ExtensionRow& row : kExtensionKinds)
        if (equal_no_case(extension, row.extension)) return row.kind;
    return std::nullopt;
}

}  // namespace orvix::deck
