/*
 * Builds the media devices of one machine, connects them to each other and to the machine's device
 * table, and hands ownership to the machine; the raw pointers in the result do not keep anything
 * alive.
 */
#include "platform/media/media.h"

#include "platform/core/machine.h"
#include "platform/media/sequencer.h"
#include "platform/media/video.h"

namespace orvix {

Media install_media(Machine& machine, MediaConfig config) {
    auto mci = std::make_shared<MciSystem>(machine);
    auto mixer = std::make_shared<MixerDevice>(machine, config.mixer);
    auto sound = std::make_shared<SoundSystem>(machine, std::move(config.reader));
    auto input = std::make_shared<InputDevice>(machine);
    auto notices = std::make_shared<DeviceNotices>(machine);
    auto cd = install_cd_audio(*mci, std::move(config.drives));
    install_wave_audio(*mci, *sound);
    install_sequencer(*mci, *sound);
    auto video = install_video(*mci, *sound);
    auto& devices = machine.devices();
    devices.mci = mci.get();
    devices.mixer = mixer.get();
    devices.sound = sound.get();
    devices.input = input.get();
    Media media{mci.get(), mixer.get(), sound.get(), input.get(), notices.get(), video.get()};
    // Converting to shared_ptr<void> lets one list hold different types, while each pointer still
    // deletes its object as the type it was made with.
    for (std::shared_ptr<void> owned :
         {std::shared_ptr<void>(mci), std::shared_ptr<void>(mixer), std::shared_ptr<void>(sound),
          std::shared_ptr<void>(input), std::shared_ptr<void>(notices), std::shared_ptr<void>(cd),
          std::shared_ptr<void>(video)})
        machine.keep(std::move(owned));
    return media;
}

}  // namespace orvix
