/*
 * Turns the bytes of a Standard MIDI File into one time-ordered list of channel events in
 * microseconds, and builds such files in the other direction. Reading goes from the chunks to
 * events at track ticks, then through a clock made from the tempo changes, then into a merge by
 * time. Reads go through a bounds-checked cursor, so a short or broken file ends in an error text.
 * The writer gathers events per track in call order, needs a track started before the first event,
 * and sorts and encodes them when the file is finished.
 */
#include "platform/media/midi_file.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <optional>

namespace orvix {

namespace {

constexpr uint32_t kDefaultTempo = 500000;  // microseconds a quarter note until the file says otherwise
constexpr uint8_t kMetaTempo = 0x51;
constexpr uint8_t kMetaEndOfTrack = 0x2F;
// Wide enough that ticks times a tempo cannot overflow, however long a hostile file says it is.
__extension__ using Wide = unsigned __int128;

// Reads big-endian numbers and variable-length quantities without ever passing the end.
class ByteReader {
  public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    size_t left() const { return bytes_.size() - pos_; }
    bool at_end() const { return pos_ >= bytes_.size(); }
    std::optional<uint8_t> u8() {
        if (at_end()) return std::nullopt;
        return bytes_[pos_++];
    }
    std::optional<uint8_t> peek() const {
        if (at_end()) return std::nullopt;
        return bytes_[pos_];
    }
    // Callers ask for 2 or 4 bytes; a larger size would shift the top bytes out of the 32-bit
    // result. A failed read leaves the position where it was.
    std::optional<uint32_t> be(size_t size) {
        if (left() < size) return std::nullopt;
        uint32_t v = 0;
        for (size_t i = 0; i < size; ++i) v = v << 8 | bytes_[pos_++];
        return v;
    }
    // At most four bytes, as the format allows: values up to 0x0FFFFFFF.
    std::optional<uint32_t> vlq() {
        // Seven bits a byte, highest group first: 0x83 0x60 gives 3, then 3 << 7 | 0x60 = 480.
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            auto b = u8();
            if (!b) return std::nullopt;
            v = v << 7 | (*b & 0x7F);
            if (!(*b & 0x80)) return v;
        }
        // A fourth byte that still has its top bit set makes the number invalid. The bytes read so
        // far stay consumed, so callers give up on the track.
        return std::nullopt;
    }
    std::optional<std::span<const uint8_t>> take(size_t size) {
        // Comparing with what is left, not adding to the position first, keeps a huge size from
        // wrapping around. The result is a view into the same bytes and lives no longer than they
        // do.
        if (left() < size) return std::nullopt;
        auto part = bytes_.subspan(pos_, size);
        pos_ += size;
        return part;
    }
    bool tag(const char* four) {
        // Moves on only when the four bytes match, so a caller can test for one kind of chunk and
        // still skip the name with take(4).
        if (left() < 4 || std::memcmp(bytes_.data() + pos_, four, 4) != 0) return false;
        pos_ += 4;
        return true;
    }

  private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

// One event of a track at its tick, before the tempo map turns ticks into time.
struct TrackEvent {
    uint64_t tick;
    uint8_t status, data1, data2;
};
struct TempoChange {
    uint64_t tick;
    uint32_t us_per_quarter;
};
struct Track {
    std::vector<TrackEvent> events;
    std::vector<TempoChange> tempos;
    uint64_t end_tick = 0;  // the last event's tick, end-of-track included
};

// Data bytes a channel message carries after its status.
int data_bytes(uint8_t status) {
    // The low four bits are the channel and do not matter here: 0xC5 counts as 0xC0 and carries
    // one byte.
    const uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

// The events of one track chunk, with running status; events past `room` are only timed, not kept.
Result<Track, std::string> read_track(std::span<const uint8_t> chunk, int number, size_t room) {
    const std::string where = "track " + std::to_string(number);
    ByteReader in(chunk);
    Track track;
    uint64_t tick = 0;
    // Zero means that no status can be repeated; a real one is at least 0x80.
    uint8_t running = 0;
    while (!in.at_end()) {
        const auto delta = in.vlq();
        if (!delta) return unexpected(where + " has a broken delta time");
        tick += *delta;
        // Set before the event is looked at, so meta events, system-exclusive messages and events
        // dropped for lack of room still count toward the length.
        track.end_tick = tick;
        auto first = in.u8();
        if (!first) return unexpected(where + " ends inside an event");
        uint8_t status = *first;
        if (status < 0x80) {
            // Running status: the byte is the first data byte of a repeated channel message.
            if (!running) return unexpected(where + " has data without a status");
            // The byte already taken stays in `first` and is used as data further down.
            status = running;
        }
        if (status == 0xFF) {
            // A meta event cancels running status, so the next channel message must bring its own
            // status byte.
            running = 0;
            const auto type = in.u8();
            // Each step runs only when the one before it succeeded, so the single test of `data`
            // covers a missing type, a broken length and a body that is too long.
            const auto size = type ? in.vlq() : std::nullopt;
            const auto data = size ? in.take(*size) : std::nullopt;
            if (!data) return unexpected(where + " has a meta event running past its end");
            // Whatever follows the end-of-track event in the chunk is ignored.
            if (*type == kMetaEndOfTrack) return track;
            if (*type == kMetaTempo && data->size() == 3) {
                // A 24-bit big-endian number: 0x07 0xA1 0x20 is 500000 microseconds a quarter
                // note.
                const uint32_t tempo = (*data)[0] << 16 | (*data)[1] << 8 | (*data)[2];
                if (tempo == 0) return unexpected(where + " sets a tempo of zero");
                track.tempos.push_back({tick, tempo});
            }
            continue;
        }
        if (status == 0xF0 || status == 0xF7) {
            running = 0;
            const auto size = in.vlq();
            if (!size || !in.take(*size))
                return unexpected(where + " has a system-exclusive message past its end");
            continue;
        }
        // What gets here is 0xF1 to 0xF6 and 0xF8 to 0xFE, since 0xF0, 0xF7 and 0xFF were handled
        // above.
        if (status >= 0xF0) return unexpected(where + " has a status byte a file cannot hold");
        running = status;
        uint8_t data[2] = {0, 0};
        size_t i = 0;
        // Under running status the first data byte is already read, so the loop starts one further
        // on. After a note-on 0x90, the bytes 0x3C 0x40 put 0x3C here and leave only 0x40 to read.
        if (*first < 0x80) data[i++] = *first;
        for (; i < static_cast<size_t>(data_bytes(status)); ++i) {
            const auto b = in.u8();
            if (!b) return unexpected(where + " ends inside an event");
            // This keeps both data bytes below 0x80, which code that joins them into 14-bit values
            // relies on.
            if (*b >= 0x80) return unexpected(where + " has a status byte where data belongs");
            data[i] = *b;
        }
        if (track.events.size() < room) track.events.push_back({tick, status, data[0], data[1]});
    }
    return track;  // a track without its end-of-track meta event ends with its chunk
}

// Ticks to microseconds through a tempo map (or the fixed rate of a SMPTE time base).
class Clock {
  public:
    // Cuts the time line into stretches of constant tempo, each with its start time worked out. At
    // 480 ticks a quarter note, a change to 250000 at tick 960 starts at 960 * 500000 / 480 =
    // 1000000 microseconds, and tick 1440 then falls at 1250000. The sort is stable, so of several
    // changes at one tick the last in the given order holds.
    Clock(uint16_t division, std::vector<TempoChange> tempos) : division_(division) {
        std::stable_sort(tempos.begin(), tempos.end(),
                         [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
        // This segment at tick 0 gives the lookup in us() a segment at or before any tick, even
        // when the file sets no tempo.
        segments_.push_back({0, 0, kDefaultTempo});
        for (const TempoChange& t : tempos) {
            // The reference is good only until push_back, which may move the storage; the new
            // segment is computed from it before that happens.
            const Segment& last = segments_.back();
            segments_.push_back(
                {t.tick, last.start_us + span_us(t.tick - last.tick, last.tempo), t.us_per_quarter});
        }
    }
    uint64_t us(uint64_t tick) const {
        if (division_ & 0x8000) {
            // SMPTE: frames a second in the high byte (negated; 29 stands for 29.97), ticks a frame in the
            // low.
            const int fps = -static_cast<int8_t>(division_ >> 8);
            // With a division of 0xE728 the high byte is -25 and the low one 40, so there are 25 *
            // 40 = 1000 ticks a second, and tick 1000 comes out as 1000000 microseconds. Counting
            // per hundred seconds keeps 29.97 a whole number, 2997.
            const uint64_t per_frame = division_ & 0xFF;
            const uint64_t per_hundred_seconds =
                (fps == 29 ? 2997 : static_cast<uint64_t>(fps) * 100) * per_frame;
            return per_hundred_seconds
                       ? static_cast<uint64_t>(static_cast<Wide>(tick) * 100000000 / per_hundred_seconds)
                       : 0;
        }
        // Finds the first segment that starts after the tick; the one before it is in force. A
        // tick exactly on a tempo change therefore belongs to the new tempo.
        auto it = std::upper_bound(segments_.begin(), segments_.end(), tick,
                                   [](uint64_t t, const Segment& s) { return t < s.tick; });
        const Segment& s = *std::prev(it);
        return s.start_us + span_us(tick - s.tick, s.tempo);
    }

  private:
    struct Segment {
        uint64_t tick;
        uint64_t start_us;
        uint32_t tempo;
    };
    uint64_t span_us(uint64_t ticks, uint32_t tempo) const {
        // 128-bit so that a long file at a slow tempo cannot overflow.
        return static_cast<uint64_t>(static_cast<Wide>(ticks) * tempo / division_);
    }
    uint16_t division_;
    std::vector<Segment> segments_;
};

// The SMF inside a RIFF "RMID" file: its "data" chunk.
Result<std::span<const uint8_t>, std::string> unwrap_rmid(std::span<const uint8_t> bytes) {
    ByteReader in(bytes);
    in.tag("RIFF");
    // The size in the RIFF header is skipped without being compared with the real size of the
    // file.
    in.take(4);
    if (!in.tag("RMID")) return unexpected(std::string("a RIFF file that is not RMID"));
    // Eight bytes hold a chunk's name and size, so the reads of both below cannot fail and the
    // size can be used unchecked.
    while (in.left() >= 8) {
        const bool data = in.tag("data");
        if (!data) in.take(4);
        const auto size_bytes = in.take(4);
        // RIFF sizes are little-endian, unlike the numbers in the MIDI data. The top byte is
        // widened first so that its shift does not reach the sign bit of an int.
        const uint32_t size = (*size_bytes)[0] | (*size_bytes)[1] << 8 | (*size_bytes)[2] << 16 |
                              static_cast<uint32_t>((*size_bytes)[3]) << 24;
        const auto chunk = in.take(size);
        if (!chunk) return unexpected(std::string("an RMID chunk runs past the end of the file"));
        if (data) return *chunk;
        if (size % 2) in.take(1);  // RIFF chunks are padded to even sizes
    }
    return unexpected(std::string("an RMID file without music"));
}

}  // namespace

Result<MidiFile, std::string> parse_midi(std::span<const uint8_t> bytes) {
    MidiFile file;
    // Twelve bytes are the RIFF mark, its size and the form name.
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0) {
        auto smf = unwrap_rmid(bytes);
        if (!smf) return unexpected(smf.error());
        bytes = *smf;
        file.rmid = true;
    }
    ByteReader in(bytes);
    // A header longer than six bytes is accepted; the extra bytes are taken with it and not read.
    const auto header_size = in.tag("MThd") ? in.be(4) : std::nullopt;
    if (!header_size || *header_size < 6) return unexpected(std::string("not a MIDI file"));
    const auto header = in.take(*header_size);
    if (!header) return unexpected(std::string("the MIDI header runs past the end of the file"));
    ByteReader h(*header);
    file.format = static_cast<uint16_t>(*h.be(2));
    file.tracks = static_cast<uint16_t>(*h.be(2));
    file.division = static_cast<uint16_t>(*h.be(2));
    if (file.format > 2) return unexpected("MIDI format " + std::to_string(file.format) + " is unknown");
    if (file.tracks == 0) return unexpected(std::string("a MIDI file without tracks"));
    // Both cases would leave a zero to divide by when ticks become time: no ticks a quarter note,
    // or no ticks a SMPTE frame.
    if ((file.division & 0x7FFF) == 0 || ((file.division & 0x8000) && (file.division & 0xFF) == 0))
        return unexpected(std::string("a MIDI file without a time base"));

    std::vector<Track> tracks;
    size_t kept = 0;
    // Stops at the promised number of tracks and ignores what follows. The eight bytes asked for
    // guarantee the chunk's name and size can be read.
    while (tracks.size() < file.tracks && in.left() >= 8) {
        const bool is_track = in.tag("MTrk");
        if (!is_track) in.take(4);  // chunks of unknown kinds are skipped, as the format asks
        const uint32_t size = *in.be(4);
        const auto chunk = in.take(size);
        if (!chunk)
            return unexpected(
                (is_track ? "track " + std::to_string(tracks.size() + 1) : std::string("a chunk")) +
                " runs past the end of the file");
        if (!is_track) continue;
        // `kept` cannot pass the limit, since a track keeps no more than the room it is given, so
        // the subtraction does not wrap.
        auto track = read_track(*chunk, static_cast<int>(tracks.size()) + 1, kMidiEventsMax - kept);
        if (!track) return unexpected(track.error());
        kept += track->events.size();
        tracks.push_back(std::move(*track));
    }
    if (tracks.size() < file.tracks)
        return unexpected("only " + std::to_string(tracks.size()) + " of " + std::to_string(file.tracks) +
                          " tracks are in the file");

    // Formats 0 and 1 share one tempo map; format 2 plays its tracks in turn, each with its own.
    auto add_events = [&file](const Track& t, const Clock& clock, uint64_t offset_us) {
        for (const TrackEvent& e : t.events)
            file.events.push_back({offset_us + clock.us(e.tick), e.status, e.data1, e.data2});
        file.length_us = std::max(file.length_us, offset_us + clock.us(t.end_tick));
    };
    if (file.format == 2) {
        // The length so far is the offset of the next track: after a first track of 4 seconds, the
        // second starts at 4000000 microseconds.
        for (const Track& t : tracks) add_events(t, Clock(file.division, t.tempos), file.length_us);
    } else {
        std::vector<TempoChange> tempos;
        for (const Track& t : tracks) tempos.insert(tempos.end(), t.tempos.begin(), t.tempos.end());
        const Clock clock(file.division, std::move(tempos));
        for (const Track& t : tracks) add_events(t, clock, 0);
    }
    // Events were added track by track, so the stable sort leaves simultaneous ones in track order
    // and, within a track, in file order.
    std::stable_sort(file.events.begin(), file.events.end(),
                     [](const MidiEvent& a, const MidiEvent& b) { return a.at_us < b.at_us; });
    return file;
}

// --- Writer ---

namespace {

// Collects groups of seven bits from the low end, then writes them in reverse with the top bit set
// on all but the last: 480 becomes 0x83 0x60. The limit of 28 bits is what four groups can hold,
// and zero still gives one byte.
void put_vlq(std::vector<uint8_t>& out, uint32_t v) {
    assert(v <= 0x0FFFFFFF);
    uint8_t groups[4];
    int n = 0;
    do {
        groups[n++] = v & 0x7F;
        v >>= 7;
    } while (v);
    while (n-- > 0) out.push_back(static_cast<uint8_t>(groups[n] | (n ? 0x80 : 0)));
}

void put_be(std::vector<uint8_t>& out, uint32_t v, int size) {
    for (int i = size - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

void MidiWriter::track() {
    tracks_.emplace_back();
}

void MidiWriter::tempo(uint32_t tick, uint32_t us_per_quarter) {
    assert(!tracks_.empty());
    tracks_.back().push_back(
        {tick,
         {0xFF, kMetaTempo, 3, static_cast<uint8_t>(us_per_quarter >> 16),
          static_cast<uint8_t>(us_per_quarter >> 8), static_cast<uint8_t>(us_per_quarter)}});
}

void MidiWriter::event(uint32_t tick, uint8_t status, uint8_t data1, uint8_t data2) {
    assert(!tracks_.empty() && status >= 0x80 && status < 0xF0);
    // Masking to seven bits keeps a data byte from being read back as a status. The status is
    // written out in full, without running status.
    std::vector<uint8_t> bytes{status, static_cast<uint8_t>(data1 & 0x7F)};
    if (data_bytes(status) == 2) bytes.push_back(data2 & 0x7F);
    tracks_.back().push_back({tick, std::move(bytes)});
}

void MidiWriter::note(uint32_t tick, uint32_t ticks_long, uint8_t channel, uint8_t key, uint8_t velocity) {
    event(tick, static_cast<uint8_t>(0x90 | (channel & 0x0F)), key, velocity);
    // The note's end may lie after events added later; finish() puts them in order.
    event(tick + ticks_long, static_cast<uint8_t>(0x80 | (channel & 0x0F)), key, 0);
}

void MidiWriter::text(uint32_t tick, uint8_t meta_type, const std::string& text) {
    assert(!tracks_.empty());
    std::vector<uint8_t> bytes{0xFF, meta_type};
    put_vlq(bytes, static_cast<uint32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    tracks_.back().push_back({tick, std::move(bytes)});
}

std::vector<uint8_t> MidiWriter::finish(uint32_t end_tick) const {
    std::vector<uint8_t> out{'M', 'T', 'h', 'd', 0, 0, 0, 6};
    // A single track is written as format 0, several as format 1.
    put_be(out, tracks_.size() == 1 ? 0 : 1, 2);
    put_be(out, static_cast<uint32_t>(tracks_.size()), 2);
    put_be(out, division_, 2);
    // Works on a copy of the track, so the writer is unchanged and can be added to and finished
    // again.
    for (auto events : tracks_) {
        // Stable, so events at one tick keep the order in which they were added.
        std::stable_sort(events.begin(), events.end(),
                         [](const Timed& a, const Timed& b) { return a.tick < b.tick; });
        std::vector<uint8_t> body;
        uint32_t now = 0;
        for (const Timed& e : events) {
            // After the sort no tick is below the one before it, so this unsigned difference
            // cannot wrap.
            put_vlq(body, e.tick - now);
            now = e.tick;
            body.insert(body.end(), e.bytes.begin(), e.bytes.end());
        }
        // With the last event at tick 960, an `end_tick` of 1920 gives a delta of 960, and one of
        // 0 gives 0.
        put_vlq(body, std::max(now, end_tick) - now);
        body.insert(body.end(), {0xFF, kMetaEndOfTrack, 0});
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        put_be(out, static_cast<uint32_t>(body.size()), 4);
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}

std::vector<uint8_t> wrap_rmid(std::span<const uint8_t> smf) {
    std::vector<uint8_t> out{'R', 'I', 'F', 'F'};
    auto put_le = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    // The outer size counts the padding byte and the data chunk's own size does not: 101 bytes of
    // music give 4 + 8 + 102 = 114 outside and 101 inside.
    const uint32_t padded = static_cast<uint32_t>(smf.size() + smf.size() % 2);
    put_le(4 + 8 + padded);
    out.insert(out.end(), {'R', 'M', 'I', 'D', 'd', 'a', 't', 'a'});
    put_le(static_cast<uint32_t>(smf.size()));
    out.insert(out.end(), smf.begin(), smf.end());
    if (smf.size() % 2) out.push_back(0);
    return out;
}

}  // namespace orvix
