// Computer names, automatic client registration and the registration of a connection to the
// security server.
#pragma once

#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/records/control/logon.h"
#include "zt/records/policy/accounts.h"
#include "zt/records/policy/install_data.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// How a console may use its connection; the records give the values no meaning.
enum class ztEnumConsoleAccessModes : uint32_t {};

ZT_MEMBERLESS_RECORD(SS_CMD_GET_COMP_NAMES);

struct SS_OUT_GET_COMP_NAMES {
  ZtCompNames names;
};

// Sets a client's vCenter unit options.
struct SS_AUTP_CMD_SET_CLN_VCENTER {
  DWORD action = 2;
  ZtViUnitOptions clnViOptions;
};
ZT_MEMBERLESS_RECORD(SS_AUTP_OUT_SET_CLN_VCENTER);

// Registers a client with the security server of that name.
struct SS_AUTP_CMD_REGISTER_CLN {
  DWORD action = 4;
  ZTUString ssName;
};
ZT_MEMBERLESS_RECORD(SS_AUTP_OUT_REGISTER_CLN);

// Registers a connection by user authentication; the password is wiped with the record.
struct SS_CMD_REGISTER_CONNECTION {
  TZtUserAuthInfo authInfo;
};
ZT_MEMBERLESS_RECORD(SS_OUT_REGISTER_CONNECTION);

// Registers a connection by an identification key, which is wiped when the record goes.
struct SS_CMD_REGISTER_CONNECTION_KEY {
  TZtKey idKey{};

  SS_CMD_REGISTER_CONNECTION_KEY() noexcept = default;
  SS_CMD_REGISTER_CONNECTION_KEY(const SS_CMD_REGISTER_CONNECTION_KEY&) noexcept = default;
  SS_CMD_REGISTER_CONNECTION_KEY& operator=(const SS_CMD_REGISTER_CONNECTION_KEY&) noexcept =
      default;
  ~SS_CMD_REGISTER_CONNECTION_KEY() { internal::WipeBytes(&idKey, sizeof(idKey)); }
};

ZT_MEMBERLESS_RECORD(SS_CMD_GET_CONNECTION_MODE);

struct SS_OUT_GET_CONNECTION_MODE {
  ztEnumConsoleAccessModes accessmode{1};
};

static_assert(sizeof(SS_CMD_REGISTER_CONNECTION) == 614 &&
              sizeof(SS_CMD_REGISTER_CONNECTION_KEY) == 76 &&
              sizeof(SS_OUT_GET_CONNECTION_MODE) == 4);

ZT_RECORD_TYPE(SS_OUT_GET_COMP_NAMES);
ZT_RECORD_TYPE(SS_AUTP_CMD_SET_CLN_VCENTER);
ZT_RECORD_TYPE(SS_AUTP_CMD_REGISTER_CLN);
ZT_RECORD_TYPE(SS_CMD_REGISTER_CONNECTION);
ZT_RECORD_TYPE(SS_CMD_REGISTER_CONNECTION_KEY);
ZT_RECORD_TYPE(SS_OUT_GET_CONNECTION_MODE);

// Registers this file's record types in declaration order.
void RegisterClientRegistrationRecords(TypeRegistry& registry);

}  // namespace zt
