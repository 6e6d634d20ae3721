/*
 * Converts between a disc's registry values and the album record, title list and play list the
 * deck works with. Reading goes through the AlbumValues interface, where a null pointer stands for
 * a disc without a key, so one routine fills the lists in both cases. Writing puts the lists back
 * under the same value names and keeps the order text within the reader's limit. Both directions
 * build the key path with album_key_path and hold the opened key in a RegKey while they use it.
 */
#include "deck/registry_album.h"

#include <cassert>

#include "deck/order_text.h"

namespace orvix::deck {

namespace {

std::string known_or_unknown(std::optional<std::string> text) {
    if (!text || text->empty()) return "unknown";
    if (text->size() >= kMaxTitleBytes) text->resize(kMaxTitleBytes - 1);
    return *text;
}

// The stored order as far as the reader's buffer goes, without a number cut in two at its end.
std::string bounded_order(std::string order) {
    if (order.size() < kMaxOrderBytes) return order;
    // Index 3995 is the first character dropped. A blank there means the last number kept is
    // complete; anything else means it may continue past the cut. If the kept part already ends in
    // a blank, the trimming below removes nothing.
    bool cut_in_piece = order[kMaxOrderBytes - 1] != ' ';
    order.resize(kMaxOrderBytes - 1);
    if (cut_in_piece) {
        size_t blank = order.rfind(' ');
        // The blank itself stays, so a text cut as "12 13 1" becomes "12 13 ", each number still
        // followed by its blank.
        order.resize(blank == std::string::npos ? 0 : blank + 1);
    }
    return order;
}

void set_text(Registry& registry, HKEY key, std::string_view name, std::string_view text) {
    // Without the terminating zero: the stored length is the text's own.
    (void)registry.set_value(key, name, REG_SZ, text.data(), static_cast<uint32_t>(text.size()));
}

}  // namespace

std::optional<std::string> RegistryAlbumValues::text(std::string_view name) const {
    uint32_t type = REG_NONE;
    uint32_t size = 0;
    // The first query passes no buffer and learns only the type and size; the second fetches the
    // bytes.
    if (registry_.query_value(key_, name, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
    std::vector<uint8_t> data(size);
    if (size > 0 && registry_.query_value(key_, name, &type, data.data(), &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    // The second query may report fewer bytes than the first. The minimum lets the buffer shrink
    // but not grow.
    data.resize(std::min<size_t>(size, data.size()));
    return reg_sz_text(data);
}

std::string file_name_of(std::string_view path) {
    size_t cut = path.find_last_of("\\/:");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

void read_album_values(const AlbumValues* values, const std::vector<std::string>& files, AlbumRecord& album,
                       Titles& titles, PlayList& play_list) {
    if (!values) {
        album.artist = album.title = "unknown";
        for (size_t i = 0; i < files.size(); ++i) {
            titles.push_back(file_name_of(files[i]));
            play_list.push_back({static_cast<int32_t>(i + 1), files[i]});
        }
        return;
    }
    album.artist = known_or_unknown(values->text("artist"));
    album.title = known_or_unknown(values->text("title"));
    for (size_t i = 0; i < files.size(); ++i) {
        auto title = values->text(std::to_string(i + 1));
        if (title && title->size() >= kMaxTitleBytes) title->resize(kMaxTitleBytes - 1);
        // Only a missing title falls back to the file name; one stored as an empty text stays
        // empty.
        titles.push_back(title ? *title : file_name_of(files[i]));
    }
    auto order = values->text("order");
    // The key exists but holds no order, so the play list stays empty. This differs from a disc
    // without a key, which plays whole.
    if (!order || order->empty()) return;
    album.order = bounded_order(std::move(*order));
    for (auto piece : split_order(album.order)) {
        auto n = order_number(piece);
        // Testing for less than 1 first means the unsigned cast sees no negative number. With
        // three files, the order "3 1 7 3 " gives 3, 1, 3: the 7 is skipped and the repeat stays.
        if (!n || *n < 1 || static_cast<uint64_t>(*n) > files.size()) continue;  // no such file on the disc
        play_list.push_back({static_cast<int32_t>(*n), files[static_cast<size_t>(*n - 1)]});
    }
}

std::string album_key_path(std::string_view disc_key) {
    return std::string(kDeckKey) + "\\" + std::string(disc_key);
}

void read_registry_album(Registry& registry, std::string_view disc_key, const std::vector<std::string>& files,
                         AlbumRecord& album, Titles& titles, PlayList& play_list) {
    HKEY key = 0;
    if (disc_key.empty() ||
        registry.open_key(HKEY_CURRENT_USER, album_key_path(disc_key), KEY_READ, &key) != ERROR_SUCCESS) {
        read_album_values(nullptr, files, album, titles, play_list);
        return;
    }
    RegKey closer(registry, key);
    RegistryAlbumValues values(registry, key);
    read_album_values(&values, files, album, titles, play_list);
}

bool write_registry_album(Registry& registry, std::string_view disc_key, AlbumRecord& album,
                          const Titles& titles, const PlayList& play_list) {
    HKEY key = 0;
    if (disc_key.empty() || registry.create_key(HKEY_CURRENT_USER, album_key_path(disc_key), KEY_ALL_ACCESS,
                                                &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    RegKey closer(registry, key);
    set_text(registry, key, "artist", album.artist);
    set_text(registry, key, "title", album.title);
    for (size_t i = 0; i < titles.size(); ++i) set_text(registry, key, std::to_string(i + 1), titles[i]);

    std::string order;
    for (const auto& entry : play_list) {
        std::string piece = std::to_string(entry.number) + ' ';
        // Only as much as a reader takes in: a longer order would lose its tail, or be cut mid-number.
        if (order.size() + piece.size() > kMaxOrderBytes - 1) break;
        order += piece;
    }
    assert(order.size() < kMaxOrderBytes);
    set_text(registry, key, "order", order);
    // The record takes the order as it was stored, so it matches the registry even when the last
    // entries did not fit.
    album.order = order;
    return true;
}

}  // namespace orvix::deck
