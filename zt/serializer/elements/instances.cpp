// The container instances whose element types the framework itself provides.
#include "zt/serializer/elements/instances.h"

#include "zt/core/binary_array.h"
#include "zt/core/sid.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"

// Arrays of plain values: bool, unsigned char, unsigned short, int and long (one 32-bit type),
// unsigned long, _LARGE_INTEGER.
ZT_ARRAY_INSTANCE(bool);
ZT_ARRAY_INSTANCE(uint8_t);
ZT_ARRAY_INSTANCE(uint16_t);
ZT_ARRAY_INSTANCE(int32_t);
ZT_ARRAY_INSTANCE(uint32_t);
ZT_ARRAY_INSTANCE(zt::LARGE_INTEGER);

// Arrays of strings (ZTUPath compares with case ignored) and of byte buffers.
ZT_ARRAY_INSTANCE(zt::ZTUPath);
ZT_ARRAY_INSTANCE(zt::ZTUString);
ZT_ARRAY_INSTANCE(zt::ZtBinaryArray);

// Pointer lists of DWORD, ULONGLONG, SIDs and strings.
ZT_POINTER_LIST_INSTANCE(uint32_t, kFree, kBytes);
ZT_POINTER_LIST_INSTANCE(uint64_t, kFree, kBytes);
ZT_POINTER_LIST_INSTANCE(zt::TZtSID, kDestroy, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::ZTUString, kString, kString);
ZT_POINTER_LIST_INSTANCE(zt::ZTUPath, kString, kString);
