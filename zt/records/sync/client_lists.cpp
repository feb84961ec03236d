// Virtual machines, client summaries and the client lists of the security server.
#include "zt/records/sync/client_lists.h"

#include "zt/serializer/members/builder.h"

// Gives the serializer the member tables of the virtual-machine and client-list records, each
// entry pairing a C++ field with its type name. RegisterClientListRecords then enters the records
// in a registry. The two element types here have no virtual functions and use kDestroy, unlike
// SSClientListItemWin, whose instance uses kVirtual.
ZT_POINTER_LIST_INSTANCE(zt::TSSClientStruct2, kDestroy, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::TSSVCenterClientListItem, kDestroy, kMembers);

ZT_DESCRIBE(zt::TVMHardwareStruct) {
  ZT_MEMBER(cores, "DWORD");
  ZT_MEMBER(hdd, "DWORD");
  ZT_MEMBER(dwRAM, "DWORD");
}

ZT_DESCRIBE(zt::TVMAgentVirtMachineStruct) {
  ZT_MEMBER(compName, "ZTUString");
  ZT_MEMBER(status, "DWORD");
  ZT_MEMBER(description, "ZTUString");
  ZT_MEMBER(strOS, "ZTUString");
  ZT_MEMBER(vmHardware, "TVMHardwareStruct");
}

ZT_DESCRIBE(zt::TSSClientStruct2) {
  ZT_MEMBER(compName, "ZTUString");
  ZT_MEMBER(deactivatedInfo, "TZtDeactivatedModeInfo");
}

ZT_DESCRIBE(zt::TSSClientsList) { ZT_MEMBER(clients, "ZtListZtNew<TSSClientListItem>"); }

ZT_DESCRIBE(zt::SSClientsListWin) { ZT_MEMBER(clients, "ZtListZtNew<SSClientListItemWin>"); }

// Has the fields of TSSVCenterClientListItem except seckey, and in another order: name, role,
// address, status. The two tables therefore do not match position by position.
ZT_DESCRIBE(zt::TSSVCenterClientStruct) {
  ZT_MEMBER(compName, "ZTUString");
  ZT_MEMBER(role, "DWORD");
  ZT_MEMBER(compIP, "in_addr");
  ZT_MEMBER(status, "DWORD");
}

ZT_DESCRIBE(zt::TSSVCenterClientsList) {
  ZT_MEMBER(clients, "ZtListZtNew<TSSVCenterClientListItem>");
}

ZT_DESCRIBE(zt::ZtChangeVCenterClient) {
  ZT_MEMBER(compName, "ZTUString");
  ZT_MEMBER(action, "DWORD");
  ZT_MEMBER(VmClnOptions, "ZtViUnitOptions");
}

namespace zt {

void RegisterClientListRecords(TypeRegistry& registry) {
  // The element types of the three lists are not entered here; RegisterClientListItemRecords does
  // that.
  RegisterRecords<TVMHardwareStruct, TVMAgentVirtMachineStruct, TSSClientStruct2, TSSClientsList,
                  SSClientsListWin, TSSVCenterClientStruct, TSSVCenterClientsList,
                  ZtChangeVCenterClient>(registry);
}

}  // namespace zt
