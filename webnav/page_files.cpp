/*
 * Gives the link parser access to files on the emulated disk, one open file at a time.
 * read_local_page hands such a source to the link table and then reports the byte total under the
 * page's URL.
 */
#include "webnav/page_files.h"

#include "platform/core/system.h"
#include "platform/internet/internet.h"
#include "platform/storage/file_system.h"

namespace orvix::webnav {

bool EmulatedPageFiles::open(std::string_view path) {
    close();
    System& s = sys();
    auto file = s.files().open(path, s.processes().get_current_directory(), FileOpen::Read);
    if (!file) return false;
    file_ = *file;
    open_ = true;
    return true;
}

int EmulatedPageFiles::read(char* buffer, int size) {
    if (!open_ || size <= 0) return -1;
    auto n = sys().files().read(file_, buffer, static_cast<uint32_t>(size));
    if (!n) return -1;
    // The total survives close, so it can still be read once parsing is over.
    bytes_read_ += *n;
    return static_cast<int>(*n);
}

void EmulatedPageFiles::close() {
    if (open_) sys().files().close(file_);
    open_ = false;
}

void read_local_page(LinkTable& links, std::string_view url, std::string_view path) {
    EmulatedPageFiles files;
    links.ReadFile(path, files);
    // A page that could not be opened, or was empty, is not reported.
    if (files.bytes_read() > 0) sys().internet().record_fetch(url, files.bytes_read());
}

}  // namespace orvix::webnav
