#include "platform/media/sequencer.h"

#include "platform/media/file_device.h"
#include "platform/media/midi_file.h"

namespace orvix {

namespace {

class SequencerDevice final : public FileMediaDevice {
  public:
    SequencerDevice(MciSystem& mci, MciDeviceId id, MidiFile music)
        : FileMediaDevice(mci, id, music.length_ms()), music_(std::move(music)) {}

  private:
    MidiFile music_;
};

}  // namespace

void install_sequencer(MciSystem& mci, FileReader reader) {
    mci.add_device_type(MCI_DEVTYPE_SEQUENCER, {"sequencer"},
                        [&mci, reader = std::move(reader)](const MciOpenRequest& r,
                                                           MciError* error) -> std::unique_ptr<MciDevice> {
                            if (r.element.empty()) {
                                *error = MCIERR_FILENAME_REQUIRED;
                                return nullptr;
                            }
                            auto bytes = reader ? reader(r.element) : std::nullopt;
                            if (!bytes) {
                                *error = MCIERR_FILE_NOT_FOUND;
                                return nullptr;
                            }
                            auto music = parse_midi(*bytes);
                            if (!music) {
                                *error = MCIERR_INVALID_FILE;
                                return nullptr;
                            }
                            return std::make_unique<SequencerDevice>(mci, r.id, std::move(*music));
                        });
}

}  // namespace orvix
