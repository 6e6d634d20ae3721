// The media control interface (MCI): devices driven by numbered command messages.
//
// A program opens a device by type id or type name (with an element: a drive "E:" or a file path), gets a
// device id, and sends commands with flags and a parameter block. Commands with MCI_NOTIFY post MM_MCINOTIFY
// (wParam = successful, superseded, aborted or failure; lParam = device id) to the callback window when they
// complete; commands with MCI_WAIT return when they are done. Errors are the platform's MCI error numbers,
// and get_error_string gives their texts. Device types are a table: the CD-audio and waveform-audio devices
// are here; further players register their own types.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/types.h"

namespace orvix {

using MciDeviceId = uint32_t;
using MciError = uint32_t;

// Commands.
inline constexpr uint32_t MCI_OPEN = 0x0803;
inline constexpr uint32_t MCI_CLOSE = 0x0804;
inline constexpr uint32_t MCI_PLAY = 0x0806;
inline constexpr uint32_t MCI_SEEK = 0x0807;
inline constexpr uint32_t MCI_STOP = 0x0808;
inline constexpr uint32_t MCI_PAUSE = 0x0809;
inline constexpr uint32_t MCI_INFO = 0x080A;
inline constexpr uint32_t MCI_SET = 0x080D;
inline constexpr uint32_t MCI_STATUS = 0x0814;
inline constexpr uint32_t MCI_REALIZE = 0x0840;
inline constexpr uint32_t MCI_WINDOW = 0x0841;
inline constexpr uint32_t MCI_PUT = 0x0842;
inline constexpr uint32_t MCI_LOAD = 0x0850;

// Flags.
inline constexpr uint32_t MCI_NOTIFY = 0x1;
inline constexpr uint32_t MCI_WAIT = 0x2;
inline constexpr uint32_t MCI_FROM = 0x4;
inline constexpr uint32_t MCI_TO = 0x8;
inline constexpr uint32_t MCI_TRACK = 0x10;
inline constexpr uint32_t MCI_OPEN_SHAREABLE = 0x100;
inline constexpr uint32_t MCI_OPEN_ELEMENT = 0x200;
inline constexpr uint32_t MCI_OPEN_TYPE_ID = 0x1000;
inline constexpr uint32_t MCI_OPEN_TYPE = 0x2000;
inline constexpr uint32_t MCI_SEEK_TO_START = 0x100;
inline constexpr uint32_t MCI_SEEK_TO_END = 0x200;
inline constexpr uint32_t MCI_STATUS_ITEM = 0x100;
inline constexpr uint32_t MCI_SET_DOOR_OPEN = 0x100;
inline constexpr uint32_t MCI_SET_DOOR_CLOSED = 0x200;
inline constexpr uint32_t MCI_SET_TIME_FORMAT = 0x400;
inline constexpr uint32_t MCI_INFO_PRODUCT = 0x100;
inline constexpr uint32_t MCI_INFO_MEDIA_IDENTITY = 0x800;
inline constexpr uint32_t MCI_LOAD_FILE = 0x100;

// Status items.
inline constexpr uint32_t MCI_STATUS_LENGTH = 1;
inline constexpr uint32_t MCI_STATUS_POSITION = 2;
inline constexpr uint32_t MCI_STATUS_NUMBER_OF_TRACKS = 3;
inline constexpr uint32_t MCI_STATUS_MODE = 4;
inline constexpr uint32_t MCI_STATUS_MEDIA_PRESENT = 5;
inline constexpr uint32_t MCI_STATUS_TIME_FORMAT = 6;
inline constexpr uint32_t MCI_STATUS_READY = 7;
inline constexpr uint32_t MCI_STATUS_CURRENT_TRACK = 8;
inline constexpr uint32_t MCI_CDA_STATUS_TYPE_TRACK = 0x4001;
inline constexpr uint32_t MCI_CDA_TRACK_AUDIO = 1088;
inline constexpr uint32_t MCI_CDA_TRACK_OTHER = 1089;

// Modes.
inline constexpr uint32_t MCI_MODE_NOT_READY = 524;
inline constexpr uint32_t MCI_MODE_STOP = 525;
inline constexpr uint32_t MCI_MODE_PLAY = 526;
inline constexpr uint32_t MCI_MODE_PAUSE = 529;
inline constexpr uint32_t MCI_MODE_OPEN = 530;

// Time formats.
inline constexpr uint32_t MCI_FORMAT_MILLISECONDS = 0;
inline constexpr uint32_t MCI_FORMAT_MSF = 2;
inline constexpr uint32_t MCI_FORMAT_TMSF = 10;

// Device types.
inline constexpr uint32_t MCI_DEVTYPE_CD_AUDIO = 516;
inline constexpr uint32_t MCI_DEVTYPE_WAVEFORM_AUDIO = 522;
inline constexpr uint32_t MCI_DEVTYPE_SEQUENCER = 523;

// Notifications: MM_MCINOTIFY with one of these in wParam.
inline constexpr uint32_t MM_MCINOTIFY = 0x03B9;
inline constexpr Wparam MCI_NOTIFY_SUCCESSFUL = 0x1;
inline constexpr Wparam MCI_NOTIFY_SUPERSEDED = 0x2;
inline constexpr Wparam MCI_NOTIFY_ABORTED = 0x4;
inline constexpr Wparam MCI_NOTIFY_FAILURE = 0x8;

// Errors.
inline constexpr MciError MCIERR_INVALID_DEVICE_ID = 257;
inline constexpr MciError MCIERR_UNRECOGNIZED_COMMAND = 261;
inline constexpr MciError MCIERR_HARDWARE = 262;
inline constexpr MciError MCIERR_INVALID_DEVICE_NAME = 263;
inline constexpr MciError MCIERR_DEVICE_OPEN = 265;
inline constexpr MciError MCIERR_MISSING_PARAMETER = 273;
inline constexpr MciError MCIERR_UNSUPPORTED_FUNCTION = 274;
inline constexpr MciError MCIERR_FILE_NOT_FOUND = 275;
inline constexpr MciError MCIERR_DEVICE_NOT_READY = 276;
inline constexpr MciError MCIERR_OUTOFRANGE = 282;
inline constexpr MciError MCIERR_FLAGS_NOT_COMPATIBLE = 284;
inline constexpr MciError MCIERR_MUST_USE_SHAREABLE = 291;
inline constexpr MciError MCIERR_BAD_TIME_FORMAT = 293;
inline constexpr MciError MCIERR_INVALID_FILE = 296;
inline constexpr MciError MCIERR_NULL_PARAMETER_BLOCK = 297;
inline constexpr MciError MCIERR_NONAPPLICABLE_FUNCTION = 302;
inline constexpr MciError MCIERR_FILENAME_REQUIRED = 304;

// Parameter blocks. Every one starts with the callback window of MCI_NOTIFY.
struct MciGenericParms {
    uintptr_t dwCallback = 0;
};
struct MciOpenParms {
    uintptr_t dwCallback = 0;
    MciDeviceId wDeviceID = 0;              // out
    const char* lpstrDeviceType = nullptr;  // a name, or with MCI_OPEN_TYPE_ID the type id itself
    const char* lpstrElementName = nullptr;
    const char* lpstrAlias = nullptr;
};
struct MciPlayParms {
    uintptr_t dwCallback = 0;
    uint32_t dwFrom = 0;
    uint32_t dwTo = 0;
};
struct MciSeekParms {
    uintptr_t dwCallback = 0;
    uint32_t dwTo = 0;
};
struct MciSetParms {
    uintptr_t dwCallback = 0;
    uint32_t dwTimeFormat = 0;
    uint32_t dwAudio = 0;
};
struct MciStatusParms {
    uintptr_t dwCallback = 0;
    uintptr_t dwReturn = 0;  // out
    uint32_t dwItem = 0;
    uint32_t dwTrack = 0;
};
struct MciInfoParms {
    uintptr_t dwCallback = 0;
    char* lpstrReturn = nullptr;
    uint32_t dwRetSize = 0;
};
struct MciLoadParms {
    uintptr_t dwCallback = 0;
    const char* lpfilename = nullptr;
};

// Positions of a compact disc in the packed forms of the time formats.
inline constexpr uint32_t mci_make_msf(uint32_t m, uint32_t s, uint32_t f) {
    return m | s << 8 | f << 16;
}
inline constexpr uint32_t mci_make_tmsf(uint32_t t, uint32_t m, uint32_t s, uint32_t f) {
    return t | m << 8 | s << 16 | f << 24;
}

class Mci {
  public:
    virtual ~Mci() = default;
    // Device 0 is only valid for MCI_OPEN.
    virtual MciError send_command(MciDeviceId device, uint32_t command, uint32_t flags, void* params) = 0;
    // Copies the error's text (cut to size, always terminated); false for an unknown error number.
    virtual bool get_error_string(MciError error, char* buffer, size_t size) const = 0;
};

// The emulated side of one open device.
class MciDevice {
  public:
    virtual ~MciDevice() = default;
    virtual MciError command(uint32_t command, uint32_t flags, void* params) = 0;
    // Called when the device is closed (explicitly or with its process); must cancel pending notifications.
    virtual void close() {}
};

struct MciOpenRequest {
    MciDeviceId id;  // the id the new device gets
    std::string element;
    bool shareable;
    Hwnd callback;
};

// Opens a device of one type: the result is the device or an MCI error.
using MciDeviceFactory = std::function<std::unique_ptr<MciDevice>(const MciOpenRequest&, MciError* error)>;

class Machine;

// The emulated MCI: a table of device types and the open devices.
class MciSystem final : public Mci {
  public:
    explicit MciSystem(Machine& machine);
    ~MciSystem() override;

    // Registers a device type under its type id (0 for none) and its names (compared without case).
    void add_device_type(uint32_t type_id, std::vector<std::string> names, MciDeviceFactory factory);

    MciError send_command(MciDeviceId device, uint32_t command, uint32_t flags, void* params) override;
    bool get_error_string(MciError error, char* buffer, size_t size) const override;

    // Posts a notification for device `id` to `callback`.
    void notify(Hwnd callback, Wparam flag, MciDeviceId id);
    Machine& machine() { return machine_; }

  private:
    MciError open(uint32_t flags, MciOpenParms* params);

    struct DeviceType {
        uint32_t type_id;
        std::vector<std::string> names;
        MciDeviceFactory factory;
    };
    struct OpenDevice {
        std::unique_ptr<MciDevice> device;
        uint32_t pid = 0;
        std::string type;  // the device type's first name, for the transcript
    };
    MciError transcribe(const std::string& type, uint32_t command, MciError result,
                        const std::string& extra = "");
    static std::string positions(uint32_t command, uint32_t flags, const void* params);
    Machine& machine_;
    std::vector<DeviceType> types_;
    std::map<MciDeviceId, OpenDevice> open_;
    MciDeviceId next_id_ = 1;
};

}  // namespace orvix
