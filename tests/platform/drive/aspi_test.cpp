// The ASPI layer: support information, the pending device-type request, the device and its refusals.
#include <gtest/gtest.h>

#include "tests/platform/drive/host.h"

namespace orvix::drive::test {
namespace {

TEST(AspiLibrary, SupportInfoCountsHostAdapters) {
    Host host;
    EXPECT_EQ(host.aspi.GetASPI32SupportInfo(), 0x0101u);  // the fixed disk's adapter only
    host.add('E');
    host.add('F');
    host.add('G');
    EXPECT_EQ(host.aspi.GetASPI32SupportInfo() & 0xFF, 2u);
    EXPECT_EQ(host.aspi.GetASPI32SupportInfo() >> 8 & 0xFF, SS_COMP);

    Aspi absent(host.drives, AspiOptions{.library_present = false, .device_present = true});
    EXPECT_FALSE(absent.library_present());
    EXPECT_EQ(absent.GetASPI32SupportInfo() >> 8 & 0xFF, SS_NO_ASPI);
}

// The service's search: adapters from 0, while the request is pending keep reading its status.
TEST(AspiLibrary, DeviceTypeRequestIsPendingThenCompletes) {
    Host host;
    CdDrive& e = host.add('E');
    struct Case {
        uint8_t adapter, target;
        uint8_t status, type;
    } cases[] = {
        {0, 0, SS_COMP, kDeviceTypeDisk},
        {e.address().host_adapter, e.address().target, SS_COMP, kDeviceTypeCdRom},
        {0, 1, SS_NO_DEVICE, 0},
        {1, 1, SS_NO_DEVICE, 0},
        {2, 0, SS_INVALID_HA, 0},
    };
    for (const Case& c : cases) {
        SRB_GDEVBlock srb{};
        srb.command = SC_GET_DEV_TYPE;
        srb.host_adapter = c.adapter;
        srb.target = c.target;
        EXPECT_EQ(host.aspi.SendASPI32Command(srb), SS_PENDING);
        EXPECT_EQ(srb.status, SS_PENDING);
        int reads = 0;
        while (host.aspi.poll_status(srb) == SS_PENDING) ASSERT_LT(++reads, 10);
        EXPECT_EQ(reads + 1, Aspi::kPollsToComplete);
        EXPECT_EQ(srb.status, c.status);
        if (c.status == SS_COMP) {
            EXPECT_EQ(srb.device_type, c.type);
        }
    }
    // A block the manager never took does not stay pending for ever.
    SRB_GDEVBlock stray{};
    EXPECT_EQ(host.aspi.poll_status(stray), SS_ABORTED);
    // The raw form refuses a block too short for the request.
    std::array<uint8_t, 6> short_block{SC_GET_DEV_TYPE};
    EXPECT_EQ(host.aspi.SendASPI32Command(short_block), SS_INVALID_SRB);
}

TEST(AspiDevice, OpensOnlyWhenPresentAndByItsName) {
    Host host;
    auto h = host.aspi.open_device("\\\\.\\apix");
    ASSERT_TRUE(h);
    EXPECT_TRUE(host.aspi.close_device(*h));
    EXPECT_FALSE(host.aspi.close_device(*h));
    EXPECT_FALSE(host.aspi.open_device("\\\\.\\APIX2"));
    Aspi absent(host.drives, AspiOptions{.library_present = true, .device_present = false});
    EXPECT_FALSE(absent.open_device("\\\\.\\APIX"));
}

// A malformed block is refused before the drive sees it: nothing past the buffer is read or written, and
// the request does not count as done.
TEST(AspiDevice, RefusesBlocksThatWouldOverrun) {
    Host host;
    CdDrive& d = host.add('E');
    struct Case {
        const char* what;
        uint8_t cdb_length;
        uint8_t sense_length;
        uint32_t declared;   // buffer length in the block
        size_t passed;       // buffer handed alongside
        uint8_t allocation;  // INQUIRY allocation length
        uint8_t flags;
    } cases[] = {
        {"CDB length 0", 0, 14, 36, 36, 36, SRB_DIR_IN},
        {"CDB length 17", 17, 14, 36, 36, 36, SRB_DIR_IN},
        {"CDB shorter than the command", 5, 14, 36, 36, 36, SRB_DIR_IN},
        {"sense length beyond the sense area", 6, 17, 36, 36, 36, SRB_DIR_IN},
        {"declared buffer longer than the one passed", 6, 14, 36, 20, 20, SRB_DIR_IN},
        {"buffer shorter than the allocation", 6, 14, 20, 20, 36, SRB_DIR_IN},
        {"data-in command sent as data out", 6, 14, 36, 36, 36, SRB_DIR_OUT},
        {"both directions", 6, 14, 36, 36, 36, SRB_DIR_IN | SRB_DIR_OUT},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> backing(64, 0xCC);
        std::span<uint8_t> data(backing.data(), c.passed);
        SRB_ExecSCSICmd srb{};
        srb.command = SC_EXEC_SCSI_CMD;
        srb.host_adapter = d.address().host_adapter;
        srb.target = d.address().target;
        srb.flags = c.flags;
        srb.buffer_length = c.declared;
        srb.sense_length = c.sense_length;
        srb.cdb_length = c.cdb_length;
        const uint8_t cdb[6] = {0x12, 0, 0, 0, c.allocation, 0};
        std::copy(cdb, cdb + 6, srb.cdb);
        std::array<uint8_t, 80> block;
        std::memcpy(block.data(), &srb, 80);
        auto h = host.aspi.open_device(kAspiDeviceName);
        EXPECT_FALSE(host.aspi.device_io_control(*h, kAspiIoctlExecute, block, {}, data)) << c.what;
        host.aspi.close_device(*h);
        EXPECT_EQ(block[1], SS_INVALID_SRB) << c.what;
        EXPECT_TRUE(std::all_of(backing.begin(), backing.end(), [](uint8_t b) { return b == 0xCC; }))
            << c.what;
    }
}

TEST(AspiDevice, RequestsThatReachNoDriveFail) {
    Host host;
    CdDrive& d = host.add('E');
    std::vector<uint8_t> buf(36);
    Exec ok = host.run(d, {0x12, 0, 0, 0, 36, 0}, 6, SRB_DIR_IN, buf);
    EXPECT_TRUE(ok.accepted);
    EXPECT_EQ(ok.srb.status, SS_COMP);

    DriveConfig ghost = d.config();
    ghost.address.target = 1;  // nothing there
    CdDrive phantom(host.clock, ghost);
    Exec none = host.run(phantom, {0x12, 0, 0, 0, 36, 0}, 6, SRB_DIR_IN, buf);
    EXPECT_FALSE(none.accepted);
    EXPECT_EQ(none.srb.status, SS_NO_DEVICE);
    EXPECT_EQ(none.status(), DRV_FAILED);

    // Other I/O control codes and block sizes are not the ASPI request.
    auto h = host.aspi.open_device(kAspiDeviceName);
    std::array<uint8_t, 80> block{};
    std::array<uint8_t, 79> small{};
    std::array<uint8_t, 4> out{};
    EXPECT_FALSE(host.aspi.device_io_control(*h, 2, block, {}, buf));
    EXPECT_FALSE(host.aspi.device_io_control(*h, kAspiIoctlExecute, small, {}, buf));
    EXPECT_FALSE(host.aspi.device_io_control(*h, kAspiIoctlExecute, block, out, buf));
    EXPECT_FALSE(host.aspi.device_io_control(*h + 1, kAspiIoctlExecute, block, {}, buf));
    host.aspi.close_device(*h);
}

}  // namespace
}  // namespace orvix::drive::test
