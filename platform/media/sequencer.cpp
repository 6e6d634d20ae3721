/*
 * Opens MIDI files as MCI devices and puts their music into the recording. The opener reads and
 * parses the element first, so a device is made only for music that parsed, and that music sets
 * its length. A play renders its range at once and keeps the segment index the recorder returns;
 * the first state change that finds the device no longer playing cuts that segment at the current
 * virtual time.
 */
#include "platform/media/sequencer.h"

#include <optional>

#include "platform/core/machine.h"
#include "platform/media/file_device.h"
#include "platform/media/midi_file.h"
#include "platform/media/midi_render.h"

namespace orvix {

namespace {

class SequencerDevice final : public FileMediaDevice {
  public:
    SequencerDevice(MciSystem& mci, SoundSystem& sound, MciDeviceId id, MidiFile music)
        : FileMediaDevice(mci, id, music.length_ms()), sound_(sound), music_(std::move(music)) {}

  private:
    // With a recording, the music of the play is rendered into it at once; a stop or pause cuts it short.
    void on_play(uint32_t from, uint32_t to) override {
        SoundRecorder* recorder = sound_.recorder();
        if (!recorder) return;
        auto pcm = render_midi(music_, from, to, SoundRecorder::kRate);
        if (!pcm.empty()) sounding_ = recorder->add_pcm(sound_.machine().clock().now(), std::move(pcm));
    }
    void on_state_changed() override {
        if (playing() || !sounding_) return;
        if (SoundRecorder* recorder = sound_.recorder())
            recorder->cut(*sounding_, sound_.machine().clock().now());
        // Dropped after the cut, so that later state changes leave this segment alone.
        sounding_.reset();
    }

    SoundSystem& sound_;
    MidiFile music_;
    std::optional<size_t> sounding_;
};

}  // namespace

// The opener holds both systems by reference, so they must outlive the registration.
void install_sequencer(MciSystem& mci, SoundSystem& sound) {
    mci.add_device_type(
        MCI_DEVTYPE_SEQUENCER, {"sequencer"},
        [&mci, &sound](const MciOpenRequest& r, MciError* error) -> std::unique_ptr<MciDevice> {
            auto bytes = read_element(r.element, sound.reader(), error);
            if (!bytes) return nullptr;
            auto music = parse_midi(*bytes);
            if (!music) {
                *error = MCIERR_INVALID_FILE;
                return nullptr;
            }
            return std::make_unique<SequencerDevice>(mci, sound, r.id, std::move(*music));
        });
}

}  // namespace orvix
