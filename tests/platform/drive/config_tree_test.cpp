// The configuration tree, walked the way drive discovery walks it, finds every drive with the IR receiver
// at its SCSI address.
#include <gtest/gtest.h>

#include <map>

#include "platform/drive/config_tree.h"
#include "platform/drive/text_util.h"
#include "tests/platform/drive/host.h"

namespace orvix::drive::test {
namespace {

struct Found {
    char letter;
    std::string product;
    uint8_t adapter;
    // True when the remote setup page came back with the expected code and length; a drive without
    // it is still listed.
    bool supported;
    uint8_t auto_insert;
};

// A registry over the entry list: key (root + path, upper case) -> values.
struct Registry {
    std::map<std::string, std::map<std::string, RegistryEntry>> keys;
    // Kept apart because the map sorts its keys, and the test checks the found drives by position.
    std::vector<std::string> subkey_order;  // of Config Manager\Enum, in the order written

    explicit Registry(const std::vector<RegistryEntry>& entries) {
        for (const RegistryEntry& e : entries) {
            const std::string k = std::to_string(static_cast<int>(e.root)) + to_upper(e.key);
            // Must run before the next line, where operator[] creates the key; after it,
            // contains() would be true for each entry and subkey_order would stay empty.
            if (!keys.contains(k) && e.root == RegRoot::HKEY_DYN_DATA) subkey_order.push_back(e.key);
            keys[k][to_upper(e.name)] = e;
        }
    }
    // Gives null when the key or the name is missing. text() dereferences its argument, so
    // optional values are tested before they are passed on.
    const RegistryEntry* value(RegRoot root, const std::string& key, std::string_view name) const {
        auto k = keys.find(std::to_string(static_cast<int>(root)) + to_upper(key));
        if (k == keys.end()) return nullptr;
        auto v = k->second.find(to_upper(name));
        return v == k->second.end() ? nullptr : &v->second;
    }
    // Checks the closing zero byte and drops it, so the stored bytes 'C', 0 come back as "C".
    static std::string text(const RegistryEntry* e) {
        EXPECT_EQ(e->type, RegValueType::sz);
        EXPECT_EQ(e->data.back(), 0);
        return std::string(e->data.begin(), e->data.end() - 1);
    }
};

// Follows each dynamic key to its hardware key under Enum, reads the letters, target and LUN
// there, then probes the adapters through ASPI until a CD-ROM drive answers at that target.
std::vector<Found> discover(Host& host, const Registry& reg) {
    std::vector<Found> found;
    for (const std::string& sub : reg.subkey_order) {
        const std::string hw = Registry::text(reg.value(RegRoot::HKEY_DYN_DATA, sub, "HardWareKey"));
        // Five characters cover the bus name and its backslash, so a longer bus name that merely
        // starts alike does not match.
        const std::string head = to_upper(hw.substr(0, 5));
        if (head != "FLOP\\" && head != "ESDI\\" && head != "SCSI\\") continue;
        const std::string key = "Enum\\" + hw;
        const RegistryEntry* product = reg.value(RegRoot::HKEY_LOCAL_MACHINE, key, "ProductId");
        const RegistryEntry* letters =
            reg.value(RegRoot::HKEY_LOCAL_MACHINE, key, "CurrentDriveLetterAssignment");
        // A device without a product or a drive letter cannot be a candidate, and both pointers
        // are dereferenced below.
        if (!product || !letters) continue;
        const RegistryEntry* target_v = reg.value(RegRoot::HKEY_LOCAL_MACHINE, key, "SCSITargetID");
        const RegistryEntry* lun_v = reg.value(RegRoot::HKEY_LOCAL_MACHINE, key, "SCSILUN");
        // The target and LUN are stored as decimal text; a missing value counts as 0.
        const uint8_t target = target_v ? static_cast<uint8_t>(std::stoi(Registry::text(target_v))) : 0;
        const uint8_t lun = lun_v ? static_cast<uint8_t>(std::stoi(Registry::text(lun_v))) : 0;
        // The value may hold several letters in one string, and each is looked up on its own.
        for (char letter : Registry::text(letters)) {
            CdDrive* cd = host.drives.find(letter);  // stands in for "the drive type of X:\ is CD-ROM"
            if (cd == nullptr) continue;
            // The low byte is the adapter count; the status in the next byte is masked off.
            const uint8_t count = host.aspi.GetASPI32SupportInfo() & 0xFF;
            for (uint8_t ha = 0; ha < count; ++ha) {
                SRB_GDEVBlock srb{};
                srb.command = SC_GET_DEV_TYPE, srb.host_adapter = ha, srb.target = target, srb.lun = lun;
                host.aspi.SendASPI32Command(srb);
                int reads = 0;
                while (host.aspi.poll_status(srb) == SS_PENDING) EXPECT_LT(++reads, 10);
                // Past the last adapter there is nothing more to probe, so the search for this
                // letter ends.
                if (srb.status == SS_INVALID_HA) break;
                // A disk or an empty target only rules out this adapter. The fixed disk at adapter
                // 0, target 0 is passed over this way before the CD-ROM drive at adapter 1 is
                // reached.
                if (srb.status != SS_COMP || srb.device_type != kDeviceTypeCdRom) continue;
                // Read the remote setup page at the address found (defaults for the KX3310B rev 105c).
                const bool defaults =
                    Registry::text(product).starts_with("KX3310B") &&
                    Registry::text(reg.value(RegRoot::HKEY_LOCAL_MACHINE, key, "RevisionLevel"))
                        .starts_with("105c");
                std::vector<uint8_t> page;
                CdDrive* at = host.drives.at({ha, target, lun});
                // The address found by probing must lead back to the drive that owns the letter.
                EXPECT_EQ(at, cd);
                // 0xA0 is page 0x20 with the page-control bits set to ask for default values;
                // plain 0x20 asks for the current ones. The 38 bytes are the 8-byte mode header, 2
                // bytes of page header and 28 of page data.
                auto r = host.read_page(*at, defaults ? 0xA0 : 0x20, page, 38);
                const bool ok = r.status() == DRV_OK && page[8] == 0x20 && page[9] == 28;
                const RegistryEntry* ai =
                    reg.value(RegRoot::HKEY_LOCAL_MACHINE, key, "AutoInsertNotification");
                EXPECT_EQ(ai->type, RegValueType::binary);
                // Recorded whether or not the page was supported; the break then keeps a letter
                // from being listed twice.
                found.push_back({letter, Registry::text(product), ha, ok, ai->data.at(0)});
                break;
            }
        }
    }
    return found;
}

TEST(ConfigTree, DiscoveryWalkFindsEachDriveAtItsAddress) {
    Host host;
    host.add('E', "KX3310B");  // revision 105c: only its default setup page answers
    host.add('F', "KX2400A");
    // Auto-insert notification is set in the configuration before the drive is added, so that the
    // registry entries made from the drive set carry it.
    auto g = drive_config_for('G', "KX3710B");
    g->auto_insert_notification = true;
    host.drives.add_drive(*g);

    const Registry reg(drive_registry_entries(host.drives));
    const std::vector<Found> found = discover(host, reg);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].letter, 'E');
    EXPECT_EQ(found[0].product, "KX3310B");
    EXPECT_TRUE(found[0].supported);
    EXPECT_EQ(found[1].letter, 'F');
    EXPECT_FALSE(found[1].supported);  // no IR receiver
    EXPECT_EQ(found[2].letter, 'G');
    EXPECT_TRUE(found[2].supported);
    EXPECT_EQ(found[2].adapter, 1);
    EXPECT_EQ(found[0].auto_insert, 0);
    EXPECT_EQ(found[2].auto_insert, 1);

    // The other devices of the machine are there too, and are not CD-ROM drives.
    EXPECT_EQ(Registry::text(reg.value(RegRoot::HKEY_LOCAL_MACHINE, "Enum\\ESDI\\GENERIC_IDE_DISK\\0000",
                                       "CurrentDriveLetterAssignment")),
              "C");
    // The eight-character vendor is followed by the product padded with underscores to 16, then
    // adapter 1, target 0 and LUN 0.
    EXPECT_EQ(drive_hardware_key(host.drives[0]), "SCSI\\VANTORELKX3310B_________\\HA1&T0&L0");
}

}  // namespace
}  // namespace orvix::drive::test
