/*
 * Turns a host folder into a disc image, refusing malformed input with a message instead of
 * repairing it. A manifest's text is cut into lines, each line is checked and stored by one parser
 * object, and a closing step checks the rules that span several lines. If the manifest names a
 * files folder, a recursive walk then collects that tree through the caller's reader, under limits
 * shared by the whole walk. The last step copies the manifest into the image, builds sector 16 and
 * sorts the files. It repeats none of the manifest checks, so it relies on the parser having run
 * first.
 */
#include "platform/drive/disc_image.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/drive/text_util.h"

namespace orvix::drive {

namespace {

constexpr size_t kMaxManifestBytes = 64 * 1024;
constexpr size_t kMaxLineLength = 8192;  // room for a full sector of hexadecimal digits
constexpr size_t kMaxLabelLength = 32;

// Splits a line into blank-separated words (at most a handful are ever meaningful).
std::vector<std::string_view> words_of(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size() && words.size() < 8) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        if (j > i) words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

// Accepts plain decimal digits, without sign or blanks; leading zeros are allowed, so "007" gives
// 7. On failure `out` keeps its old value.
bool parse_uint(std::string_view s, uint32_t max, uint32_t& out) {
    // Ten digits reach at most 9,999,999,999, which fits the 64-bit sum, so the comparison with
    // max below sees the true value and not a wrapped one.
    if (s.empty() || s.size() > 10) return false;
    uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    if (v > max) return false;
    out = static_cast<uint32_t>(v);
    return true;
}

bool two_digits(std::string_view s, uint32_t max, uint8_t& out) {
    uint32_t v = 0;
    if (s.size() != 2 || !parse_uint(s, max, v)) return false;
    out = static_cast<uint8_t>(v);
    return true;
}

// MM:SS:FF with two digits each, seconds below 60 and frames below 75.
bool parse_msf(std::string_view s, Msf& out) {
    return s.size() == 8 && s[2] == ':' && s[5] == ':' && two_digits(s.substr(0, 2), 99, out.minute) &&
           two_digits(s.substr(3, 2), 59, out.second) && two_digits(s.substr(6, 2), 74, out.frame);
}

// Bytes from 0x80 up fail whether char is signed or not: as negative values they miss the lower
// bound, as large values the upper one. A tab fails too.
bool label_char_ok(char c) {
    return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
}

// A file or folder name a disc can hold.
bool disc_name_ok(std::string_view name) {
    if (name.empty() || name.size() > 64 || name == "." || name == "..") return false;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7F) return false;
        if (std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) return false;
    }
    return true;
}

// Picks the last track whose start is at or before the block, which needs the starts to be rising.
// With starts at blocks 0 and 500, block 499 gives the first track and block 500 the second. The
// lead-out block itself is already outside. The result points into `tracks`, so it dies when that
// vector changes.
const DiscTrack* track_at(const std::vector<DiscTrack>& tracks, Msf leadout, int32_t lba) {
    if (tracks.empty() || lba < 0 || lba >= msf_to_lba(leadout)) return nullptr;
    const DiscTrack* found = &tracks.front();  // the pre-gap of track 1 belongs to it
    for (const DiscTrack& t : tracks)
        if (msf_to_lba(t.start) <= lba) found = &t;
    return found;
}

// Holds the state of one manifest parse. Feed it the lines in order through line(), stop at the
// first error, then call finish() once, since that moves the manifest out. The file name is kept
// as a view, so the caller's string must outlive the parser.
struct ManifestParser {
    explicit ManifestParser(std::string_view name) : file_name(name) {}
    std::string_view file_name;
    // Counts from 1 while lines are read; 0 means the message concerns the whole file and fail()
    // then leaves the number out.
    size_t line_no = 0;
    DiscManifest m;
    // Separate flags are needed because the manifest's defaults are also legal values: a serial of
    // 0 may have been given or omitted.
    bool seen_format = false, seen_label = false, seen_serial = false, seen_hint = false,
         seen_leadout = false, seen_sector16 = false, seen_files = false;

    Unexpected<std::string> fail(std::string_view problem) const {
        std::string msg(file_name);
        if (line_no > 0) msg += ":" + std::to_string(line_no);
        msg += ": ";
        msg += problem;
        return unexpected(std::move(msg));
    }

    static bool once(bool& seen) {
        if (seen) return false;
        seen = true;
        return true;
    }

    // Handles one line that the caller has already stripped of comments and outer blanks. The
    // version line must come first; the other keywords may come in any order, except that tracks
    // must follow each other by number. True means the line was taken, and the result never holds
    // false.
    Result<bool, std::string> line(std::string_view text) {
        const std::vector<std::string_view> w = words_of(text);
        if (w.empty()) return true;
        const std::string_view key = w[0];
        if (!seen_format) {
            if (key != "orvix-disc") return fail("the first line must be \"orvix-disc 1\"");
            if (w.size() != 2 || w[1] != "1")
                return fail("unknown manifest version (expected \"orvix-disc 1\")");
            seen_format = true;
            return true;
        }
        if (key == "orvix-disc") return fail("\"orvix-disc\" given twice");
        if (key == "label") {
            if (!once(seen_label)) return fail("\"label\" given twice");
            // The label runs to the end of the line, so it may hold blanks.
            std::string_view rest = trim(text);
            // Drops the keyword itself, 5 characters, which starts the trimmed text because it was
            // the first word. "label MY DISC" leaves "MY DISC", and a bare "label" leaves nothing
            // and is refused below.
            rest.remove_prefix(5);
            rest = trim(rest);
            if (rest.empty() || rest.size() > kMaxLabelLength)
                return fail("the label must have 1 to 32 characters");
            if (!std::all_of(rest.begin(), rest.end(), label_char_ok))
                return fail(
                    "the label holds a character other than printable ASCII (or a quote or backslash)");
            m.label = std::string(rest);
            return true;
        }
        if (key == "serial") {
            if (!once(seen_serial)) return fail("\"serial\" given twice");
            if (w.size() != 2 || w[1].size() != 8) return fail("the serial must be 8 hexadecimal digits");
            uint32_t v = 0;
            for (char c : w[1]) {
                const int d = hex_digit(c);
                if (d < 0) return fail("the serial must be 8 hexadecimal digits");
                // Each digit shifts in 4 bits, and exactly 8 digits fill the 32 bits without loss:
                // "1234ABCD" becomes 0x1234ABCD.
                v = v << 4 | static_cast<uint32_t>(d);
            }
            m.serial = v;
            return true;
        }
        if (key == "hint") {
            if (!once(seen_hint)) return fail("\"hint\" given twice");
            uint32_t v = 0;
            if (w.size() != 2 || !parse_uint(w[1], 15, v))
                return fail("the hint must be a number from 0 to 15");
            m.hint = static_cast<uint8_t>(v);
            return true;
        }
        if (key == "track") {
            uint32_t number = 0;
            if (w.size() != 4 || !parse_uint(w[1], 99, number) || number == 0)
                return fail("a track line reads \"track N audio|data MM:SS:FF\" with N from 1 to 99");
            // Numbers must run 1, 2, 3 without gaps, so a track's number is its index plus one.
            // This also refuses a repeated number.
            if (number != m.tracks.size() + 1)
                return fail("track " + std::to_string(number) + " is out of order (expected track " +
                            std::to_string(m.tracks.size() + 1) + ")");
            DiscTrack t;
            t.number = static_cast<uint8_t>(number);
            if (w[2] == "audio")
                t.data = false;
            else if (w[2] == "data")
                t.data = true;
            else
                return fail("track " + std::to_string(number) + ": the kind must be \"audio\" or \"data\"");
            if (!parse_msf(w[3], t.start))
                return fail("track " + std::to_string(number) +
                            ": the start must be MM:SS:FF (SS < 60, FF < 75)");
            // 00:02:00 is the address of logical block 0, so an earlier start would give track 1 a
            // negative block number.
            if (number == 1 && t.start < Msf{0, 2, 0}) return fail("track 1 cannot start before 00:02:00");
            // Strictly rising starts are what track_at() relies on, and they also rule out tracks
            // of zero length.
            if (number > 1 && !(m.tracks.back().start < t.start))
                return fail("track " + std::to_string(number) + " does not start after track " +
                            std::to_string(number - 1));
            m.tracks.push_back(t);
            return true;
        }
        if (key == "leadout") {
            if (!once(seen_leadout)) return fail("\"leadout\" given twice");
            if (w.size() != 2 || !parse_msf(w[1], m.leadout)) return fail("the lead-out must be MM:SS:FF");
            return true;
        }
        if (key == "sector16") {
            if (!once(seen_sector16)) return fail("\"sector16\" given twice");
            if (w.size() == 2 && w[1] == "iso") {
                m.sector16 = Sector16Kind::iso;
            } else if (w.size() == 2 && w[1] == "zero") {
                m.sector16 = Sector16Kind::zero;
            } else if (w.size() == 3 && w[1] == "hex") {
                const std::string_view hex = w[2];
                // 4096 digits make 2048 bytes, one full sector. Fewer are fine, because
                // build_disc_image() fills the rest with zeros.
                if (hex.size() % 2 != 0 || hex.size() > 2 * kSectorSize)
                    return fail("sector16 hex needs an even number of digits, at most 4096");
                m.sector16 = Sector16Kind::hex;
                for (size_t i = 0; i < hex.size(); i += 2) {
                    const int hi = hex_digit(hex[i]), lo = hex_digit(hex[i + 1]);
                    if (hi < 0 || lo < 0)
                        return fail("sector16 hex holds a character that is not a hexadecimal digit");
                    m.sector16_bytes.push_back(static_cast<uint8_t>(hi << 4 | lo));
                }
            } else {
                return fail("sector16 must be \"iso\", \"zero\" or \"hex DIGITS\"");
            }
            return true;
        }
        if (key == "files") {
            if (!once(seen_files)) return fail("\"files\" given twice");
            if (w.size() != 2 || !disc_name_ok(w[1]))
                return fail("files names one folder inside the image folder");
            m.files_folder = std::string(w[1]);
            return true;
        }
        // The unknown word is cut to 32 characters, so a very long line cannot flood the message.
        return fail("unknown keyword \"" + std::string(key.substr(0, 32)) + "\"");
    }

    // Checks what no single line can show: required lines, the lead-out's place and whether sector
    // 16 suits the tracks. Label, serial and files may be missing and keep their defaults; hint,
    // one track and the lead-out may not.
    Result<DiscManifest, std::string> finish() {
        line_no = 0;
        if (!seen_format) return fail("empty manifest (the first line must be \"orvix-disc 1\")");
        if (!seen_hint) return fail("no \"hint\" line");
        if (m.tracks.empty()) return fail("no \"track\" line");
        if (!seen_leadout) return fail("no \"leadout\" line");
        if (!(m.tracks.back().start < m.leadout))
            return fail("the lead-out is not after the last track's start");
        // Waits until the end because the sector16 line may stand before the track lines. A disc
        // with audio from 00:02:00 to 05:00:00 and data after it has block 16 in audio, so it gets
        // `none`, and a sector16 line is refused. A lead-out at or before block 16 gives no track
        // and the same outcome.
        const DiscTrack* t16 = track_at(m.tracks, m.leadout, 16);
        const bool data16 = t16 != nullptr && t16->data;
        if (!seen_sector16) {
            m.sector16 = data16 ? Sector16Kind::iso : Sector16Kind::none;
        } else if (!data16) {
            return fail("sector16 is given but logical block 16 is not in a data track");
        }
        const bool any_data =
            std::any_of(m.tracks.begin(), m.tracks.end(), [](const DiscTrack& t) { return t.data; });
        if (seen_files && !any_data) return fail("files are given but the disc has no data track");
        return std::move(m);
    }
};

// Fills exactly `width` bytes, padding with blanks and cutting longer text. The caller must make
// sure that at + width lies within the sector.
void append_field(std::vector<uint8_t>& s, size_t at, std::string_view text, size_t width) {
    for (size_t i = 0; i < width; ++i) s[at + i] = i < text.size() ? static_cast<uint8_t>(text[i]) : ' ';
}

// Writes 8 bytes, little-endian first and big-endian after, as ISO 9660 stores its numbers.
// 0x12345678 becomes 78 56 34 12 12 34 56 78.
void both_endian32(std::vector<uint8_t>& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        s[at + i] = static_cast<uint8_t>(v >> (8 * i));
        s[at + 7 - i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

// The 4-byte form of the same layout: 2048, or 0x0800, becomes 00 08 08 00.
void both_endian16(std::vector<uint8_t>& s, size_t at, uint16_t v) {
    s[at] = static_cast<uint8_t>(v);
    s[at + 1] = static_cast<uint8_t>(v >> 8);
    s[at + 2] = static_cast<uint8_t>(v >> 8);
    s[at + 3] = static_cast<uint8_t>(v);
}

class HostFolderReader final : public DiscFolderReader {
  public:
    Result<std::vector<uint8_t>, std::string> read_file(const std::string& path, size_t max_bytes) override {
        namespace fs = std::filesystem;
        std::error_code ec;
        // symlink_status describes the link itself, while status would follow it and hide that the
        // path is a link.
        const fs::file_status st = fs::symlink_status(path, ec);
        if (ec || !fs::exists(st)) return unexpected(path + ": no such file");
        if (fs::is_symlink(st)) return unexpected(path + ": symbolic links are not followed");
        if (!fs::is_regular_file(st)) return unexpected(path + ": not a regular file");
        const uintmax_t size = fs::file_size(path, ec);
        if (ec) return unexpected(path + ": cannot read its size");
        // Checked before the buffer is allocated, so an oversized file costs no memory. A file of
        // exactly max_bytes passes.
        if (size > max_bytes) return unexpected(path + ": file too large");
        std::ifstream in(path, std::ios::binary);
        if (!in) return unexpected(path + ": cannot be opened");
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
            return unexpected(path + ": read failed");
        return bytes;
    }

    Result<std::vector<FolderEntry>, std::string> list_folder(const std::string& path) override {
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::file_status st = fs::symlink_status(path, ec);
        if (ec || !fs::exists(st)) return unexpected(path + ": no such folder");
        if (fs::is_symlink(st)) return unexpected(path + ": symbolic links are not followed");
        if (!fs::is_directory(st)) return unexpected(path + ": not a folder");
        std::vector<FolderEntry> out;
        // The error-code forms keep a host failure from throwing. Any error ends the loop and is
        // reported after it, so a partial listing is not passed off as complete.
        for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::file_status es = it->symlink_status(ec);
            if (ec) break;
            const std::string name = it->path().filename().string();
            if (fs::is_symlink(es))
                return unexpected(path + "/" + name + ": symbolic links are not followed");
            if (!fs::is_directory(es) && !fs::is_regular_file(es))
                return unexpected(path + "/" + name + ": neither a file nor a folder");
            out.push_back({name, fs::is_directory(es)});
            // Bounds the memory a single huge folder can take before the walk sees it; the limit
            // for the whole tree is applied in TreeLoader::walk().
            if (out.size() > kMaxDiscEntries) return unexpected(path + ": too many entries");
        }
        if (ec) return unexpected(path + ": cannot be listed");
        return out;
    }
};

// Gathers one image's tree. Entries and byte total are shared by all levels of the recursion, so
// the limits hold for the whole tree; use a fresh loader for each image.
struct TreeLoader {
    explicit TreeLoader(DiscFolderReader& r) : reader(r) {}
    DiscFolderReader& reader;
    std::vector<DiscEntry> entries;
    size_t total_bytes = 0;

    // Adds a folder's contents, depth first, to `entries`. `host` is the path given to the reader
    // and `disc_prefix` the same place on the disc, empty at the top. The files folder itself
    // counts as depth 1, so depth 16 is read and 17 refused. After an error the entries gathered
    // so far stay behind and should not be used.
    Result<bool, std::string> walk(const std::string& host, const std::string& disc_prefix, int depth) {
        if (depth > kMaxDiscDepth) return unexpected(host + ": folders nested deeper than 16 levels");
        auto listed = reader.list_folder(host);
        if (!listed) return unexpected(listed.error());
        std::vector<FolderEntry> list = std::move(*listed);
        // Host listings come in any order; the disc's order must not depend on the host.
        std::sort(list.begin(), list.end(), [](const FolderEntry& a, const FolderEntry& b) {
            const std::string ua = to_upper(a.name), ub = to_upper(b.name);
            return ua != ub ? ua < ub : a.name < b.name;
        });
        // Comparing neighbours is enough, because sorting by the upper-case form first puts names
        // such as "Readme" and "README" side by side. DiscImage::find() ignores case, so it could
        // reach just one of such a pair.
        for (size_t i = 1; i < list.size(); ++i)
            if (equals_no_case(list[i - 1].name, list[i].name))
                return unexpected(host + ": \"" + list[i - 1].name + "\" and \"" + list[i].name +
                                  "\" differ only in case, which a disc cannot hold");
        for (const FolderEntry& e : list) {
            const std::string host_path = host + "/" + e.name;
            if (!disc_name_ok(e.name)) return unexpected(host_path + ": a name a disc cannot hold");
            if (entries.size() >= kMaxDiscEntries)
                return unexpected(host + ": more than 4096 files and folders");
            DiscEntry d;
            d.path = disc_prefix.empty() ? e.name : disc_prefix + "\\" + e.name;
            d.directory = e.directory;
            if (e.directory) {
                // The folder goes in before its contents, and as a copy, because d.path is still
                // needed as the prefix for the next level.
                entries.push_back(d);
                auto sub = walk(host_path, d.path, depth + 1);
                if (!sub) return sub;
            } else {
                auto bytes = reader.read_file(host_path, kMaxDiscFileBytes);
                if (!bytes) return unexpected(bytes.error());
                // The total is tested after the read, so memory may exceed the limit by at most
                // one file, itself held to 16 MiB.
                total_bytes += bytes->size();
                if (total_bytes > kMaxDiscTotalBytes)
                    return unexpected(host_path + ": the files exceed 64 MiB");
                d.bytes = std::move(*bytes);
                entries.push_back(std::move(d));
            }
        }
        return true;
    }
};

}  // namespace

const DiscTrack* DiscImage::track_of_lba(int32_t lba) const {
    return track_at(tracks, leadout, lba);
}

// Brings the request to the stored form, then searches linearly: "/vcd/info.vcd" becomes
// "VCD\INFO.VCD". Leading separators are dropped but a trailing one is not, so "VCD\" does not
// match the folder "VCD". The result points into `files` and is valid while that vector is
// unchanged.
const DiscEntry* DiscImage::find(std::string_view path) const {
    std::string want;
    for (char c : path) want += (c == '/') ? '\\' : ascii_upper(c);
    while (!want.empty() && want.front() == '\\') want.erase(want.begin());
    for (const DiscEntry& e : files)
        if (to_upper(e.path) == want) return &e;
    return nullptr;
}

bool DiscImage::has_data_track() const {
    return std::any_of(tracks.begin(), tracks.end(), [](const DiscTrack& t) { return t.data; });
}
bool DiscImage::has_audio_track() const {
    return std::any_of(tracks.begin(), tracks.end(), [](const DiscTrack& t) { return !t.data; });
}

Result<DiscManifest, std::string> parse_disc_manifest(std::string_view text, std::string_view file_name) {
    ManifestParser p(file_name);
    // Nothing has been counted yet, so this message carries no line number.
    if (text.size() > kMaxManifestBytes) return p.fail("manifest larger than 64 KiB");
    while (!text.empty()) {
        ++p.line_no;
        const size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        if (line.size() > kMaxLineLength) return p.fail("line longer than 8192 characters");
        // Runs before comments are skipped, so a comment must also be printable ASCII. Carriage
        // returns pass here so that files with CRLF line ends can be read.
        for (char c : line)
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r') ||
                static_cast<unsigned char>(c) >= 0x7F)
                return p.fail("a character other than printable ASCII");
        line = trim(line);
        if (line.empty() || line.front() == '#') continue;
        auto ok = p.line(line);
        if (!ok) return unexpected(ok.error());
    }
    return p.finish();
}

// Builds one whole sector, with offsets counted from 0 and unset bytes left zero. The label is
// stored in upper case in a field of 32 characters, the same as the manifest's limit, so a checked
// label is not cut.
std::vector<uint8_t> iso_primary_volume_descriptor(std::string_view label, uint32_t blocks) {
    std::vector<uint8_t> s(kSectorSize, 0);
    s[0] = 1;  // primary volume descriptor
    append_field(s, 1, "CD001", 5);
    s[6] = 1;
    append_field(s, 8, "ORVIX", 32);  // system identifier
    append_field(s, 40, to_upper(label), 32);
    both_endian32(s, 80, blocks);  // volume space size
    both_endian16(s, 120, 1);      // volume set size
    both_endian16(s, 124, 1);      // volume sequence number
    both_endian16(s, 128, kSectorSize);
    s[881] = 1;  // file structure version
    return s;
}

DiscImage build_disc_image(std::string name, const DiscManifest& manifest, std::vector<DiscEntry> files) {
    DiscImage d;
    d.name = std::move(name);
    d.label = manifest.label;
    d.serial = manifest.serial;
    d.hint = manifest.hint;
    d.tracks = manifest.tracks;
    d.leadout = manifest.leadout;
    switch (manifest.sector16) {
        case Sector16Kind::none:
            break;
        case Sector16Kind::iso:
            // The volume size is the lead-out's block number, so it covers the whole disc, audio
            // tracks included. The cast is sound for a checked manifest, whose lead-out lies after
            // block 0.
            d.sector16 = iso_primary_volume_descriptor(manifest.label,
                                                       static_cast<uint32_t>(msf_to_lba(manifest.leadout)));
            break;
        case Sector16Kind::zero:
            d.sector16.assign(kSectorSize, 0);
            break;
        case Sector16Kind::hex:
            d.sector16 = manifest.sector16_bytes;
            d.sector16.resize(kSectorSize, 0);
            break;
    }
    // A folder's path is a prefix of the paths inside it and a prefix sorts first, so "VCD" comes
    // before "VCD\INFO.VCD". The comparison is by character and does take case into account.
    std::sort(files.begin(), files.end(),
              [](const DiscEntry& a, const DiscEntry& b) { return a.path < b.path; });
    d.files = std::move(files);
    return d;
}

std::unique_ptr<DiscFolderReader> make_host_folder_reader() {
    return std::make_unique<HostFolderReader>();
}

// Reads the manifest first, so a bad one is refused before any other file is touched. Without a
// "files" line the image simply has no files. The folder path as given becomes the image's name.
Result<DiscImage, std::string> load_disc_image_folder(const std::string& folder, DiscFolderReader& reader) {
    const std::string manifest_path = folder + "/" + kManifestName;
    auto text = reader.read_file(manifest_path, kMaxManifestBytes);
    if (!text) return unexpected(text.error());
    const std::string_view view(reinterpret_cast<const char*>(text->data()), text->size());
    auto manifest = parse_disc_manifest(view, manifest_path);
    if (!manifest) return unexpected(manifest.error());
    TreeLoader tree(reader);
    if (!manifest->files_folder.empty()) {
        auto ok = tree.walk(folder + "/" + manifest->files_folder, "", 1);
        if (!ok) return unexpected(ok.error());
    }
    return build_disc_image(folder, *manifest, std::move(tree.entries));
}

}  // namespace orvix::drive
