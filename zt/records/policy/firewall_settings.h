// Filtration setup of web traffic and the firewall global settings.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zt/core/array.h"
#include "zt/core/refcount.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/records/policy/ids_settings.h"
#include "zt/records/policy/time_values.h"
#include "zt/records/policy/without_driver.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// One on/off switch per logged event, indexed by event number; a new one has every switch on.
struct ZtLoggedEventPolicyJournal : Referenceable {
  static constexpr int32_t kEvents = 196;
  static constexpr int32_t kGrowthBytes = 196;

  ZtArray<BOOL> m_Events{ZtArrayWithGrowth{kGrowthBytes}};

  ZtLoggedEventPolicyJournal() noexcept;
};

// Which web traffic is filtered, and how.
struct ZtFwFiltrationSetup : Referenceable {
  BOOL m_bEnable = 0;
  BOOL m_Mode = 0;
  ZtArray<WORD> m_Ports;
  BOOL m_bEnableSSL = 0;
  DWORD m_dwValidSizeHttpHeader = 0;

  // The driver's current setup, fetched over a channel of its own; the values of
  // SetDefaults when the driver cannot be reached or the request fails. Defined with the
  // driver channel (zt/driver/firewall_loads.cpp).
  ZtFwFiltrationSetup() noexcept;
  // The values of SetDefaults; the driver is not asked.
  explicit ZtFwFiltrationSetup(WithoutDriver) noexcept { SetDefaults(); }

  // On, mode 1, SSL off, 2048-byte headers, ports exactly {80, 8080, 3128}.
  void SetDefaults() noexcept;
};

#pragma pack(push, 1)

// The firewall's study mode; a value starts with the limits at 50.
struct ZTFWStudyMode {
  static constexpr DWORD kDefaultLimit = 50;

  BOOL m_bEnable = 0;
  ZtSystemTime m_DateTimeFinish;
  BOOL m_bDefaultAllow = 0;
  DWORD m_maxPortCount = kDefaultLimit;
  DWORD m_maxIpCount = kDefaultLimit;
};

#pragma pack(pop)

static_assert(sizeof(ZTFWStudyMode) == 32 && offsetof(ZTFWStudyMode, m_DateTimeFinish) == 4 &&
              offsetof(ZTFWStudyMode, m_bDefaultAllow) == 20 &&
              offsetof(ZTFWStudyMode, m_maxPortCount) == 24 &&
              offsetof(ZTFWStudyMode, m_maxIpCount) == 28);

// The firewall's global settings. Four resets give four sets of values: the registered
// defaults (the filtration setup from the driver), the constructor, SetDefaults and Clear;
// none of the last three asks the driver.
struct ZTFW_GlobalSettings : Referenceable {
  BOOL m_bIsZtFwOn = 1;
  BOOL m_DefaultAllow = 1;
  BOOL m_bIsWhiteRulesOn = 1;
  BOOL m_bIsGZipOff = 1;
  BOOL m_bIsSoftFirewallMode = 0;
  BOOL m_bIsSoftIPSMode = 0;
  ZtArray<ZTUString> m_DrvProtocols;
  ZT_IDS_Settings m_IDS_Settings;
  WireBool bIsDelta = 0;
  ZtLoggedEventPolicyJournal m_LoggedEventPolicyJournal;
  ZtFwFiltrationSetup m_FiltrationSetup{WithoutDriver{}};
  BOOL m_bAllowLocalRules = 0;
  ZTFWStudyMode m_StudyMode;

  ZTFW_GlobalSettings() noexcept { SetDefaults(); }

  // Main switches on, soft modes and local rules off, study mode off, protocols {"*"},
  // `bIsDelta` 0, the filtration setup's SetDefaults. The IDS switches and the logged
  // events stay as they are.
  void SetDefaults() noexcept;
  // Everything off and empty, the IDS switches included; the header size and the study
  // limits keep their values of 2048 and 50.
  void Clear() noexcept;
};

ZT_RECORD_TYPE(ZtLoggedEventPolicyJournal);
ZT_RECORD_TYPE(ZtFwFiltrationSetup);
ZT_RECORD_TYPE(ZTFWStudyMode);
ZT_RECORD_TYPE(ZTFW_GlobalSettings);

// Registers this file's record types in declaration order.
void RegisterFirewallSettingsRecords(TypeRegistry& registry);

}  // namespace zt
