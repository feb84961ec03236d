// Rule commands, notifications for the security server, file checks and CRC queries of the
// firewall and the IPS.
#include "records/firewall/rule_commands.h"

#include "registry/builder.h"

// Describes a set of small messages member by member and registers them together in one call at
// the end. A description pairs a member with the text of its declared type; the register function
// then names the record types in one template list. A new message therefore needs both a
// description and a place in that list.
ZT_DESCRIBE(zt::CTLS_RUN_RULE_CMD) { ZT_MEMBER(strCmd, "ZTUString"); }

ZT_DESCRIBE(zt::CTLS_SS_FWRULE_VIOLATION) {
  ZT_MEMBER(rid, "DWORD");
  ZT_MEMBER(descr, "ZTUString");
  ZT_MEMBER(bLocalNotification, "BOOL");
}

ZT_DESCRIBE(zt::CTLS_SS_IPS_NOTIFICATION) {
  ZT_MEMBER(rid, "DWORD");
  ZT_MEMBER(subsystem, "DWORD");
  ZT_MEMBER(descr, "ZTUString");
  ZT_MEMBER(bLocalNotification, "BOOL");
}

// The notification is nested whole as one member, so its fields are described just once, by its
// own record above.
ZT_DESCRIBE(zt::CTLS_SS_IPS_NOTIFICATION_USER) {
  ZT_MEMBER(notify, "CTLS_SS_IPS_NOTIFICATION");
}

ZT_DESCRIBE(zt::CTL_FILE_DIGITALLY_SIGNED) { ZT_MEMBER(FilePath, "ZTUString"); }

ZT_DESCRIBE(zt::CTL_OUT_FILE_DIGITALLY_SIGNED) {
  ZT_MEMBER(ReturnVal, "ULONG");
  ZT_MEMBER(bFileSigned, "BOOL");
}

ZT_DESCRIBE(zt::CTLS_COPY_FILE) {
  ZT_MEMBER(source, "ZTUString");
  ZT_MEMBER(destination, "ZTUString");
  // "bool" is the declared name of a one-byte flag, while "BOOL" in the notifications above is a
  // 32-bit integer, so the two texts are not interchangeable.
  ZT_MEMBER(failIfExists, "bool");
}

ZT_DESCRIBE(zt::CTL_IPS_INSTALL_OUT) { ZT_MEMBER(errCode, "NTSTATUS"); }

// This request and the four after it have the same single member, so only the record type tells
// them apart.
ZT_DESCRIBE(zt::CTLS_IN_FW_GET_RULES_CRC32) { ZT_MEMBER(crc32, "DWORD"); }
ZT_DESCRIBE(zt::CTLS_IN_FW_GET_FILTERS_CRC32) { ZT_MEMBER(crc32, "DWORD"); }
ZT_DESCRIBE(zt::CTLS_IN_FW_GET_EXCEPTION_CRC32) { ZT_MEMBER(crc32, "DWORD"); }
ZT_DESCRIBE(zt::CTLS_IN_FW_GET_WEB_RULE_ARRAY_CRC32) { ZT_MEMBER(crc32, "DWORD"); }
ZT_DESCRIBE(zt::CTLS_IN_FW_GET_POLICY_CRC32) { ZT_MEMBER(crc32, "DWORD"); }
ZT_DESCRIBE(zt::CTLS_OUT_FW_CRC32) { ZT_MEMBER(crc32, "DWORD"); }

ZT_DESCRIBE(zt::CTLS_IN_FW_GET_IPS_SYNC_ITEM_CRC32) {
  ZT_MEMBER(m_SyncItems, "ZtIpsSettingsId");
  ZT_MEMBER(m_crc32, "DWORD");
}

ZT_DESCRIBE(zt::CTLS_OUT_ANTIVIRUS_INFO) { ZT_MEMBER(AntiVirusList, "ZtArray<ZTUString>"); }

ZT_DESCRIBE(zt::CTLS_OUT_WINDOWS_UPDATE_INFO) { ZT_MEMBER(AUOptions, "DWORD"); }

// A message without members still needs a description; the cast only marks the macro's parameter
// as used.
ZT_DESCRIBE(zt::CTL_IPS_INSTALL) { (void)zt_record; }
ZT_DESCRIBE(zt::CTLS_GET_ANTIVIRUS_INFO) { (void)zt_record; }
ZT_DESCRIBE(zt::CTLS_GET_WINDOWS_UPDATE_INFO) { (void)zt_record; }

namespace zt {

void RegisterRuleCommandRecords(TypeRegistry& registry) {
  // The list keeps the order of the descriptions, which puts CTLS_SS_IPS_NOTIFICATION ahead of the
  // record that contains it.
  RegisterRecords<CTLS_RUN_RULE_CMD, CTLS_SS_FWRULE_VIOLATION, CTLS_SS_IPS_NOTIFICATION,
                  CTLS_SS_IPS_NOTIFICATION_USER, CTL_FILE_DIGITALLY_SIGNED,
                  CTL_OUT_FILE_DIGITALLY_SIGNED, CTLS_COPY_FILE, CTL_IPS_INSTALL_OUT,
                  CTLS_IN_FW_GET_RULES_CRC32, CTLS_IN_FW_GET_FILTERS_CRC32,
                  CTLS_IN_FW_GET_EXCEPTION_CRC32, CTLS_IN_FW_GET_WEB_RULE_ARRAY_CRC32,
                  CTLS_IN_FW_GET_POLICY_CRC32, CTLS_OUT_FW_CRC32,
                  CTLS_IN_FW_GET_IPS_SYNC_ITEM_CRC32, CTLS_OUT_ANTIVIRUS_INFO,
                  CTLS_OUT_WINDOWS_UPDATE_INFO, CTL_IPS_INSTALL, CTLS_GET_ANTIVIRUS_INFO,
                  CTLS_GET_WINDOWS_UPDATE_INFO>(registry);
}

}  // namespace zt
