// The typed driver requests: every request record with the reply record that answers it.
#pragma once

#include "driver/app_control_holders.h"
#include "records/control/remote_admin.h"
#include "records/firewall/filter_messages.h"
#include "records/firewall/serialized_data.h"
#include "records/firewall/web_ips_messages.h"
#include "records/journal/driver_messages.h"
#include "registry/record.h"

// One line per pair: request record, reply record.
#define ZT_DRIVER_REQUESTS(X)                                                            \
  X(CTLS_STOP_REMOTE_ADMIN, CTL_OUT_EMPTY)                                               \
  X(CTL_SET_ZT_SERIALIZED_DATA, CTL_OUT_EMPTY)                                           \
  X(CTL_GET_ZT_SERIALIZED_DATA, CTL_ZT_SERIALIZED_DATA)                                  \
  X(CTL_FW_GET_FILTERS, CTL_FW_OUT_FILTERS)                                              \
  X(CTL_FW_GET_FILTRATION_SETUP, CTL_FW_OUT_FILTRATION_SETUP)                            \
  X(CTL_FW_GET_EXCEPTIONS, CTL_FW_OUT_EXCEPTIONS)                                        \
  X(CTL_FW_GET_WEB_RULES, CTL_FW_OUT_WEB_RULES)                                          \
  X(CTL_IPS_SET_GLOBAL_SETTINGS, CTL_OUT_EMPTY)                                          \
  X(CTL_IPS_SET_UPDATE_SETTINGS, CTL_OUT_EMPTY)                                          \
  X(CTL_GET_IPS_APPL_CONTOL_FULL, CTL_OUT_GET_IPS_APPL_CONTOL_FULL)                      \
  X(CTL_SET_IPS_APPL_CONTOL_FULL, CTL_OUT_EMPTY)                                         \
  X(CTL_APP_IPS_IN_GET_REG_STORAGE_KEYS_CTRL, CTL_APP_IPS_OUT_GET_REG_STORAGE_KEYS_CTRL) \
  X(CTL_APP_IPS_IN_SET_REG_STORAGE_KEYS_CTRL, CTL_OUT_EMPTY)                             \
  X(CTL_IPS_GET_APP_NOTIFICATION_SETTINGS, ZtAppIpsNotifications)                        \
  X(CTL_IPS_SET_APP_NOTIFICATION_SETTINGS, CTL_OUT_EMPTY)

namespace zt {

// The reply record of request record In; only the pairs listed above have one.
template <class In>
struct DriverRequest;
template <class In>
using ReplyOf = typename DriverRequest<In>::Reply;

#define ZT_DRIVER_REQUEST_PAIR(In, Out) \
  template <>                           \
  struct DriverRequest<In> {            \
    using Reply = Out;                  \
  };
ZT_DRIVER_REQUESTS(ZT_DRIVER_REQUEST_PAIR)
#undef ZT_DRIVER_REQUEST_PAIR

// The registered names of one pair.
struct DriverRequestNames {
  const char* request;
  const char* reply;
};

#define ZT_DRIVER_REQUEST_NAMES(In, Out) {RecordTraits<In>::kName, RecordTraits<Out>::kName},
inline constexpr DriverRequestNames kDriverRequests[] = {
    ZT_DRIVER_REQUESTS(ZT_DRIVER_REQUEST_NAMES)};
#undef ZT_DRIVER_REQUEST_NAMES

// Sends `in` on `channel` and reads the answer into `out` as the reply record paired with In.
template <class In, class OutObject>
[[nodiscard]] Status SendRequest(TZtMainDriver& channel, const In& in, OutObject* out) {
  return channel.Request<In, ReplyOf<In>>(in, out);
}

}  // namespace zt
