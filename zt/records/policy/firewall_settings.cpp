// Filtration setup of web traffic and the firewall global settings.
#include "zt/records/policy/firewall_settings.h"

#include "zt/serializer/members/builder.h"

namespace zt {

// Gives the firewall settings their starting and cleared values and describes them to the
// serializer. The members of the global settings are built first, which fills the event journal,
// and then its constructor runs SetDefaults, which passes on to the filtration setup's own reset.
// Clear writes the filtration fields itself, because that reset would switch filtering on again.
// Failed appends are not reported, so a list may end up shorter than intended.
ZtLoggedEventPolicyJournal::ZtLoggedEventPolicyJournal() noexcept {
  // Without memory the switches appended so far stay.
  for (int32_t i = 0; i < kEvents; ++i) {
    // Stopping at the first failure keeps index and event number in step: if the append for event
    // 100 fails, entries 0 to 99 remain.
    if (m_Events.Append(1).failed()) break;
  }
}

void ZtFwFiltrationSetup::SetDefaults() noexcept {
  static constexpr WORD kPorts[] = {80, 8080, 3128};
  m_bEnable = 1;
  m_Mode = 1;
  m_bEnableSSL = 0;
  m_dwValidSizeHttpHeader = 2048;
  // Without this, a second reset would append the three ports again and leave six.
  m_Ports.Clear();
  // Without memory the ports appended so far stay.
  for (const WORD port : kPorts) {
    if (m_Ports.Append(port).failed()) break;
  }
}

namespace {

// Assigns a whole fresh value, so the finish time and both limits are reset along with the switch.
void StudyModeOff(ZTFWStudyMode& mode) noexcept { mode = ZTFWStudyMode{}; }

// Each switch is zeroed by name, so a switch added to the record has to be added here too.
void ClearIdsSwitches(ZT_IDS_Settings& ids) noexcept {
  ids.m_IDSGlobalisOn = ids.m_isLogWatchOn = ids.m_isNetworkWatchOn = 0;
  ids.m_isAttackScansWatchOn = ids.m_isProcessRightsWatchOn = ids.m_isNotVisibleAppRepeat = 0;
  ids.m_isPrintScreenLock = ids.m_isExtIpSpoof = ids.m_isLastOffByFW = 0;
  ids.m_isHiddenFromUser = 0;
  ids.bIsDelta = 0;
}

}  // namespace

void ZTFW_GlobalSettings::SetDefaults() noexcept {
  m_bIsZtFwOn = m_DefaultAllow = m_bIsWhiteRulesOn = m_bIsGZipOff = 1;
  m_bIsSoftFirewallMode = m_bIsSoftIPSMode = 0;
  // The registered default of this member is 1, so the two ways of resetting disagree here.
  m_bAllowLocalRules = 0;
  StudyModeOff(m_StudyMode);
  m_DrvProtocols.Clear();
  ZTUString any;
  // If the text cannot be made, the list stays empty instead of receiving an empty entry.
  if (any.Assign(u"*").ok()) m_DrvProtocols.Append(any).Ignore();
  bIsDelta = 0;
  m_FiltrationSetup.SetDefaults();
}

void ZTFW_GlobalSettings::Clear() noexcept {
  bIsDelta = 0;
  m_bIsZtFwOn = m_DefaultAllow = m_bIsWhiteRulesOn = m_bIsGZipOff = 0;
  m_bIsSoftFirewallMode = m_bIsSoftIPSMode = 0;
  m_bAllowLocalRules = 0;
  StudyModeOff(m_StudyMode);
  m_DrvProtocols.Clear();
  ZtArray<BOOL>& events = m_LoggedEventPolicyJournal.m_Events;
  // Removes the entries instead of setting them to 0, so the count drops to 0 and SetDefaults does
  // not refill it.
  events.Clear();
  ClearIdsSwitches(m_IDS_Settings);
  m_FiltrationSetup.m_bEnable = 0;
  m_FiltrationSetup.m_Mode = 0;
  m_FiltrationSetup.m_bEnableSSL = 0;
  m_FiltrationSetup.m_dwValidSizeHttpHeader = 2048;
  m_FiltrationSetup.m_Ports.Clear();
}

}  // namespace zt

// The reference-counted bases are neither registered nor carried.
ZT_DESCRIBE(zt::ZtLoggedEventPolicyJournal) { ZT_MEMBER(m_Events, "ZtArray< BOOL >"); }

ZT_DESCRIBE(zt::ZtFwFiltrationSetup) {
  ZT_MEMBER(m_bEnable, "BOOL", 1);
  ZT_MEMBER(m_Mode, "BOOL");
  ZT_MEMBER(m_Ports, "ZtArray< WORD >");
  ZT_MEMBER(m_bEnableSSL, "BOOL");
  // The 2048 is also written out in SetDefaults and Clear; all three must agree.
  ZT_MEMBER(m_dwValidSizeHttpHeader, "DWORD", 2048);
}

ZT_DESCRIBE(zt::ZTFWStudyMode) {
  ZT_MEMBER(m_bEnable, "BOOL");
  ZT_MEMBER(m_DateTimeFinish, "ZtSystemTime");
  ZT_MEMBER(m_bDefaultAllow, "BOOL");
  ZT_MEMBER(m_maxPortCount, "DWORD", zt::ZTFWStudyMode::kDefaultLimit);
  ZT_MEMBER(m_maxIpCount, "DWORD", zt::ZTFWStudyMode::kDefaultLimit);
}

// `m_FiltrationSetup` defaults to a setup made by its driver-backed constructor.
ZT_DESCRIBE(zt::ZTFW_GlobalSettings) {
  ZT_MEMBER(m_bIsZtFwOn, "BOOL", 1);
  ZT_MEMBER(m_DefaultAllow, "BOOL", 1);
  ZT_MEMBER(m_bIsWhiteRulesOn, "BOOL", 1);
  ZT_MEMBER(m_bIsGZipOff, "BOOL", 1);
  ZT_MEMBER(m_bIsSoftFirewallMode, "BOOL");
  ZT_MEMBER(m_bIsSoftIPSMode, "BOOL");
  ZT_MEMBER(m_DrvProtocols, "ZtArray<ZTUString>");
  ZT_MEMBER(m_IDS_Settings, "ZT_IDS_Settings");
  ZT_MEMBER(bIsDelta, "bool");
  ZT_MEMBER(m_LoggedEventPolicyJournal, "ZtLoggedEventPolicyJournal");
  ZT_MEMBER(m_FiltrationSetup, "ZtFwFiltrationSetup");
  ZT_MEMBER(m_bAllowLocalRules, "BOOL", 1);
  ZT_MEMBER(m_StudyMode, "ZTFWStudyMode");
}

namespace zt {

void RegisterFirewallSettingsRecords(TypeRegistry& registry) {
  RegisterRecords<ZtLoggedEventPolicyJournal, ZtFwFiltrationSetup, ZTFWStudyMode,
                  ZTFW_GlobalSettings>(registry);
}

}  // namespace zt
