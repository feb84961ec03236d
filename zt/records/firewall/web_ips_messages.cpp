// Web-filter, filtration-setup and IPS control messages of the filter driver.
#include "zt/records/firewall/web_ips_messages.h"

#include "zt/serializer/members/builder.h"

namespace zt {
namespace {

// The message defaults of the driver-backed members: the values a constructor gives without
// asking the driver.
template <class Message>
void NoWebRules(Message& message) {
  // Goes through the tagged constructor because plain `FwWebRules()` asks the driver for its
  // current rules. The assignment replaces the whole member, so a message that held rules before
  // ends up with an empty array and action 0.
  message.m_rules = FwWebRules(WithoutDriver{});
}

// Works for any message with a member called `m_FiltrationSetup`; the answer and the set request
// below each instantiate it, so both get the same values.
template <class Message>
void DefaultSetup(Message& message) {
  message.m_FiltrationSetup.SetDefaults();
}

}  // namespace
}  // namespace zt

ZT_DESCRIBE(zt::CTL_FW_OUT_WEB_DATABASE) { ZT_MEMBER(m_database, "FwWebDatabase"); }

ZT_DESCRIBE(zt::CTL_FW_OUT_WEB_RULES) {
  // The function takes the whole message and not the member, so it has to be instantiated for the
  // type being described. Without it the default could fall back on the constructor of FwWebRules
  // that asks the driver.
  ZT_MEMBER(m_rules, "FwWebRules", &zt::NoWebRules<zt::CTL_FW_OUT_WEB_RULES>);
}

ZT_DESCRIBE(zt::CTL_FW_SET_WEB_RULE) { ZT_MEMBER(m_rule, "FwWebRule"); }

ZT_DESCRIBE(zt::CTL_FW_OUT_WEB_RULE) { ZT_MEMBER(m_id, "DWORD"); }

ZT_DESCRIBE(zt::CTL_FW_DEL_WEB_RULE_ID_ARRAY) { ZT_MEMBER(m_ruleIdArr, "ZtArray<DWORD>"); }

ZT_DESCRIBE(zt::CTL_FW_SET_WEB_RULES) {
  ZT_MEMBER(m_rules, "FwWebRules", &zt::NoWebRules<zt::CTL_FW_SET_WEB_RULES>);
}

ZT_DESCRIBE(zt::CTL_FW_OUT_CHANGED) { ZT_MEMBER(m_wasChanged, "BOOL"); }

// FwWebAct is 16 bits wide and the record is packed, so the message is exactly 2 bytes; the header
// asserts this.
ZT_DESCRIBE(zt::CTL_FW_SET_WEB_DEFAULT_RULE) { ZT_MEMBER(m_defRuleAct, "FwWebAct"); }

ZT_DESCRIBE(zt::CTLS_IN_FW_GET_WEB_RULES_CRC32) { ZT_MEMBER(crc32, "DWORD"); }

ZT_DESCRIBE(zt::CTL_FW_OUT_FILTRATION_SETUP) {
  ZT_MEMBER(m_FiltrationSetup, "ZtFwFiltrationSetup",
            &zt::DefaultSetup<zt::CTL_FW_OUT_FILTRATION_SETUP>);
}

ZT_DESCRIBE(zt::CTL_FW_SET_FILTRATION_SETUP) {
  ZT_MEMBER(m_FiltrationSetup, "ZtFwFiltrationSetup",
            &zt::DefaultSetup<zt::CTL_FW_SET_FILTRATION_SETUP>);
}

ZT_DESCRIBE(zt::CTL_IPS_SET_GLOBAL_SETTINGS) { ZT_MEMBER(m_IDS_Settings, "ZT_IDS_Settings"); }

// A plain value: the update address is a default of `Url` inside a present record only.
ZT_DESCRIBE(zt::CTL_IPS_SET_UPDATE_SETTINGS) { ZT_MEMBER(m_Update, "CIDSUpdateSettings"); }

// BOOL is the four-byte Windows type, unlike the one-byte "bool" used for WireBool members, so the
// registered name has to follow the declared type of the field.
ZT_DESCRIBE(zt::CTL_OUT_IPS_GET_ACTIVATE) { ZT_MEMBER(m_bIPSActive, "BOOL"); }
ZT_DESCRIBE(zt::CTL_IN_IPS_SET_ACTIVATE) { ZT_MEMBER(m_bIPSActive, "BOOL"); }
ZT_DESCRIBE(zt::CTL_OUT_IPS_GET_ENABLE_ANALIZE_OS_JOURNAL) { ZT_MEMBER(m_bEnable, "BOOL"); }
ZT_DESCRIBE(zt::CTL_OUT_IPS_GET_ENABLE_ANALIZE_NET_RULES) { ZT_MEMBER(m_bEnable, "BOOL"); }

ZT_DESCRIBE(zt::CTL_FW_SET_USER_INACTIVE) { ZT_MEMBER(userInactive, "FirewallUserInactive"); }
ZT_DESCRIBE(zt::CTL_FW_OUT_USER_INACTIVE) { ZT_MEMBER(userInactive, "FirewallUserInactive"); }

ZT_DESCRIBE(zt::CTL_FW_ENABLE_WEB_RULE_ID_ARRAY) {
  ZT_MEMBER(m_ruleIdArr, "ZtArray<DWORD>");
  // One byte, declared as WireBool; the BOOL switches of the neighbouring messages take four.
  ZT_MEMBER(m_enabled, "bool");
}

ZT_DESCRIBE(zt::CTL_FW_SHIFT_WEB_RULE_ID_ARRAY) {
  ZT_MEMBER(m_ruleIdArr, "ZtArray<DWORD>");
  // Signed, since a negative shift is meaningful: -2 moves the listed rules two places forwards.
  ZT_MEMBER(m_shift, "int");
}

ZT_DESCRIBE(zt::CTL_FW_SET_FW_IPS_SOFT_MODE) {
  ZT_MEMBER(bFirewallSoftMode, "BOOL");
  ZT_MEMBER(bIPSSoftMode, "BOOL");
}

ZT_DESCRIBE(zt::CTL_OUT_GET_FW_ENABLED) {
  // Repeats the initializer in the struct. Change both together, or a constructed message and one
  // built from registered defaults would disagree on whether the firewall is enabled.
  ZT_MEMBER(bFWEnabled, "BOOL", 1);
  // Sits at offset 4, right behind the BOOL, and takes one byte, which makes the packed record 5
  // bytes rather than 8.
  ZT_MEMBER(userInactive, "FirewallUserInactive");
}

ZT_DESCRIBE(zt::CTL_FW_OUT_ALL_ENABLED) {
  ZT_MEMBER(m_bIsFWEnabled, "BOOL");
  ZT_MEMBER(m_bIsFWFiltrationEnabled, "BOOL");
  ZT_MEMBER(m_bIsIPSEnabled, "BOOL");
}

// Requests have no members to describe; the cast only marks the otherwise unused `zt_record` as
// used.
ZT_DESCRIBE(zt::CTL_FW_GET_WEB_DATABASE) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_FW_GET_WEB_RULES) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_FW_GET_FILTRATION_SETUP) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_IPS_GET_GLOBAL_SETTINGS) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_IPS_GET_UPDATE_SETTINGS) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_IN_IPS_GET_ACTIVATE) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_IN_IPS_GET_ENABLE_ANALIZE_OS_JOURNAL) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_IN_IPS_GET_ENABLE_ANALIZE_NET_RULES) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_FW_GET_ALL_ENABLED) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_FW_GET_USER_INACTIVE) { (void)zt_record; }

namespace zt {

void RegisterWebIpsMessageRecords(TypeRegistry& registry) {
  // Describing a type does not put it in the registry; it must also be listed here. The list keeps
  // the order of the ZT_RECORD_TYPE lines in the header, so a new message goes to the same
  // position in both.
  RegisterRecords<
      CTL_FW_OUT_WEB_DATABASE, CTL_FW_OUT_WEB_RULES, CTL_FW_SET_WEB_RULE, CTL_FW_OUT_WEB_RULE,
      CTL_FW_DEL_WEB_RULE_ID_ARRAY, CTL_FW_SET_WEB_RULES, CTL_FW_OUT_CHANGED,
      CTL_FW_SET_WEB_DEFAULT_RULE, CTLS_IN_FW_GET_WEB_RULES_CRC32, CTL_FW_OUT_FILTRATION_SETUP,
      CTL_FW_SET_FILTRATION_SETUP, CTL_IPS_SET_GLOBAL_SETTINGS, CTL_IPS_SET_UPDATE_SETTINGS,
      CTL_OUT_IPS_GET_ACTIVATE, CTL_IN_IPS_SET_ACTIVATE, CTL_OUT_IPS_GET_ENABLE_ANALIZE_OS_JOURNAL,
      CTL_OUT_IPS_GET_ENABLE_ANALIZE_NET_RULES, CTL_FW_SET_USER_INACTIVE, CTL_FW_OUT_USER_INACTIVE,
      CTL_FW_ENABLE_WEB_RULE_ID_ARRAY, CTL_FW_SHIFT_WEB_RULE_ID_ARRAY, CTL_FW_SET_FW_IPS_SOFT_MODE,
      CTL_OUT_GET_FW_ENABLED, CTL_FW_OUT_ALL_ENABLED, CTL_FW_GET_WEB_DATABASE, CTL_FW_GET_WEB_RULES,
      CTL_FW_GET_FILTRATION_SETUP, CTL_IPS_GET_GLOBAL_SETTINGS, CTL_IPS_GET_UPDATE_SETTINGS,
      CTL_IN_IPS_GET_ACTIVATE, CTL_IN_IPS_GET_ENABLE_ANALIZE_OS_JOURNAL,
      CTL_IN_IPS_GET_ENABLE_ANALIZE_NET_RULES, CTL_FW_GET_ALL_ENABLED, CTL_FW_GET_USER_INACTIVE>(
      registry);
}

}  // namespace zt
