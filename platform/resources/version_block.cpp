/*
 * Turns a VersionInfo into one byte vector of nested records, and finds a value in such a block by
 * its path. Writing appends: a record is opened with a length of zero, its value and children
 * follow, and closing it fills in the length, so children must be closed before their parent.
 * Reading goes the other way, checking each record against the end of its parent before stepping
 * into it. Both sides align offsets counted from the start of the block, so they agree wherever
 * the buffer lies in memory.
 */
#include "platform/resources/version_block.h"

#include <cstring>
#include <string>

#include "platform/core/text.h"

namespace orvix {

namespace {

constexpr uint16_t kBinary = 0, kText = 1;

class Builder {
  public:
    // Starts a record; returns its offset, for finish() to write the length into.
    size_t open(std::string_view key, uint16_t value_length, uint16_t type) {
        // Padding ahead of a record falls after the previous sibling was closed, so it counts in
        // the parent's length but not in the sibling's.
        align();
        const size_t at = out.size();
        u16(0), u16(value_length), u16(type);
        // Going through uint8_t keeps a byte of 0x80 or more from being sign-extended into a unit
        // such as 0xFFE9.
        for (char c : key) u16(static_cast<uint8_t>(c));
        u16(0);
        align();
        return at;
    }
    // Must run after everything inside the record has been appended, since the length is simply
    // the distance from its start to the current end. Only 16 bits are stored; parse_version
    // refuses larger layouts.
    void finish(size_t at) {
        const size_t length = out.size() - at;
        out[at] = static_cast<uint8_t>(length);
        out[at + 1] = static_cast<uint8_t>(length >> 8);
    }
    void u16(uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v) {
        u16(static_cast<uint16_t>(v));
        u16(static_cast<uint16_t>(v >> 16));
    }
    void align() {
        while (out.size() % 4) out.push_back(0);
    }

    std::vector<uint8_t> out;
};

uint16_t read_u16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

struct Node {
    size_t start = 0, end = 0;  // the record, children included
    uint16_t value_length = 0, type = 0;
    std::string key;
    size_t value = 0;     // offset of the value
    size_t children = 0;  // offset of the first child
};

// Rounds up to a multiple of 4: 30 becomes 32, and 32 stays 32.
size_t align4(size_t v) {
    return (v + 3) & ~size_t{3};
}

// Reads the record at `at`, which must lie within [at, limit).
bool read_node(const uint8_t* b, size_t at, size_t limit, Node* n) {
    if (at + 6 > limit) return false;
    const size_t length = read_u16(b + at);
    // The minimum of 6 also guarantees progress: a walk over siblings moves forward by at least
    // one header each time.
    if (length < 6 || at + length > limit) return false;
    n->start = at;
    n->end = at + length;
    n->value_length = read_u16(b + at + 2);
    n->type = read_u16(b + at + 4);
    n->key.clear();
    size_t p = at + 6;
    for (;; p += 2) {
        // The key's terminator has to lie inside the record, so an unterminated key fails here
        // instead of running into the next record.
        if (p + 2 > n->end) return false;
        const uint16_t unit = read_u16(b + p);
        if (unit == 0) break;
        n->key += unit < 0x100 ? static_cast<char>(unit) : '?';
    }
    n->value = align4(p + 2);
    // Text lengths count UTF-16 units, binary ones bytes: "1.0" is stored with length 4 and takes
    // 8 bytes.
    const size_t value_bytes = n->type == kText ? size_t{n->value_length} * 2 : n->value_length;
    if (n->value + value_bytes > n->end) return false;
    // For a record without children this may lie past `end`, which the caller's loop treats as no
    // children.
    n->children = align4(n->value + value_bytes);
    return true;
}

}  // namespace

std::vector<uint8_t> layout_version_block(const VersionInfo& v) {
    Builder b;
    const size_t root = b.open("VS_VERSION_INFO", sizeof(VS_FIXEDFILEINFO), kBinary);
    // The order is that of VS_FIXEDFILEINFO: 13 values of 4 bytes make the 52 announced as the
    // value length. The two closing zeros are the file date.
    for (uint32_t f : {kFixedFileInfoSignature, 0x00010000u, v.file_version_ms, v.file_version_ls,
                       v.product_version_ms, v.product_version_ls, v.file_flags_mask, v.file_flags, v.file_os,
                       v.file_type, v.file_subtype, 0u, 0u})
        b.u32(f);
    if (!v.strings.empty()) {
        const size_t info = b.open("StringFileInfo", 0, kText);
        for (const auto& [language, values] : v.strings) {
            const size_t table = b.open(language, 0, kText);
            for (const auto& [key, text] : values) {
                const size_t entry = b.open(key, static_cast<uint16_t>(text.size() + 1), kText);
                for (char c : text) b.u16(static_cast<uint8_t>(c));
                b.u16(0);
                b.finish(entry);
            }
            b.finish(table);
        }
        b.finish(info);
    }
    if (!v.translations.empty()) {
        const size_t info = b.open("VarFileInfo", 0, kText);
        const size_t var = b.open("Translation", static_cast<uint16_t>(4 * v.translations.size()), kBinary);
        for (auto [language, code_page] : v.translations) b.u16(language), b.u16(code_page);
        b.finish(var);
        b.finish(info);
    }
    b.finish(root);
    return std::move(b.out);
}

bool query_version_block(void* block, std::string_view sub_block, void** value, uint32_t* length) {
    if (!block || !value || !length) return false;
    auto* b = static_cast<uint8_t*>(block);
    Node node;
    // The block's own length word serves as the limit, so the caller's buffer must really hold
    // that many bytes.
    if (!read_node(b, 0, read_u16(b), &node)) return false;
    const size_t block_size = node.end;
    size_t i = 0;
    for (;;) {
        while (i < sub_block.size() && sub_block[i] == '\\') ++i;
        // A path that is empty or only backslashes stops here with the root still selected;
        // repeated backslashes count as one.
        if (i >= sub_block.size()) break;
        const size_t slash = std::min(sub_block.find('\\', i), sub_block.size());
        const std::string_view key = sub_block.substr(i, slash - i);
        i = slash;
        bool found = false;
        // Scans the children for the key. Assigning the match to `node` changes the loop's own
        // bounds, but `found` ends the loop before they are used again.
        for (size_t at = node.children; at < node.end && !found;) {
            Node child;
            if (!read_node(b, at, node.end, &child)) return false;
            found = iequals(child.key, key);
            if (found) node = child;
            at = align4(child.end);
        }
        if (!found) return false;
    }
    // A text record of length zero, such as a string table, skips the copy and gives a pointer
    // into the block with length 0.
    if (node.type == kText && node.value_length > 0) {
        // The single-byte copy goes to the spare half, at half the text's own offset: copies never overlap.
        char* text = reinterpret_cast<char*>(b + block_size + node.value / 2);
        // In a block of 200 bytes, a 4-character text at offset 120 is read from 120 to 127 and
        // written to 260 to 263.
        for (size_t k = 0; k < node.value_length; ++k) {
            const uint16_t unit = read_u16(b + node.value + 2 * k);
            text[k] = unit < 0x100 ? static_cast<char>(unit) : '?';
        }
        // The last character is overwritten so that the result is terminated whatever the block
        // held; the length check above keeps this index from going below zero.
        text[node.value_length - 1] = '\0';
        *value = text;
        *length = node.value_length;
        return true;
    }
    *value = b + node.value;
    *length = node.value_length;
    return true;
}

}  // namespace orvix
