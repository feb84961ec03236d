// Windows scalar and structure types at their fixed 32-bit-build widths.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zt {

using BYTE = uint8_t;
using UCHAR = uint8_t;
using WORD = uint16_t;
using USHORT = uint16_t;
using DWORD = uint32_t;
using ULONG = uint32_t;
using UINT = uint32_t;
using LONG = int32_t;
using INT = int32_t;
using BOOL = int32_t;
using NTSTATUS = int32_t;
using WCHAR = char16_t;
using ULONGLONG = uint64_t;
using LONGLONG = int64_t;
// A one-byte flag as it travels (declared "bool"): any byte value survives a round trip.
using WireBool = uint8_t;
// A 32-bit mask member (declared "ZtBitMask"): travels and compares as a DWORD.
using ZtBitMask = uint32_t;
// A HANDLE or pointer that travels is its 32-bit value.
using HANDLE32 = uint32_t;

struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};
static_assert(sizeof(FILETIME) == 8);

struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};
static_assert(sizeof(SYSTEMTIME) == 16);

struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
};
static_assert(sizeof(GUID) == 16);

#pragma pack(push, 4)
union LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  } u;
  LONGLONG QuadPart;
};
#pragma pack(pop)
static_assert(sizeof(LARGE_INTEGER) == 8);

struct LUID {
  DWORD LowPart;
  LONG HighPart;
};
static_assert(sizeof(LUID) == 8);

// A socket address of either family as Windows lays it out (28 bytes): `si_family` tells
// which view holds it.
union _SOCKADDR_INET {
  struct {
    USHORT sin_family;
    USHORT sin_port;  // network byte order
    uint8_t sin_addr[4];
    uint8_t sin_zero[8];
  } Ipv4;
  struct {
    USHORT sin6_family;
    USHORT sin6_port;  // network byte order
    ULONG sin6_flowinfo;
    uint8_t sin6_addr[16];
    ULONG sin6_scope_id;
  } Ipv6;
  USHORT si_family;
};
static_assert(sizeof(_SOCKADDR_INET) == 28);
using SOCKADDR_INET = _SOCKADDR_INET;

}  // namespace zt
