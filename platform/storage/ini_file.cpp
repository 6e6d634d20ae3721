/*
 * Parses initialisation text into a flat list of lines, edits that list, and answers profile calls
 * from it. A section is not an object of its own but the run of lines from its header to the next
 * one, which find_section works out anew for each lookup or edit. IniFiles keeps no parsed
 * document: a read resolves the name, loads and parses the file, then copies the answer out. A
 * write does the same, changes the document and stores the whole text again, so unchanged lines
 * must survive in their raw form.
 */
#include "platform/storage/ini_file.h"

#include <cstring>

#include "platform/storage/registry.h"

namespace orvix {

namespace {

std::string_view trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t");
    // Blanks alone give an empty view, so the arithmetic below never runs on npos. The result
    // points into the caller's text and must not outlive it.
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

std::string unquote(std::string_view v) {
    // The length check keeps a single quote character from counting as both ends of a pair. One
    // pair is removed at most, and blanks inside the quotes stay.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return std::string(v.substr(1, v.size() - 2));
    }
    return std::string(v);
}

// Copies a list of names or lines, each terminated, plus the final zero; whole items only. Answers the
// length without the final zero, or size - 2 when something did not fit.
uint32_t copy_list(const std::vector<std::string>& items, char* buffer, uint32_t size) {
    if (!buffer || size == 0) return 0;
    // One byte holds just the final zero. Going on would make size - 2 wrap round to a huge count
    // when an item did not fit.
    if (size == 1) {
        buffer[0] = 0;
        return 0;
    }
    uint32_t used = 0;
    bool cut = false;
    for (const auto& item : items) {
        // The item, its zero and the final zero must fit.
        if (used + item.size() + 2 > size) {
            cut = true;
            break;
        }
        std::memcpy(buffer + used, item.data(), item.size());
        used += static_cast<uint32_t>(item.size());
        buffer[used++] = 0;
    }
    buffer[used] = 0;
    // An empty list still ends in two zeros, so a caller that walks item by item finds the end at
    // once.
    if (used == 0 && size >= 2) buffer[1] = 0;
    // "ab" and "c" need 6 bytes: with size 6 both fit and the answer is 5. With size 5 the second
    // fails the test (3 + 1 + 2 > 5), the buffer keeps "ab", and the answer is 3. A cut answer
    // tells the caller about the size, not how many bytes were filled.
    return cut ? size - 2 : used;
}

}  // namespace

IniDocument IniDocument::parse(std::string_view text) {
    IniDocument doc;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string_view raw =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end == std::string_view::npos ? text.size() : end + 1;
        // The carriage return is dropped because text() adds a full line end to each line; kept,
        // it would double on every save.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        Line line{Kind::Other, std::string(raw), {}, {}};
        std::string_view t = trim(raw);
        // The bracket is tested before '=', so "[a=b]" is a header and not an entry. Without a
        // closing bracket the name runs to the end of the line; text after the bracket stays in
        // raw alone.
        if (!t.empty() && t[0] == '[') {
            size_t close = t.find(']');
            line.kind = Kind::Section;
            line.name = std::string(
                trim(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
        } else if (!t.empty() && t[0] != ';' && t.find('=') != std::string_view::npos) {
            // The first '=' splits the line, so a value may hold more of them: "a=b=c" gives key
            // "a" and value "b=c".
            size_t eq = t.find('=');
            line.kind = Kind::Entry;
            line.name = std::string(trim(t.substr(0, eq)));
            line.value = std::string(trim(t.substr(eq + 1)));
        }
        doc.lines_.push_back(std::move(line));
    }
    return doc;
}

std::optional<std::pair<size_t, size_t>> IniDocument::find_section(std::string_view section) const {
    std::string_view wanted = trim(section);
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == Kind::Section && names_equal(lines_[i].name, wanted)) {
            size_t end = i + 1;
            while (end < lines_.size() && lines_[end].kind != Kind::Section) ++end;
            // The header sits at first - 1, which remove_section relies on. A header with nothing
            // under it gives an empty range, not nullopt.
            return std::make_pair(i + 1, end);
        }
    }
    return std::nullopt;
}

std::optional<std::string> IniDocument::get(std::string_view section, std::string_view key) const {
    auto range = find_section(section);
    if (!range) return std::nullopt;
    std::string_view wanted = trim(key);
    for (size_t i = range->first; i < range->second; ++i) {
        if (lines_[i].kind == Kind::Entry && names_equal(lines_[i].name, wanted))
            return unquote(lines_[i].value);
    }
    return std::nullopt;
}

bool IniDocument::has_section(std::string_view section) const {
    return find_section(section).has_value();
}

std::vector<std::string> IniDocument::section_lines(std::string_view section) const {
    std::vector<std::string> out;
    auto range = find_section(section);
    if (!range) return out;
    for (size_t i = range->first; i < range->second; ++i) {
        const Line& line = lines_[i];
        // Lines come out in file order. Entries are rebuilt from their trimmed parts with any
        // quotes kept, unlike get, which takes them off.
        if (line.kind == Kind::Entry) {
            out.push_back(line.name + "=" + line.value);
        } else {
            std::string_view t = trim(line.raw);
            if (!t.empty() && t[0] != ';') out.emplace_back(t);
        }
    }
    return out;
}

std::vector<std::string> IniDocument::section_names() const {
    std::vector<std::string> out;
    for (const auto& line : lines_) {
        if (line.kind == Kind::Section) out.push_back(line.name);
    }
    return out;
}

std::vector<std::string> IniDocument::key_names(std::string_view section) const {
    std::vector<std::string> out;
    auto range = find_section(section);
    if (!range) return out;
    for (size_t i = range->first; i < range->second; ++i) {
        if (lines_[i].kind == Kind::Entry) out.push_back(lines_[i].name);
    }
    return out;
}

void IniDocument::set(std::string_view section, std::string_view key, std::string_view value) {
    std::string k(trim(key));
    // The raw text carries the value just as given, while the parsed copy is trimmed, so a lookup
    // before saving gives the same as one after loading the file again.
    Line entry{Kind::Entry, k + "=" + std::string(value), k, std::string(trim(value))};
    auto range = find_section(section);
    if (!range) {
        if (!lines_.empty() && !trim(lines_.back().raw).empty())
            lines_.push_back(Line{Kind::Other, "", {}, {}});
        std::string s(trim(section));
        lines_.push_back(Line{Kind::Section, "[" + s + "]", s, {}});
        lines_.push_back(std::move(entry));
        return;
    }
    // Starts right behind the header, which serves a section that has no lines yet. With a header
    // at 0, an entry at 1 and a blank at 2, the loop leaves 2, and the new entry goes in before
    // the blank.
    size_t insert_at = range->first;
    for (size_t i = range->first; i < range->second; ++i) {
        if (lines_[i].kind == Kind::Entry && names_equal(lines_[i].name, k)) {
            lines_[i] = std::move(entry);
            return;
        }
        // New keys go after the section's last non-blank line, before the blank lines that part sections.
        if (!trim(lines_[i].raw).empty()) insert_at = i + 1;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert_at), std::move(entry));
}

void IniDocument::remove_key(std::string_view section, std::string_view key) {
    auto range = find_section(section);
    if (!range) return;
    std::string_view wanted = trim(key);
    for (size_t i = range->first; i < range->second; ++i) {
        if (lines_[i].kind == Kind::Entry && names_equal(lines_[i].name, wanted)) {
            lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void IniDocument::remove_section(std::string_view section) {
    auto range = find_section(section);
    if (!range) return;
    // Takes the header along with its lines, including comments and the blanks before the next
    // section.
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->first - 1),
                 lines_.begin() + static_cast<std::ptrdiff_t>(range->second));
}

std::string IniDocument::text() const {
    std::string out;
    for (const auto& line : lines_) {
        out += line.raw;
        out += "\r\n";
    }
    return out;
}

std::string IniFiles::resolve(std::string_view file, std::string_view cwd) const {
    bool bare = file.find_first_of("\\/:") == std::string_view::npos;
    if (bare) return windows_dir_ + "\\" + std::string(file);
    auto full = fs_.full_path(file, cwd);
    // A path that cannot be made full is handed on as written, leaving the file call that follows
    // to report the error.
    return full ? *full : std::string(file);
}

std::optional<IniDocument> IniFiles::load(std::string_view file, std::string_view cwd) const {
    auto text = read_file(fs_, resolve(file, cwd), cwd, kMaxFileBytes);
    if (!text) return std::nullopt;
    return IniDocument::parse(*text);
}

uint32_t IniFiles::get_string(std::optional<std::string_view> section, std::optional<std::string_view> key,
                              std::string_view default_value, char* buffer, uint32_t size,
                              std::string_view file, std::string_view cwd) const {
    if (!buffer || size == 0) return 0;
    auto doc = load(file, cwd);
    // A missing section is decided first, so the key is then ignored. A file that could not be
    // read gives an empty list here, and the default further down.
    if (!section) return copy_list(doc ? doc->section_names() : std::vector<std::string>{}, buffer, size);
    if (!key) return copy_list(doc ? doc->key_names(*section) : std::vector<std::string>{}, buffer, size);
    std::optional<std::string> value = doc ? doc->get(*section, *key) : std::nullopt;
    std::string_view text = value ? std::string_view(*value) : default_value;
    // One byte is held back for the zero; size is at least 1 here. "mcicda.drv" read into 8 bytes
    // gives "mcicda." and the answer 7.
    auto n = static_cast<uint32_t>(std::min<size_t>(text.size(), size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return n;
}

std::string IniFiles::get_string(std::string_view section, std::string_view key,
                                 std::string_view default_value, std::string_view file,
                                 std::string_view cwd) const {
    auto doc = load(file, cwd);
    std::optional<std::string> value = doc ? doc->get(section, key) : std::nullopt;
    return value ? *value : std::string(default_value);
}

uint32_t IniFiles::get_int(std::string_view section, std::string_view key, uint32_t default_value,
                           std::string_view file, std::string_view cwd) const {
    auto doc = load(file, cwd);
    std::optional<std::string> value = doc ? doc->get(section, key) : std::nullopt;
    if (!value) return default_value;
    // Trimmed once more because taking off quotes can bare blanks that stood inside them.
    std::string_view v = trim(*value);
    if (!v.empty() && v[0] == '-') return 0;
    if (!v.empty() && v[0] == '+') v.remove_prefix(1);
    uint32_t n = 0;
    for (char c : v) {
        // Stops at the first character that is no digit: "12abc" gives 12, and "abc" gives 0
        // rather than the default, since the key does exist.
        if (c < '0' || c > '9') break;
        n = n * 10 + static_cast<uint32_t>(c - '0');  // wraps like the platform's 32-bit arithmetic
    }
    return n;
}

uint32_t IniFiles::get_section(std::string_view section, char* buffer, uint32_t size, std::string_view file,
                               std::string_view cwd) const {
    auto doc = load(file, cwd);
    return copy_list(doc ? doc->section_lines(section) : std::vector<std::string>{}, buffer, size);
}

bool IniFiles::write_string(std::string_view section, std::optional<std::string_view> key,
                            std::optional<std::string_view> value, std::string_view file,
                            std::string_view cwd) const {
    // A line break (or a bracket or '=' in a name) would let the text add or end sections and keys.
    auto breaks_line = [](std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; };
    if (breaks_line(section) || section.find(']') != std::string_view::npos) return false;
    if (key && (breaks_line(*key) || key->find('=') != std::string_view::npos)) return false;
    if (value && breaks_line(*value)) return false;
    std::string path = resolve(file, cwd);
    auto text = read_file(fs_, path, cwd, kMaxFileBytes);
    // Only a missing file may start from empty text. After another error, such as a file over the
    // size limit, going on would replace its contents with this one change.
    if (!text && text.error() != ERROR_FILE_NOT_FOUND) return false;
    IniDocument doc = IniDocument::parse(text ? *text : std::string());
    // A missing key wins over whatever value was passed: the whole section goes.
    if (!key) {
        doc.remove_section(section);
    } else if (!value) {
        doc.remove_key(section, *key);
    } else {
        doc.set(section, *key, *value);
    }
    // The full text is written back even when a delete found nothing to remove.
    return write_file(fs_, path, cwd, doc.text()) == ERROR_SUCCESS;
}

}  // namespace orvix
