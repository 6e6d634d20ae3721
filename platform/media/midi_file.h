// Standard MIDI files: the reader the sequencer device plays from, and a writer for made-up sample music.
//
// The reader takes a standard MIDI file (formats 0, 1 and 2) or the same inside a RIFF "RMID" wrapper, and
// gives its channel events on one time line in microseconds, worked out through the file's own tempo map
// (tempo changes of any track apply to all tracks of formats 0 and 1; a format 2 file plays its tracks one
// after another, each with its own tempos). The length runs to the last event, end-of-track included. Outside
// input: every count and length is checked against what is left of the file, and the number of events kept is
// bounded, so a hostile file is refused or cut, never followed out of bounds.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/result.h"

namespace orvix {

struct MidiEvent {
    uint64_t at_us = 0;  // from the start of the file
    uint8_t status = 0;  // a channel message: 0x80..0xEF
    uint8_t data1 = 0;
    uint8_t data2 = 0;  // 0 for the one-byte messages (program change, channel pressure)
};

struct MidiFile {
    uint16_t format = 0;
    uint16_t tracks = 0;
    uint16_t division = 0;  // ticks a quarter note, or (bit 15 set) SMPTE frames and ticks a frame
    bool rmid = false;      // came wrapped in RIFF "RMID"
    uint64_t length_us = 0;
    std::vector<MidiEvent> events;  // in time order (stable for equal times: file order)
    uint32_t length_ms() const {
        const uint64_t ms = (length_us + 999) / 1000;
        return ms > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(ms);
    }
};

// Events kept at most; a file with more is cut there (its length still counts every event).
inline constexpr size_t kMidiEventsMax = 1 << 20;

// The file, or the reason it cannot be read ("not a MIDI file", "track 2 runs past the end of the file",
// ...).
Result<MidiFile, std::string> parse_midi(std::span<const uint8_t> bytes);

// Writes standard MIDI files: format 1 (one track a part) at a fixed number of ticks a quarter note.
class MidiWriter {
  public:
    explicit MidiWriter(uint16_t ticks_per_quarter = 480) : division_(ticks_per_quarter) {}
    // Starts a new track; the events that follow go into it, at ticks counted from the track's start.
    void track();
    void tempo(uint32_t tick, uint32_t us_per_quarter);
    void event(uint32_t tick, uint8_t status, uint8_t data1, uint8_t data2 = 0);
    void note(uint32_t tick, uint32_t ticks_long, uint8_t channel, uint8_t key, uint8_t velocity);
    void text(uint32_t tick, uint8_t meta_type, const std::string& text);
    // The whole file; each track closed with its end-of-track at its last event (or at `end_tick` when
    // later).
    std::vector<uint8_t> finish(uint32_t end_tick = 0) const;

  private:
    struct Timed {
        uint32_t tick;
        std::vector<uint8_t> bytes;  // the event without its delta time
    };
    uint16_t division_;
    std::vector<std::vector<Timed>> tracks_;
};

// The same music inside a RIFF "RMID" file.
std::vector<uint8_t> wrap_rmid(std::span<const uint8_t> smf);

}  // namespace orvix
