// Albums of file-based discs (Video CDs, multimedia CDs) in the registry: one key per disc below the deck's
// key, named by the disc key, with REG_SZ values "artist", "title", a title per file under "1", "2", … and
// "order", the play order as 1-based file numbers each followed by one blank.
//
// Rules it keeps:
// - no key: the whole disc in scan order, titled by the files' names;
// - an empty or missing "artist" or "title" reads as "unknown"; a value that is not a string reads as
//   missing; titles are read up to kMaxTitleBytes - 1 characters and "order" up to kMaxOrderBytes - 1,
//   dropping a number cut at that limit;
// - the play list names only files the disc has: any other order number is skipped;
// - texts are written without their terminating zero, and "order" only as far as the reader will read it;
// - an empty disc key (a CD-i) has no album: nothing is read or written.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "deck/album.h"
#include "platform/storage/registry.h"

namespace orvix::deck {

inline constexpr size_t kMaxTitleBytes = 256;
inline constexpr size_t kMaxOrderBytes = 3996;

// The values of one disc's key.
class AlbumValues {
  public:
    virtual ~AlbumValues() = default;
    // The value's text (up to its first zero); nullopt when missing or not a string.
    virtual std::optional<std::string> text(std::string_view name) const = 0;
};

// A disc's key opened for reading.
class RegistryAlbumValues final : public AlbumValues {
  public:
    RegistryAlbumValues(Registry& registry, HKEY key) : registry_(registry), key_(key) {}
    std::optional<std::string> text(std::string_view name) const override;

  private:
    Registry& registry_;
    HKEY key_;
};

// The file name and extension of a path: what follows its last '\', '/' or ':'.
std::string file_name_of(std::string_view path);

// Fills album's artist, title and order, titles and play_list (both appended to); values is null when the
// disc has no key.
void read_album_values(const AlbumValues* values, const std::vector<std::string>& files, AlbumRecord& album,
                       Titles& titles, PlayList& play_list);

// The registry path of a disc's album.
std::string album_key_path(std::string_view disc_key);

void read_registry_album(Registry& registry, std::string_view disc_key, const std::vector<std::string>& files,
                         AlbumRecord& album, Titles& titles, PlayList& play_list);
// False when the key could not be created; other write failures are ignored.
bool write_registry_album(Registry& registry, std::string_view disc_key, AlbumRecord& album,
                          const Titles& titles, const PlayList& play_list);

}  // namespace orvix::deck
