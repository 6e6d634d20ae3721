// What the deck plays: its own numbering of media kinds, the groups the transport treats alike, and how a
// disc type reported by the service or a file name becomes a kind.
//
// Rules it keeps:
// - the display name of kind k is string k + 10 of the resource library;
// - disc types and file extensions are looked up in tables; an unknown one has no kind (nothing to start);
// - extensions compare without regard to case.
#pragma once

#include <optional>
#include <string_view>

namespace orvix::deck {

enum MediaKind : int {
    kKindNone = 0,
    kKindAviFile = 1,
    kKindCdAudio = 2,
    kKindMidiFile = 3,
    kKindMixedMode = 4,
    kKindVmcdDisc = 5,
    kKindVideoCd = 6,
    kKindWaveFile = 7,
    kKindNoDisc = 8,
    kKindCdi = 9,
    kKindRmiFile = 10,
    kKindCdExtra = 11,
    kKindCdPlus = 12,
    kKindPreGap = 13,
};

// Played by the CD audio player.
bool is_cd_kind(int kind);
// A file of a multimedia disc or of the command line, played by a file player.
bool is_file_kind(int kind);
// Played by the MPEG player.
bool is_video_kind(int kind);

// Which start routine a disc type leads to.
enum class StartRoutine { None, NoMedia, CdAudio, VideoDisc, Vmcd, NoDisc };

struct DiscStart {
    StartRoutine routine = StartRoutine::None;
    int kind = kKindNone;          // kKindNone: the kind stays as it is
    const char* disc_key = "";     // the key an album is first looked for under
    bool indicator_first = false;  // the kind indicator is set before the routine runs
};

// The start for a disc type of the service (0..15); other numbers leave the panel as it is.
DiscStart disc_start(int disc_type);

// The kind of a file by the last three characters of its path ("DAT", "CDA", "WAV", "MID", "AVI", "RMI");
// nothing for any other.
std::optional<int> kind_of_file(std::string_view path);

// The kind of a file by its extension from the last dot (".WAV", ".MID", ".RMI", ".AVI"); nothing for any
// other, the disc kinds' extensions included.
std::optional<int> kind_of_extension(std::string_view path);

}  // namespace orvix::deck
