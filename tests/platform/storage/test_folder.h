// A fresh temporary host folder per test, removed afterwards.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace orvix::testing {

// Owns the folder for as long as the object lives.
class TestFolder {
  public:
    TestFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvix-storage-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the string's own writable
        // buffer. On failure it returns null and the path stays empty.
        char* made = mkdtemp(pattern.data());
        path_ = made ? std::filesystem::path(made) : std::filesystem::path();
    }
    ~TestFolder() {
        std::error_code ec;
        // The error_code form reports failures without throwing, as a destructor must not throw.
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the same folder a second time, while the other object still uses it.
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace orvix::testing
