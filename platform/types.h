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

// IPv4 and IPv6 addresses and the socket address that holds either, in their Windows
// layouts; records carry them as their raw bytes.
using ADDRESS_FAMILY = uint16_t;

struct IN_ADDR {
  uint8_t s_b[4];
};
static_assert(sizeof(IN_ADDR) == 4);

struct IN6_ADDR {
  uint8_t Byte[16];
};
static_assert(sizeof(IN6_ADDR) == 16);

struct SOCKADDR_IN {
  ADDRESS_FAMILY sin_family;
  USHORT sin_port;
  IN_ADDR sin_addr;
  uint8_t sin_zero[8];
};
static_assert(sizeof(SOCKADDR_IN) == 16);

struct SOCKADDR_IN6 {
  ADDRESS_FAMILY sin6_family;
  USHORT sin6_port;
  ULONG sin6_flowinfo;
  IN6_ADDR sin6_addr;
  ULONG sin6_scope_id;
};
static_assert(sizeof(SOCKADDR_IN6) == 28);

// A new one is all zero: the initialiser covers the widest member.
union SOCKADDR_INET {
  SOCKADDR_IN Ipv4;
  SOCKADDR_IN6 Ipv6{};
  ADDRESS_FAMILY si_family;
};
static_assert(sizeof(SOCKADDR_INET) == 28);
using _SOCKADDR_INET = SOCKADDR_INET;

}  // namespace zt
