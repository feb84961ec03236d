// IDS/IPS settings holders: the loads and stores of their blobs, the holder list and the
// holder table.
#include "zt/driver/settings_holder.h"

#include <cassert>
#include <iterator>

#include "zt/records/ipsids/app_control_holders.h"
#include "zt/records/ipsids/ids_blocking.h"
#include "zt/records/ipsids/ids_heuristics.h"
#include "zt/records/ipsids/ids_host_rules.h"
#include "zt/records/ipsids/ids_net_rules.h"
#include "zt/records/ipsids/ids_variables.h"

namespace zt {
namespace {

// The singletons in list order. A holder class takes its row with HolderRowOf<T>(); a row
// without a class is skipped.
constexpr HolderRow kHolderTable[] = {
    HolderRowOf<ZtAppRules>(),
    HolderRowOf<ZtAppIPSRegStorageKeysCtrl>(),
    HolderRowOf<TZtIdsRuleList>(),
    HolderRowOf<TZtNetRuleList>(),
    HolderRowOf<CTL_IDS_VARIABLES_LIST>(),
    HolderRowOf<CIDSBlockingList>(),
    HolderRowOf<CIDSWhiteAddressList>(),
    HolderRowOf<CSsIDSHeuristics>(),
};

constexpr bool RowsInListOrder() {
  // Ids by list position, not sorted: position 1 must carry id 6, and id 0 stands at position 2.
  constexpr uint32_t kOrder[] = {2, 6, 0, 1, 3, 4, 5, 7};
  // Lengths are compared first, so the loop below cannot index past the end of either array.
  if (std::size(kHolderTable) != std::size(kOrder)) return false;
  for (size_t i = 0; i < std::size(kOrder); ++i) {
    if (kHolderTable[i].id != kOrder[i]) return false;
  }
  return true;
}
static_assert(RowsInListOrder(),
              "a holder row stands out of the list order 2, 6, 0, 1, 3, 4, 5, 7");

}  // namespace

// The name comes from the type hash, as in SaveNamedBlob, so the same hash finds what was saved.
// The blob stays serialized; reading the record out of it is left to the caller.
Status LoadNamedBlob(TZtMainDriver& driver, CTL_ZT_SERIALIZED_DATA* blob, uint32_t hash) {
  if (blob == nullptr) return kStatusInvalidParameter;
  ZTUString name;
  ZT_TRY(StoredBlobName(hash, &name));
  return driver.GetSerializedData(name, blob);
}

Status SaveNamedBlob(TZtMainDriver& driver, const ZtStructRegBase* type, const void* record) {
  CTL_SET_ZT_SERIALIZED_DATA request;
  // The record is serialized into a field of the request, which Request then serializes in turn. A
  // failure here or in the naming returns before the driver is called.
  ZT_TRY(TypeRegistry::SerializeType(type, record, &request.m_BinaryData));
  ZT_TRY(StoredBlobName(type->hash(), &request.m_path));
  request.m_type = kSettingsIpsPolicy;
  CTL_OUT_EMPTY reply;
  return driver.Request<CTL_SET_ZT_SERIALIZED_DATA, CTL_OUT_EMPTY>(request, &reply);
}

SettingsHolderList::SettingsHolderList(std::span<const HolderRow> table) noexcept {
  for (const HolderRow& row : table) {
    if (row.make == nullptr) continue;
    ZtSecSrvSettings* holder = row.make();
    if (holder == nullptr) {
      status_ = kStatusNoMemory;
      // Later rows are still made, and no later success clears the status.
      continue;
    }
    // Find compares HolderId(), not the row's id, so a mismatch would hide the holder from lookups
    // by its table id.
    assert(holder->HolderId() == row.id);
    list_.PushBack(holder);
  }
}

void SettingsHolderList::DeleteAllHolders() noexcept {
  while (!list_.IsEmpty()) {
    ZtSecSrvSettings* last = nullptr;
    // Walks from the head to the tail for each deletion: 8 holders take 8 + 7 + ... + 1 = 36
    // steps.
    for (ZtSecSrvSettings& holder : list_) last = &holder;
    // Unlinked before the delete, so the list never holds a freed node.
    last->Unlink();
    delete last;
  }
}

// The list keeps ownership: the pointer is valid until DeleteAllHolders runs.
ZtSecSrvSettings* SettingsHolderList::Find(uint32_t id) noexcept {
  for (ZtSecSrvSettings& holder : list_) {
    if (holder.HolderId() == id) return &holder;
  }
  return nullptr;
}

SettingsHolderList& SettingsHolders() {
  // Built on the first call, while other threads calling in wait. A holder constructor that came
  // back here would re-enter the unfinished initialization, which is undefined behaviour.
  static SettingsHolderList holders(kHolderTable);
  return holders;
}

// Null can also mean that the holder could not be made; the list's status() tells.
ZtSecSrvSettings* FindSettingsHolder(uint32_t id) noexcept { return SettingsHolders().Find(id); }

}  // namespace zt
