// Virtual machines, client summaries and the client lists of the security server.
#pragma once

#include <cstdint>

#include "zt/core/ptr_list.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/records/policy/blocked_exts.h"
#include "zt/records/policy/install_data.h"
#include "zt/records/sync/client_list_items.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// The hardware of a virtual machine.
struct TVMHardwareStruct {
  uint32_t cores = 0;
  uint32_t hdd = 0;
  uint32_t dwRAM = 0;
};

// One virtual machine.
struct TVMAgentVirtMachineStruct {
  ZTUString compName;
  uint32_t status = 0;
  ZTUString description;
  ZTUString strOS;
  TVMHardwareStruct vmHardware;
};

// A client entry of the clients-by-group reply.
struct TSSClientStruct2 {
  ZTUString compName;
  TZtDeactivatedModeInfo deactivatedInfo{};
};

// The client list of flat items.
struct TSSClientsList {
  ZtListZtNew<TSSClientListItem> clients;
};

// The client list of Windows items.
struct SSClientsListWin {
  ZtListZtNew<SSClientListItemWin> clients;
};

// A summary of one vCenter client.
struct TSSVCenterClientStruct {
  ZTUString compName;
  uint32_t role = 0;
  in_addr compIP{};
  uint32_t status = 0;
};

// A list of vCenter client items.
struct TSSVCenterClientsList {
  ZtListZtNew<TSSVCenterClientListItem> clients;
};

// A change of one vCenter client.
struct ZtChangeVCenterClient {
  ZTUString compName;
  uint32_t action = 0;
  ZtViUnitOptions VmClnOptions;
};

ZT_RECORD_TYPE(TVMHardwareStruct);
ZT_RECORD_TYPE(TVMAgentVirtMachineStruct);
ZT_RECORD_TYPE(TSSClientStruct2);
ZT_RECORD_TYPE(TSSClientsList);
ZT_RECORD_TYPE(SSClientsListWin);
ZT_RECORD_TYPE(TSSVCenterClientStruct);
ZT_RECORD_TYPE(TSSVCenterClientsList);
ZT_RECORD_TYPE(ZtChangeVCenterClient);

// Registers the records above in declaration order.
void RegisterClientListRecords(TypeRegistry& registry);

}  // namespace zt
