// The emulated PC's files as the link parser's page source: local pages the browser shows are read from disk.
// read_local_page reads one and reports the read to the internet library, as every read of a page's source
// is reported.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "webnav/parser/link_table.h"

namespace orvix::webnav {

class EmulatedPageFiles final : public PageFiles {
  public:
    ~EmulatedPageFiles() override { close(); }
    bool open(std::string_view path) override;
    int read(char* buffer, int size) override;
    void close() override;
    // The bytes read since the object was made.
    size_t bytes_read() const { return bytes_read_; }

  private:
    size_t bytes_read_ = 0;
    uint32_t file_ = 0;
    bool open_ = false;
};

void read_local_page(LinkTable& links, std::string_view url, std::string_view path);

}  // namespace orvix::webnav
