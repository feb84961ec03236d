// Driver memory information and initialisation messages, and the generic replies.
#pragma once

#include <cstdint>

#include "zt/platform/types.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

#pragma pack(push, 1)

// Asks for the memory information of the driver's filter component; answered with
// CTLS_OUT_MEM_INFO.
struct CTLS_IN_GET_MEM_INFO_FLT {
  uint32_t Index = 0;
};

// The same for the firewall component.
struct CTLS_IN_GET_MEM_INFO_FIREWALL {
  uint32_t Index = 0;
};

// The same for the disk component.
struct CTLS_IN_GET_MEM_INFO_DISK {
  uint32_t Index = 0;
};

// The same for the hardware-control component.
struct CTLS_IN_GET_MEM_INFO_HWCTRL {
  uint32_t Index = 0;
};

// The driver's memory information: a block whose fields only the driver reads. Never
// registered: it travels as its bytes.
struct TZtMemInfoOut {
  uint8_t bytes[288] = {};
};

// The reply to the four memory-information requests.
struct CTLS_OUT_MEM_INFO {
  TZtMemInfoOut info;
};

// The reply of every driver request that returns no data.
struct CTL_OUT_EMPTY {};

// Tells the driver that the product starts, the first time or again.
struct CTL_BROADCAST_INITIALIZE {
  BOOL bFirstStart = 0;
};

// A reply carrying one 32-bit value.
struct CTL_OUT_DWORD {
  uint32_t outvalue = 0;
};

// Tells the firewall and IPS that the product starts, the first time or again.
struct CTL_INITIALIZE_FW_IPS_SS {
  BOOL bFirstStart = 0;
};

#pragma pack(pop)

static_assert(sizeof(CTLS_IN_GET_MEM_INFO_FLT) == 4 && sizeof(CTLS_IN_GET_MEM_INFO_FIREWALL) == 4 &&
              sizeof(CTLS_IN_GET_MEM_INFO_DISK) == 4 && sizeof(CTLS_IN_GET_MEM_INFO_HWCTRL) == 4);
static_assert(sizeof(TZtMemInfoOut) == 288 && sizeof(CTLS_OUT_MEM_INFO) == 288);
static_assert(sizeof(CTL_BROADCAST_INITIALIZE) == 4 && sizeof(CTL_OUT_DWORD) == 4 &&
              sizeof(CTL_INITIALIZE_FW_IPS_SS) == 4);

ZT_RECORD_TYPE(CTLS_IN_GET_MEM_INFO_FLT);
ZT_RECORD_TYPE(CTLS_IN_GET_MEM_INFO_FIREWALL);
ZT_RECORD_TYPE(CTLS_IN_GET_MEM_INFO_DISK);
ZT_RECORD_TYPE(CTLS_IN_GET_MEM_INFO_HWCTRL);
ZT_RECORD_TYPE(CTLS_OUT_MEM_INFO);
ZT_RECORD_TYPE(CTL_OUT_EMPTY);
ZT_RECORD_TYPE(CTL_BROADCAST_INITIALIZE);
ZT_RECORD_TYPE(CTL_OUT_DWORD);
ZT_RECORD_TYPE(CTL_INITIALIZE_FW_IPS_SS);

// Registers this file's record types in declaration order.
void RegisterDriverMessageRecords(TypeRegistry& registry);

}  // namespace zt
