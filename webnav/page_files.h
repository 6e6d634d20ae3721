// The emulated PC's files as the link parser's page source: local pages the browser shows are read from disk.
#pragma once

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

  private:
    uint32_t file_ = 0;
    bool open_ = false;
};

}  // namespace orvix::webnav
