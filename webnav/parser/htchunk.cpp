/*
 * A growable text buffer with a fixed ceiling, kept zero-terminated once it has storage. Text
 * beyond the ceiling is dropped silently, while a failed allocation ends the process.
 */
#include "webnav/parser/htchunk.h"

#include <cassert>
#include <cstdlib>
#include <cstring>

namespace orvix::webnav {

void out_of_memory() {
    std::exit(1);
}

HTChunk::HTChunk(int growby, int limit) : growby_(growby), limit_(limit) {
    assert(growby > 0 && limit >= growby);
}

HTChunk::~HTChunk() {
    std::free(data_);
}

// With a step of 16, adding 40 to 25 characters held in 32 bytes needs 66; doubling gives only 64,
// so it rounds up to 80. The result says whether at least one more character fits, not all n.
bool HTChunk::make_room(int n) {
    if (size_ + n < allocated_) return true;
    if (allocated_ >= limit_) return false;
    // Growing by doubling (in whole steps) keeps long values linear; the first growth allocates one step.
    long want = static_cast<long>(size_) + n + 1;
    long grown = allocated_ == 0 ? growby_ : allocated_ * 2L;
    if (grown < want) grown = (want + growby_ - 1) / growby_ * growby_;
    if (grown > limit_) grown = limit_;
    char* p = static_cast<char*>(std::realloc(data_, static_cast<size_t>(grown)));
    if (p == nullptr) out_of_memory();
    std::memset(p + allocated_, 0, static_cast<size_t>(grown - allocated_));
    data_ = p;
    allocated_ = static_cast<int>(grown);
    return size_ < allocated_ - 1;
}

// One byte is reserved for the terminator, so at most limit - 1 characters are held. p must not
// point into this chunk, because growing may move the buffer.
void HTChunk::put_block(const char* p, size_t n) {
    if (n == 0) return;
    size_t room = static_cast<size_t>(allocated_ - size_) - (allocated_ > 0 ? 1 : 0);
    if (n > room) {
        // Ask for no more than the ceiling could ever hold, so the count stays an int.
        make_room(static_cast<int>(n < static_cast<size_t>(limit_) ? n : static_cast<size_t>(limit_)));
        if (allocated_ == 0) return;
        room = static_cast<size_t>(allocated_ - 1 - size_);
        if (room == 0) return;
        if (n > room) n = room;
    }
    std::memcpy(data_ + size_, p, n);
    size_ += static_cast<int>(n);
    data_[size_] = '\0';
}

// Only shortens the text; the storage is kept for reuse.
void HTChunk::truncate(int new_size) {
    assert(new_size >= 0 && new_size <= size_);
    size_ = new_size;
    if (data_ != nullptr) data_[size_] = '\0';
}

void HTChunk::assign(const HTChunk& other) {
    clear();
    put_block(other.data_, other.size_);
}

}  // namespace orvix::webnav
