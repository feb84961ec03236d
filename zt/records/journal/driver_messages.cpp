// Driver memory information and initialisation messages: member descriptions.
#include "zt/records/journal/driver_messages.h"

#include "zt/serializer/members/builder.h"

// Describes and registers the driver's memory-information requests, the start-up messages and the
// generic replies. The four requests have the same single member, so only their record type tells
// which component is asked.
ZT_DESCRIBE(zt::CTLS_IN_GET_MEM_INFO_FLT) { ZT_MEMBER(Index, "DWORD"); }
ZT_DESCRIBE(zt::CTLS_IN_GET_MEM_INFO_FIREWALL) { ZT_MEMBER(Index, "DWORD"); }
ZT_DESCRIBE(zt::CTLS_IN_GET_MEM_INFO_DISK) { ZT_MEMBER(Index, "DWORD"); }
ZT_DESCRIBE(zt::CTLS_IN_GET_MEM_INFO_HWCTRL) { ZT_MEMBER(Index, "DWORD"); }
// TZtMemInfoOut is named here but has no description and is left out of the registration below, as
// its 288 bytes travel as one opaque block.
ZT_DESCRIBE(zt::CTLS_OUT_MEM_INFO) { ZT_MEMBER(info, "TZtMemInfoOut"); }
ZT_DESCRIBE(zt::CTL_OUT_EMPTY) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_BROADCAST_INITIALIZE) { ZT_MEMBER(bFirstStart, "BOOL"); }
ZT_DESCRIBE(zt::CTL_OUT_DWORD) { ZT_MEMBER(outvalue, "DWORD"); }
ZT_DESCRIBE(zt::CTL_INITIALIZE_FW_IPS_SS) { ZT_MEMBER(bFirstStart, "BOOL"); }

namespace zt {

void RegisterDriverMessageRecords(TypeRegistry& registry) {
  RegisterRecords<CTLS_IN_GET_MEM_INFO_FLT, CTLS_IN_GET_MEM_INFO_FIREWALL,
                  CTLS_IN_GET_MEM_INFO_DISK, CTLS_IN_GET_MEM_INFO_HWCTRL, CTLS_OUT_MEM_INFO,
                  CTL_OUT_EMPTY, CTL_BROADCAST_INITIALIZE, CTL_OUT_DWORD, CTL_INITIALIZE_FW_IPS_SS>(
      registry);
}

}  // namespace zt
