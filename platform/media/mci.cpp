/*
 * Routes numbered media commands to device objects that registered factories create. MCI_OPEN
 * picks a device type and runs its factory; the other commands look up the id in the table of open
 * devices, check that the calling process owns it, and go to the device, except MCI_CLOSE, which
 * removes the entry here. Every result of send_command passes through transcribe, which records it
 * and hands it back unchanged. A device type has to be added before a program can open it, and the
 * exit of a process closes the devices it left open.
 */
#include "platform/media/mci.h"

#include "platform/core/transcript.h"

#include <cstring>

#include "platform/core/machine.h"
#include "platform/core/text.h"

namespace orvix {

namespace {

struct ErrorText {
    MciError error;
    const char* text;
};

// Our own wording of the platform's MCI errors.
constexpr ErrorText kErrorTexts[] = {
    {1, "An unknown problem occurred with the media device."},
    {MCIERR_INVALID_DEVICE_ID, "The media device id is not valid: the device is not open."},
    {MCIERR_UNRECOGNIZED_COMMAND, "The media device does not know this command."},
    {MCIERR_HARDWARE, "The media device has a hardware problem. Check that it works and is connected."},
    {MCIERR_INVALID_DEVICE_NAME, "No media device of this name is installed."},
    {MCIERR_DEVICE_OPEN, "The media device is already open for another program."},
    {MCIERR_MISSING_PARAMETER, "A parameter the command needs is missing."},
    {MCIERR_UNSUPPORTED_FUNCTION, "The media device cannot carry out this command."},
    {MCIERR_FILE_NOT_FOUND, "The file cannot be found. Check the path and the file name."},
    {MCIERR_DEVICE_NOT_READY, "The media device is not ready. Check that a disc is inserted."},
    {MCIERR_OUTOFRANGE, "The value is out of the range the device accepts."},
    {MCIERR_FLAGS_NOT_COMPATIBLE, "These options cannot be used together."},
    {MCIERR_MUST_USE_SHAREABLE, "The media device is in use. Open it as shareable to use it too."},
    {MCIERR_BAD_TIME_FORMAT, "The time format is not valid for this device."},
    {MCIERR_INVALID_FILE, "The file is not a valid media file for this device."},
    {MCIERR_NULL_PARAMETER_BLOCK, "The command was given no parameters."},
    {MCIERR_NONAPPLICABLE_FUNCTION, "The command does not apply to this device in its present state."},
    {MCIERR_FILENAME_REQUIRED, "The device needs a file name."},
};

struct CommandName {
    uint32_t command;
    const char* name;
};

constexpr CommandName kCommandNames[] = {
    {MCI_OPEN, "open"},     {MCI_CLOSE, "close"},     {MCI_PLAY, "play"},     {MCI_SEEK, "seek"},
    {MCI_STOP, "stop"},     {MCI_PAUSE, "pause"},     {MCI_INFO, "info"},     {MCI_SET, "set"},
    {MCI_STATUS, "status"}, {MCI_REALIZE, "realize"}, {MCI_WINDOW, "window"}, {MCI_PUT, "put"},
    {MCI_LOAD, "load"},
};

}  // namespace

// Returns `result` untouched so that callers can end with `return transcribe(...)`. An empty type
// is written as a dash: a play on an unknown id gives "- play 257".
MciError MciSystem::transcribe(const std::string& type, uint32_t command, MciError result,
                               const std::string& extra) {
    if (!machine_.current_process_is_media_player()) return result;
    // The decimal number is the fallback for commands the table does not name: 0x0805 is recorded
    // as "2053".
    std::string name = std::to_string(command);
    for (const auto& c : kCommandNames)
        if (c.command == command) name = c.name;
    machine_.record(
        "mci", (type.empty() ? std::string("-") : type) + " " + name + " " + std::to_string(result) + extra);
    return result;
}

// What a command gave beyond its name, for the record: the positions of a play or seek, in the device's own
// time format.
std::string MciSystem::positions(uint32_t command, uint32_t flags, const void* params) {
    if (!params) return {};
    std::string out;
    // The layout of the block depends on the command, so the cast waits until the command is
    // known, and the flags tell which fields the program filled in. A play with MCI_TO alone and
    // dwTo 5000 gives " to=5000"; the leading space separates it from the result number in the
    // record.
    if (command == MCI_PLAY) {
        const auto* p = static_cast<const MciPlayParms*>(params);
        if (flags & MCI_FROM) out += " from=" + std::to_string(p->dwFrom);
        if (flags & MCI_TO) out += " to=" + std::to_string(p->dwTo);
    } else if (command == MCI_SEEK && (flags & MCI_TO)) {
        out += " to=" + std::to_string(static_cast<const MciSeekParms*>(params)->dwTo);
    }
    return out;
}

// The exit listener captures `this`, so this object has to live for as long as the machine reports
// process exits.
MciSystem::MciSystem(Machine& machine) : machine_(machine) {
    // Devices do not outlive the process that opened them.
    machine_.add_process_exit_listener([this](Pid pid) {
        for (auto it = open_.begin(); it != open_.end();) {
            if (it->second.pid == pid) {
                // close() comes before erase, because erasing destroys the device, which must
                // first cancel its pending notifications.
                it->second.device->close();
                it = open_.erase(it);
            } else {
                ++it;
            }
        }
    });
}

MciSystem::~MciSystem() = default;

// Order matters: open takes the first type that matches, so a later type with the same id or name
// is not reached.
void MciSystem::add_device_type(uint32_t type_id, std::vector<std::string> names, MciDeviceFactory factory) {
    types_.push_back(DeviceType{type_id, std::move(names), std::move(factory)});
}

void MciSystem::notify(Hwnd callback, Wparam flag, MciDeviceId id) {
    // The message is posted, not sent, so the command does not wait for the window to handle it. A
    // zero callback means there is no window to tell.
    if (callback) machine_.windows().post_message(callback, MM_MCINOTIFY, flag, static_cast<Lparam>(id));
}

// The id is written to `p` and next_id_ moves on only after the factory succeeds, so a failed open
// uses up no id.
MciError MciSystem::open(uint32_t flags, MciOpenParms* p) {
    if (!p) return transcribe("", MCI_OPEN, MCIERR_NULL_PARAMETER_BLOCK);
    const DeviceType* type = nullptr;
    for (const auto& t : types_) {
        if (flags & MCI_OPEN_TYPE_ID) {
            // Here the pointer field carries a number, of which the low 16 bits count: 0x00010204
            // becomes 0x0204, which is 516, the CD-audio type.
            const auto id = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p->lpstrDeviceType) & 0xFFFF);
            // A type registered with id 0 has no id and can be opened by name only.
            if (t.type_id != 0 && t.type_id == id) type = &t;
        } else if ((flags & MCI_OPEN_TYPE) && p->lpstrDeviceType) {
            for (const auto& n : t.names)
                if (iequals(n, p->lpstrDeviceType)) type = &t;
        }
        if (type) break;
    }
    if (!type) {
        // With MCI_OPEN_TYPE_ID the field is a number and must not be read as text, so the record
        // then names no type.
        const std::string asked = (flags & MCI_OPEN_TYPE) && !(flags & MCI_OPEN_TYPE_ID) && p->lpstrDeviceType
                                      ? p->lpstrDeviceType
                                      : "";
        return transcribe(asked, MCI_OPEN, MCIERR_INVALID_DEVICE_NAME);
    }
    // The device learns its id before it is entered in the table, so that it can already put it in
    // its notifications.
    MciOpenRequest request{next_id_,
                           (flags & MCI_OPEN_ELEMENT) && p->lpstrElementName ? p->lpstrElementName : "",
                           (flags & MCI_OPEN_SHAREABLE) != 0, static_cast<Hwnd>(p->dwCallback)};
    MciError error = 0;
    std::unique_ptr<MciDevice> device = type->factory(request, &error);
    const std::string type_name = type->names.empty() ? std::to_string(type->type_id) : type->names.front();
    const std::string element =
        request.element.empty() ? "" : " element=" + Transcript::quote(request.element);
    // A factory that gives neither a device nor an error counts as a hardware error; otherwise the
    // failed open would return 0, which means success.
    if (!device) return transcribe(type_name, MCI_OPEN, error ? error : MCIERR_HARDWARE, element);
    p->wDeviceID = next_id_;
    open_[next_id_] = OpenDevice{std::move(device), machine_.processes().get_current_process_id(), type_name};
    ++next_id_;
    if (flags & MCI_NOTIFY) notify(static_cast<Hwnd>(p->dwCallback), MCI_NOTIFY_SUCCESSFUL, p->wDeviceID);
    return transcribe(type_name, MCI_OPEN, 0, element);
}

MciError MciSystem::send_command(MciDeviceId device, uint32_t command, uint32_t flags, void* params) {
    if (command == MCI_OPEN) return open(flags, static_cast<MciOpenParms*>(params));
    // A device id belongs to the process that opened the device.
    auto it = open_.find(device);
    if (it == open_.end() || it->second.pid != machine_.processes().get_current_process_id())
        return transcribe("", command, MCIERR_INVALID_DEVICE_ID);
    // A copy, because MCI_CLOSE erases the entry before the type is recorded.
    const std::string type = it->second.type;
    if (command == MCI_CLOSE) {
        // The device is moved out and its entry erased first, so the id is already invalid while
        // close() runs; the local pointer keeps the device alive until then.
        std::unique_ptr<MciDevice> closing = std::move(it->second.device);
        open_.erase(it);
        closing->close();
        if ((flags & MCI_NOTIFY) && params)
            notify(static_cast<Hwnd>(static_cast<MciGenericParms*>(params)->dwCallback),
                   MCI_NOTIFY_SUCCESSFUL, device);
        return transcribe(type, MCI_CLOSE, 0);
    }
    // Taken before the command runs, since the device gets the block writable and may change it.
    const std::string given = positions(command, flags, params);
    // MCI_NOTIFY is passed on with the flags: for these commands, posting the notification is up
    // to the device.
    return transcribe(type, command, it->second.device->command(command, flags, params), given);
}

bool MciSystem::get_error_string(MciError error, char* buffer, size_t size) const {
    if (!buffer || size == 0) return false;
    for (const auto& e : kErrorTexts) {
        if (e.error != error) continue;
        // strncpy adds no terminator when the text fills the space, so the next line sets one.
        // With size 5, "The file cannot be found..." becomes "The ".
        std::strncpy(buffer, e.text, size - 1);
        buffer[size - 1] = '\0';
        return true;
    }
    buffer[0] = '\0';
    return false;
}

}  // namespace orvix
