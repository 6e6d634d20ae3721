/*
 * Plays a list of timed MIDI events through a FluidSynth synthesizer into a mono sample buffer.
 * Events before the start point only set up the channels; later ones alternate with rendering, so
 * that the sound up to an event is made before the event changes it. The synthesizer is created
 * for one call and freed at its end, so no channel state carries over between calls.
 */
#include "platform/media/midi_render.h"

#include <fluidsynth.h>

#include <algorithm>
#include <memory>

namespace orvix {

namespace {

// The synthesizer's own messages would go to the host's console; a run speaks through its transcript only.
void quiet_logging() {
    // The static initializer runs once, however often a render starts; a null function silences
    // that level.
    static const bool done = [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, nullptr, nullptr);
        return true;
    }();
    (void)done;
}

// One channel message to the synthesizer; with `notes` false, only what sets up a channel (instruments,
// controllers, bends), as before the point a play starts from.
void send(fluid_synth_t* synth, const MidiEvent& e, bool notes) {
    const int channel = e.status & 0x0F;
    switch (e.status & 0xF0) {
        case 0x80:
            if (notes) fluid_synth_noteoff(synth, channel, e.data1);
            break;
        case 0x90:
            // A note that began before the start point is left out entirely, not picked up in its
            // middle.
            if (!notes) break;
            // In MIDI a note-on with velocity 0 means note-off.
            if (e.data2 == 0)
                fluid_synth_noteoff(synth, channel, e.data1);
            else
                fluid_synth_noteon(synth, channel, e.data1, e.data2);
            break;
        case 0xA0:
            if (notes) fluid_synth_key_pressure(synth, channel, e.data1, e.data2);
            break;
        case 0xB0:
            fluid_synth_cc(synth, channel, e.data1, e.data2);
            break;
        case 0xC0:
            fluid_synth_program_change(synth, channel, e.data1);
            break;
        case 0xD0:
            fluid_synth_channel_pressure(synth, channel, e.data1);
            break;
        case 0xE0:
            // Two seven-bit halves, low one first: data bytes 0x00 and 0x40 give 8192, the centre,
            // where the pitch is not bent.
            fluid_synth_pitch_bend(synth, channel, e.data2 << 7 | e.data1);
            break;
        default:
            break;
    }
}

}  // namespace

std::vector<int16_t> render_midi(const MidiFile& music, uint32_t from_ms, uint32_t to_ms, uint32_t rate,
                                 const std::string& font) {
    if (to_ms <= from_ms || rate == 0) return {};
    to_ms = std::min(to_ms, from_ms + kMidiRenderMaxMs);
    quiet_logging();
    // Declared before the synthesizer and so destroyed after it, as FluidSynth requires.
    std::unique_ptr<fluid_settings_t, decltype(&delete_fluid_settings)> settings(new_fluid_settings(),
                                                                                 delete_fluid_settings);
    if (!settings) return {};
    fluid_settings_setnum(settings.get(), "synth.sample-rate", rate);
    fluid_settings_setint(settings.get(), "synth.cpu-cores", 1);
    // The synthesizer's default gain leaves a single instrument barely audible beside the voice prompts.
    fluid_settings_setnum(settings.get(), "synth.gain", 0.8);
    std::unique_ptr<fluid_synth_t, decltype(&delete_fluid_synth)> synth(new_fluid_synth(settings.get()),
                                                                        delete_fluid_synth);
    if (!synth || fluid_synth_sfload(synth.get(), font.c_str(), 1) == FLUID_FAILED) return {};

    // Multiplied in 64 bits, since milliseconds times rate soon passes 32: 1500 ms at 22050 gives
    // 33075 samples.
    const size_t total = static_cast<size_t>(uint64_t{to_ms - from_ms} * rate / 1000);
    std::vector<int16_t> left(total), right(total);
    size_t done = 0;
    auto render_until = [&](size_t until) {
        until = std::min(until, total);
        // Events that fall on the same sample render nothing between them.
        if (until <= done) return;
        fluid_synth_write_s16(synth.get(), static_cast<int>(until - done), left.data(),
                              static_cast<int>(done), 1, right.data(), static_cast<int>(done), 1);
        done = until;
    };
    const uint64_t from_us = uint64_t{from_ms} * 1000, to_us = uint64_t{to_ms} * 1000;
    for (const MidiEvent& e : music.events) {
        // The events are in time order, so the rest lie past the end too.
        if (e.at_us >= to_us) break;
        if (e.at_us < from_us) {
            send(synth.get(), e, false);
            continue;
        }
        // An event 500 ms after the start point at a rate of 22050 is applied once 11025 samples
        // are done.
        render_until(static_cast<size_t>((e.at_us - from_us) * rate / 1000000));
        send(synth.get(), e, true);
    }
    // Fills what remains after the last event, including notes still fading out.
    render_until(total);
    std::vector<int16_t> mono(total);
    // Added in 32 bits, as two loud 16-bit samples would overflow; half the sum fits again.
    for (size_t i = 0; i < total; ++i) mono[i] = static_cast<int16_t>((int32_t{left[i]} + right[i]) / 2);
    return mono;
}

}  // namespace orvix
