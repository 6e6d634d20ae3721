#include "webnav/parser/link_table.h"

#include <climits>
#include <new>

#include "webnav/parser/char_class.h"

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
    base_.assign(url);
    size_t slash = base_.rfind('/');
    if (slash != std::string::npos && slash + 1 == base_.size()) return;
    size_t dot = base_.rfind('.');
    if (dot == std::string::npos) return;
    size_t extension = base_.size() - dot;  // the dot included
    if (extension == 4 || extension == 5) {
        // A page such as ".../index.html": its links are relative to its directory.
        base_.resize(slash == std::string::npos ? 0 : slash + 1);
    }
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
    size_t scheme_end = url_.find("://");
    long p = scheme_end == std::string::npos ? -1 : static_cast<long>(scheme_end);
    if (p < 2 || p > 6) {
        // Relative: meaningless without a base, so the link is dropped and the table left alone.
        if (base_.empty()) return;
        url_.insert(0, base_);
    }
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
