#include "webnav/parser/link_table.h"

#include <climits>
#include <new>

#include "webnav/parser/char_class.h"
#include "webnav/parser/url_join.h"

namespace orvix::webnav {

int text_to_int(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && is_space(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX) return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}

void LinkTable::SetBase(std::string_view url) {
    try {
        set_base(url);
    } catch (const std::bad_alloc&) {
        out_of_memory();
    }
}

void LinkTable::set_base(std::string_view url) {
    while (!url.empty() && is_space(static_cast<unsigned char>(url.back()))) url.remove_suffix(1);
    page_url_.assign(url);
    base_ = page_directory(page_url_);
}

void LinkTable::Write(const char* data, size_t length) {
    // The table's own strings and maps allocate as links are recorded; running out ends the program the
    // same way as it does for the parser's buffers.
    try {
        sgml_.write(data, length);
    } catch (const std::bad_alloc&) {
        out_of_memory();
    }
}

void LinkTable::ReadFile(std::string_view path, PageFiles& files) {
    if (!files.open(path)) return;
    char block[kReadBlock];
    for (;;) {
        int n = files.read(block, kReadBlock);
        if (n < 0) break;
        Write(block, static_cast<size_t>(n));
        if (n < kReadBlock) break;
    }
    files.close();
}

std::optional<std::string> LinkTable::Lookup(int n) const {
    auto it = links_.find(n);
    if (it == links_.end()) return std::nullopt;
    return it->second;
}

void LinkTable::link_event(LinkEvent kind, std::optional<std::string_view> text) {
    switch (kind) {
        case LinkEvent::AnchorStart:
            // An HREF without a value gives an empty URL.
            url_.assign(text.value_or(std::string_view()));
            break;
        case LinkEvent::AnchorText:
            if (text) {
                text_.assign(*text);
            } else {
                text_ = url_;
            }
            break;
        case LinkEvent::AnchorEnd:
            commit();
            break;
        default:  // headings, lists and terms do not make links
            break;
    }
    if (listener_ != nullptr) listener_->link_event(kind, text);
}

void LinkTable::commit() {
    int n = text_to_int(text_);
    if (n == 0) return;
    // A relative link is meaningless without a page address: it is dropped and the table left alone.
    std::optional<std::string> joined = join_url(page_url_, url_);
    if (!joined) return;
    url_ = std::move(*joined);
    if (n == 1) {
        links_.clear();
        order_.clear();
        armed_ = url_.size() > 2;
    }
    if (armed_ && links_.find(n) == links_.end()) {
        links_.emplace(n, url_);
        order_.push_back(n);
    }
}

}  // namespace orvix::webnav
