// The system mixer: device 0 with a speakers destination line (volume and mute) and a compact-disc source
// line (volume).
//
// A program opens the mixer, optionally naming a window for change notices; it looks controls up by line
// component type and control type, and reads and writes their values. Every change, by any process or by the
// host, posts MM_MIXM_CONTROL_CHANGE (wParam = the mixer handle, lParam = the control id) to each window that
// opened the mixer with notices, and to no other. A machine without a sound card has no mixer device, and
// every call fails as the platform's would.
#pragma once

#include <cstdint>
#include <map>

#include "platform/core/types.h"

namespace orvix {

using MixerHandle = uintptr_t;

inline constexpr uint32_t MMSYSERR_NOERROR = 0;
inline constexpr uint32_t MMSYSERR_BADDEVICEID = 2;
inline constexpr uint32_t MMSYSERR_INVALHANDLE = 5;
inline constexpr uint32_t MMSYSERR_NODRIVER = 6;
inline constexpr uint32_t MIXERR_INVALLINE = 1024;
inline constexpr uint32_t MIXERR_INVALCONTROL = 1025;

inline constexpr uint32_t MIXERLINE_COMPONENTTYPE_DST_SPEAKERS = 4;
inline constexpr uint32_t MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC = 0x1005;
inline constexpr uint32_t MIXERCONTROL_CONTROLTYPE_VOLUME = 0x50030001;
inline constexpr uint32_t MIXERCONTROL_CONTROLTYPE_MUTE = 0x20010002;

class Mixer {
  public:
    virtual ~Mixer() = default;
    virtual uint32_t get_num_devs() const = 0;
    // `callback` 0 opens without notices.
    virtual uint32_t open(uint32_t device, Hwnd callback, MixerHandle* handle) = 0;
    virtual uint32_t close(MixerHandle handle) = 0;
    // The id of the control of `control_type` on the line of `component_type`.
    virtual uint32_t get_line_control(MixerHandle handle, uint32_t component_type, uint32_t control_type,
                                      uint32_t* control_id) = 0;
    // Volumes are 0..65535 (all channels alike), mute 0 or 1.
    virtual uint32_t get_control_value(MixerHandle handle, uint32_t control_id, uint32_t* value) = 0;
    virtual uint32_t set_control_value(MixerHandle handle, uint32_t control_id, uint32_t value) = 0;
};

class Machine;

class MixerDevice final : public Mixer {
  public:
    MixerDevice(Machine& machine, bool present);

    uint32_t get_num_devs() const override { return present_ ? 1 : 0; }
    uint32_t open(uint32_t device, Hwnd callback, MixerHandle* handle) override;
    uint32_t close(MixerHandle handle) override;
    uint32_t get_line_control(MixerHandle handle, uint32_t component_type, uint32_t control_type,
                              uint32_t* control_id) override;
    uint32_t get_control_value(MixerHandle handle, uint32_t control_id, uint32_t* value) override;
    uint32_t set_control_value(MixerHandle handle, uint32_t control_id, uint32_t value) override;

    // Host side: another program changes the speakers' volume or mute (`mixerset`).
    bool host_set(uint32_t control_type, uint32_t value);
    bool present() const { return present_; }

  private:
    struct Control {
        uint32_t id;
        uint32_t component_type;
        uint32_t control_type;
        uint32_t value;
    };
    Control* find(uint32_t control_id);
    void changed(uint32_t control_id);

    Machine& machine_;
    bool present_;
    Control controls_[3];
    std::map<MixerHandle, Hwnd> handles_;  // open handles and their notice windows
    MixerHandle next_handle_ = 0x500;
};

}  // namespace orvix
