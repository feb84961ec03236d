// Loads and stores of the firewall and IDS settings.
#include "zt/driver/firewall_loads.h"

#include "zt/driver/typed_requests.h"
#include "zt/records/firewall/filter_rules.h"
#include "zt/records/firewall/web_rules.h"
#include "zt/records/policy/firewall_settings.h"
#include "zt/records/policy/ids_settings.h"

namespace zt {

// The default constructors of the driver-backed records: each asks the driver over a channel
// of its own.

ZtFwFiltrationSetup::ZtFwFiltrationSetup() noexcept {
  if (LoadOverOwnChannel(&TZtMainDriver::LoadFiltrationSetup, *this).failed()) SetDefaults();
}

ZtFWFiltersArray::ZtFWFiltersArray() noexcept {
  // Nothing to report: without a driver the array stays empty.
  LoadOverOwnChannel(&TZtMainDriver::LoadFwFilters, *this).Ignore();
}

ZtFWExceptionsArray::ZtFWExceptionsArray() noexcept {
  LoadOverOwnChannel(&TZtMainDriver::LoadFwExceptions, *this).Ignore();
}

FwWebRules::FwWebRules() noexcept {
  // Nothing to report: without a driver the set stays empty with action 0.
  LoadOverOwnChannel(&TZtMainDriver::LoadFwWebRules, *this).Ignore();
}

// Each load reads the reply into a temporary message and, on success, moves its content
// into the caller's record: arrays change hands without copying, so nothing can fail half way.

Status TZtMainDriver::LoadFiltrationSetup(ZtFwFiltrationSetup& setup) {
  // Holds the values of SetDefaults until the reply replaces them.
  CTL_FW_OUT_FILTRATION_SETUP reply;
  const Status status = SendRequest(*this, CTL_FW_GET_FILTRATION_SETUP{}, &reply);
  if (status.failed()) return status;
  ZtFwFiltrationSetup& got = reply.m_FiltrationSetup;
  setup.m_bEnable = got.m_bEnable;
  setup.m_Mode = got.m_Mode;
  setup.m_Ports.Swap(got.m_Ports);
  setup.m_bEnableSSL = got.m_bEnableSSL;
  setup.m_dwValidSizeHttpHeader = got.m_dwValidSizeHttpHeader;
  return status;
}

Status TZtMainDriver::LoadFwFilters(ZtFWFiltersArray& filters) {
  CTL_FW_OUT_FILTERS reply;
  const Status status = SendRequest(*this, CTL_FW_GET_FILTERS{}, &reply);
  if (status.failed()) return status;
  filters.m_Filters.Swap(reply.m_Filters);
  return status;
}

Status TZtMainDriver::LoadFwExceptions(ZtFWExceptionsArray& exceptions) {
  CTL_FW_OUT_EXCEPTIONS reply;
  const Status status = SendRequest(*this, CTL_FW_GET_EXCEPTIONS{}, &reply);
  if (status.failed()) return status;
  exceptions.m_Exceptions.Swap(reply.m_ExceptionsArray.m_Exceptions);
  return status;
}

Status TZtMainDriver::LoadFwWebRules(FwWebRules& rules) {
  CTL_FW_OUT_WEB_RULES reply;
  const Status status = SendRequest(*this, CTL_FW_GET_WEB_RULES{}, &reply);
  if (status.failed()) return status;
  rules.m_ruleArr.Swap(reply.m_rules.m_ruleArr);
  rules.m_defRuleAct = reply.m_rules.m_defRuleAct;
  return status;
}

Status TZtMainDriver::StoreIdsSettings(const ZT_IDS_Settings& settings) {
  CTL_IPS_SET_GLOBAL_SETTINGS set;
  set.m_IDS_Settings = settings;
  CTL_OUT_EMPTY reply;
  return SendRequest(*this, set, &reply);
}

Status TZtMainDriver::StoreUpdateSettings(const CIDSUpdateSettings& settings) {
  CTL_IPS_SET_UPDATE_SETTINGS set;
  CIDSUpdateSettings& update = set.m_Update;
  // Settings that lost their address or their entries on the way are not sent.
  if (update.Url.Assign(&settings.Url).failed()) return kStatusNoMemory;
  update.FreqUpdateHour = settings.FreqUpdateHour;
  update.EnableUpdateLog = settings.EnableUpdateLog;
  if (update.Settings
          .AssignRange(settings.Settings.Position(0),
                       settings.Settings.Position(settings.Settings.count()))
          .failed()) {
    return kStatusNoMemory;
  }
  CTL_OUT_EMPTY reply;
  return SendRequest(*this, set, &reply);
}

}  // namespace zt
