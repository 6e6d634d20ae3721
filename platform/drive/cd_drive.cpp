/*
 * Emulates a CD-ROM drive at the SCSI command level, driven by a virtual clock. execute finds the
 * opcode in a command table, brings the spin-up state up to date, delivers a pending unit
 * attention, and only then dispatches to a handler. Stored mode pages hold what the host can
 * change, while the key page is built afresh on each read from key presses, disc state and those
 * pages. No timer runs here: readiness and key expiry are worked out when something asks, so code
 * that reads ready_ must have called settle first.
 */
#include "platform/drive/cd_drive.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace orvix::drive {

namespace {

// The mode pages: length, whether they belong to the IR receiver, whether MODE SELECT may change them, and
// whether a change needs a ready disc (the inactivity timer governs the spindle of a loaded disc).
struct PageRow {
    uint8_t code;
    uint8_t length;
    bool vendor;
    bool changeable;
    bool select_needs_medium;
};
constexpr PageRow kPages[] = {
    {PAGE_KEY, 10, true, false, false},           {PAGE_CD_PARAMETERS, 6, false, true, true},
    {PAGE_AUDIO_CONTROL, 14, false, true, false}, {PAGE_REMOTE_SETUP, 28, true, true, false},
    {PAGE_REMOTE_CODE, 46, true, true, false},
};

const PageRow* page_row(uint8_t code) {
    for (const PageRow& r : kPages)
        if (r.code == code) return &r;
    return nullptr;
}

// Page byte indexes below count page data from page byte 2 (so index 1 is page byte 3, buffer byte 11).
constexpr uint8_t kAudioImmed = 0x04;
constexpr uint8_t kSetupEnable = 0x01;
constexpr uint8_t kSetupSpecial = 0x02;
constexpr uint8_t kCodeActive = 0x04;

// Builds the power-on contents of a page, without its two-byte header; bytes not set below stay
// zero. The code must be in kPages, because the row gives the length. Only the CD parameters page
// uses idle_multiplier, so the constructor passes 0 for the others.
std::vector<uint8_t> default_page(uint8_t code, uint8_t idle_multiplier) {
    const PageRow* r = page_row(code);
    assert(r != nullptr);
    std::vector<uint8_t> p(r->length, 0);
    switch (code) {
        case PAGE_CD_PARAMETERS:
            // The multiplier lives in the low nibble, the same four bits that changeable_mask
            // opens to the host and idle_multiplier() reads back.
            p[1] = idle_multiplier & 0x0F;
            p[3] = 60;  // seconds per minute
            p[5] = 75;  // frames per second
            break;
        case PAGE_AUDIO_CONTROL:
            p[0] = kAudioImmed;
            p[6] = 0x01;  // port 0 carries channel 0
            p[7] = 0xFF;
            p[8] = 0x02;  // port 1 carries channel 1
            p[9] = 0xFF;
            break;
        case PAGE_REMOTE_SETUP:
            p[1] = kSetupEnable;
            break;
        case PAGE_REMOTE_CODE:
            p[1] = kCodeActive;
            break;
        default:
            break;
    }
    return p;
}

// A set bit is one the host may change. mode_sense reports this mask for page control 1 and
// mode_select merges through it, so a bit added here is advertised and writable at once. The key
// page takes the default branch and keeps an all-zero mask.
std::vector<uint8_t> changeable_mask(uint8_t code) {
    const PageRow* r = page_row(code);
    assert(r != nullptr);
    std::vector<uint8_t> m(r->length, 0);
    switch (code) {
        case PAGE_CD_PARAMETERS:
            m[1] = 0x0F;
            break;
        case PAGE_AUDIO_CONTROL:
            m[0] = 0x06;  // immediate, stop on track crossing
            m[6] = 0x0F;
            m[7] = 0xFF;
            m[8] = 0x0F;
            m[9] = 0xFF;
            break;
        case PAGE_REMOTE_SETUP:
        case PAGE_REMOTE_CODE:
            // The vendor pages are writable throughout, including the enable and active bits, so
            // the host can switch reporting off as well as on.
            std::fill(m.begin(), m.end(), 0xFF);
            break;
        default:
            break;
    }
    return m;
}

uint16_t be16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] << 8 | b[at + 1]);
}
// The bytes are widened to 32 bits before the shift; as a plain int, a top byte of 0x80 or more
// would be shifted into the sign bit. As with be16, the caller guarantees that the bytes exist.
uint32_t be32(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint32_t>(b[at]) << 24 | static_cast<uint32_t>(b[at + 1]) << 16 |
           static_cast<uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

ScsiOutcome check(uint8_t key, SenseCode code) {
    return ScsiOutcome{Sense{key, code}, 0};
}

// Copies as much of `src` as the host asked for and its buffer holds.
ScsiOutcome transfer_in(const std::vector<uint8_t>& src, uint64_t allocation, std::span<uint8_t> data) {
    // The smallest of the three limits wins: a 20-byte reply with an allocation of 12 and a
    // 64-byte buffer moves 12 bytes. A short allocation truncates the reply and is not an error.
    const size_t n = static_cast<size_t>(std::min<uint64_t>({src.size(), allocation, data.size()}));
    std::copy_n(src.begin(), n, data.begin());
    return ScsiOutcome{Sense{}, n};
}

struct CommandRow {
    uint8_t op;
    uint8_t cdb_size;
    Direction direction;
    // Reads the byte count out of the CDB without checking its size, so it may run only once the
    // CDB is known to hold cdb_size bytes.
    uint64_t (*transfer)(std::span<const uint8_t> cdb);
};
constexpr CommandRow kCommands[] = {
    {SCSI_TEST_UNIT_READY, 6, Direction::none, [](std::span<const uint8_t>) -> uint64_t { return 0; }},
    {SCSI_INQUIRY, 6, Direction::in, [](std::span<const uint8_t> c) -> uint64_t { return c[4]; }},
    {SCSI_READ_TOC, 10, Direction::in, [](std::span<const uint8_t> c) -> uint64_t { return be16(c, 7); }},
    {SCSI_MODE_SELECT10, 10, Direction::out,
     [](std::span<const uint8_t> c) -> uint64_t { return be16(c, 7); }},
    {SCSI_MODE_SENSE10, 10, Direction::in, [](std::span<const uint8_t> c) -> uint64_t { return be16(c, 7); }},
    {SCSI_READ12, 12, Direction::in,
     [](std::span<const uint8_t> c) -> uint64_t { return uint64_t{be32(c, 6)} * kSectorSize; }},
};

const CommandRow* command_row(uint8_t op) {
    for (const CommandRow& r : kCommands)
        if (r.op == op) return &r;
    return nullptr;
}

}  // namespace

uint8_t mode_page_length(uint8_t page) {
    const PageRow* r = page_row(page);
    return r ? r->length : 0;
}

std::optional<CommandShape> command_shape(std::span<const uint8_t> cdb, bool& cdb_ok) {
    assert(!cdb.empty());
    const CommandRow* r = command_row(cdb[0]);
    if (r == nullptr) {
        // An unknown opcode has no size to compare with, so the CDB is not called short; the empty
        // result alone reports the problem.
        cdb_ok = true;
        return std::nullopt;
    }
    cdb_ok = cdb.size() >= r->cdb_size;
    // A short CDB still yields size and direction, but its length is given as 0 because the length
    // fields may lie past its end.
    return CommandShape{r->cdb_size, r->direction, cdb_ok ? r->transfer(cdb) : 0};
}

// Copies the model's traits into a configuration of its own. The address and the auto-insert flag
// are not in the model row used here and keep their DriveConfig defaults.
std::optional<DriveConfig> drive_config_for(char letter, std::string_view product,
                                            std::string_view revision) {
    const DriveModel* m = find_drive_model(product);
    if (m == nullptr) return std::nullopt;
    DriveConfig c;
    c.letter = letter;
    c.product = std::string(m->product);
    c.revision = std::string(revision.empty() ? m->default_revision : revision);
    c.ir_receiver = m->ir_receiver;
    c.button_file = std::string(m->button_file);
    c.idle_multiplier = m->idle_multiplier;
    c.spin_up_ms = m->spin_up_ms;
    return c;
}

// The quirks are looked up from config_, not from the moved-from parameter. This relies on config_
// being declared before quirks_ in the class, since members are initialised in declaration order.
CdDrive::CdDrive(const VirtualClock& clock, DriveConfig config)
    : clock_(clock), config_(std::move(config)), quirks_(firmware_quirks(config_.product, config_.revision)) {
    idle_page_ = default_page(PAGE_CD_PARAMETERS, config_.idle_multiplier);
    audio_page_ = default_page(PAGE_AUDIO_CONTROL, 0);
    setup_page_ = default_page(PAGE_REMOTE_SETUP, 0);
    code_page_ = default_page(PAGE_REMOTE_CODE, 0);
}

// --- physical state ---------------------------------------------------------------------------------------

void CdDrive::settle() {
    if (!tray_open_ && disc_ && !ready_ && clock_.now() >= ready_at_) {
        ready_ = true;
        unit_attention_ = true;  // not ready to ready: the host must learn the medium may have changed
    }
}

bool CdDrive::medium_ready() {
    settle();
    return ready_;
}

MediumState CdDrive::medium_state() {
    settle();
    if (tray_open_) return MediumState::tray_open;
    // A disc that is still spinning up is reported as no_disc here; not_ready_sense is the place
    // that tells the two apart.
    if (!ready_) return MediumState::no_disc;
    switch (audio_) {
        case AudioStatus::playing:
            return MediumState::playing;
        case AudioStatus::paused:
            return MediumState::paused;
        case AudioStatus::stopped:
            break;
    }
    return MediumState::ready;
}

bool CdDrive::open_tray() {
    if (tray_open_) return false;
    tray_open_ = true;
    ready_ = false;
    // An attention still pending for the old disc is dropped. The next disc raises its own when
    // settle finds it ready.
    unit_attention_ = false;
    audio_ = AudioStatus::stopped;
    return true;
}

bool CdDrive::close_tray() {
    if (!tray_open_) return false;
    tray_open_ = false;
    ready_ = false;
    // The deadline is set even for an empty tray, where settle ignores it for want of a disc.
    // Closing at 5000 with a spin_up_ms of 1000 makes a disc ready from 6000 on.
    ready_at_ = clock_.now() + config_.spin_up_ms;
    return true;
}

bool CdDrive::put_disc(DiscImage disc) {
    if (!tray_open_ || disc_) return false;
    disc_ = std::move(disc);
    return true;
}

std::optional<DiscImage> CdDrive::take_disc() {
    if (!tray_open_ || !disc_) return std::nullopt;
    std::optional<DiscImage> d = std::move(disc_);
    // Moving out of an optional leaves it engaged with a moved-from value, so it must be reset for
    // the tray to count as empty.
    disc_.reset();
    return d;
}

void CdDrive::load_at_boot(DiscImage disc) {
    disc_ = std::move(disc);
    tray_open_ = false;
    // Setting ready_ directly bypasses settle, which is what keeps the unit attention from being
    // raised for this disc.
    ready_ = true;
    unit_attention_ = false;
    audio_ = AudioStatus::stopped;
}

// Returns the reason why the medium cannot be used, or nothing when it can. The order matters: an
// open tray is reported as such whether or not a disc lies on it. Once this returns nothing, disc_
// is set and handlers may dereference it.
std::optional<Sense> CdDrive::not_ready_sense() {
    settle();
    if (tray_open_) return Sense{SENSE_NOT_READY, ASC_NO_MEDIUM_TRAY_OPEN};
    if (!disc_) return Sense{SENSE_NOT_READY, ASC_NO_MEDIUM_TRAY_CLOSED};
    if (!ready_) return Sense{SENSE_NOT_READY, ASC_BECOMING_READY};
    return std::nullopt;
}

// --- keys
// ---------------------------------------------------------------------------------------------------

void CdDrive::receive_ir(const IrCode& code, uint32_t hold_ms) {
    if (!config_.ir_receiver) return;
    ir_code_ = code;
    // A fresh Press also clears the read mark, so a repeated code is latched again and its repeat
    // count restarts at 0.
    ir_ = Press{clock_.now(), clock_.now() + hold_ms};
}

void CdDrive::press_panel(uint16_t mask, uint32_t hold_ms) {
    // Each set bit starts its own press: mask 0x0005 restarts keys 0 and 2 and leaves the others
    // running.
    for (size_t bit = 0; bit < panel_.size(); ++bit)
        if (mask & (1u << bit)) panel_[bit] = Press{clock_.now(), clock_.now() + hold_ms};
}

void CdDrive::reset() {
    // The defaults bring back the enable and active bits and clear special mode, so reporting is
    // on after a reset even if the host had turned it off.
    setup_page_ = default_page(PAGE_REMOTE_SETUP, 0);
    code_page_ = default_page(PAGE_REMOTE_CODE, 0);
    setup_written_ = false;
    code_written_ = false;
}

bool CdDrive::reporting_on() const {
    return (setup_page_[1] & kSetupEnable) && (code_page_[1] & kCodeActive);
}
bool CdDrive::special_mode() const {
    return (setup_page_[1] & kSetupSpecial) != 0;
}
uint8_t CdDrive::idle_multiplier() const {
    return idle_page_[1] & 0x0F;
}
uint8_t CdDrive::port_volume(int port) const {
    // Bytes 7 and 9 are the volumes of ports 0 and 1, next to their channel selections in bytes 6
    // and 8. Any port other than 0 reads port 1.
    return audio_page_[port == 0 ? 7 : 9];
}

// The repeat count that rides in the extra byte: IR frames arrive every 100 ms while a key is held.
static uint8_t repeat_count(uint64_t since, uint64_t now) {
    // Whole intervals are counted and the result stops at 255 instead of wrapping: 250 ms gives 2,
    // and 25.5 s or more gives 255.
    return static_cast<uint8_t>(std::min<uint64_t>((now - since) / 100, 255));
}

// Fills the page data in order of priority: nothing while reporting is off, then an active IR
// code, then the front panel. p must arrive zeroed and hold at least 10 bytes. With host_read set,
// the presses being reported are marked as read, which ends their latch once their hold time is
// over.
void CdDrive::fill_key_page(std::vector<uint8_t>& p, bool host_read) {
    const uint64_t now = clock_.now();
    const MediumState medium = medium_state();
    // medium_state has just settled the drive, so ready_ is current, and a ready drive has a disc
    // to take the hint from.
    const uint8_t hint = ready_ ? static_cast<uint8_t>(disc_->hint & 0x0F) : 15;
    // The hint goes in the high nibble and the medium state in the low one: hint 3 with a ready
    // disc gives 0x32, an open tray gives 0xF0. This byte is filled even when no keys are
    // reported.
    p[1] = static_cast<uint8_t>(hint << 4 | static_cast<uint8_t>(medium));
    if (!reporting_on()) {
        p[0] = REPORT_NOTHING << 6;
        return;
    }
    // While an IR code is active, panel keys are neither reported nor marked as read, so a latched
    // panel press can still be picked up later if it has not expired.
    if (config_.ir_receiver && ir_.active(now)) {
        if (host_read) ir_.read = true;
        p[0] = REPORT_IR << 6;
        std::copy(ir_code_.begin(), ir_code_.end(), p.begin() + 2);
        p[8] = repeat_count(ir_.since, now);
        return;
    }
    uint16_t mask = 0;
    uint64_t latest = 0;
    for (size_t bit = 0; bit < panel_.size(); ++bit) {
        if (panel_[bit].active(now)) {
            if (host_read) panel_[bit].read = true;
            mask |= static_cast<uint16_t>(1u << bit);
            // With several keys down the repeat count follows the newest press, so adding a key
            // starts the count again.
            latest = std::max(latest, panel_[bit].since);
        }
    }
    uint8_t flags = 0;
    if (programmed()) flags |= kFlagProgrammed;
    if (special_mode()) flags |= kFlagSpecialMode;
    if (mixer_routed_) flags |= kFlagMixerRouted;
    p[0] = REPORT_PANEL << 6;
    p[3] = static_cast<uint8_t>(mask);
    // Key bits 8 to 10 share this byte with the flags, which start at 0x08. Mask 0x0102 on a
    // programmed drive gives 0x02 in the byte before and 0x09 here, plus any other flags.
    p[4] = static_cast<uint8_t>((mask >> 8) & 0x07) | flags;
    p[5] = mask ? repeat_count(latest, now) : 0;
}

// --- mode pages
// ---------------------------------------------------------------------------------------------

std::vector<uint8_t>* CdDrive::stored_page(uint8_t page) {
    switch (page) {
        case PAGE_CD_PARAMETERS:
            return &idle_page_;
        case PAGE_AUDIO_CONTROL:
            return &audio_page_;
        case PAGE_REMOTE_SETUP:
            return &setup_page_;
        case PAGE_REMOTE_CODE:
            return &code_page_;
        default:
            return nullptr;
    }
}

// Vendor pages exist only on a drive with an IR receiver; a plain drive treats them like unknown
// pages.
bool CdDrive::page_known(uint8_t page) const {
    const PageRow* r = page_row(page);
    return r != nullptr && (!r->vendor || config_.ir_receiver);
}

// Page control 1 gives the changeable mask, 2 the defaults, and otherwise the current values. The
// caller must have checked page_known, since the row is used without a null test. The key page has
// no stored copy and is built on the spot.
std::vector<uint8_t> CdDrive::build_page(uint8_t page, uint8_t page_control, bool host_read) {
    const PageRow* r = page_row(page);
    std::vector<uint8_t> p;
    if (page_control == 1) {
        p = changeable_mask(page);
    } else if (page_control == 2) {
        p = page == PAGE_KEY ? std::vector<uint8_t>(r->length, 0)
                             : default_page(page, config_.idle_multiplier);
        // All zeroes would read as a front-panel report, because REPORT_PANEL is 0, so the default
        // key page says explicitly that it reports nothing.
        if (page == PAGE_KEY) p[0] = REPORT_NOTHING << 6;
    } else if (page == PAGE_KEY) {
        p.assign(r->length, 0);
        fill_key_page(p, host_read);
    } else {
        p = *stored_page(page);
    }
    return p;
}

std::vector<uint8_t> CdDrive::page_data(uint8_t page) {
    if (!page_known(page)) return {};
    // host_read stays false, so looking at the key page this way does not use up a latched press.
    return build_page(page, 0);
}

uint8_t CdDrive::medium_type() {
    settle();
    if (tray_open_) return 0x71;
    if (!ready_) return 0x70;
    const bool data = disc_->has_data_track(), audio = disc_->has_audio_track();
    // A disc with both kinds of track gives 0x03, audio only 0x02, and anything else 0x01.
    return data && audio ? 0x03 : (audio ? 0x02 : 0x01);
}

std::array<uint8_t, 20> CdDrive::key_page() {
    std::array<uint8_t, 20> out{};
    std::vector<uint8_t> p(mode_page_length(PAGE_KEY), 0);
    fill_key_page(p);
    // The length field does not count its own two bytes: 8 header, 2 page header and 10 data bytes
    // make 20, less 2 is 18. mode_sense computes the same figure from the page size.
    out[1] = 18;
    out[2] = medium_type();
    out[8] = PAGE_KEY;
    out[9] = 10;
    std::copy(p.begin(), p.end(), out.begin() + 10);
    return out;
}

// --- commands
// -----------------------------------------------------------------------------------------------

ScsiOutcome CdDrive::execute(std::span<const uint8_t> cdb, std::span<uint8_t> data) {
    if (cdb.empty()) return check(SENSE_ILLEGAL_REQUEST, ASC_INVALID_OPCODE);
    const CommandRow* row = command_row(cdb[0]);
    if (row == nullptr) return check(SENSE_ILLEGAL_REQUEST, ASC_INVALID_OPCODE);
    // This check must come before dispatch, because the handlers index the CDB up to the size in
    // the table without testing again.
    if (cdb.size() < row->cdb_size) return check(SENSE_ILLEGAL_REQUEST, ASC_INVALID_FIELD_IN_CDB);
    // Settling first lets a spin-up that has just ended raise its unit attention for this very
    // command.
    settle();
    // A pending unit attention is reported by the next command (INQUIRY excepted), which is not executed.
    if (unit_attention_ && row->op != SCSI_INQUIRY) {
        unit_attention_ = false;
        return check(SENSE_UNIT_ATTENTION, ASC_MEDIUM_MAY_HAVE_CHANGED);
    }
    switch (row->op) {
        case SCSI_TEST_UNIT_READY:
            if (auto nr = not_ready_sense()) return ScsiOutcome{*nr, 0};
            return ScsiOutcome{};
        case SCSI_INQUIRY:
            return inquiry(cdb, data);
        case SCSI_MODE_SENSE10:
            return mode_sense(cdb, data);
        case SCSI_MODE_SELECT10:
            return mode_select(cdb, data);
        case SCSI_READ_TOC:
            return read_toc(cdb, data);
        case SCSI_READ12:
            return read12(cdb, data);
        default:
            break;
    }
    return check(SENSE_ILLEGAL_REQUEST, ASC_INVALID_OPCODE);
}

ScsiOutcome CdDrive::inquiry(std::span<const uint8_t> cdb, std::span<uint8_t> data) {
    if ((cdb[1] & 0x01) || cdb[2] != 0) return check(SENSE_ILLEGAL_REQUEST, ASC_INVALID_FIELD_IN_CDB);
    // Filling with blanks pads the text fields, so put only copies what there is and cuts what
    // exceeds the field width.
    std::vector<uint8_t> d(36, ' ');
    d[0] = 0x05;  // CD-ROM device
    d[1] = 0x80;  // removable medium
    d[2] = 0x02;
    d[3] = 0x02;
    // Additional length: the 31 bytes that follow this one.
    d[4] = 36 - 5;
    d[5] = d[6] = d[7] = 0;
    auto put = [&](size_t at, std::string_view s, size_t width) {
        for (size_t i = 0; i < width && i < s.size(); ++i) d[at + i] = static_cast<uint8_t>(s[i]);
    };
    put(8, kVendorId, 8);
    put(16, config_.product, 16);
    put(32, config_.revision, 4);
    return transfer_in(d, cdb[4], data);
}

ScsiOutcome CdDrive::mode_sense(std::span<const uint8_t> cdb, std::span<uint8_t> data) {
    const uint8_t page_control = cdb[2] >> 6;
    const uint8_t page = cdb[2] & 0x3F;
    if (!page_known(page)) return check(SENSE_ILLEGAL_REQUEST, ASC_INVALID_FIELD_IN_CDB);
    if (page_control == 3) return check(SENSE_ILLEGAL_REQUEST, ASC_SAVING_NOT_SUPPORTED);
    // With this quirk only the current values are refused; the mask and the defaults of the page
    // can still be read.
    if (page == PAGE_REMOTE_SETUP && page_control == 0 && quirks_.setup_page_defaults_only)
        return check(SENSE_ILLEGAL_REQUEST, ASC_INVALID_FIELD_IN_CDB);
    const std::vector<uint8_t> p = build_page(page, page_control, true);
    std::vector<uint8_t> out(kModeHeaderSize + 2 + p.size(), 0);
    const size_t data_length = out.size() - 2;
    out[0] = static_cast<uint8_t>(data_length >> 8);
    out[1] = static_cast<uint8_t>(data_length);
    out[2] = medium_type();
    out[8] = page;  // parameters not saveable: bit 7 clear
    out[9] = static_cast<uint8_t>(p.size());
    std::copy(p.begin(), p.end(), out.begin() + 10);
    return transfer_in(out, be16(cdb, 7), data);
}

// Works in two passes, first validating the whole parameter list and then merging, so a bad page
// late in the list leaves the earlier ones unchanged. If a page appears twice, the later copy
// wins.
ScsiOutcome CdDrive::mode_select(std::span<const uint8_t> cdb, std::span<uint8_t> data) {
    if (cdb[1] & 0x01) return check(SENSE_ILLEGAL_REQUEST, ASC_INVALID_FIELD_IN_CDB);  // cannot save pages
    const size_t length = std::min<size_t>(be16(cdb, 7), data.size());
    // An empty parameter list is not an error and changes nothing.
    if (length == 0) return ScsiOutcome{};
    const std::span<const uint8_t> list = data.first(length);
    if (length < kModeHeaderSize) return check(SENSE_ILLEGAL_REQUEST, ASC_PARAMETER_LIST_LENGTH);
    // A non-zero block descriptor length is refused, so the first page always starts right after
    // the header.
    if (be16(list, 6) != 0) return check(SENSE_ILLEGAL_REQUEST, ASC_INVALID_FIELD_IN_PARAMETERS);

    // Check every page of the list before changing any.
    struct Change {
        uint8_t page;
        size_t at;
    };
    std::vector<Change> changes;
    for (size_t at = kModeHeaderSize; at < length;) {
        if (length - at < 2) return check(SENSE_ILLEGAL_REQUEST, ASC_PARAMETER_LIST_LENGTH);
        const uint8_t page = list[at] & 0x3F;
        const uint8_t page_length = list[at + 1];
        // The check above guarantees two bytes at this point, so the subtraction cannot wrap below
        // zero.
        if (length - at - 2 < page_length) return check(SENSE_ILLEGAL_REQUEST, ASC_PARAMETER_LIST_LENGTH);
        const PageRow* r = page_row(page);
        if (!page_known(page) || !r->changeable || page_length != r->length)
            return check(SENSE_ILLEGAL_REQUEST, ASC_INVALID_FIELD_IN_PARAMETERS);
        if (r->select_needs_medium)
            if (auto nr = not_ready_sense()) return ScsiOutcome{*nr, 0};
        changes.push_back({page, at + 2});
        at += 2 + page_length;
    }
    // Fields the drive cannot change keep their values, whatever the host sent in them.
    for (const Change& c : changes) {
        // page_known and the changeable flag have already ruled out the key page, the known page
        // for which stored_page returns null.
        std::vector<uint8_t>& stored = *stored_page(c.page);
        const std::vector<uint8_t> mask = changeable_mask(c.page);
        for (size_t i = 0; i < stored.size(); ++i)
            stored[i] = static_cast<uint8_t>((stored[i] & ~mask[i]) | (list[c.at + i] & mask[i]));
        if (c.page == PAGE_REMOTE_SETUP) setup_written_ = true;
        if (c.page == PAGE_REMOTE_CODE) code_written_ = true;
    }
    return ScsiOutcome{Sense{}, length};
}

ScsiOutcome CdDrive::read_toc(std::span<const uint8_t> cdb, std::span<uint8_t> data) {
    if (auto nr = not_ready_sense()) return ScsiOutcome{*nr, 0};
    const bool msf = (cdb[1] & 0x02) != 0;
    // The format is accepted in the low bits of byte 2 or the top two bits of byte 9; if either is
    // non-zero the request is refused.
    const uint8_t format = static_cast<uint8_t>((cdb[2] & 0x0F) | (cdb[9] >> 6));
    if (format != 0) return check(SENSE_ILLEGAL_REQUEST, ASC_INVALID_FIELD_IN_CDB);
    const std::vector<DiscTrack>& tracks = disc_->tracks;
    const uint8_t first = tracks.front().number, last = tracks.back().number;
    const uint8_t start = cdb[6];
    // Track 0xAA is the lead-out and lies above any real track number here, so it is exempt from
    // the range check and returns the lead-out descriptor alone.
    if (start > last && start != 0xAA) return check(SENSE_ILLEGAL_REQUEST, ASC_INVALID_FIELD_IN_CDB);

    std::vector<uint8_t> out(4, 0);
    auto descriptor = [&](uint8_t number, bool data_track, Msf at) {
        const uint8_t control = data_track ? 0x04 : 0x00;
        out.insert(out.end(), {0, static_cast<uint8_t>(0x10 | control), number, 0});
        if (msf) {
            out.insert(out.end(), {0, at.minute, at.second, at.frame});
        } else {
            const auto lba = static_cast<uint32_t>(msf_to_lba(at));
            out.insert(out.end(), {static_cast<uint8_t>(lba >> 24), static_cast<uint8_t>(lba >> 16),
                                   static_cast<uint8_t>(lba >> 8), static_cast<uint8_t>(lba)});
        }
    };
    for (const DiscTrack& t : tracks)
        if (start == 0 || t.number >= start) descriptor(t.number, t.data, t.start);
    descriptor(0xAA, tracks.back().data, disc_->leadout);
    // Counted without the field itself: one track plus the lead-out is 4 + 8 + 8 = 20 bytes, so
    // 18. It gives the full size even if the host asked for less.
    const size_t length = out.size() - 2;
    out[0] = static_cast<uint8_t>(length >> 8);
    out[1] = static_cast<uint8_t>(length);
    out[2] = first;
    out[3] = last;
    return transfer_in(out, be16(cdb, 7), data);
}

ScsiOutcome CdDrive::read12(std::span<const uint8_t> cdb, std::span<uint8_t> data) {
    if (auto nr = not_ready_sense()) return ScsiOutcome{*nr, 0};
    const uint32_t lba = be32(cdb, 2);
    const uint32_t blocks = be32(cdb, 6);
    const auto end = static_cast<uint32_t>(msf_to_lba(disc_->leadout));
    // Comparing with end - lba avoids the overflow that lba + blocks could have. The first test
    // must come first, as it keeps the subtraction from wrapping.
    if (lba > end || blocks > end - lba) return check(SENSE_ILLEGAL_REQUEST, ASC_LBA_OUT_OF_RANGE);
    // Every block must lie in a data track before any byte is written, so a range running into an
    // audio track fails as a whole and leaves the buffer untouched.
    for (uint32_t i = 0; i < blocks; ++i) {
        const DiscTrack* t = disc_->track_of_lba(static_cast<int32_t>(lba + i));
        if (t == nullptr || !t->data) return check(SENSE_ILLEGAL_REQUEST, ASC_ILLEGAL_MODE_FOR_TRACK);
    }
    size_t moved = 0;
    for (uint32_t i = 0; i < blocks && moved < data.size(); ++i) {
        const uint32_t block = lba + i;
        // The last piece may be a partial sector when the buffer is smaller than the request.
        const size_t n = std::min<size_t>(kSectorSize, data.size() - moved);
        std::span<uint8_t> dst = data.subspan(moved, n);
        // Only blocks 16 and 17 can have contents; the rest of the data area reads as zeroes.
        std::fill(dst.begin(), dst.end(), 0);
        if (block == 16 && !disc_->sector16.empty()) {
            std::copy_n(disc_->sector16.begin(), n, dst.begin());
        } else if (block == 17 && !disc_->sector16.empty() && disc_->sector16[0] == 1 &&
                   std::memcmp(disc_->sector16.data() + 1, "CD001", 5) == 0) {
            // A volume descriptor set ends right after the primary volume descriptor.
            const uint8_t terminator[7] = {0xFF, 'C', 'D', '0', '0', '1', 1};
            std::copy_n(terminator, std::min<size_t>(n, 7), dst.begin());
        }
        moved += n;
    }
    return ScsiOutcome{Sense{}, moved};
}

}  // namespace orvix::drive
