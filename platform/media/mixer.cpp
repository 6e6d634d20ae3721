/*
 * Keeps the emulated sound card's mixer: a fixed table of volume and mute controls, and the open
 * handles with the window to notify for each. Programs open a handle, look up a control's id by
 * line and type, then read or set its value through that id. The host can set the speaker controls
 * without a handle. Both ways of setting end in the same notice to the windows.
 */
#include "platform/media/mixer.h"

#include "platform/core/machine.h"

namespace orvix {

MixerDevice::MixerDevice(Machine& machine, bool present)
    : machine_(machine),
      present_(present),
      controls_{{1, MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, MIXERCONTROL_CONTROLTYPE_VOLUME, 0xC000},
                {2, MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, MIXERCONTROL_CONTROLTYPE_MUTE, 0},
                {3, MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC, MIXERCONTROL_CONTROLTYPE_VOLUME, 0xC000}} {
    // A process that ends closes its handles; windows it owned are gone with it.
    machine_.add_process_exit_listener([this](Pid) {
        // Drops the handles whose window no longer exists; erase gives the next entry, so the loop
        // advances itself only when it keeps one.
        for (auto it = handles_.begin(); it != handles_.end();) {
            it = (it->second != 0 && !machine_.windows().is_window(it->second)) ? handles_.erase(it)
                                                                                : std::next(it);
        }
    });
}

uint32_t MixerDevice::open(uint32_t device, Hwnd callback, MixerHandle* handle) {
    if (!present_) return MMSYSERR_NODRIVER;
    if (device != 0) return MMSYSERR_BADDEVICEID;
    if (!handle) return MMSYSERR_INVALHANDLE;
    *handle = next_handle_++;
    // A window of 0 is allowed and means that the handle gets no notices.
    handles_[*handle] = callback;
    return MMSYSERR_NOERROR;
}

uint32_t MixerDevice::close(MixerHandle handle) {
    return handles_.erase(handle) ? MMSYSERR_NOERROR : MMSYSERR_INVALHANDLE;
}

MixerDevice::Control* MixerDevice::find(uint32_t control_id) {
    for (auto& c : controls_)
        if (c.id == control_id) return &c;
    return nullptr;
}

uint32_t MixerDevice::get_line_control(MixerHandle handle, uint32_t component_type, uint32_t control_type,
                                       uint32_t* control_id) {
    if (!handles_.count(handle) || !control_id) return MMSYSERR_INVALHANDLE;
    // Tells a missing line from a line without that control: asking for mute on the compact disc
    // line gives MIXERR_INVALCONTROL.
    bool line_exists = false;
    for (const auto& c : controls_) {
        if (c.component_type != component_type) continue;
        line_exists = true;
        if (c.control_type == control_type) {
            *control_id = c.id;
            return MMSYSERR_NOERROR;
        }
    }
    return line_exists ? MIXERR_INVALCONTROL : MIXERR_INVALLINE;
}

uint32_t MixerDevice::get_control_value(MixerHandle handle, uint32_t control_id, uint32_t* value) {
    if (!handles_.count(handle) || !value) return MMSYSERR_INVALHANDLE;
    const Control* c = find(control_id);
    if (!c) return MIXERR_INVALCONTROL;
    *value = c->value;
    return MMSYSERR_NOERROR;
}

uint32_t MixerDevice::set_control_value(MixerHandle handle, uint32_t control_id, uint32_t value) {
    if (!handles_.count(handle)) return MMSYSERR_INVALHANDLE;
    Control* c = find(control_id);
    if (!c) return MIXERR_INVALCONTROL;
    // Mute is stored as 0 or 1, and a volume keeps its low 16 bits, so stored values stay within 0
    // to 0xFFFF.
    c->value = c->control_type == MIXERCONTROL_CONTROLTYPE_MUTE ? (value ? 1 : 0) : (value & 0xFFFF);
    changed(control_id);
    return MMSYSERR_NOERROR;
}

// Reaches the speaker line alone, so the compact disc volume cannot be set this way. False means
// no mixer is present or the speakers have no such control.
bool MixerDevice::host_set(uint32_t control_type, uint32_t value) {
    if (!present_) return false;
    for (auto& c : controls_) {
        if (c.component_type == MIXERLINE_COMPONENTTYPE_DST_SPEAKERS && c.control_type == control_type) {
            c.value = control_type == MIXERCONTROL_CONTROLTYPE_MUTE ? (value ? 1 : 0) : (value & 0xFFFF);
            changed(c.id);
            return true;
        }
    }
    return false;
}

// Posts to the handle that made the change as well, and also when the new value equals the old
// one.
void MixerDevice::changed(uint32_t control_id) {
    for (const auto& [handle, window] : handles_)
        if (window)
            machine_.windows().post_message(window, MM_MIXM_CONTROL_CHANGE, handle,
                                            static_cast<Lparam>(control_id));
}

}  // namespace orvix
