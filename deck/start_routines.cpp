// What a disc or a file starts with: the first player, the album and the play list, and playing at once when
// the deck was started with a switch or a file.
#include <algorithm>
#include <array>

#include "appkit/app.h"
#include "deck/cd_album.h"
#include "deck/command_line.h"
#include "deck/deck_ids.h"
#include "deck/deck_messages.h"
#include "deck/deck_panel.h"
#include "deck/disc_keys.h"
#include "deck/disc_scan.h"
#include "deck/media_kind.h"
#include "deck/registry_album.h"
#include "platform/core/system.h"
#include "service/rclkapi.h"

namespace orvix::deck {

namespace {

// The voice asked for when the disc could be read but its play list is empty.
constexpr uint16_t kVoiceEmptyList = 1100;

// The multimedia disc's folders in scan order, named by the resource library.
std::array<VmcdFolder, 4> vmcd_folders() {
    // The order must match the resource strings, since the same index picks the folder name, the
    // extension and the kind.
    constexpr int kKinds[4] = {kKindWaveFile, kKindMidiFile, kKindRmiFile, kKindAviFile};
    const appkit::App* app = appkit::App::current();
    std::array<VmcdFolder, 4> folders;
    for (int i = 0; i < 4; ++i) {
        // Without a running application there is no resource library to ask, so the names are left
        // empty.
        folders[static_cast<size_t>(i)] = {app ? app->load_string(kStrVmcdFolders + i) : std::string(),
                                           app ? app->load_string(kStrVmcdExtensions + i) : std::string(),
                                           kKinds[i]};
    }
    return folders;
}

bool same_drive(std::string_view path, std::string_view drive) {
    // Compares the letter in either case and then the second character, so "d:\a.wav" matches
    // "D:". A text shorter than two characters matches nothing.
    return path.size() >= 2 && drive.size() >= 2 && same_first_letter(path, drive) && path[1] == drive[1];
}

}  // namespace

// Sets the kind and the disc key, then hands over to the routine for the disc. An empty drive that
// is merely shown as such still answers true; false means the start failed or was refused.
bool DeckPanel::start_by_disc_type(int disc_type) {
    const DiscStart start = disc_start(disc_type);
    // The kind has to be set before the routine runs, because the start routines branch on it.
    // When the table names no kind, the earlier one stays.
    if (start.kind != kKindNone) media_kind_ = start.kind;
    disc_key_ = start.disc_key;
    if (start.indicator_first) set_kind_indicator(media_kind_);
    switch (start.routine) {
        case StartRoutine::None:
            return true;
        case StartRoutine::NoMedia:
            show_no_disc();
            return true;
        case StartRoutine::NoDisc:
            show_deck_message(kStrNoDisc, kSystemModal);
            return false;
        case StartRoutine::CdAudio:
            return start_cd_audio();
        case StartRoutine::VideoDisc:
            if (!start_video_disc()) return false;
            // For a video disc the indicator is set only after the start has succeeded.
            set_kind_indicator(media_kind_);
            return true;
        case StartRoutine::Vmcd:
            return start_vmcd();
    }
    return true;
}

void DeckPanel::read_media_identity() {
    MciError error = 0;
    if (auto identity = cd_->media_identity(&error)) {
        disc_key_ = *identity;
    } else {
        // On failure disc_key_ keeps the value the caller gave it, and the start goes on with that
        // key.
        report_mci_error(error);
    }
}

// Opens the CD, identifies it, reads its album and then picks the entry to begin with: the file's
// track, the first of the play list, or the track already playing. The two early failures drop the
// player again; an empty play list is not a failure.
bool DeckPanel::start_cd_audio() {
    cd_ = std::make_unique<CdAudioPlayer>();
    if (const MciError error = cd_->open(current_drive_); error != 0) {
        report_mci_error(error);
        cd_.reset();
        show_no_disc();
        return false;
    }
    // The identity must be read before the album, because it becomes the key under which the album
    // is looked up.
    read_media_identity();
    if (cd_->track_count() == 0) {
        show_deck_message(kStrAudioCdMissing, kSystemModal);
        cd_.reset();
        show_no_disc();
        return false;
    }
    album_ = AlbumRecord{};
    album_.num_tracks = cd_->track_count();
    titles_.clear();
    play_list_.clear();
    read_cd_player_ini(sys().ini(), disc_key_, album_, titles_, play_list_, start_mode_);
    const bool is_extra = media_kind_ == kKindCdExtra;

    if (start_mode_ == StartMode::SingleFile) {
        // The file names its track; one the disc lacks falls back to the first.
        int track = single_file_track(command_line_);
        // On a disc with 12 tracks, a file naming track 15 starts at track 1.
        if (track < 1 || track > cd_->track_count()) track = 1;
        entry_number_ = track;
        // If the play list does not contain the track, the index stays at the first entry while
        // entry_number_ still names the track.
        entry_index_ = 0;
        for (size_t i = 0; i < play_list_.size(); ++i) {
            if (play_list_[i].number == track) {
                entry_index_ = static_cast<int>(i);
                break;
            }
        }
        counter_ = Counter{track, 0, 0, 0};
        draw_counter();
        entry_length_ = cd_->track_length(track, is_extra);
        // Returns without playing, as open_command_line_file calls play itself once the indicator
        // is set.
        return true;
    }
    clear_counter_time();
    // The disc is present and only its list is empty, so the player stays open and the edit button
    // is enabled to let the list be filled.
    if (play_list_.empty()) {
        counter_.track = 1;
        draw_counter();
        show_no_disc();
        enable(kEditListButton, true);
        say_voice(kVoiceEmptyList);
        return true;
    }
    counter_.track = entry_number_ = play_list_.front().number;
    entry_index_ = 0;
    draw_counter();
    entry_length_ = cd_->track_length(counter_.track, is_extra);
    // A disc that is already playing is adopted whatever the start mode. One that is not playing
    // starts by itself only when the deck was given a switch.
    if (cd_->mode() == MCI_MODE_PLAY) {
        adopt_playing_disc();
    } else if (start_mode_ != StartMode::NoSwitch) {
        play();
    }
    return true;
}

// A disc left playing (by an earlier deck's exit) is taken over where it is, without restarting it.
void DeckPanel::adopt_playing_disc() {
    // If the position cannot be read, the counter and entry number set by start_cd_audio remain,
    // which are those of the first play list entry.
    if (auto at = cd_->position()) {
        counter_ = *at;
        entry_number_ = at->track;
    }
    auto it = std::find_if(play_list_.begin(), play_list_.end(),
                           [this](const PlayListEntry& e) { return e.number == entry_number_; });
    if (it != play_list_.end()) {
        entry_index_ = static_cast<int>(it - play_list_.begin());
    } else {
        // The playing track is not in the play list, so an entry is added for it. Titles count
        // from 0: track 4 takes titles_[3], and a track beyond the titles gets an empty one. The
        // maximum keeps an entry number of 0 from wrapping round to a huge index.
        const size_t title = static_cast<size_t>(std::max(entry_number_ - 1, 0));
        play_list_.push_back({entry_number_, title < titles_.size() ? titles_[title] : std::string()});
        entry_index_ = 0;
    }
    entry_length_ = cd_->track_length(entry_number_, media_kind_ == kKindCdExtra);
    play_state_ = kStatePlaying;
    enable(kPlayButton, false);
    enable(kPauseButton, true);
    enable(kStopButton, true);
    draw_counter();
}

// The common ending for a file-based disc whose play list is empty. The service is told that the
// deck is stopped, and editing stays possible because the disc itself was read.
void DeckPanel::show_empty_list(bool eject_too) {
    report_play_state(kStateStopped);
    show_no_disc();
    enable(kEditListButton, true);
    if (eject_too) enable(kEjectButton, true);
    clear_counter_time();
    draw_counter();
    say_voice(kVoiceEmptyList);
}

// A CD-i is opened as a whole drive with one made-up entry, while a Video CD is scanned for files
// and opened at the first entry of its play list. Both then share the steps that clear the time
// and perhaps start playing.
bool DeckPanel::start_video_disc() {
    video_driver_ = choose_video_driver(media_kind_);
    mpeg_ = std::make_unique<MpegPlayer>();
    if (media_kind_ == kKindCdi) {
        entry_index_ = 0;
        play_list_.clear();
        // The only entry carries the drive in place of a file path.
        play_list_.push_back({1, current_drive_});
        counter_.track = 1;
        // The CD-i device plays the disc in the service's drive, whatever drive was named.
        if (const MciError error =
                mpeg_->open(service_.service_drive(), kKindCdi, video_driver_, &entry_length_);
            error != 0) {
            report_mci_error(error);
            mpeg_.reset();
            return false;
        }
        // With a single entry there is nothing to edit or step through.
        enable(kEditListButton, false);
        enable(kNextButton, false);
        enable(kPreviousButton, false);
    } else {
        titles_.clear();
        files_.clear();
        const ScanResult scan = scan_video_cd_files(current_drive_, files_);
        file_count_ = scan.count;
        // The key is derived from the scan's total, so the scan must come before the album is
        // read.
        disc_key_ = video_cd_key(scan.total);
        if (file_count_ < 1) {
            mpeg_.reset();
            return false;
        }
        album_ = AlbumRecord{};
        // read_registry_album appends to its lists. Without emptying them first, a restart would
        // add the same entries again.
        play_list_.clear();
        read_registry_album(sys().registry(), disc_key_, files_, album_, titles_, play_list_);
        entry_index_ = 0;
        if (play_list_.empty()) {
            show_empty_list(true);
            return true;
        }
        entry_number_ = play_list_.front().number;
        counter_.track = entry_number_;
        if (const MciError error =
                mpeg_->open(play_list_.front().text, kKindVideoCd, video_driver_, &entry_length_);
            error != 0) {
            report_mci_error(error);
            mpeg_.reset();
            return false;
        }
    }
    clear_counter_time();
    draw_counter();
    // Started without a switch, the deck leaves the disc open at its first entry and waits.
    if (start_mode_ != StartMode::NoSwitch) play();
    return true;
}

// Like the Video CD path, but each file may need a different player, so the first entry's
// extension decides which one is created.
bool DeckPanel::start_vmcd() {
    files_.clear();
    const ScanResult scan = scan_vmcd_files(current_drive_, vmcd_folders(), files_);
    file_count_ = scan.count;
    disc_key_ = vmcd_key(scan.total);
    if (file_count_ < 1) return false;
    album_ = AlbumRecord{};
    titles_.clear();
    play_list_.clear();
    read_registry_album(sys().registry(), disc_key_, files_, album_, titles_, play_list_);
    entry_index_ = 0;
    if (play_list_.empty()) {
        show_empty_list(true);
        return true;
    }
    // This refers into play_list_, so the list must not change before the player has been opened
    // with the path.
    const PlayListEntry& first = play_list_.front();
    entry_number_ = first.number;
    const auto kind = kind_of_extension(first.text);
    if (!kind) return false;
    // From here on media_kind_ describes the file and not the disc, and restart_media makes its
    // choice by this value.
    media_kind_ = *kind;
    MciError error = 0;
    switch (media_kind_) {
        case kKindWaveFile:
            wave_ = std::make_unique<WavePlayer>();
            error = wave_->open(first.text, media_kind_, &entry_length_);
            // close_players acts on every pointer that is set, so a player that did not open is
            // dropped at once.
            if (error) wave_.reset();
            break;
        case kKindAviFile:
            avi_ = std::make_unique<AviPlayer>();
            error = avi_->open(first.text, &entry_length_);
            if (error) avi_.reset();
            break;
        // The folder kinds left for this case are MIDI and RMI files; the kind passed along tells
        // the player which it has.
        default:
            midi_ = std::make_unique<MidiPlayer>();
            error = midi_->open(first.text, media_kind_, &entry_length_);
            if (error) midi_.reset();
            break;
    }
    if (error) return false;
    counter_.track = entry_number_;
    clear_counter_time();
    draw_counter();
    if (start_mode_ != StartMode::NoSwitch) play();
    return true;
}

// Starts the deck on one file: finds its kind, checks the disc if the file lies on the service's
// drive, opens the matching player, sets up the panel and plays. A file of unknown kind fails
// before anything has changed.
bool DeckPanel::open_command_line_file(const std::string& path) {
    const int disc_type = service_.disc_type();
    const bool on_service_drive = same_drive(path, service_.service_drive());
    const auto kind = kind_of_file(path);
    if (!kind) return false;
    media_kind_ = *kind;
    MciError error = 0;
    switch (media_kind_) {
        case kKindVideoCd:
            // Only a file on the service's drive can be checked against the disc type; one
            // elsewhere is tried directly. An unreadable type is -1 and so counts as the wrong
            // disc.
            if (on_service_drive && disc_type != 9) {
                show_deck_message(kStrWrongDisc, kSystemModal);
                return false;
            }
            mpeg_ = std::make_unique<MpegPlayer>();
            if (mpeg_->open(path, kKindVideoCd, video_driver_, &entry_length_) != 0) {
                mpeg_.reset();
                return false;
            }
            break;
        case kKindCdAudio:
            if (on_service_drive && disc_type != 4 && disc_type != 7) {
                show_deck_message(kStrWrongDisc, kSystemModal);
                return false;
            }
            // A provisional key, which read_media_identity replaces when the disc can be
            // identified.
            disc_key_ = "Audio";
            // The path is not handed on: start_cd_audio opens current_drive_ and takes the track
            // from command_line_.
            if (!start_cd_audio()) return false;
            break;
        case kKindWaveFile:
            wave_ = std::make_unique<WavePlayer>();
            error = wave_->open(path, media_kind_, &entry_length_);
            if (error) wave_.reset();
            break;
        case kKindAviFile:
            avi_ = std::make_unique<AviPlayer>();
            error = avi_->open(path, &entry_length_);
            if (error) avi_.reset();
            break;
        default:
            midi_ = std::make_unique<MidiPlayer>();
            error = midi_->open(path, media_kind_, &entry_length_);
            if (error) midi_.reset();
            break;
    }
    // Only the wave, AVI and MIDI cases set this error; the two disc cases have already returned
    // on failure.
    if (error) {
        report_mci_error(error);
        return false;
    }
    set_kind_indicator(media_kind_);
    // A CD keeps the list, counter and buttons that start_cd_audio set up. A lone file has no
    // list, so stepping and editing are switched off and the entry number is 0.
    if (!cd_) {
        enable(kEditListButton, false);
        enable(kNextButton, false);
        enable(kPreviousButton, false);
        counter_ = Counter{};
        entry_number_ = 0;
        draw_counter();
    }
    // A file given on the command line plays at once, without a look at the start mode.
    play();
    return true;
}

// Runs the start routine for the current kind again, which is why those routines empty their lists
// first. The start mode still applies, so a deck started without a switch reopens a Video CD
// without playing it. A kind in none of the three groups has nothing to restart and answers true.
bool DeckPanel::restart_media() {
    if (is_file_kind(media_kind_)) return start_vmcd();
    if (is_cd_kind(media_kind_)) return start_cd_audio();
    if (is_video_kind(media_kind_)) return start_video_disc();
    return true;
}

}  // namespace orvix::deck
