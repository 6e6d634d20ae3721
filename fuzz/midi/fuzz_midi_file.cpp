// Arbitrary bytes as a MIDI or RMI file: the reader must refuse or describe them without reading past the end,
// and whatever it accepts must hold events in time order within its length.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/media/midi_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;  // keep each run quick
    auto song = orvix::parse_midi(std::span<const uint8_t>(data, size));
    if (!song) return 0;
    if (song->events.size() > orvix::kMidiEventsMax) __builtin_trap();
    uint64_t last = 0;
    for (const orvix::MidiEvent& e : song->events) {
        if (e.at_us < last || e.at_us > song->length_us || e.status < 0x80 || e.status >= 0xF0) __builtin_trap();
        last = e.at_us;
    }
    return 0;
}
