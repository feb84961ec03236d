// Firewall settings, filter and exception messages of the filter driver.
#include "records/firewall/filter_messages.h"

#include "registry/builder.h"

namespace zt {
namespace {

void NoExceptions(CTL_FW_OUT_EXCEPTIONS& message) {
  ZtArray<ZtFwException>& exceptions = message.m_ExceptionsArray.m_Exceptions;
  exceptions.Resize(0, exceptions.Position(0)).Ignore();  // shrinking cannot fail
}

}  // namespace
}  // namespace zt

ZT_DESCRIBE(zt::CTL_FW_OUT_FILTERS) { ZT_MEMBER(m_Filters, "ZtArray< ZtFwFilter >"); }

ZT_DESCRIBE(zt::CTL_FW_OUT_EXCEPTIONS) {
  ZT_MEMBER(m_ExceptionsArray, "ZtFWExceptionsArray", &zt::NoExceptions);
}

ZT_DESCRIBE(zt::CTL_FW_GET_FILTERS) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_FW_GET_EXCEPTIONS) { (void)zt_record; }

namespace zt {

void RegisterFilterMessageRecords(TypeRegistry& registry) {
  RegisterRecords<CTL_FW_OUT_FILTERS, CTL_FW_OUT_EXCEPTIONS, CTL_FW_GET_FILTERS,
                  CTL_FW_GET_EXCEPTIONS>(registry);
}

}  // namespace zt
