// Whatever a stored album or a command line holds, the deck must not crash nor list a track or file the
// disc does not have. The input's first line is the command line; its first byte also gives the disc's
// track count and file count; the rest is an initialisation file whose section [FF] is the CD album and
// whose section [album] stands for a file-based disc's registry values.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "deck/cd_album.h"
#include "deck/command_line.h"
#include "deck/media_kind.h"
#include "deck/profile_section.h"
#include "deck/registry_album.h"
#include "platform/storage/ini_file.h"

namespace {

using namespace orvix;
using namespace orvix::deck;

class DocumentValues final : public AlbumValues {
  public:
    explicit DocumentValues(const IniDocument& doc) : doc_(doc) {}
    std::optional<std::string> text(std::string_view name) const override { return doc_.get("album", name); }

  private:
    const IniDocument& doc_;
};

void check_command_line(std::string_view line) {
    // A single file's kind is one of the file kinds or none; a CD track file names a track a CD can have.
    if (auto kind = kind_of_file(line);
        kind && !is_file_kind(*kind) && !is_cd_kind(*kind) && !is_video_kind(*kind))
        std::abort();
    if (const int track = single_file_track(line); track < 0 || track > kMaxCdTracks) std::abort();
    auto command = parse_command_line(line);
    if (!command) return;
    if (!command->drive.empty() && command->drive.size() != 2) std::abort();
    StartPlan plan = plan_start(*command, "D:", "DEF", [] { return 4; });
    if (plan.current_drive.size() != 2) std::abort();
}

void check_cd_album(IniDocument& doc, int32_t disc_tracks) {
    for (StartMode mode : {StartMode::NoSwitch, StartMode::SingleFile}) {
        DocumentSection section(doc, "FF");
        AlbumRecord album;
        album.num_tracks = disc_tracks;
        Titles titles;
        PlayList play_list;
        read_cd_album(section, album, titles, play_list, mode);
        if (titles.size() > static_cast<size_t>(kMaxCdTracks)) std::abort();
        if (play_list.size() > static_cast<size_t>(kMaxPlayListEntries)) std::abort();
        for (const auto& entry : play_list) {
            if (entry.number < 1 || entry.number > disc_tracks) std::abort();
        }
        // Writing back what was read must give an album that reads again without complaint.
        write_cd_album(section, album, titles, play_list);
        Titles again_titles;
        PlayList again;
        album.num_tracks = disc_tracks;
        read_cd_album(section, album, again_titles, again, mode);
        for (const auto& entry : again) {
            if (entry.number < 1 || entry.number > disc_tracks) std::abort();
        }
    }
}

void check_registry_album(const IniDocument& doc, size_t file_count) {
    std::vector<std::string> files;
    for (size_t i = 1; i <= file_count; ++i)
        files.push_back("E:\\MPEGAV\\AVSEQ" + std::to_string(i) + ".DAT");
    DocumentValues values(doc);
    AlbumRecord album;
    Titles titles;
    PlayList play_list;
    read_album_values(&values, files, album, titles, play_list);
    if (titles.size() != files.size()) std::abort();
    if (album.order.size() >= kMaxOrderBytes) std::abort();
    for (const auto& entry : play_list) {
        if (entry.number < 1 || static_cast<size_t>(entry.number) > files.size()) std::abort();
        if (entry.text != files[static_cast<size_t>(entry.number - 1)]) std::abort();
    }
    for (const auto& title : titles) {
        if (title.size() >= kMaxTitleBytes) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    size_t line_end = text.find('\n');
    check_command_line(text.substr(0, line_end));
    auto doc =
        IniDocument::parse(line_end == std::string_view::npos ? std::string_view() : text.substr(line_end));
    uint8_t shape = size > 0 ? data[0] : 0;
    check_cd_album(doc, shape % (kMaxCdTracks + 1));
    check_registry_album(doc, shape % 40);
    return 0;
}
