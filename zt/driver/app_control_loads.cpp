// Loads and stores of the application-control settings through typed requests.
#include <utility>

#include "zt/driver/app_control_holders.h"
#include "zt/driver/main_driver.h"
#include "zt/records/journal/driver_messages.h"

namespace zt {

// Reads into a local reply and moves the rule set out on success, so a failed request leaves
// `rules` as it was.
Status TZtMainDriver::LoadAppRules(ZtAppRules& rules) {
  CTL_OUT_GET_IPS_APPL_CONTOL_FULL reply;
  const Status status = Request<CTL_GET_IPS_APPL_CONTOL_FULL, CTL_OUT_GET_IPS_APPL_CONTOL_FULL>(
      CTL_GET_IPS_APPL_CONTOL_FULL{}, &reply);
  if (status.ok()) rules = std::move(reply.m_AppRules);
  return status;
}

Status TZtMainDriver::StoreAppRules(const ZtAppRules& rules) {
  CTL_OUT_EMPTY reply;
  // The rule set itself goes out as the request, by its kStandsInFor entry; the empty reply gives
  // the call somewhere to read the answer.
  return Request<CTL_SET_IPS_APPL_CONTOL_FULL, CTL_OUT_EMPTY>(rules, &reply);
}

Status TZtMainDriver::LoadRegStorageKeysCtrl(ZtAppIPSRegStorageKeysCtrl& keys) {
  CTL_APP_IPS_OUT_GET_REG_STORAGE_KEYS_CTRL reply;
  const Status status =
      Request<CTL_APP_IPS_IN_GET_REG_STORAGE_KEYS_CTRL, CTL_APP_IPS_OUT_GET_REG_STORAGE_KEYS_CTRL>(
          CTL_APP_IPS_IN_GET_REG_STORAGE_KEYS_CTRL{}, &reply);
  // The caller's former keys end up in `reply` and are released with it on return.
  if (status.ok()) keys.m_GroupsKeys.Swap(reply.m_data.m_GroupsKeys);
  return status;
}

Status TZtMainDriver::StoreRegStorageKeysCtrl(const ZtAppIPSRegStorageKeysCtrl& keys) {
  CTL_OUT_EMPTY reply;
  return Request<CTL_APP_IPS_IN_SET_REG_STORAGE_KEYS_CTRL, CTL_OUT_EMPTY>(keys, &reply);
}

Status TZtMainDriver::LoadAppNotifications(ZtAppIpsNotifications& notifications) {
  // The record itself is the reply type here, so the answer lands in a local one first.
  ZtAppIpsNotifications reply;
  const Status status = Request<CTL_IPS_GET_APP_NOTIFICATION_SETTINGS, ZtAppIpsNotifications>(
      CTL_IPS_GET_APP_NOTIFICATION_SETTINGS{}, &reply);
  if (status.failed()) return status;
  // Must succeed before the caller's record is touched: a failure here returns with
  // `notifications` unchanged, although the request itself went through.
  ZT_TRY(reply.Fill());
  notifications.NotificationsOn = reply.NotificationsOn;
  notifications.AppControlNotifications.Swap(reply.AppControlNotifications);
  return status;
}

// Sends the whole record, switch and entries together; CSsIDSHeuristics::SaveToDriver calls it
// when the driver's copy differs.
Status TZtMainDriver::StoreAppNotifications(const ZtAppIpsNotifications& notifications) {
  CTL_OUT_EMPTY reply;
  return Request<CTL_IPS_SET_APP_NOTIFICATION_SETTINGS, CTL_OUT_EMPTY>(notifications, &reply);
}

}  // namespace zt
