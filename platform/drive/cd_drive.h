// CdDrive: one emulated CD-ROM drive with the IR receiver (or a plain one without it).
//
// The drive is what sits behind a SCSI address: it executes the commands the suite sends (INQUIRY, MODE SENSE
// and MODE SELECT of its mode pages, READ TOC, READ(12), TEST UNIT READY), keeps the current contents of the
// mode pages 0x0D, 0x0E, 0x20 and 0x21, builds the vendor key page 0x00 from what is pressed and what is in
// the tray, and answers every error with a check condition and its sense. All of its inner behaviour lives in
// this one class, and docs/drive.md describes it:
//  - medium state: 0 tray open, 1 tray closed with no disc or a disc still spinning up, 2 disc ready, 3
//  playing,
//    4 paused; the hint is the disc's own once it is ready and 15 otherwise;
//  - a disc becomes ready spin_up_ms after the tray closes on it; the first command after that (other than
//    INQUIRY) answers unit attention "medium may have changed" and is not executed;
//  - remote reporting is on while the remote setup page's enable bit is set and the remote code page marks
//    this drive's receiver active (0x04); power-on and reset leave both so, with the drive not programmed;
//  - the drive counts as programmed once both vendor pages have been written since power-on or the last
//  reset.
// Time is the machine's virtual clock, read and never moved.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/drive/disc_image.h"
#include "platform/drive/drive_models.h"
#include "platform/drive/scsi.h"

namespace orvix::drive {

struct ScsiAddress {
    uint8_t host_adapter = 0;
    uint8_t target = 0;
    uint8_t lun = 0;
    friend bool operator==(const ScsiAddress&, const ScsiAddress&) = default;
};

// What one drive of the machine is.
struct DriveConfig {
    char letter = 'E';
    std::string product;   // INQUIRY product identification
    std::string revision;  // INQUIRY revision level
    bool ir_receiver = true;
    std::string button_file;  // the model's button file ("" for a plain drive)
    uint8_t idle_multiplier = 0x0B;
    uint32_t spin_up_ms = 1000;
    bool auto_insert_notification = false;  // the registry's AutoInsertNotification byte
    ScsiAddress address;
};

// A drive configuration from the model table. Unknown products are the caller's error to report.
std::optional<DriveConfig> drive_config_for(char letter, std::string_view product,
                                            std::string_view revision = {});

// Medium state, bits 3..0 of key page byte 11.
enum class MediumState : uint8_t { tray_open = 0, no_disc = 1, ready = 2, playing = 3, paused = 4 };
// Audio play status, set by the CD-audio device.
enum class AudioStatus : uint8_t { stopped, playing, paused };

// The mode pages the drive knows.
enum ModePage : uint8_t {
    PAGE_KEY = 0x00,
    PAGE_CD_PARAMETERS = 0x0D,  // the inactivity timer ("idle-timer page")
    PAGE_AUDIO_CONTROL = 0x0E,
    PAGE_REMOTE_SETUP = 0x20,
    PAGE_REMOTE_CODE = 0x21,
};
// Page length byte of a page (bytes after the two-byte page header), 0 for an unknown page.
uint8_t mode_page_length(uint8_t page);
inline constexpr int kModeHeaderSize = 8;  // mode parameter header of MODE SENSE(10) / MODE SELECT(10)

// Shape of a command: its CDB size, data direction and how many data bytes it moves.
struct CommandShape {
    uint8_t cdb_size;
    Direction direction;
    uint64_t transfer_length;  // from the CDB's allocation / parameter list / block count fields
};
// The shape of the command in `cdb` (which must hold at least one byte), or nothing for an unknown opcode.
// `cdb_ok` is false when the CDB as sent is shorter than the command.
std::optional<CommandShape> command_shape(std::span<const uint8_t> cdb, bool& cdb_ok);

struct ScsiOutcome {
    Sense sense;             // key 0: good status
    size_t transferred = 0;  // data bytes moved
    bool good() const { return sense.key == SENSE_NO_SENSE; }
};

// Key page report formats, bits 7..6 of key page byte 10.
enum KeyReportFormat : uint8_t { REPORT_PANEL = 0, REPORT_IR = 1, REPORT_NOTHING = 2 };

// Flags of key page byte 14 in a front-panel report.
inline constexpr uint8_t kFlagProgrammed = 0x08;
inline constexpr uint8_t kFlagSpecialMode = 0x10;
inline constexpr uint8_t kFlagMixerRouted = 0x20;

using IrCode = std::array<uint8_t, 6>;

class CdDrive {
  public:
    CdDrive(const VirtualClock& clock, DriveConfig config);

    const DriveConfig& config() const { return config_; }
    char letter() const { return config_.letter; }
    ScsiAddress address() const { return config_.address; }
    bool has_ir_receiver() const { return config_.ir_receiver; }

    // Executes one command. `cdb` holds the CDB as sent (its length checked by the caller); `data` is the
    // data buffer; the drive never reads or writes past its end.
    ScsiOutcome execute(std::span<const uint8_t> cdb, std::span<uint8_t> data);

    // The tray and the disc, by hand or by the CD-audio device. Each answers whether anything moved.
    bool open_tray();
    bool close_tray();
    // Puts a disc on the open tray (replacing none: the tray must be empty). Answers false otherwise.
    bool put_disc(DiscImage disc);
    // Takes the disc off the open tray.
    std::optional<DiscImage> take_disc();
    // A disc already in the closed drive when the machine boots: ready at once, no unit attention.
    void load_at_boot(DiscImage disc);

    bool tray_is_open() const { return tray_open_; }
    const DiscImage* disc() const { return disc_ ? &*disc_ : nullptr; }
    bool medium_ready();
    MediumState medium_state();
    void set_audio_status(AudioStatus s) { audio_ = s; }
    AudioStatus audio_status() const { return audio_; }

    // The IR receiver sees `code` from now for hold_ms (a drive without a receiver ignores it); a new code
    // replaces the one being received.
    void receive_ir(const IrCode& code, uint32_t hold_ms);
    // A front-panel key (its key-mask bit) is held from now for hold_ms.
    void press_panel(uint16_t mask, uint32_t hold_ms);

    // Drive reset (the 16-bit helper's ResetDrive): the IR controller starts afresh; the vendor pages return
    // to their power-on values and the drive is no longer programmed. Disc, tray, audio and idle pages stay.
    void reset();

    // Whether the sound card mixer carries the drive's audio (key page flag).
    void set_mixer_routed(bool routed) { mixer_routed_ = routed; }
    bool mixer_routed() const { return mixer_routed_; }

    bool programmed() const { return setup_written_ && code_written_; }
    bool reporting_on() const;
    bool special_mode() const;
    uint8_t idle_multiplier() const;
    uint8_t port_volume(int port) const;
    // Current contents of a page (page bytes 2.. onward) as the drive holds it; for the key page, as a
    // MODE SENSE would answer it now.
    std::vector<uint8_t> page_data(uint8_t page);
    // The whole key page as MODE SENSE answers it (mode header + page, 20 bytes).
    std::array<uint8_t, 20> key_page();

  private:
    struct Press {
        uint64_t since = 0;
        uint64_t until = 0;  // reported while now < until ...
        bool read = false;   // ... and, however short, until the host has read it once (within kLatchMs)
        bool active(uint64_t now) const {
            return now < until || (!read && since != until && now < since + kLatchMs);
        }
    };
    // A press shorter than the host's poll period is kept for the next key-page read, as the receiver latches
    // the last code it decoded; a press never read is forgotten after this long.
    static constexpr uint64_t kLatchMs = 1000;

    void settle();
    std::optional<Sense> not_ready_sense();
    std::vector<uint8_t>* stored_page(uint8_t page);
    bool page_known(uint8_t page) const;
    // `host_read`: the page goes to the host, which consumes latched presses.
    std::vector<uint8_t> build_page(uint8_t page, uint8_t page_control, bool host_read = false);
    void fill_key_page(std::vector<uint8_t>& p, bool host_read = false);
    uint8_t medium_type();

    ScsiOutcome inquiry(std::span<const uint8_t> cdb, std::span<uint8_t> data);
    ScsiOutcome mode_sense(std::span<const uint8_t> cdb, std::span<uint8_t> data);
    ScsiOutcome mode_select(std::span<const uint8_t> cdb, std::span<uint8_t> data);
    ScsiOutcome read_toc(std::span<const uint8_t> cdb, std::span<uint8_t> data);
    ScsiOutcome read12(std::span<const uint8_t> cdb, std::span<uint8_t> data);

    const VirtualClock& clock_;
    DriveConfig config_;
    FirmwareQuirks quirks_;

    bool tray_open_ = false;
    std::optional<DiscImage> disc_;
    uint64_t ready_at_ = 0;
    bool ready_ = false;
    bool unit_attention_ = false;
    AudioStatus audio_ = AudioStatus::stopped;

    std::vector<uint8_t> idle_page_, audio_page_, setup_page_, code_page_;
    bool setup_written_ = false;
    bool code_written_ = false;
    bool mixer_routed_ = true;

    IrCode ir_code_{};
    Press ir_;
    std::array<Press, 16> panel_{};  // one per key-mask bit
};

}  // namespace orvix::drive
