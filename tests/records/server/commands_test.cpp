// Security-server command records: defaults, stated values and records told apart by name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/any_record.h"
#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/records/server/client_tree_commands.h"
#include "zt/records/server/console_commands.h"
#include "zt/records/server/credential_commands.h"
#include "zt/records/server/group_management_commands.h"
#include "zt/records/server/group_policy_commands.h"
#include "zt/records/server/server_info_commands.h"
#include "zt/records/server/unit_status_commands.h"
#include "zt/zt.h"

namespace zt {

using internal::Load32LE;

namespace {

using test::AnyRecord;
using test::Bytes;

// Each name is looked up by its hash, so it must be spelled exactly as the type is registered.
// EveryCommandTravelsWithItsDefaults sees no type that is missing from this table, so a new
// command needs an entry here to have its defaults checked.
const char* const kCommands[] = {
    // Console registration, relayed driver requests, client information.
    "SS_CMD_REGISTER_CONSOLE", "SS_CMD_REMOTE_SS_DRV_CMD", "SS_OUT_REMOTE_SS_DRV_CMD",
    "SS_CMD_REMOTE_CLIENT_DRV_CMD", "SS_OUT_REMOTE_CLIENT_DRV_CMD", "SS_CMD_REMOTE_CLIENT_DRV_AUTH",
    "SS_CMD_REMOTE_CLIENT_DISCONNECT", "SS_CMD_CHECK_ACTIVE", "SS_OUT_CHECK_ACTIVE",
    "SS_CMD_GET_CLIENT_INFO", "SS_OUT_GET_CLIENT_INFO",
    // Client tree, description, status and CRCs.
    "SS_CMD_GET_TREE", "SS_OUT_GET_TREE", "SS_CMD_GET_TREE_DIFF", "SS_OUT_GET_TREE_DIFF",
    "SS_CMD_GET_CLIENTS_LIST_BY_GROUP", "SS_OUT_GET_CLIENTS_LIST_BY_GROUP",
    "SS_CMD_GET_CLIENT_DESCRIPTION", "SS_OUT_GET_CLIENT_DESCRIPTION",
    "SS_CMD_SET_CLIENT_DESCRIPTION", "SS_CMD_GET_CLIENT_STATUS", "SS_OUT_GET_CLIENT_STATUS",
    "SS_CMD_GET_CLIENT_SYNC_CRC", "SS_OUT_GET_CLIENT_SYNC_CRC", "SS_CMD_SET_CLIENT_SYNC_CRC",
    "SS_CMD_SET_CLIENT_ONE_SYNC_CRC",
    // Groups and clients.
    "SS_CMD_SET_GROUP_PARENT", "SS_CMD_GET_GROUP_PARENT", "SS_OUT_GET_GROUP_PARENT",
    "SS_CMD_ADD_CLIENT_GROUP", "SS_CMD_DEL_CLIENT_GROUP", "SS_CMD_RENAME_CLIENT_GROUP",
    "SS_CMD_GET_CLIENT_GROUP", "SS_OUT_GET_CLIENT_GROUP", "SS_CMD_MOVE_CLIENT_TO_GROUP",
    "SS_CMD_IF_GROUP_HAS_CLIENTS", "SS_OUT_IF_GROUP_HAS_CLIENTS", "SS_CMD_ADD_CLIENT",
    "SS_CMD_DELETE_CLIENT", "SS_CMD_RENAME_CLIENT",
    // Accounts, units, removable keys and descriptors.
    "SS_CMD_GET_CLIENT_USERS", "SS_OUT_GET_CLIENT_USERS", "SS_CMD_SET_CLIENT_USERS",
    "SS_CMD_SET_GROUP_USERS", "SS_CMD_ADDREMOVE_ALLCLIENTS_USERS", "SS_CMD_GET_DOMAIN_UNITS_STATUS",
    "SS_OUT_GET_DOMAIN_UNITS_STATUS", "SS_CMD_GET_GROUP_USERS_STATUS",
    "SS_OUT_GET_GROUP_USERS_STATUS", "SS_CMD_GET_GROUP_UNITS_STATUS",
    "SS_OUT_GET_GROUP_UNITS_STATUS", "SS_CMD_GET_GROUP_RMV_KEYS_STATUS",
    "SS_OUT_GET_GROUP_RMV_KEYS_STATUS", "SS_CMD_GET_GROUP_RMV_DESCRS_STATUS",
    "SS_OUT_GET_GROUP_RMV_DESCRS_STATUS", "SS_CMD_GET_CLIENT_RMV_KEYS",
    "SS_OUT_GET_CLIENT_RMV_KEYS", "SS_CMD_SET_CLIENT_RMV_KEYS", "SS_CMD_SET_GROUP_RMV_KEYS",
    "SS_CMD_GET_CLIENT_RMV_DESCRS", "SS_OUT_GET_CLIENT_RMV_DESCRS", "SS_CMD_SET_CLIENT_RMV_DESCRS",
    "SS_CMD_SET_GROUP_RMV_DESCRS", "SS_CMD_DEL_ALL_CLIENTS_RMV_DESCR",
    // Group policies and blocked extensions.
    "SS_CMD_GET_FULL_INFO_GROUP_POLICY", "SS_OUT_GET_FULL_INFO_GROUP_POLICY",
    "SS_CMD_GET_GROUP_POLICY", "SS_OUT_GET_GROUP_POLICY", "SS_CMD_SET_GROUP_POLICY",
    "SS_CMD_SET_GROUP_FIREWALL_POLICY", "SS_CMD_SET_COMMON_GROUPS_POLICY",
    "SS_CMD_SET_FW_GROUPS_POLICY", "SS_CMD_SET_NEW_GROUPS_POLICY", "SS_CMD_GET_CALC_BLOCKED_EXTS",
    "SS_OUT_GET_CALC_BLOCKED_EXTS", "SS_CMD_GET_BLOCKED_EXTS", "SS_OUT_GET_BLOCKED_EXTS",
    "SS_CMD_SET_BLOCKED_EXTS", "SS_CMD_SET_BLOCKED_EXTS_ALL",
    // Credentials, access key, journals and synchronisation switches.
    "SS_CMD_GET_CLIENT_SSUSER_CRYPTED_PWD", "SS_OUT_GET_CLIENT_SSUSER_CRYPTED_PWD",
    "SS_CMD_SET_CLIENT_SSUSER_CRYPTED_PWD", "SS_CMD_SET_CLIENT_SSUSER_PWD", "SS_CMD_RECALC_CRC",
    "SS_CMD_SYNC_CLIENT", "SS_CMD_COLLECT_JRNS", "SS_CMD_DELETE_CLIENT_JRNLS",
    "SS_CMD_ACTIVATE_SYNC_RMV_DESCRS", "SS_CMD_ACTIVATE_SYNC_RMV_KEYS",
    "SS_CMD_SET_DEL_LOCAL_RMV_KEYS", "SS_OUT_GET_CLIENT_SYNC_REMV_PRMS",
    "SS_CMD_SET_CLIENT_SYNC_REMV_KEY_PRMS", "SS_CMD_SET_CLIENT_SYNC_REMV_DESCR_PRMS",
    "SS_OUT_GET_GROUP_SYNC_REMV_PRMS", "SS_CMD_SET_GROUP_SYNC_REMV_KEY_PRMS",
    "SS_CMD_SET_GROUP_SYNC_REMV_DESCR_PRMS", "SS_CMD_ENABLE_SYNC_HW_READERS",
    "SS_CMD_IS_ENABLED_SYNC_HW_READERS", "SS_CMD_SET_DEACTIVATED_MODE",
    "SS_CMD_GET_HASHED_ACCESS_KEY", "SS_OUT_GET_HASHED_ACCESS_KEY", "SS_CMD_SET_ACCESS_KEY",
    "SS_CMD_SET_HASHED_ACCESS_KEY", "SS_CMD_GET_SS_JRN", "SS_OUT_GET_SS_JRN", "SS_CMD_CLEAR_SS_JRN",
    "SS_OUT_DELETE_CLIENT_JRNLS", "SS_CMD_ADD_REMOTE_OPERATION_JRN_REC",
    "SS_CMD_LINUX_ADD_CLIENT_JRN_REC", "SS_CMD_GET_CLIENT_SYNC_REMV_PRMS",
    "SS_CMD_GET_GROUP_SYNC_REMV_PRMS", "SS_OUT_IS_ENABLED_SYNC_HW_READERS",
    "SS_CMD_GET_DEACTIVATED_MODE", "SS_OUT_GET_DEACTIVATED_MODE",
    // Client options, server information and parameters.
    "SS_CMD_GET_CLIENT_OPTIONS", "SS_OUT_GET_CLIENT_OPTIONS", "SS_CMD_GET_SERVER_INFO",
    "SS_OUT_GET_SERVER_INFO", "SS_CMD_GET_SERVER_SYS_INFO", "SS_OUT_GET_SERVER_SYS_INFO",
    "SS_CMD_GET_GROUP_INFO", "SS_OUT_GET_GROUP_INFO", "SS_CMD_SET_SERVER_PARAMS"};

// The static type of a record held by AnyRecord is not known here, so the registered name tells
// the writer which members to put out. The record must really be of the given type, since the
// untyped pointer carries no proof of it.
Bytes WriteAny(const ZtStructRegBase& type, void* record) {
  return test::Write(static_cast<const void*>(record), type.name());
}

// A constructed command already holds its registered defaults, and they read back as written.
TEST(ServerCommands, EveryCommandTravelsWithItsDefaults) {
  // One name runs through three records: one as constructed, one reset by name and one read back
  // from the bytes of the reset one. The ASSERT macros return from the whole test, so after a
  // fatal failure the names further down are not tried.
  for (const char* name : kCommands) {
    SCOPED_TRACE(name);
    const ZtStructRegBase* type = FindType(NameHash(name));
    ASSERT_NE(type, nullptr);
    AnyRecord constructed(*type);
    // These bytes stand for the constructor's values. Comparing serialised bytes instead of fields
    // lets one loop serve every type, but it sees only what the writer puts out.
    const Bytes as_constructed = WriteAny(*type, constructed.get());
    ASSERT_GE(as_constructed.size(), 16u);

    AnyRecord reset(*type);
    // A null input array asks for the registered defaults instead of reading a stream. The record
    // is fresh, so this shows that constructor and registration agree; StatedDefaults shows that a
    // reset also overwrites other values.
    ASSERT_EQ(DeserializeByName(reset.get(), nullptr, name), Status(kStatusOk));
    const Bytes defaults = WriteAny(*type, reset.get());
    EXPECT_EQ(defaults, as_constructed);

    // The third record takes the bytes in and is written again, so a member that the reader
    // changes on the way shows as a byte difference.
    AnyRecord back(*type);
    ASSERT_EQ(test::Read(defaults, back.get(), name), Status(kStatusOk));
    EXPECT_EQ(WriteAny(*type, back.get()), defaults);
  }
}

// The values stated for single members, from the constructor and from a reset by name.
TEST(ServerCommands, StatedDefaults) {
  // The width is the number of bytes compared, and the value is what those bytes hold as an
  // unsigned number. A width above 4 would overrun the 4-byte variable that the member is copied
  // into.
  const struct {
    const char* type;
    const char* member;
    size_t width;
    uint32_t value;
  } cases[] = {
      {"SS_CMD_GET_TREE", "clientTypeMask", 4, 7},
      {"SS_CMD_GET_TREE", "bIsForTree", 1, 1},
      {"SS_CMD_GET_TREE_DIFF", "clientTypeMask", 4, 7},
      {"SS_CMD_SET_CLIENT_ONE_SYNC_CRC", "syncItem", 4, 0xFFFFFFFF},
      {"SS_CMD_ADDREMOVE_ALLCLIENTS_USERS", "action", 4, 0xFFFFFFFF},
      {"SS_CMD_ADD_REMOTE_OPERATION_JRN_REC", "evnt", 4, 19},
      {"SS_CMD_DELETE_CLIENT_JRNLS", "jrnType", 4, 0xFFFFFFFE},
      {"SS_CMD_LINUX_ADD_CLIENT_JRN_REC", "status", 4, 0xC0000001},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + "::" + c.member);
    const ZtStructRegBase* type = FindType(NameHash(c.type));
    ASSERT_NE(type, nullptr);
    AnyRecord record(*type);
    // The member is found by name at run time, so one loop can serve unrelated types. A null
    // result ends the test before any memory is read or filled through it.
    uint8_t* member = test::MemberAt(record.get(), c.type, c.member);
    ASSERT_NE(member, nullptr);
    const size_t width = c.width;
    // Starting from zero matters for members narrower than 4 bytes. For bIsForTree the single byte
    // 01 goes to the lowest address and the other three stay 0, which reads as 1 on a
    // little-endian machine.
    uint32_t seen = 0;
    std::memcpy(&seen, member, width);
    EXPECT_EQ(seen, c.value) << "constructed";
    // The pattern differs from every expected value: a 4-byte member becomes 0x5A5A5A5A and the
    // single byte becomes 0x5A. The second check can therefore pass only if the reset wrote the
    // member again.
    std::memset(member, 0x5A, width);
    ASSERT_EQ(DeserializeByName(record.get(), nullptr, c.type), Status(kStatusOk));
    seen = 0;
    std::memcpy(&seen, member, width);
    EXPECT_EQ(seen, c.value) << "reset";
  }
  // The tree requests keep their switches apart from the mask.
  SS_CMD_GET_TREE tree;
  // Both switches are set to 1 first, so the zeros expected below must come from the reset and not
  // from the constructor.
  tree.bOnlyGroup = 1;
  tree.bOnlyClient = 1;
  ASSERT_EQ(test::Reset(tree), Status(kStatusOk));
  EXPECT_EQ(tree.bOnlyGroup, 0);
  EXPECT_EQ(tree.bOnlyClient, 0);
}

// Commands that carry the same members write the same struct record; only the type hash of
// the header tells them apart, and a record read as the other type is refused unread.
TEST(ServerCommands, SameMembersAreToldApartByTheTypeHash) {
  // Both sides of a pair must agree in member names, member types and default values, because
  // whole records of fresh objects are compared. Adding a member to one side or changing one
  // default breaks the pair. Some types stand in two pairs: SS_CMD_DEL_CLIENT_GROUP ties
  // SS_CMD_GET_GROUP_PARENT to SS_CMD_IF_GROUP_HAS_CLIENTS.
  const struct {
    const char* first;
    const char* second;
  } pairs[] = {
      {"SS_CMD_REGISTER_CONSOLE", "SS_CMD_CHECK_ACTIVE"},
      {"SS_CMD_REMOTE_SS_DRV_CMD", "SS_CMD_REMOTE_CLIENT_DRV_CMD"},
      {"SS_OUT_REMOTE_SS_DRV_CMD", "SS_OUT_REMOTE_CLIENT_DRV_CMD"},
      {"SS_CMD_REMOTE_CLIENT_DRV_AUTH", "SS_CMD_REMOTE_CLIENT_DISCONNECT"},
      {"SS_CMD_GET_GROUP_PARENT", "SS_CMD_DEL_CLIENT_GROUP"},
      {"SS_CMD_DEL_CLIENT_GROUP", "SS_CMD_IF_GROUP_HAS_CLIENTS"},
      {"SS_CMD_GET_CLIENT_STATUS", "SS_CMD_DELETE_CLIENT"},
      {"SS_CMD_SET_GROUP_PARENT", "SS_CMD_ADD_CLIENT_GROUP"},
      {"SS_CMD_SET_GROUP_POLICY", "SS_CMD_SET_GROUP_FIREWALL_POLICY"},
      {"SS_OUT_GET_GROUP_POLICY", "SS_CMD_SET_COMMON_GROUPS_POLICY"},
      {"SS_CMD_RECALC_CRC", "SS_CMD_SYNC_CLIENT"},
      {"SS_CMD_ACTIVATE_SYNC_RMV_DESCRS", "SS_CMD_ACTIVATE_SYNC_RMV_KEYS"},
      {"SS_CMD_ACTIVATE_SYNC_RMV_KEYS", "SS_CMD_ENABLE_SYNC_HW_READERS"},
      {"SS_OUT_GET_CLIENT_SYNC_REMV_PRMS", "SS_OUT_GET_GROUP_SYNC_REMV_PRMS"},
      {"SS_OUT_GET_CALC_BLOCKED_EXTS", "SS_CMD_SET_BLOCKED_EXTS_ALL"},
      {"SS_OUT_GET_HASHED_ACCESS_KEY", "SS_CMD_SET_HASHED_ACCESS_KEY"},
  };
  for (const auto& p : pairs) {
    SCOPED_TRACE(std::string(p.first) + " / " + p.second);
    const ZtStructRegBase* first = FindType(NameHash(p.first));
    const ZtStructRegBase* second = FindType(NameHash(p.second));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    AnyRecord a(*first);
    AnyRecord b(*second);
    const Bytes one = WriteAny(*first, a.get());
    const Bytes other = WriteAny(*second, b.get());
    // Guards the offsets used on the first record below: the hash is loaded from bytes 0 to 3 and
    // the rest is taken from byte 8 on.
    ASSERT_GE(one.size(), 16u);
    EXPECT_EQ(Load32LE(one.data()), NameHash(p.first));
    EXPECT_EQ(Load32LE(other.data()), NameHash(p.second));
    // The comparison starts at byte 8. It passes over the hash, which has to differ, and leaves
    // out the four bytes that follow it.
    EXPECT_EQ(Bytes(one.begin() + 8, one.end()), Bytes(other.begin() + 8, other.end()));

    // A separate copy of the first record backs the array. It is declared before the array and so
    // destroyed after it, which keeps the attached pointer valid.
    Bytes input = one;
    ZtBinaryArray in;
    in.Attach(input.data(), static_cast<uint32_t>(input.size()));
    // The bytes carry the hash of one type while the reader is asked for the other. In the first
    // pair an SS_CMD_REGISTER_CONSOLE record is offered as SS_CMD_CHECK_ACTIVE and must be
    // refused, although its members would fit.
    EXPECT_EQ(DeserializeByName(b.get(), &in, p.second), Status(0xC000003F));
    // With the cursor still at 0 the refusal has consumed nothing, so the array could be read
    // again under the right name.
    EXPECT_EQ(in.cursor(), 0u);
  }
}

}  // namespace
}  // namespace zt
