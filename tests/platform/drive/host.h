// A test host that talks to the drives the way the service does: one request block per command, through the
// ASPI device, with the CDB padded to the length the service sends, and the sense read back from the block.
#pragma once

#include <cstring>
#include <initializer_list>
#include <vector>

#include "data/discs/sample_discs.h"
#include "platform/drive/aspi.h"
#include "platform/drive/drive_set.h"

namespace orvix::drive::test {

// The drive statuses the service maps sense to.
enum DrvStatus : uint16_t {
    DRV_FAILED = 0x1000,
    DRV_UNSUPPORTED = 0x1001,
    DRV_NOT_READY = 0x1002,
    DRV_OK = 0x1100,
    DRV_NO_MEDIUM = 0x1101,
    DRV_MEDIUM_CHANGED = 0x1102,
};

inline DrvStatus status_of(bool accepted, const Sense& s) {
    if (!accepted) return DRV_FAILED;
    if (s.key == SENSE_NO_SENSE) return DRV_OK;
    if (s.key == SENSE_ILLEGAL_REQUEST) return DRV_UNSUPPORTED;
    if (s.key == SENSE_NOT_READY) return s.code.asc == 0x3A ? DRV_NO_MEDIUM : DRV_NOT_READY;
    if (s.key == SENSE_UNIT_ATTENTION && s.code.asc == 0x28) return DRV_MEDIUM_CHANGED;
    return DRV_FAILED;
}

struct Exec {
    bool accepted = false;
    Sense sense;
    SRB_ExecSCSICmd srb{};
    DrvStatus status() const { return status_of(accepted, sense); }
};

struct Host {
    VirtualClock clock{60000};
    DriveSet drives{clock};
    Aspi aspi{drives, AspiOptions{}};

    CdDrive& add(char letter, std::string_view product = "KX3710B", std::string_view revision = {}) {
        auto config = drive_config_for(letter, product, revision);
        return *drives.add_drive(*config).value();
    }

    void advance(uint64_t ms) { clock.advance_to(clock.now() + ms); }

    // Executes `cdb` on `drive` with the given direction flags and buffer; cdb_length as sent.
    Exec run(const CdDrive& drive, std::initializer_list<uint8_t> cdb, uint8_t cdb_length, uint8_t flags,
             std::span<uint8_t> data) {
        Exec e;
        SRB_ExecSCSICmd& srb = e.srb;
        std::memset(&srb, 0, sizeof srb);
        srb.command = SC_EXEC_SCSI_CMD;
        srb.host_adapter = drive.address().host_adapter;
        srb.target = drive.address().target;
        srb.lun = drive.address().lun;
        srb.flags = flags;
        srb.buffer_length = static_cast<uint32_t>(data.size());
        srb.sense_length = 14;
        srb.cdb_length = cdb_length;
        std::copy(cdb.begin(), cdb.end(), srb.cdb);
        auto handle = aspi.open_device("\\\\.\\APIX");
        if (!handle) return e;
        std::array<uint8_t, sizeof(SRB_ExecSCSICmd)> block;
        std::memcpy(block.data(), &srb, sizeof srb);
        e.accepted = aspi.device_io_control(*handle, kAspiIoctlExecute, block, {}, data);
        std::memcpy(&srb, block.data(), sizeof srb);
        aspi.close_device(*handle);
        e.sense =
            Sense{static_cast<uint8_t>(srb.sense_area[2] & 0x0F), {srb.sense_area[12], srb.sense_area[13]}};
        return e;
    }

    // The service's page read: MODE SENSE(10) into a cleared buffer of n bytes, CDB length 12.
    Exec read_page(const CdDrive& d, uint8_t page_byte, std::vector<uint8_t>& buf, size_t n) {
        buf.assign(n, 0);
        return run(d,
                   {0x5A, 0x00, page_byte, 0, 0, 0, 0, static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)},
                   12, SRB_DIR_IN, buf);
    }
    // The service's page write: MODE SELECT(10) of the n bytes in buf.
    Exec write_page(const CdDrive& d, std::vector<uint8_t>& buf) {
        const size_t n = buf.size();
        return run(d, {0x55, 0x10, 0, 0, 0, 0, 0, static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)}, 12,
                   SRB_DIR_OUT, buf);
    }
    Exec read_toc(const CdDrive& d, std::vector<uint8_t>& buf) {
        buf.assign(804, 0);
        return run(d, {0x43, 0x02, 0, 0, 0, 0, 0x01, 0x03, 0x24}, 12, SRB_DIR_IN, buf);
    }
    Exec read_sector16(const CdDrive& d, std::vector<uint8_t>& buf) {
        buf.assign(2048, 0);
        return run(d, {0xA8, 0, 0, 0, 0, 0x10, 0, 0, 0, 0x01}, 12, SRB_DIR_IN, buf);
    }

    // Puts a sample disc in by hand and lets it spin up and report its change.
    void insert_ready(CdDrive& d, std::string_view sample) {
        d.open_tray();
        d.take_disc();
        d.put_disc(sample_disc(sample).value());
        d.close_tray();
        advance(d.config().spin_up_ms);
        std::vector<uint8_t> buf;
        read_page(d, 0x00, buf, 20);  // takes the unit attention
    }
    void insert_ready(CdDrive& d, DiscImage image) {
        d.open_tray();
        d.take_disc();
        d.put_disc(std::move(image));
        d.close_tray();
        advance(d.config().spin_up_ms);
        std::vector<uint8_t> buf;
        read_page(d, 0x00, buf, 20);
    }
};

}  // namespace orvix::drive::test
