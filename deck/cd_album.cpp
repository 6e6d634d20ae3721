/*
 * Moves a CD's album between a profile section and the deck's record, titles and play list.
 * Reading first settles the track count and titles, then builds the play list from the stored
 * order, replacing or dropping entries the disc cannot play. Writing stores the same keys and
 * brings the record's order fields into line with them. The CD player variants only pick the
 * section and pass the work on.
 */
#include "deck/cd_album.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "deck/disc_keys.h"
#include "deck/order_text.h"

namespace orvix::deck {

namespace {

std::string default_title(int64_t track) {
    return "Track" + std::to_string(track);
}

// Compares as unsigned, so a value above INT32_MAX is capped at the limit instead of turning
// negative in the cast.
int32_t bounded(uint32_t value, int32_t limit) {
    return static_cast<int32_t>(std::min<uint32_t>(value, limit));
}

}  // namespace

void read_cd_album(const ProfileSection& section, AlbumRecord& album, Titles& titles, PlayList& play_list,
                   StartMode start_mode) {
    // Taken before num_tracks is overwritten with the stored count below; the play list must stay
    // within this disc's tracks.
    const int32_t disc_tracks = std::clamp(album.num_tracks, 0, kMaxCdTracks);

    album.entry_type = bounded(section.number("EntryType", 0), INT32_MAX);
    album.artist = section.text("artist", "Unknown");
    album.title = section.text("title", "Unknown");
    // A stored count beyond any CD's is not this disc's; the disc's own count serves instead.
    const uint32_t stored = section.number("numtracks", static_cast<uint32_t>(disc_tracks));
    album.num_tracks =
        stored <= static_cast<uint32_t>(kMaxCdTracks) ? static_cast<int32_t>(stored) : disc_tracks;
    album.order = section.text("order", "");

    // Titles are appended, so track 1 of this album sits at first_title, not necessarily at index
    // 0.
    const size_t first_title = titles.size();
    for (int32_t i = 0; i < album.num_tracks; ++i) {
        titles.push_back(section.text(std::to_string(i), default_title(i + 1)));
    }
    auto title_of = [&](int32_t track) {
        size_t index = first_title + static_cast<size_t>(track - 1);
        return index < titles.size() ? titles[index] : default_title(track);
    };

    if (album.entry_type != 0 && start_mode != StartMode::SingleFile) {
        // Tracks the stored order may name: those both the album and the disc know.
        const int32_t playable = std::min(album.num_tracks, disc_tracks);
        const int32_t count = bounded(section.number("numplay", 0), kMaxPlayListEntries);
        auto pieces = split_order(album.order);
        int32_t added = 0;
        // Stored numbers are zero-based. With 3 tracks on disc and in the album, numplay 3 and
        // pieces 2 and 9, the list becomes 3, 2, 1: 2 means track 3, 9 is out of range so position
        // 2 stands in, and the missing third piece counts as 0, track 1.
        for (int32_t t = 1; t <= count; ++t) {
            size_t index = static_cast<size_t>(t - 1);
            auto value = index < pieces.size() ? order_number(pieces[index]) : std::optional<int64_t>(0);
            int32_t track = 0;
            if (value && *value >= 0 && *value < playable) {
                track = static_cast<int32_t>(*value) + 1;
            } else if (t <= disc_tracks) {
                track = t;
            } else {
                continue;  // neither the stored track nor the position is on this disc
            }
            assert(track >= 1 && track <= disc_tracks);
            play_list.push_back({track, title_of(track)});
            ++added;
        }
        // Skipped positions make this smaller than the stored numplay, so it matches the entries
        // added.
        album.num_play = added;
        return;
    }

    album.num_play = disc_tracks;
    for (int32_t i = 1; i <= disc_tracks; ++i) {
        size_t index = first_title + static_cast<size_t>(i - 1);
        play_list.push_back({i, index < titles.size() ? titles[index] : std::string()});
    }
}

void write_cd_album(ProfileSection& section, AlbumRecord& album, const Titles& titles,
                    const PlayList& play_list) {
    section.write("numplay", std::nullopt);
    section.write("order", std::nullopt);
    section.write("EntryType", "1");
    section.write("artist", one_line(album.artist));
    section.write("title", one_line(album.title));
    section.write("numtracks", std::to_string(album.num_tracks));
    for (size_t i = 0; i < titles.size(); ++i) section.write(std::to_string(i), one_line(titles[i]));

    std::string order;
    for (const auto& entry : play_list) {
        // Tracks 3, 1, 2 are written as "2 0 1"; the reader adds the one back. Widening first
        // keeps the subtraction from overflowing.
        order += std::to_string(static_cast<int64_t>(entry.number) - 1);
        order += ' ';
    }
    while (!order.empty() && order.back() == ' ') order.pop_back();
    section.write("order", order);
    section.write("numplay", std::to_string(play_list.size()));
    // A nonzero type makes the next read follow the stored order, except on a single-file start.
    album.entry_type = 1;
    album.order = order;
    album.num_play = static_cast<int32_t>(play_list.size());
}

void read_cd_player_ini(IniFiles& ini, std::string_view disc_key, AlbumRecord& album, Titles& titles,
                        PlayList& play_list, StartMode start_mode) {
    IniSection section(ini, kCdPlayerIni, cd_section_name(disc_key));
    read_cd_album(section, album, titles, play_list, start_mode);
}

void write_cd_player_ini(IniFiles& ini, std::string_view disc_key, AlbumRecord& album, const Titles& titles,
                         const PlayList& play_list) {
    // Must name the same section as the reader does, or the saved album would not be found again.
    IniSection section(ini, kCdPlayerIni, cd_section_name(disc_key));
    write_cd_album(section, album, titles, play_list);
}

}  // namespace orvix::deck
