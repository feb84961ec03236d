// Firewall settings, filter and exception messages of the filter driver.
#include "zt/records/firewall/filter_messages.h"

#include "zt/serializer/elements/instances.h"
#include "zt/serializer/members/builder.h"

namespace zt {
namespace {

// Serializes the firewall's settings, filter and exception messages and registers them. Most
// members fall back to a plain value or a newly constructed one, but a new ZtFWExceptionsArray
// would ask the driver for its current exceptions. This function is therefore the default of
// CTL_FW_OUT_EXCEPTIONS: it empties the list in place, matching the WithoutDriver construction in
// the header. RegisterFilterMessageRecords then makes the descriptions available through the
// registry it is given.
void NoExceptions(CTL_FW_OUT_EXCEPTIONS& message) {
  ZtArray<ZtFwException>& exceptions = message.m_ExceptionsArray.m_Exceptions;
  exceptions.Clear();
}

}  // namespace
}  // namespace zt

// Needed for pGlobalSettings below, the one member here held through a shared pointer.
ZT_SHARED_POINTER_INSTANCE(TPtr<zt::ZTFW_GlobalSettings>);

ZT_DESCRIBE(zt::CTLS_CALC_SWHW_USER_SIGNATURE) {
  ZT_MEMBER(domain, "ZTUString");
  ZT_MEMBER(user, "ZTUString");
  ZT_MEMBER(cryptoAlgorithm, "DWORD");
}

ZT_DESCRIBE(zt::CTL_FW_SET_GLOBALSETTINGS) { ZT_MEMBER(globalSettings, "ZTFW_GlobalSettings"); }
ZT_DESCRIBE(zt::CTL_FW_SET_GLOBALSETTINGS_SYNC) {
  ZT_MEMBER(globalSettings, "ZTFW_GlobalSettings");
}
ZT_DESCRIBE(zt::CTL_FW_SET_GLOBALSETTINGS_ZOROR) {
  ZT_MEMBER(pGlobalSettings, "PZTFW_GlobalSettings");
}

// Default 1, as in the header: a reset message, or a stream without this member, means allow. The
// four switches below likewise fall back to on, not off.
ZT_DESCRIBE(zt::CTL_FW_SET_DEFAULT_RULE_ALLOW) { ZT_MEMBER(m_DefaultAllow, "BOOL", 1); }
ZT_DESCRIBE(zt::CTL_OUT_DEFAULT_PERMISSION) { ZT_MEMBER(m_DefaultAllow, "BOOL", 1); }
ZT_DESCRIBE(zt::CTL_FW_SET_FW_ENABLED) { ZT_MEMBER(bFWEnabled, "BOOL", 1); }
ZT_DESCRIBE(zt::CTL_FW_OUT_FILTRATION_ENABLED) { ZT_MEMBER(bEnabled, "BOOL", 1); }
ZT_DESCRIBE(zt::CTL_FW_SET_FILTRATION_ENABLED) { ZT_MEMBER(bEnabled, "BOOL", 1); }

// The type text has spaces inside the brackets, unlike other array members. The type takes part in
// a member's key, so keep the spelling as it stands.
ZT_DESCRIBE(zt::CTL_FW_OUT_FILTERS) { ZT_MEMBER(m_Filters, "ZtArray< ZtFwFilter >"); }

ZT_DESCRIBE(zt::CTL_FW_SET_FILTER) { ZT_MEMBER(m_Filter, "ZtFwFilter"); }

ZT_DESCRIBE(zt::CTL_FW_OUT_EXCEPTIONS) {
  // The third argument here is a function that resets the member, not a value as in the BOOL
  // members above.
  ZT_MEMBER(m_ExceptionsArray, "ZtFWExceptionsArray", &zt::NoExceptions);
}

ZT_DESCRIBE(zt::CTL_FW_SET_EXCEPTION) { ZT_MEMBER(m_Exception, "ZtFwException"); }
ZT_DESCRIBE(zt::CTL_FW_ADD_EXCEPTION) { ZT_MEMBER(m_Exception, "ZtFwException"); }
ZT_DESCRIBE(zt::CTL_FW_DEL_EXCEPTION) { ZT_MEMBER(m_Exception, "ZtFwException"); }

// Requests without members: the type alone says what is asked.
ZT_DESCRIBE(zt::CTL_FW_GET_GLOBALSETTINGS) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_FW_GET_DEFAULT_RULE_ALLOW) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_FW_GET_FW_ENABLED) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_FW_GET_FILTRATION_ENABLED) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_FW_GET_FILTERS) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_FW_GET_EXCEPTIONS) { (void)zt_record; }

namespace zt {

void RegisterFilterMessageRecords(TypeRegistry& registry) {
  // Keep this list in step with the header's ZT_RECORD_TYPE lines, whose order it follows.
  RegisterRecords<CTLS_CALC_SWHW_USER_SIGNATURE, CTL_FW_SET_GLOBALSETTINGS,
                  CTL_FW_SET_GLOBALSETTINGS_SYNC, CTL_FW_SET_GLOBALSETTINGS_ZOROR,
                  CTL_FW_SET_DEFAULT_RULE_ALLOW, CTL_OUT_DEFAULT_PERMISSION, CTL_FW_SET_FW_ENABLED,
                  CTL_FW_OUT_FILTRATION_ENABLED, CTL_FW_SET_FILTRATION_ENABLED, CTL_FW_OUT_FILTERS,
                  CTL_FW_SET_FILTER, CTL_FW_OUT_EXCEPTIONS, CTL_FW_SET_EXCEPTION,
                  CTL_FW_ADD_EXCEPTION, CTL_FW_DEL_EXCEPTION, CTL_FW_GET_GLOBALSETTINGS,
                  CTL_FW_GET_DEFAULT_RULE_ALLOW, CTL_FW_GET_FW_ENABLED,
                  CTL_FW_GET_FILTRATION_ENABLED, CTL_FW_GET_FILTERS, CTL_FW_GET_EXCEPTIONS>(
      registry);
}

}  // namespace zt
