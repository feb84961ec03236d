// The typed driver requests: every request record with the reply record that answers it.
#pragma once

#include "zt/driver/app_control_holders.h"
#include "zt/driver/main_driver.h"
#include "zt/records/control/remote_admin.h"
#include "zt/records/firewall/filter_messages.h"
#include "zt/records/firewall/serialized_data.h"
#include "zt/records/firewall/web_ips_messages.h"
#include "zt/records/ipsids/ids_blocking.h"
#include "zt/records/ipsids/ids_heuristics.h"
#include "zt/records/ipsids/ids_host_rules.h"
#include "zt/records/ipsids/ids_net_rules.h"
#include "zt/records/ipsids/ids_variables.h"
#include "zt/records/journal/driver_messages.h"
#include "zt/records/policy/ids_settings.h"
#include "zt/serializer/registry/record.h"

namespace zt {

// The IDS heuristics block travels as the one member of its messages: it is sent as the set
// request, and a reply is read into one, without a copy.
template <>
inline constexpr bool internal::kStandsInFor<CIDSHeuristics, CTL_OUT_GET_IDS_HEURISTICS> = true;
template <>
inline constexpr bool internal::kStandsInFor<CIDSHeuristics, CTL_SET_IDS_HEURISTICS> = true;

}  // namespace zt

// One line per pair: request record, reply record.
#define ZT_DRIVER_REQUESTS(X)                                                            \
  X(CTL_GET_IdsRuleList, CTL_ZT_SERIALIZED_DATA)                                         \
  X(CTL_GET_IdsNetRuleList, TZtNetRuleList)                                              \
  X(TZtNetRuleList, CTL_OUT_EMPTY)                                                       \
  X(TZtIdsRuleList, CTL_OUT_EMPTY)                                                       \
  X(CTL_GET_IDS_VARIABLES_LIST, CTL_IDS_VARIABLES_LIST)                                  \
  X(CTL_IDS_VARIABLES_LIST, CTL_OUT_EMPTY)                                               \
  X(CTL_GET_IDS_BLOCKING_LIST, CIDSBlockingList)                                         \
  X(CTL_GET_IDS_WHITE_IP_ADDRESS_LIST, CIDSWhiteAddressList)                             \
  X(CIDSWhiteAddressList, CTL_OUT_EMPTY)                                                 \
  X(CTL_FW_GET_FILTERS, CTL_FW_OUT_FILTERS)                                              \
  X(CTL_FW_GET_FILTRATION_SETUP, CTL_FW_OUT_FILTRATION_SETUP)                            \
  X(CTL_FW_GET_EXCEPTIONS, CTL_FW_OUT_EXCEPTIONS)                                        \
  X(CTL_FW_GET_WEB_RULES, CTL_FW_OUT_WEB_RULES)                                          \
  X(CTL_IPS_GET_GLOBAL_SETTINGS, ZT_IDS_Settings)                                        \
  X(CTL_IPS_SET_GLOBAL_SETTINGS, CTL_OUT_EMPTY)                                          \
  X(CTL_IPS_GET_UPDATE_SETTINGS, CIDSUpdateSettings)                                     \
  X(CTL_IPS_SET_UPDATE_SETTINGS, CTL_OUT_EMPTY)                                          \
  X(CTL_IN_IPS_SET_ACTIVATE, CTL_OUT_EMPTY)                                              \
  X(CTL_IN_IPS_GET_ACTIVATE, CTL_OUT_IPS_GET_ACTIVATE)                                   \
  X(CTLS_STOP_REMOTE_ADMIN, CTL_OUT_EMPTY)                                               \
  X(CTL_GET_IPS_APPL_CONTOL_FULL, CTL_OUT_GET_IPS_APPL_CONTOL_FULL)                      \
  X(CTL_SET_IPS_APPL_CONTOL_FULL, CTL_OUT_EMPTY)                                         \
  X(CTL_GET_IDS_HEURISTICS, CTL_OUT_GET_IDS_HEURISTICS)                                  \
  X(CTL_SET_IDS_HEURISTICS, CTL_OUT_EMPTY)                                               \
  X(CTL_APP_IPS_IN_GET_REG_STORAGE_KEYS_CTRL, CTL_APP_IPS_OUT_GET_REG_STORAGE_KEYS_CTRL) \
  X(CTL_APP_IPS_IN_SET_REG_STORAGE_KEYS_CTRL, CTL_OUT_EMPTY)                             \
  X(CTL_SET_ZT_SERIALIZED_DATA, CTL_OUT_EMPTY)                                           \
  X(CTL_GET_ZT_SERIALIZED_DATA, CTL_ZT_SERIALIZED_DATA)                                  \
  X(CTL_IPS_SET_APP_NOTIFICATION_SETTINGS, CTL_OUT_EMPTY)                                \
  X(CTL_IPS_GET_APP_NOTIFICATION_SETTINGS, ZtAppIpsNotifications)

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
