// Application-control usage notifications, antivirus-status and update-progress messages.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zt/core/array.h"
#include "zt/core/refcount.h"
#include "zt/core/status.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/records/firewall/ips_statistics.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// Asks for the antivirus status.
struct CTL_APP_IPS_IN_GET_ANTIVIRUS_STATUS {};

// The antivirus status, as the reply and as a request that sets it.
struct CTL_APP_IPS_OUT_GET_ANTIVIRUS_STATUS {
  ZTAntivirusStatus m_AntivirusStatus;
};
struct CTL_APP_IPS_IN_SET_ANTIVIRUS_STATUS {
  ZTAntivirusStatus m_AntivirusStatus;
};

// The notification settings of one application-control category: a switch, and a warning
// and an alarm threshold per day and per week. Built (and grown into an array) all zero; a
// record read without some member takes its registered default.
struct ZtAppIpsRuleNotification {
  BOOL NotificationOn = 0;
  DWORD WarningDay = 0;
  DWORD AlarmDay = 0;
  DWORD WarningWeek = 0;
  DWORD AlarmWeek = 0;
};

static_assert(sizeof(ZtAppIpsRuleNotification) == 20 &&
              offsetof(ZtAppIpsRuleNotification, AlarmWeek) == 16);

// In arrays: zeroed when grown, copied and compared as its five words.
ZT_ARRAY_ELEMENT(ZtAppIpsRuleNotification, ZtBytesElement, ZtConstructZeroed);

// The notification settings of every category with a master switch.
struct ZtAppIpsNotifications : Referenceable {
  static constexpr int32_t kCategories = 28;

  WireBool NotificationsOn = 0;
  ZtArray<ZtAppIpsRuleNotification> AppControlNotifications;

  // Makes the entry list exactly kCategories long: a longer list keeps its first entries,
  // entries added take the registered defaults of a category. Without memory the list stays
  // as it was and the failure is returned.
  [[nodiscard]] Status Fill() noexcept;

  // The switch, the entry count and every entry's five words.
  bool operator==(const ZtAppIpsNotifications& other) const noexcept;
};

// Asks for the notification settings; answered with a ZtAppIpsNotifications record.
struct CTL_IPS_GET_APP_NOTIFICATION_SETTINGS {};

// Sets the notification settings; a stream without them sets no entries (the list is not
// filled up).
struct CTL_IPS_SET_APP_NOTIFICATION_SETTINGS {
  ZtAppIpsNotifications Notifacations;
};

// Progress of an IPS update: the number of items, the current one, a text.
struct ZTIPSUpdateInfo {
  int32_t m_nCountItems = 0;
  int32_t m_nCurrItems = 0;
  ZTUString m_usText;
};

// Asks for the update progress; answered with CTL_APP_IPS_OUT_GET_UPDATE_INFO.
struct CTL_APP_IPS_GET_UPDATE_INFO {};

struct CTL_APP_IPS_OUT_GET_UPDATE_INFO {
  ZTIPSUpdateInfo m_IPSUpdateInfo;
};

struct CTL_APP_IPS_SET_UPDATE_INFO {
  ZTIPSUpdateInfo m_IPSUpdateInfo;
};

ZT_RECORD_TYPE(CTL_APP_IPS_IN_GET_ANTIVIRUS_STATUS);
ZT_RECORD_TYPE(CTL_APP_IPS_OUT_GET_ANTIVIRUS_STATUS);
ZT_RECORD_TYPE(CTL_APP_IPS_IN_SET_ANTIVIRUS_STATUS);
ZT_RECORD_TYPE(ZtAppIpsRuleNotification);
ZT_RECORD_TYPE(ZtAppIpsNotifications);
ZT_RECORD_TYPE(CTL_IPS_GET_APP_NOTIFICATION_SETTINGS);
ZT_RECORD_TYPE(CTL_IPS_SET_APP_NOTIFICATION_SETTINGS);
ZT_RECORD_TYPE(ZTIPSUpdateInfo);
ZT_RECORD_TYPE(CTL_APP_IPS_GET_UPDATE_INFO);
ZT_RECORD_TYPE(CTL_APP_IPS_OUT_GET_UPDATE_INFO);
ZT_RECORD_TYPE(CTL_APP_IPS_SET_UPDATE_INFO);

// Registers this file's record types in declaration order.
void RegisterAppNotificationRecords(TypeRegistry& registry);

}  // namespace zt
