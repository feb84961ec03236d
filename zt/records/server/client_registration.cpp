// Client registration and connection commands: member descriptions.
#include "zt/records/server/client_registration.h"

#include "zt/serializer/members/builder.h"

// Describes the members of the client registration and connection messages to the serializer and
// registers the records. A default given as a third argument repeats the member's initialiser in
// the header, so the two have to change together.
ZT_DESCRIBE(zt::SS_OUT_GET_COMP_NAMES) { ZT_MEMBER(names, "ZtCompNames"); }

ZT_DESCRIBE(zt::SS_AUTP_CMD_SET_CLN_VCENTER) {
  ZT_MEMBER(action, "DWORD", 2);
  ZT_MEMBER(clnViOptions, "ZtViUnitOptions");
}

ZT_DESCRIBE(zt::SS_AUTP_CMD_REGISTER_CLN) {
  ZT_MEMBER(action, "DWORD", 4);
  ZT_MEMBER(ssName, "ZTUString");
}

ZT_DESCRIBE(zt::SS_CMD_REGISTER_CONNECTION) { ZT_MEMBER(authInfo, "TZtUserAuthInfo"); }

// The key is described with the macro for secrets instead of ZT_MEMBER.
ZT_DESCRIBE(zt::SS_CMD_REGISTER_CONNECTION_KEY) { ZT_SECRET_FIELD(idKey, "TZtKey"); }

ZT_DESCRIBE(zt::SS_OUT_GET_CONNECTION_MODE) {
  ZT_MEMBER(accessmode, "ztEnumConsoleAccessModes", 1);
}

namespace zt {

void RegisterClientRegistrationRecords(TypeRegistry& registry) {
  // The memberless records have no description above but are registered here like the others.
  RegisterRecords<SS_CMD_GET_COMP_NAMES, SS_OUT_GET_COMP_NAMES, SS_AUTP_CMD_SET_CLN_VCENTER,
                  SS_AUTP_OUT_SET_CLN_VCENTER, SS_AUTP_CMD_REGISTER_CLN, SS_AUTP_OUT_REGISTER_CLN,
                  SS_CMD_REGISTER_CONNECTION, SS_OUT_REGISTER_CONNECTION,
                  SS_CMD_REGISTER_CONNECTION_KEY, SS_CMD_GET_CONNECTION_MODE,
                  SS_OUT_GET_CONNECTION_MODE>(registry);
}

}  // namespace zt
