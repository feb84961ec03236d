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
// A cryptographic algorithm identifier.
using ALG_ID = uint32_t;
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

// A time zone: its bias from UTC in minutes, and the names, start dates and extra biases of
// its standard and daylight times.
struct TIME_ZONE_INFORMATION {
  LONG Bias;
  WCHAR StandardName[32];
  SYSTEMTIME StandardDate;
  LONG StandardBias;
  WCHAR DaylightName[32];
  SYSTEMTIME DaylightDate;
  LONG DaylightBias;
};
static_assert(sizeof(TIME_ZONE_INFORMATION) == 172 &&
              offsetof(TIME_ZONE_INFORMATION, DaylightName) == 88 &&
              offsetof(TIME_ZONE_INFORMATION, DaylightBias) == 168);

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

// The Windows version structure (extended form), 284 bytes.
struct OSVERSIONINFOEXW {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
  WORD wServicePackMajor;
  WORD wServicePackMinor;
  WORD wSuiteMask;
  BYTE wProductType;
  BYTE wReserved;
};
static_assert(sizeof(OSVERSIONINFOEXW) == 284 && offsetof(OSVERSIONINFOEXW, szCSDVersion) == 20 &&
              offsetof(OSVERSIONINFOEXW, wProductType) == 282);

// An IPv4 and an IPv6 address, the address bytes in network order. Carried whole.
struct IN_ADDR {
  uint8_t s_b[4];
};
struct IN6_ADDR {
  uint8_t Byte[16];
};
using in_addr = IN_ADDR;
using in6_addr = IN6_ADDR;
static_assert(sizeof(IN_ADDR) == 4 && sizeof(IN6_ADDR) == 16);

// A socket address of either family in the Windows layout: the address family first, then an
// IPv4 or an IPv6 socket address. Carried whole. A new one is zero in all 28 bytes: the larger
// member is the one initialised (zeroing the first member would leave 12 bytes undefined).
union _SOCKADDR_INET {
  struct {
    WORD sin_family;
    WORD sin_port;
    uint8_t sin_addr[4];
    uint8_t sin_zero[8];
  } Ipv4;
  struct {
    WORD sin6_family;
    WORD sin6_port;
    ULONG sin6_flowinfo;
    uint8_t sin6_addr[16];
    ULONG sin6_scope_id;
  } Ipv6{};
  WORD si_family;
};
using SOCKADDR_INET = _SOCKADDR_INET;
static_assert(sizeof(SOCKADDR_INET) == 28 && alignof(SOCKADDR_INET) == 4);

}  // namespace zt
