// HTChunk: the parser's growable byte buffer.
//
// The buffer grows in steps of at least `growby` bytes and always keeps a zero byte after its data, so the
// data reads as a C string once terminated. Each buffer has a ceiling: bytes that would take it past the
// ceiling are dropped, so a run-away tag or anchor cut a value short instead of eating the machine's memory.
// A failed allocation ends the program with status 1 (out_of_memory), as everywhere in the parser.
#pragma once

#include <cstddef>
#include <string_view>

namespace orvix::webnav {

// Ends the program with exit status 1; the parser's answer to a failed allocation.
[[noreturn]] void out_of_memory();

class HTChunk {
  public:
    // The ceiling of the parser's text buffers: no URL, tag or anchor text of a real page comes near it.
    static constexpr int kDefaultLimit = 1 << 20;

    explicit HTChunk(int growby, int limit = kDefaultLimit);
    ~HTChunk();
    HTChunk(const HTChunk&) = delete;
    HTChunk& operator=(const HTChunk&) = delete;

    // Appends one byte (dropped at the ceiling).
    void put(char c) {
        if (size_ >= allocated_ - 1 && !make_room(1)) return;
        data_[size_++] = c;
        data_[size_] = '\0';
    }
    // Appends n bytes; what does not fit under the ceiling is dropped.
    void put_block(const char* p, size_t n);
    // Appends a zero byte, so data() reads as a C string holding the text.
    void terminate() { put('\0'); }
    // Empties the buffer and keeps its allocation.
    void clear() {
        size_ = 0;
        if (data_ != nullptr) data_[0] = '\0';
    }
    // Drops the bytes from new_size on (new_size <= size()).
    void truncate(int new_size);
    // Replaces the contents with a copy of another buffer's.
    void assign(const HTChunk& other);

    int size() const { return size_; }
    int allocated() const { return allocated_; }
    int growby() const { return growby_; }
    int limit() const { return limit_; }
    // The bytes in use; null until the first write.
    const char* data() const { return data_; }
    std::string_view view() const { return {data_ ? data_ : "", static_cast<size_t>(size_)}; }

  private:
    // Grows the buffer so n more bytes and the trailing zero fit; false when the ceiling forbids any growth.
    bool make_room(int n);

    int size_ = 0;
    int growby_;
    int allocated_ = 0;
    int limit_;
    char* data_ = nullptr;
};

}  // namespace orvix::webnav
