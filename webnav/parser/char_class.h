// Byte classes of the link parser, as the C library defines them in its default locale: white space is
// blank, tab, newline, vertical tab, form feed and carriage return; name characters are ASCII letters and
// digits. Bytes from 0x80 up belong to neither, whatever the page's character set.
#pragma once

namespace orvix::webnav {

inline bool is_space(unsigned char c) {
    return c == ' ' || static_cast<unsigned>(c - '\t') < 5u;
}

inline bool is_name_char(unsigned char c) {
    return static_cast<unsigned>((c | 0x20) - 'a') < 26u || static_cast<unsigned>(c - '0') < 10u;
}

}  // namespace orvix::webnav
