// The application-control settings holders as the driver channel sends them: the holder
// classes are records (zt/records/ipsids/app_control_holders.h); here they stand in for the set
// requests that carry them.
#pragma once

#include "zt/driver/main_driver.h"
#include "zt/driver/settings_holder.h"
#include "zt/records/ipsids/app_control_holders.h"
#include "zt/records/ipsids/app_notifications.h"

namespace zt {

// A holder, or the notification settings, is sent as the set request whose one member it is,
// without a copy.
static_assert(sizeof(CTL_SET_IPS_APPL_CONTOL_FULL) == sizeof(ZtAppRules));
static_assert(sizeof(CTL_APP_IPS_IN_SET_REG_STORAGE_KEYS_CTRL) ==
              sizeof(ZtAppIPSRegStorageKeysCtrl));
static_assert(sizeof(CTL_IPS_SET_APP_NOTIFICATION_SETTINGS) == sizeof(ZtAppIpsNotifications));
template <>
inline constexpr bool internal::kStandsInFor<ZtAppRules, CTL_SET_IPS_APPL_CONTOL_FULL> = true;
template <>
inline constexpr bool
    internal::kStandsInFor<ZtAppIPSRegStorageKeysCtrl, CTL_APP_IPS_IN_SET_REG_STORAGE_KEYS_CTRL> =
        true;
template <>
inline constexpr bool
    internal::kStandsInFor<ZtAppIpsNotifications, CTL_IPS_SET_APP_NOTIFICATION_SETTINGS> = true;

}  // namespace zt
