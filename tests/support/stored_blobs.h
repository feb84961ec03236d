// Settings holders as the bytes they store: a holder written as its blob, and bytes stored
// as a named settings blob through a channel, as a peer of the driver would.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "support/bytes.h"
#include "zt/driver/main_driver.h"
#include "zt/records/firewall/serialized_data.h"
#include "zt/records/ipsids/settings_holder.h"
#include "zt/records/journal/driver_messages.h"

namespace zt::test {

// The holder written as one top-level record, as its blob stores it.
inline Bytes Serialized(const ZtSecSrvSettings& holder) {
  ZtBinaryArray out;
  EXPECT_EQ(holder.SerializeHolder(out), Status(kStatusOk));
  return Content(out);
}

inline Status StoreBlob(TZtMainDriver& channel, const char16_t* path, const Bytes& blob) {
  CTL_SET_ZT_SERIALIZED_DATA set;
  ZT_TRY(set.m_path.Assign(path));
  set.m_type = kSettingsIpsPolicy;
  ZT_TRY(set.m_BinaryData.AssignBytes(blob.data(), static_cast<uint32_t>(blob.size())));
  CTL_OUT_EMPTY reply;
  return channel.Request<CTL_SET_ZT_SERIALIZED_DATA, CTL_OUT_EMPTY>(set, &reply);
}

}  // namespace zt::test
