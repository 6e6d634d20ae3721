/*
 * Matches names against wildcard patterns and does whole-file work on top of a FileSystem passed
 * in by the caller. The helpers keep no state between calls, and those that open a file close it
 * again before they return, on success and on failure alike. Reading and writing loop because one
 * call may move fewer bytes than asked. Errors are passed on as the interface gave them, apart
 * from the size limit that read_file checks itself.
 */
#include "platform/storage/file_system.h"

#include "platform/storage/registry.h"

namespace orvix {

namespace {

bool match_from(std::string_view name, std::string_view pattern) {
    // Iterative wildcard match with one backtrack point: linear in practice, no recursion depth to bound.
    size_t n = 0, p = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            // Lets the last star swallow one more character and tries again behind it. With
            // "abcbd" and "a*bd" the star first takes nothing and "b" fits, but "c" is not "d";
            // the name resumes at 2, then at 3, where "bd" fits to the end.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace

bool matches_pattern(std::string_view name, std::string_view pattern) {
    std::string n = fold_name(name), p = fold_name(pattern);
    if (match_from(n, p)) return true;
    // "NAME.*" also names "NAME", as on the platform ("*.*" lists everything).
    if (p.size() >= 2 && p.ends_with(".*") && n.find('.') == std::string::npos) {
        return match_from(n, std::string_view(p).substr(0, p.size() - 2));
    }
    return false;
}

bool file_exists(FileSystem& fs, std::string_view path, std::string_view cwd) {
    return fs.get_attributes(path, cwd).has_value();
}

Result<uint64_t, WinError> file_size(FileSystem& fs, std::string_view path, std::string_view cwd) {
    auto file = fs.open(path, cwd, FileOpen::Read);
    if (!file) return unexpected(file.error());
    auto size = fs.size(*file);
    fs.close(*file);
    return size;
}

Result<std::string, WinError> read_file(FileSystem& fs, std::string_view path, std::string_view cwd,
                                        uint64_t max_bytes) {
    auto file = fs.open(path, cwd, FileOpen::Read);
    if (!file) return unexpected(file.error());
    std::string contents;
    auto size = fs.size(*file);
    WinError rc = ERROR_SUCCESS;
    if (!size) {
        rc = size.error();
    } else if (*size > max_bytes) {
        rc = ERROR_NOT_ENOUGH_MEMORY;
    } else {
        contents.resize(*size);
        size_t done = 0;
        while (done < contents.size()) {
            auto got = fs.read(*file, contents.data() + done, static_cast<uint32_t>(contents.size() - done));
            if (!got) {
                rc = got.error();
                break;
            }
            // A file that ends before its stated size stops here, since reads of 0 would otherwise
            // loop for ever. The resize below then drops the unread tail.
            if (*got == 0) break;
            done += *got;
        }
        contents.resize(done);
    }
    fs.close(*file);
    if (rc != ERROR_SUCCESS) return unexpected(rc);
    return contents;
}

WinError write_file(FileSystem& fs, std::string_view path, std::string_view cwd, std::string_view contents) {
    auto file = fs.open(path, cwd, FileOpen::CreateAlways);
    if (!file) return file.error();
    WinError rc = ERROR_SUCCESS;
    size_t done = 0;
    while (done < contents.size()) {
        auto put = fs.write(*file, contents.data() + done, static_cast<uint32_t>(contents.size() - done));
        if (!put) {
            rc = put.error();
            break;
        }
        done += *put;
    }
    // Closing can fail too and its error counts, but an earlier write error is the one reported.
    WinError closed = fs.close(*file);
    return rc != ERROR_SUCCESS ? rc : closed;
}

}  // namespace orvix
