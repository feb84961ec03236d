// Web-filter, filtration-setup and IPS control messages of the filter driver.
#include "records/firewall/web_ips_messages.h"

#include "registry/builder.h"

namespace zt {
namespace {

// Describes and registers the web-filter, filtration-setup and IPS messages. Two of the replies
// pass ZT_MEMBER a function that puts the member back to its default value. Here that value is
// built with the WithoutDriver tag, so resetting a message does not query the driver for its
// current rules.
void NoWebRules(CTL_FW_OUT_WEB_RULES& message) { message.m_rules = FwWebRules(WithoutDriver{}); }

// Works on the member in place, and leaves a reset message with the same values as a new one.
void DefaultSetup(CTL_FW_OUT_FILTRATION_SETUP& message) { message.m_FiltrationSetup.SetDefaults(); }

}  // namespace
}  // namespace zt

ZT_DESCRIBE(zt::CTL_FW_OUT_WEB_RULES) { ZT_MEMBER(m_rules, "FwWebRules", &zt::NoWebRules); }

ZT_DESCRIBE(zt::CTL_FW_OUT_FILTRATION_SETUP) {
  ZT_MEMBER(m_FiltrationSetup, "ZtFwFiltrationSetup", &zt::DefaultSetup);
}

ZT_DESCRIBE(zt::CTL_IPS_SET_GLOBAL_SETTINGS) { ZT_MEMBER(m_IDS_Settings, "ZT_IDS_Settings"); }

// A plain value: the update address is a default of `Url` inside a present record only.
ZT_DESCRIBE(zt::CTL_IPS_SET_UPDATE_SETTINGS) { ZT_MEMBER(m_Update, "CIDSUpdateSettings"); }

// The reply and the set request below share one four-byte layout, so the record type alone tells a
// reported flag from one to be applied.
ZT_DESCRIBE(zt::CTL_OUT_IPS_GET_ACTIVATE) { ZT_MEMBER(m_bIPSActive, "BOOL"); }
ZT_DESCRIBE(zt::CTL_IN_IPS_SET_ACTIVATE) { ZT_MEMBER(m_bIPSActive, "BOOL"); }

// The five requests from here on carry no data: their type is the whole question.
ZT_DESCRIBE(zt::CTL_FW_GET_WEB_RULES) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_FW_GET_FILTRATION_SETUP) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_IPS_GET_GLOBAL_SETTINGS) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_IPS_GET_UPDATE_SETTINGS) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_IN_IPS_GET_ACTIVATE) { (void)zt_record; }

namespace zt {

void RegisterWebIpsMessageRecords(TypeRegistry& registry) {
  RegisterRecords<CTL_FW_OUT_WEB_RULES, CTL_FW_OUT_FILTRATION_SETUP, CTL_IPS_SET_GLOBAL_SETTINGS,
                  CTL_IPS_SET_UPDATE_SETTINGS, CTL_OUT_IPS_GET_ACTIVATE, CTL_IN_IPS_SET_ACTIVATE,
                  CTL_FW_GET_WEB_RULES, CTL_FW_GET_FILTRATION_SETUP, CTL_IPS_GET_GLOBAL_SETTINGS,
                  CTL_IPS_GET_UPDATE_SETTINGS, CTL_IN_IPS_GET_ACTIVATE>(registry);
}

}  // namespace zt
