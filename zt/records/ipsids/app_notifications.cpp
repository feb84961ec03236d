// Application-control usage notifications, antivirus-status and update-progress messages.
#include "zt/records/ipsids/app_notifications.h"

#include <cstring>

#include "zt/serializer/members/builder.h"

namespace zt {

Status ZtAppIpsNotifications::Fill() noexcept {
  ZtArray<ZtAppIpsRuleNotification>& entries = AppControlNotifications;
  // `kept` is the number of existing entries that survive, at most 28.
  const int32_t kept = entries.count() < kCategories ? entries.count() : kCategories;
  // Resizing at the end cuts the surplus: of 30 entries the last two go, and a list of exactly 28
  // is unchanged.
  if (kept == kCategories) return entries.Resize(kCategories, entries.Position(kCategories));
  ZtAppIpsRuleNotification category;
  // The added entries need a prepared model because a plainly grown entry is all zero. Building it
  // before the list is touched means that a failure here leaves the list as it was.
  ZT_TRY(ResetToDefaults(&category));
  // The new entries go in behind the kept ones, so categories keep their index. With 10 entries,
  // 18 copies of the model are added from position 10 on.
  return entries.Resize(kCategories, entries.Position(kept), &category);
}

bool ZtAppIpsNotifications::operator==(const ZtAppIpsNotifications& other) const noexcept {
  const auto& mine = AppControlNotifications;
  const auto& theirs = other.AppControlNotifications;
  // The counts must be equal before the bytes are compared, since one length is used for both
  // lists.
  if (NotificationsOn != other.NotificationsOn || mine.count() != theirs.count()) return false;
  // Empty lists are equal without calling memcmp, which must not be given null pointers even for
  // length 0. Comparing bytes is exact because an entry is five 4-byte words without padding; 28
  // entries make 560 bytes.
  return mine.count() == 0 || std::memcmp(mine.Data(), theirs.Data(),
                                          mine.count() * sizeof(ZtAppIpsRuleNotification)) == 0;
}

}  // namespace zt

ZT_ARRAY_INSTANCE(zt::ZtAppIpsRuleNotification);

// The request has no members; the cast only marks the parameter as used.
ZT_DESCRIBE(zt::CTL_APP_IPS_IN_GET_ANTIVIRUS_STATUS) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_APP_IPS_OUT_GET_ANTIVIRUS_STATUS) {
  ZT_MEMBER(m_AntivirusStatus, "ZTAntivirusStatus");
}
ZT_DESCRIBE(zt::CTL_APP_IPS_IN_SET_ANTIVIRUS_STATUS) {
  ZT_MEMBER(m_AntivirusStatus, "ZTAntivirusStatus");
}

ZT_DESCRIBE(zt::ZtAppIpsRuleNotification) {
  ZT_MEMBER(NotificationOn, "BOOL");
  // These defaults also reach the entries that Fill adds. The weekly limits are seven times the
  // daily ones: 7 * 50 = 350 and 7 * 100 = 700.
  ZT_MEMBER(WarningDay, "DWORD", 50);
  ZT_MEMBER(AlarmDay, "DWORD", 100);
  ZT_MEMBER(WarningWeek, "DWORD", 350);
  ZT_MEMBER(AlarmWeek, "DWORD", 700);
}

ZT_DESCRIBE(zt::ZtAppIpsNotifications) {
  ZT_MEMBER(NotificationsOn, "bool");
  ZT_MEMBER(AppControlNotifications, "ZtArray<ZtAppIpsRuleNotification>");
}

ZT_DESCRIBE(zt::CTL_IPS_GET_APP_NOTIFICATION_SETTINGS) { (void)zt_record; }

ZT_DESCRIBE(zt::CTL_IPS_SET_APP_NOTIFICATION_SETTINGS) {
  ZT_MEMBER(Notifacations, "ZtAppIpsNotifications");
}

ZT_DESCRIBE(zt::ZTIPSUpdateInfo) {
  ZT_MEMBER(m_nCountItems, "int");
  ZT_MEMBER(m_nCurrItems, "int");
  ZT_MEMBER(m_usText, "ZTUString");
}

ZT_DESCRIBE(zt::CTL_APP_IPS_GET_UPDATE_INFO) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_APP_IPS_OUT_GET_UPDATE_INFO) { ZT_MEMBER(m_IPSUpdateInfo, "ZTIPSUpdateInfo"); }
ZT_DESCRIBE(zt::CTL_APP_IPS_SET_UPDATE_INFO) { ZT_MEMBER(m_IPSUpdateInfo, "ZTIPSUpdateInfo"); }

namespace zt {

void RegisterAppNotificationRecords(TypeRegistry& registry) {
  // ZtAppIpsRuleNotification comes before the settings that hold an array of it, and
  // ZTIPSUpdateInfo before the messages that carry it.
  RegisterRecords<
      CTL_APP_IPS_IN_GET_ANTIVIRUS_STATUS, CTL_APP_IPS_OUT_GET_ANTIVIRUS_STATUS,
      CTL_APP_IPS_IN_SET_ANTIVIRUS_STATUS, ZtAppIpsRuleNotification, ZtAppIpsNotifications,
      CTL_IPS_GET_APP_NOTIFICATION_SETTINGS, CTL_IPS_SET_APP_NOTIFICATION_SETTINGS, ZTIPSUpdateInfo,
      CTL_APP_IPS_GET_UPDATE_INFO, CTL_APP_IPS_OUT_GET_UPDATE_INFO, CTL_APP_IPS_SET_UPDATE_INFO>(
      registry);
}

}  // namespace zt
