// The security server's client list items.
#pragma once

#include <cstdint>

#include "core/wide_string.h"
#include "platform/types.h"
#include "records/policy/install_data.h"
#include "registry/record.h"

namespace zt {

class TypeRegistry;

// One client of a vCenter client list. The key is wiped when the item goes.
struct TSSVCenterClientListItem {
  in_addr compIP{};
  ZTUString compName;
  TZtKey seckey{};
  uint32_t role = 0;
  uint32_t status = 0;

  TSSVCenterClientListItem() noexcept = default;
  TSSVCenterClientListItem(const TSSVCenterClientListItem&) noexcept = default;
  TSSVCenterClientListItem& operator=(const TSSVCenterClientListItem&) noexcept = default;
  ~TSSVCenterClientListItem() { WipeBytes(&seckey, sizeof(seckey)); }
};

ZT_RECORD_TYPE(TSSVCenterClientListItem);

// Registers the records above in declaration order.
void RegisterClientListItemRecords(TypeRegistry& registry);

}  // namespace zt
