/*
 * Reads the command line into files and base URLs, feeds the files in order to one link table, and
 * prints its links once the last file has gone through. HostFiles supplies the bytes and keeps the
 * error text that ReadFile does not report, so the command can fail where the table would carry
 * on.
 */
#include "webnav/parser/links_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "webnav/parser/link_table.h"

namespace orvix::webnav {
namespace {

constexpr const char* kUsage = "usage: orvix links [--base URL] FILE...\n";

// The host's files, remembering why the last one could not be read.
class HostFiles : public PageFiles {
  public:
    ~HostFiles() override { close(); }

    bool open(std::string_view path) override {
        // Closing first keeps a repeated open() from leaking the earlier handle.
        close();
        error_.clear();
        // A string_view need not end in a zero byte, so the path is copied; binary mode leaves the
        // page's line ends alone.
        file_ = std::fopen(std::string(path).c_str(), "rb");
        if (file_ == nullptr) error_ = std::strerror(errno);
        return file_ != nullptr;
    }
    int read(char* buffer, int size) override {
        size_t n = std::fread(buffer, 1, static_cast<size_t>(size), file_);
        // A short count means either the end of the file or a failure, and ferror tells them
        // apart.
        if (n < static_cast<size_t>(size) && std::ferror(file_)) {
            error_ = std::strerror(errno);
            return -1;
        }
        return static_cast<int>(n);
    }
    void close() override {
        if (file_ != nullptr) std::fclose(file_);
        file_ = nullptr;
    }
    // Why the file could not be opened or read; empty when it could.
    const std::string& error() const { return error_; }

  private:
    std::FILE* file_ = nullptr;
    std::string error_;
};

int usage_error(std::ostream& err, const std::string& message) {
    err << "orvix links: " << message << "\n" << kUsage;
    return 2;
}

}  // namespace

int links_main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> bases;
    std::vector<std::string> files;
    bool options_done = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone dash and an empty word count as file names; testing for empty first also guards
        // arg[0].
        if (options_done || arg.empty() || arg[0] != '-' || arg == "-") {
            files.push_back(arg);
        } else if (arg == "--") {
            options_done = true;
        } else if (arg == "--base") {
            if (i + 1 == args.size()) return usage_error(err, "--base needs a URL");
            bases.push_back(args[++i]);
        } else if (arg.rfind("--base=", 0) == 0) {
            bases.push_back(arg.substr(7));
        } else if (arg == "--help" || arg == "-h") {
            out << kUsage;
            return 0;
        } else {
            return usage_error(err, "unknown option " + arg);
        }
    }
    if (files.empty()) return usage_error(err, "no FILE given");
    if (bases.size() > files.size()) return usage_error(err, "more --base options than files");

    LinkTable table;
    HostFiles host;
    for (size_t i = 0; i < files.size(); ++i) {
        // Bases pair with files by order, not by place: in a.html --base U b.html, U goes to
        // a.html.
        if (i < bases.size()) table.SetBase(bases[i]);
        // ReadFile passes over files it cannot read; the command must not.
        if (!host.open(files[i])) {
            err << "orvix links: cannot read " << files[i] << ": " << host.error() << "\n";
            return 2;
        }
        host.close();
        table.ReadFile(files[i], host);
        if (!host.error().empty()) {
            err << "orvix links: cannot read " << files[i] << ": " << host.error() << "\n";
            return 2;
        }
    }
    // The table fills and clears its order and its links together, so at() finds each number.
    for (int n : table.order()) out << n << " " << table.links().at(n) << "\n";
    return 0;
}

}  // namespace orvix::webnav
