// The web filter's database of categories and MIME types, web rules and the web-rule set.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zt/core/array.h"
#include "zt/core/refcount.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/records/policy/filter_expressions.h"
#include "zt/records/policy/identity.h"
#include "zt/records/policy/time_values.h"
#include "zt/records/policy/without_driver.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// Two-byte enumeration of web-rule actions. Only its numbers travel.
enum class FwWebAct : uint16_t {};

// One web category of the database; compared by name alone.
struct FwWebCategoryData {
  ZTUString m_name;
  int32_t m_apiIdx = 0;

  bool operator==(const FwWebCategoryData& other) const noexcept { return m_name == other.m_name; }
};

// One URL mask of a rule.
struct FwWebUrl {
  ZTUString m_mask;

  bool operator==(const FwWebUrl& other) const noexcept { return m_mask == other.m_mask; }
};

// One MIME type of the database with the strings its content begins with.
struct FwWebMimeData {
  ZTUString m_name;
  ZtArray<ZTUString> m_strBeginArr;

  bool operator==(const FwWebMimeData& other) const noexcept {
    return m_name == other.m_name && m_strBeginArr == other.m_strBeginArr;
  }
};

// One text of a rule.
struct FwWebText {
  ZTUString m_text;

  bool operator==(const FwWebText& other) const noexcept { return m_text == other.m_text; }
};

// One promotional image of a rule, by its dimensions.
#pragma pack(push, 1)
struct FwWebPromo {
  DWORD m_imageX = 0;
  DWORD m_imageY = 0;

  friend bool operator==(const FwWebPromo&, const FwWebPromo&) = default;
};
#pragma pack(pop)
static_assert(sizeof(FwWebPromo) == 8 && offsetof(FwWebPromo, m_imageY) == 4);

// The web filter's database. Shared through TPtr.
struct FwWebDatabase : Referenceable {
  ZtArray<FwWebCategoryData> m_categoryArr;
  ZtArray<FwWebMimeData> m_mimeArr;
};

// One web rule. A constructed rule has an open schedule and its text switch off; the
// registered defaults give an all-zero schedule and the text switch on.
struct FwWebRule {
  // A day of the open schedule: the low 48 bits set.
  static constexpr uint64_t kOpenDay = 0x0000FFFFFFFFFFFFull;

  DWORD m_id = 0;
  ZTUString m_desc;
  FwWebAct m_action{};
  ZtScheduleUser m_schedule;
  ZtTimeRange m_timeRange;
  ZTUString m_cmdLine;
  ZtArray<ZTUPath> m_appPathArr;
  WireBool m_enabled = 1;
  ZtArray<DWORD> m_categoryIdxArr;
  ZtArray<FwWebUrl> m_urlArr;
  ZtArray<DWORD> m_mimeIdxArr;
  WireBool m_textEnabled = 0;
  ZtArray<FwWebText> m_textArr;
  WireBool m_textIgnoreCase = 0;
  WireBool m_usePromoDelete = 0;
  ZtArray<FwWebPromo> m_promoArr;
  ZtArray<TZtAccessSubject> m_userArr;
  ZtBitMask m_mandat = 0xFFFFFFFF;
  ZtArray<ZtNetAdapter> m_netAdapterArr;
  ZtBitMask m_netProfile = 0xFF;

  FwWebRule() noexcept {
    // Indexed, not bound to references: the days of a packed record may lie unaligned.
    for (size_t day = 0; day < sizeof(ZtScheduleUser) / sizeof(uint64_t); ++day) {
      m_schedule.m_ztSchedule[day] = kOpenDay;
    }
  }

  // All twenty members in order: texts with case respected and numbers by value,
  // application paths with case ignored, lists element by element, the schedule and the
  // time range by their bytes, adapters by name.
  bool operator==(const FwWebRule& other) const noexcept;
};

// The web rules with the action taken when none applies. Shared through TPtr. A new one
// holds the driver's current rules (none, action 0, when the driver cannot be reached); its
// registered defaults are empty.
struct FwWebRules : Referenceable {
  ZtArray<FwWebRule> m_ruleArr;
  FwWebAct m_defRuleAct{};

  // Asks the driver; defined with the driver channel (zt/driver/firewall_loads.cpp).
  FwWebRules() noexcept;
  // Empty, action 0; the driver is not asked.
  explicit FwWebRules(WithoutDriver) noexcept {}
  FwWebRules(const FwWebRules&) noexcept = default;
  FwWebRules& operator=(const FwWebRules&) noexcept = default;
  ~FwWebRules() override = default;
};

ZT_RECORD_TYPE(FwWebCategoryData);
ZT_RECORD_TYPE(FwWebUrl);
ZT_RECORD_TYPE(FwWebMimeData);
ZT_RECORD_TYPE(FwWebText);
ZT_RECORD_TYPE(FwWebPromo);
ZT_RECORD_TYPE(FwWebDatabase);
ZT_RECORD_TYPE(FwWebRule);
ZT_RECORD_TYPE(FwWebRules);

// Registers this file's record types in declaration order.
void RegisterWebRuleRecords(TypeRegistry& registry);

}  // namespace zt
