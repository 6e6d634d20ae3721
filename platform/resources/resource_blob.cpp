/*
 * Turns a ResourceSet into one flat run of bytes and back. Writer and Reader mirror each other
 * field by field, and the bytes carry no field names, so a change of order or width on one side
 * needs the same change on the other and a new kResourceBlobVersion. Reading goes straight through
 * without a check after each field: the first fault is kept, later reads yield zeros and the loops
 * stop, and the error is answered at the end in place of the set.
 */
#include "platform/resources/resource_blob.h"

#include <optional>
#include <string_view>

#include "platform/core/byte_writer.h"

namespace orvix {

namespace {

constexpr std::string_view kMagic = "ORVXRES";
constexpr int kMaxMenuNesting = 16;

class Writer : public ByteWriter {
  public:
    // Negative values go out as two's complement, -1 as FF FF FF FF, and the casts in the reader's
    // i32 bring them back.
    void i32(int v) { u32(static_cast<uint32_t>(v)); }
    void count(size_t n) { u32(static_cast<uint32_t>(n)); }
    void bytes(std::span<const uint8_t> b) {
        count(b.size());
        out.insert(out.end(), b.begin(), b.end());
    }
    void str(const std::string& s) { bytes({reinterpret_cast<const uint8_t*>(s.data()), s.size()}); }
    // A number-or-text value (names, classes, control texts): a tag byte, then the one it holds.
    template <typename Number>
    void number_or_text(const std::variant<Number, std::string>& v) {
        u8(static_cast<uint8_t>(v.index()));
        if (v.index() == 0)
            u16(std::get<0>(v));
        else
            str(std::get<1>(v));
    }
    // ControlText holds its text first and its number second, the reverse of the names above, so
    // the index is flipped to keep one meaning for the tag. The number 5 becomes 00 05 00, and
    // "OK" becomes 01, the length 2 in four bytes, then 4F 4B.
    void control_text(const ControlText& t) {
        u8(static_cast<uint8_t>(t.index() == 0 ? 1 : 0));
        if (t.index() == 0)
            str(std::get<0>(t));
        else
            u16(std::get<1>(t));
    }

    void dialog(const DialogTemplate& d) {
        u8(d.extended);
        u32(d.style), u32(d.ex_style);
        i32(d.x), i32(d.y), i32(d.cx), i32(d.cy);
        str(d.caption);
        u8(d.menu.has_value());
        if (d.menu) number_or_text(*d.menu);
        u8(d.window_class.has_value());
        if (d.window_class) number_or_text(*d.window_class);
        i32(d.font_size), i32(d.font_weight), u8(d.font_italic);
        str(d.font_face);
        u32(d.help_id);
        count(d.controls.size());
        for (const auto& c : d.controls) {
            number_or_text(c.class_name);
            control_text(c.text);
            u32(c.id), u32(c.style), u32(c.ex_style);
            i32(c.x), i32(c.y), i32(c.cx), i32(c.cy);
            u32(c.help_id);
        }
    }

    // An item is followed directly by its own popup list, so an item without a popup ends in a
    // count of 0. The reader relies on that count being there for each item.
    void menu_items(const std::vector<MenuTemplate::Item>& items) {
        count(items.size());
        for (const auto& item : items) {
            str(item.text);
            u32(item.id), u32(item.flags);
            menu_items(item.popup);
        }
    }

    void version(const VersionInfo& v) {
        for (uint32_t f : {v.file_version_ms, v.file_version_ls, v.product_version_ms, v.product_version_ls,
                           v.file_flags_mask, v.file_flags, v.file_os, v.file_type, v.file_subtype})
            u32(f);
        count(v.strings.size());
        for (const auto& [block, values] : v.strings) {
            str(block);
            count(values.size());
            for (const auto& [key, value] : values) str(key), str(value);
        }
        count(v.translations.size());
        for (auto [language, code_page] : v.translations) u16(language), u16(code_page);
    }
};

// Reads with bounds; after the first fault every read answers zero values and `error` says where it was.
class Reader {
  public:
    explicit Reader(std::span<const uint8_t> b) : b_(b) {}

    bool ok() const { return !error; }
    bool done() const { return pos_ == b_.size(); }
    // Later faults follow from the first, so only that one is kept. The offset is where reading
    // stands: for a bad flag, tag or count that is just after the value.
    void fail(std::string reason) {
        if (!error) error = "offset " + std::to_string(pos_) + ": " + reason;
    }

    uint8_t u8() {
        if (!need(1)) return 0;
        return b_[pos_++];
    }
    // The low byte is read in its own statement because the operands of | have no fixed order of
    // evaluation; u32 does the same.
    uint16_t u16() {
        const uint16_t lo = u8();
        return static_cast<uint16_t>(lo | u8() << 8);
    }
    uint32_t u32() {
        const uint32_t lo = u16();
        return lo | static_cast<uint32_t>(u16()) << 16;
    }
    int i32() { return static_cast<int>(static_cast<int32_t>(u32())); }
    bool flag() {
        const uint8_t v = u8();
        if (v > 1) fail("bad flag");
        return v == 1;
    }
    // A count of entries of at least `min_size` bytes each: more than the bytes left can hold is a fault.
    size_t count(size_t min_size) {
        // Dividing the bytes left avoids an overflowing product. With 100 bytes left and entries
        // of at least 16, a count of 6 passes and 7 is a fault. A fault gives 0, so the caller's
        // loop does not run.
        const uint32_t n = u32();
        if (ok() && n > (b_.size() - pos_) / min_size) {
            fail("count " + std::to_string(n) + " exceeds the data");
            return 0;
        }
        return ok() ? n : 0;
    }
    std::vector<uint8_t> bytes() {
        const uint32_t n = u32();
        // The length is checked before the vector is made, so a huge one costs no memory.
        if (!need(n)) return {};
        std::vector<uint8_t> v(b_.begin() + static_cast<std::ptrdiff_t>(pos_),
                               b_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
        pos_ += n;
        return v;
    }
    std::string str() {
        auto v = bytes();
        return std::string(v.begin(), v.end());
    }
    template <typename Number>
    std::variant<Number, std::string> number_or_text() {
        const uint8_t tag = u8();
        if (tag == 0) return u16();
        if (tag != 1) fail("bad name tag");
        return str();
    }
    ControlText control_text() {
        const uint8_t tag = u8();
        if (tag == 0) return u16();
        if (tag != 1) fail("bad text tag");
        return str();
    }

    DialogTemplate dialog() {
        DialogTemplate d;
        d.extended = flag();
        // The comma operator runs left to right, so the fields are read in the order written.
        d.style = u32(), d.ex_style = u32();
        d.x = i32(), d.y = i32(), d.cx = i32(), d.cy = i32();
        d.caption = str();
        if (flag()) d.menu = number_or_text<uint16_t>();
        if (flag()) d.window_class = number_or_text<uint16_t>();
        d.font_size = i32(), d.font_weight = i32(), d.font_italic = flag();
        d.font_face = str();
        d.help_id = u32();
        const size_t n = count(2 + 1 + 4 * 9);
        for (size_t i = 0; i < n && ok(); ++i) {
            DialogControl c;
            c.class_name = number_or_text<uint16_t>();
            c.text = control_text();
            c.id = u32(), c.style = u32(), c.ex_style = u32();
            c.x = i32(), c.y = i32(), c.cx = i32(), c.cy = i32();
            c.help_id = u32();
            d.controls.push_back(std::move(c));
        }
        return d;
    }

    std::vector<MenuTemplate::Item> menu_items(int depth) {
        std::vector<MenuTemplate::Item> items;
        // The top list has depth 0 and each item reads a list one deeper, even an empty one. Items
        // may thus stand at depths 0 to 15, and a list at depth 16 has to be empty. The limit also
        // bounds the recursion.
        if (depth > kMaxMenuNesting) {
            fail("menus nested too deeply");
            return items;
        }
        const size_t n = count(4 * 4);
        for (size_t i = 0; i < n && ok(); ++i) {
            MenuTemplate::Item item;
            item.text = str();
            item.id = u32(), item.flags = u32();
            item.popup = menu_items(depth + 1);
            items.push_back(std::move(item));
        }
        return items;
    }

    VersionInfo version() {
        VersionInfo v;
        for (uint32_t* f :
             {&v.file_version_ms, &v.file_version_ls, &v.product_version_ms, &v.product_version_ls,
              &v.file_flags_mask, &v.file_flags, &v.file_os, &v.file_type, &v.file_subtype})
            *f = u32();
        const size_t blocks = count(8);
        for (size_t i = 0; i < blocks && ok(); ++i) {
            auto& values = v.strings[str()];
            const size_t n = count(8);
            for (size_t k = 0; k < n && ok(); ++k) {
                // The key needs its own statement: an assignment evaluates its right side first,
                // so values[str()] = str() would take the value for the key.
                std::string key = str();
                values[key] = str();
            }
        }
        const size_t pairs = count(4);
        for (size_t i = 0; i < pairs && ok(); ++i) {
            const uint16_t language = u16();
            v.translations.emplace_back(language, u16());
        }
        return v;
    }

    std::optional<std::string> error;

  private:
    bool need(size_t n) {
        if (!ok()) return false;
        // pos_ does not pass the end, so the subtraction cannot wrap, while pos_ + n could where
        // size_t has 32 bits.
        if (n > b_.size() - pos_) {
            fail("truncated");
            return false;
        }
        return true;
    }

    std::span<const uint8_t> b_;
    size_t pos_ = 0;
};

}  // namespace

std::vector<uint8_t> write_resource_blob(const ResourceSet& set) {
    Writer w;
    for (char c : kMagic) w.u8(static_cast<uint8_t>(c));
    w.u8(kResourceBlobVersion);
    w.count(set.strings.size());
    for (const auto& [id, text] : set.strings) w.u16(id), w.str(text);
    for (const auto* table : {&set.bitmaps, &set.icons, &set.cursors}) {
        w.count(table->size());
        for (const auto& [name, bytes] : *table) w.number_or_text(name), w.bytes(bytes);
    }
    w.count(set.dialogs.size());
    for (const auto& [name, d] : set.dialogs) w.number_or_text(name), w.dialog(d);
    w.count(set.menus.size());
    for (const auto& [name, m] : set.menus) w.number_or_text(name), w.menu_items(m.items);
    w.count(set.accelerators.size());
    for (const auto& [name, table] : set.accelerators) {
        w.number_or_text(name);
        w.count(table.size());
        for (const auto& a : table) w.u8(a.flags), w.u16(a.key), w.u16(a.cmd);
    }
    w.u8(set.version.has_value());
    if (set.version) w.version(*set.version);
    // A member is not moved implicitly on return, so without std::move the whole blob would be
    // copied.
    return std::move(w.out);
}

Result<ResourceSet, std::string> read_resource_blob(std::span<const uint8_t> bytes) {
    Reader r(bytes);
    for (char c : kMagic)
        if (r.u8() != static_cast<uint8_t>(c)) return unexpected(std::string("not a resource blob"));
    // When the data ends right after the magic, this message is skipped: the counts below read as
    // 0 and the answer is "offset 7: truncated".
    if (const uint8_t version = r.u8(); r.ok() && version != kResourceBlobVersion)
        return unexpected("resource blob version " + std::to_string(version) + " is not " +
                          std::to_string(kResourceBlobVersion));
    ResourceSet set;
    auto unique = [&](bool inserted) {
        if (!inserted) r.fail("duplicate entry");
    };
    // The minimum is an id of 2 bytes and a length of 4. The tables below pass their own: 7 for an
    // image is a 3-byte number name and a length, and 3 for a dialog or menu counts the name
    // alone.
    const size_t strings = r.count(6);
    for (size_t i = 0; i < strings && r.ok(); ++i) {
        // Read before the emplace call, since the order in which arguments are evaluated is not
        // fixed.
        const uint16_t id = r.u16();
        unique(set.strings.emplace(id, r.str()).second);
    }
    for (auto* table : {&set.bitmaps, &set.icons, &set.cursors}) {
        const size_t n = r.count(7);
        for (size_t i = 0; i < n && r.ok(); ++i) {
            auto name = r.number_or_text<uint16_t>();
            unique(table->emplace(std::move(name), r.bytes()).second);
        }
    }
    const size_t dialogs = r.count(3);
    for (size_t i = 0; i < dialogs && r.ok(); ++i) {
        auto name = r.number_or_text<uint16_t>();
        unique(set.dialogs.emplace(std::move(name), r.dialog()).second);
    }
    const size_t menus = r.count(3);
    for (size_t i = 0; i < menus && r.ok(); ++i) {
        auto name = r.number_or_text<uint16_t>();
        unique(set.menus.emplace(std::move(name), MenuTemplate{r.menu_items(0)}).second);
    }
    const size_t tables = r.count(3);
    for (size_t i = 0; i < tables && r.ok(); ++i) {
        auto name = r.number_or_text<uint16_t>();
        // An entry is exactly 5 bytes, flags 1 and key and command 2 each. Once the count passes,
        // the loop cannot run out of data, and the table's size is bounded by the bytes left.
        AcceleratorTable table(r.count(5));
        for (auto& a : table) a.flags = r.u8(), a.key = r.u16(), a.cmd = r.u16();
        unique(set.accelerators.emplace(std::move(name), std::move(table)).second);
    }
    if (r.flag()) set.version = r.version();
    // The blob has to end exactly here. Checking this only after a faultless read keeps the real
    // cause from being reported as trailing bytes.
    if (r.ok() && !r.done()) r.fail("trailing bytes");
    if (r.error) return unexpected(*r.error);
    return set;
}

}  // namespace orvix
