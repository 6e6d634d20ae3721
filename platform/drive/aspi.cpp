/*
 * Answers ASPI requests against the emulated drives by two routes. A get-device-type request is
 * decided when it is sent, but its result waits inside the caller's block until poll_status has
 * been called often enough to release it. SCSI commands go through a handle from open_device to
 * device_io_control, which copies the block in, lets execute check and run it, and copies it back.
 * The object's own changing state is the list of open handles and the next handle number; pending
 * requests live only in their blocks.
 */
#include "platform/drive/aspi.h"

#include <algorithm>
#include <cstring>

#include "platform/drive/text_util.h"

namespace orvix::drive {

namespace {

// Layout of the reserved header word of a pending get-device-type request.
constexpr uint8_t kPendingMark = 0xA5;
// From the top byte down: mark, polls left, device type, final status. Status SS_COMP with type 5
// and 2 polls left gives 0xA5020501.
uint32_t pending_word(uint8_t final_status, uint8_t device_type, uint8_t polls_left) {
    return uint32_t{kPendingMark} << 24 | uint32_t{polls_left} << 16 | uint32_t{device_type} << 8 |
           final_status;
}

}  // namespace

uint32_t Aspi::GetASPI32SupportInfo() const {
    // The count byte stays 0 with an error status, as in 0xE300 here; one adapter gives 0x0101.
    if (!options_.library_present) return uint32_t{SS_NO_ASPI} << 8;
    const uint8_t count = drives_.host_adapter_count();
    if (count == 0) return uint32_t{SS_NO_ADAPTERS} << 8;
    return uint32_t{SS_COMP} << 8 | count;
}

uint32_t Aspi::SendASPI32Command(SRB_GDEVBlock& srb) const {
    if (srb.command != SC_GET_DEV_TYPE) {
        srb.status = SS_INVALID_CMD;
        return SS_INVALID_CMD;
    }
    uint8_t final_status = SS_COMP;
    uint8_t type = 0;
    const ScsiAddress address{srb.host_adapter, srb.target, srb.lun};
    // The adapter is checked first, so a bad one is reported as SS_INVALID_HA and not as a missing
    // device.
    if (srb.host_adapter >= drives_.host_adapter_count()) {
        final_status = SS_INVALID_HA;
    } else if (auto t = drives_.device_type_at(address)) {
        type = *t;
    } else {
        final_status = SS_NO_DEVICE;
    }
    // Even a request bound to fail is answered as pending; the caller learns of the failure
    // through poll_status.
    srb.status = SS_PENDING;
    srb.header_reserved = pending_word(final_status, type, kPollsToComplete);
    return SS_PENDING;
}

uint32_t Aspi::SendASPI32Command(std::span<uint8_t> srb) const {
    // A block under two bytes has no status byte to write, so only the return value tells.
    if (srb.size() < 2) return SS_INVALID_SRB;
    // The command is judged before the size, so an 80-byte SC_EXEC_SCSI_CMD block gets
    // SS_INVALID_CMD here.
    if (srb[0] != SC_GET_DEV_TYPE) {
        srb[1] = SS_INVALID_CMD;
        return SS_INVALID_CMD;
    }
    if (srb.size() < sizeof(SRB_GDEVBlock)) {
        srb[1] = SS_INVALID_SRB;
        return SS_INVALID_SRB;
    }
    SRB_GDEVBlock block;
    std::memcpy(&block, srb.data(), sizeof block);
    const uint32_t r = SendASPI32Command(block);
    // Carries the status and the pending word back to the caller; bytes after the first 12 are
    // left alone.
    std::memcpy(srb.data(), &block, sizeof block);
    return r;
}

uint8_t Aspi::poll_status(SRB_GDEVBlock& srb) const {
    // A finished request keeps its status however often it is read again.
    if (srb.status != SS_PENDING) return srb.status;
    const uint32_t word = srb.header_reserved;
    if ((word >> 24) != kPendingMark) {
        // Not a request this manager took (or one the caller overwrote): it will never complete otherwise.
        srb.status = SS_ABORTED;
        return srb.status;
    }
    const uint8_t polls_left = static_cast<uint8_t>(word >> 16);
    // With kPollsToComplete at 2, the first read stores 1 and stays pending, and the second falls
    // through and completes.
    if (polls_left > 1) {
        srb.header_reserved = pending_word(static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8),
                                           static_cast<uint8_t>(polls_left - 1));
        return SS_PENDING;
    }
    srb.status = static_cast<uint8_t>(word);
    // The caller's device_type byte is changed only on success.
    if (srb.status == SS_COMP) srb.device_type = static_cast<uint8_t>(word >> 8);
    srb.header_reserved = 0;
    return srb.status;
}

Result<AspiHandle, std::string> Aspi::open_device(std::string_view name) {
    if (!options_.device_present || !equals_no_case(name, kAspiDeviceName))
        return unexpected(std::string("the system cannot find the file specified"));
    if (open_.size() >= kMaxOpenHandles) return unexpected(std::string("too many open handles"));
    // Numbers count up from 0x100 and closing does not give one back, so a stale handle does not
    // match a newer one until the 32-bit counter wraps.
    const AspiHandle h = next_handle_++;
    open_.push_back(h);
    return h;
}

bool Aspi::close_device(AspiHandle handle) {
    auto it = std::find(open_.begin(), open_.end(), handle);
    if (it == open_.end()) return false;
    open_.erase(it);
    return true;
}

bool Aspi::device_io_control(AspiHandle handle, uint32_t code, std::span<uint8_t> in, std::span<uint8_t> out,
                             std::span<uint8_t> data) {
    if (std::find(open_.begin(), open_.end(), handle) == open_.end()) return false;
    if (code != kAspiIoctlExecute || in.size() != sizeof(SRB_ExecSCSICmd) || !out.empty()) return false;
    SRB_ExecSCSICmd srb;
    std::memcpy(&srb, in.data(), sizeof srb);
    const bool accepted = execute(srb, data);
    // Copied back on refusal too, since that is how the status set by execute reaches the caller.
    // The two early returns above leave the block untouched.
    std::memcpy(in.data(), &srb, sizeof srb);
    return accepted;
}

bool Aspi::execute(SRB_ExecSCSICmd& srb, std::span<uint8_t> data) {
    auto refuse = [&srb](uint8_t status) {
        srb.status = status;
        return false;
    };
    if (srb.command != SC_EXEC_SCSI_CMD) return refuse(SS_INVALID_CMD);
    if (srb.host_adapter >= drives_.host_adapter_count()) return refuse(SS_INVALID_HA);
    CdDrive* drive = drives_.at(ScsiAddress{srb.host_adapter, srb.target, srb.lun});
    if (drive == nullptr) return refuse(SS_NO_DEVICE);
    // Must come before the cdb span is made below, which would otherwise run past the 16-byte
    // array.
    if (srb.cdb_length == 0 || srb.cdb_length > sizeof srb.cdb) return refuse(SS_INVALID_SRB);
    if (srb.sense_length > sizeof srb.sense_area) return refuse(SS_INVALID_SRB);
    // data.first below requires this bound.
    if (srb.buffer_length > data.size()) return refuse(SS_INVALID_SRB);
    const uint8_t direction = srb.flags & (SRB_DIR_IN | SRB_DIR_OUT);
    if (direction == (SRB_DIR_IN | SRB_DIR_OUT)) return refuse(SS_INVALID_SRB);

    const std::span<const uint8_t> cdb(srb.cdb, srb.cdb_length);
    bool cdb_ok = true;
    // When command_shape gives no shape, the length and direction checks are skipped and the drive
    // gets the command as it is.
    if (const auto shape = command_shape(cdb, cdb_ok)) {
        if (!cdb_ok) return refuse(SS_INVALID_SRB);
        // A command that moves 2048 bytes is refused with a declared buffer of 1024, even if data
        // itself is longer.
        if (shape->transfer_length > srb.buffer_length) return refuse(SS_INVALID_SRB);
        // Direction 0 leaves the direction to the command; a stated one must agree with it.
        const uint8_t wanted = shape->direction == Direction::in    ? SRB_DIR_IN
                               : shape->direction == Direction::out ? SRB_DIR_OUT
                                                                    : 0;
        if (direction != 0 && shape->transfer_length > 0 && direction != wanted)
            return refuse(SS_INVALID_SRB);
    }

    const ScsiOutcome outcome = drive->execute(cdb, data.first(srb.buffer_length));
    // The whole area is cleared first, so no sense from an earlier request remains beyond the
    // sense_length bytes copied.
    std::memset(srb.sense_area, 0, sizeof srb.sense_area);
    const auto sense = fixed_sense_data(outcome.sense);
    std::memcpy(srb.sense_area, sense.data(), std::min<size_t>(srb.sense_length, sizeof srb.sense_area));
    srb.adapter_status = 0;
    srb.target_status = outcome.good() ? 0 : 2;
    srb.status = outcome.good() ? SS_COMP : SS_ERR;
    // True means the drive was given the command, not that it succeeded; a failed one shows as
    // SS_ERR with target status 2.
    return true;
}

}  // namespace orvix::drive
