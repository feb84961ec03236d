// The configuration of a security server as one record, and the messages that move it.
#pragma once

#include <cstdint>

#include "zt/core/binary_array.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// An opaque 32-byte hash block; never registered, so it travels as its bytes.
struct _TInternalHash {
  uint8_t bytes[32] = {};
};
using TInternalHash = _TInternalHash;
static_assert(sizeof(TInternalHash) == 32);

// The thirty sections of a configuration, in wire order. Each expands X(name).
// clang-format off
#define ZT_SS_CONFIGURATION_SECTIONS(X)                                                      \
  X(dbparams) X(clients) X(clientgroups) X(secpol) X(swhw) X(idxpol) X(accounts) X(groups)   \
  X(usergroups) X(storage) X(rmvkeys) X(remdevdescr) X(unittree) X(descriptors) X(hwclasses) \
  X(secdom) X(fwpol) X(ipspol) X(linuxclientgroups) X(linuxclients) X(linuxpolicies)         \
  X(linuxgrpolicies) X(linuxgroups) X(linuxusers) X(sdzdomainplc) X(sdzclients) X(sdzgroups) \
  X(sdzusers) X(vivsphereoptions) X(vihypervoptions)
// clang-format on

// A security server's whole configuration: a parameters buffer, the access key and thirty
// opaque sections. The buffers own their blocks unless attached. The access key is wiped
// when the record is released.
struct SS_CONFIGURATION {
  ZtBinaryArray params;
  TInternalHash accesskey;
#define ZT_SECTION_MEMBER(name) ZtBinaryArray name;
  ZT_SS_CONFIGURATION_SECTIONS(ZT_SECTION_MEMBER)
#undef ZT_SECTION_MEMBER

  SS_CONFIGURATION() noexcept = default;
  SS_CONFIGURATION(const SS_CONFIGURATION& other) noexcept = default;
  // Every buffer by its own copy (an attached source stays attached); a section that
  // cannot be copied for lack of memory is left empty and the others are still copied.
  SS_CONFIGURATION& operator=(const SS_CONFIGURATION& other) noexcept;
  // The sections are released from the last to the first, then `params`.
  ~SS_CONFIGURATION();
};

// Asks the security server for its configuration.
struct SS_CMD_GET_CONFIGURATION {};

// The security server's configuration.
struct SS_OUT_GET_CONFIGURATION {
  SS_CONFIGURATION configuration;
};

// Carries a configuration to the security server.
struct SS_CMD_SET_CONFIGURATION {
  SS_CONFIGURATION configuration;
};

// Answers SS_CMD_SET_CONFIGURATION.
struct SS_OUT_SET_CONFIGURATION {};

ZT_RECORD_TYPE(SS_CONFIGURATION);
ZT_RECORD_TYPE(SS_CMD_GET_CONFIGURATION);
ZT_RECORD_TYPE(SS_OUT_GET_CONFIGURATION);
ZT_RECORD_TYPE(SS_CMD_SET_CONFIGURATION);
ZT_RECORD_TYPE(SS_OUT_SET_CONFIGURATION);

// Registers this file's record types in declaration order.
void RegisterServerConfigurationRecords(TypeRegistry& registry);

}  // namespace zt
