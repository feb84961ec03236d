// The security server's parameters and what it reports about itself.
#pragma once

#include <cstdint>

#include "zt/core/secret_string.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/records/control/server_link.h"
#include "zt/records/sync/siem_records.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// The common parameters of the security server.
struct ZtCommonSecServerParams {
  DWORD netNameType = 1;
};

// The switches and power-off periods that open the server's parameters, in
// member order: the notifications about Windows clients, Sdz clients and Linux
// clients.
#define ZT_SERVER_NOTIFY_SWITCHES(X)                      \
  X(WireBool, needChangeSSPass, "bool")                   \
  X(WireBool, needMailLogon, "bool")                      \
  X(WireBool, needSyncTime, "bool")                       \
  X(WireBool, showUnreadEvents, "bool")                   \
  X(WireBool, enableIntegrityNotification, "bool")        \
  X(WireBool, enableBadPassLogonNotification, "bool")     \
  X(WireBool, enableInvalidLevelMarkNotification, "bool") \
  X(WireBool, enableUserErrorIntegrity, "bool")           \
  X(WireBool, enableUserBlockedByPwdPlc, "bool")          \
  X(WireBool, enableDevAccessBadPwdNotification, "bool")  \
  X(WireBool, enableDevAccessBlockNotification, "bool")   \
  X(WireBool, enableMailNotification, "bool")             \
  X(WireBool, enablePowerOnNoZemtarNotification, "bool")  \
  X(WireBool, enableLongPowerOffNotification, "bool")     \
  X(WireBool, enableHwCtrlNotification, "bool")           \
  X(WireBool, enableFwDenyNotification, "bool")           \
  X(WireBool, enableIpsDenyNotification, "bool")          \
  X(WireBool, enableSoundNotify, "bool")                  \
  X(DWORD, checkPowerOff, "DWORD")                        \
  X(WireBool, sdzNeedSyncTime, "bool")                    \
  X(DWORD, sdzCheckPowerOff, "DWORD")                     \
  X(WireBool, sdzIntegrityFail, "bool")                   \
  X(WireBool, sdzIntrusionSensor, "bool")                 \
  X(WireBool, sdzRngFail, "bool")                         \
  X(WireBool, sdzLoginFail, "bool")                       \
  X(WireBool, sdzUserLocked, "bool")                      \
  X(WireBool, linuxUnknownNsdNotification, "bool")        \
  X(WireBool, linuxIntegrityNotification, "bool")         \
  X(WireBool, linuxBadPassLogonNotification, "bool")      \
  X(WireBool, linuxUserBlockedByPwdPlc, "bool")           \
  X(WireBool, linuxPowerOnNoZemtarNotification, "bool")   \
  X(WireBool, linuxLongPowerOffNotification, "bool")      \
  X(DWORD, linuxCheckPowerOff, "DWORD")                   \
  X(WireBool, linuxSoundNotify, "bool")                   \
  X(WireBool, linuxMailNotification, "bool")

// The texts of the mail notification and the product name, in member order,
// with their types. MailPass is a secret string: it shows in no text form and
// leaves nothing behind when it is replaced, emptied or released.
#define ZT_SERVER_TEXTS(X)     \
  X(SmptServerName, ZTUString) \
  X(MailLogin, ZTUString)      \
  X(MailPass, ZtSecretString)  \
  X(ToAddress, ZTUString)      \
  X(FromAddress, ZTUString)    \
  X(MailSubject, ZTUString)    \
  X(MailTxt, ZTUString)        \
  X(ProductName, ZTUString)

// The security server's parameters. Constructed, reset by SetDefaults and reset
// by the type name alike: every switch and period 0, empty schedules and texts,
// the Windows nodes' SIEM settings inherited with no priorities, the SIEM view
// empty, `netNameType` 1.
struct TSSSecServerParams {
#define ZT_SWITCH_FIELD(type, name, declared) type name = 0;
  ZT_SERVER_NOTIFY_SWITCHES(ZT_SWITCH_FIELD)
#undef ZT_SWITCH_FIELD
  TSSSchedules schedules;
#define ZT_TEXT_FIELD(name, type) type name;
  ZT_SERVER_TEXTS(ZT_TEXT_FIELD)
#undef ZT_TEXT_FIELD
  WireBool bIsDelta = 0;
  ZtCommonDmnWinNodeData winCommonData;
  ZtServerSiemParams winSiemParams;
  ZtCommonSecServerParams commonParams;

  TSSSecServerParams() noexcept { SetDefaults(); }
  // A new record takes every member of the source, `bIsDelta` included.
  TSSSecServerParams(const TSSSecServerParams& other) noexcept {
    *this = other;
    bIsDelta = other.bIsDelta;
  }
  // Every member but `bIsDelta`, which the target keeps. Texts and lists that
  // cannot be copied for lack of memory are left empty or short; nothing is
  // reported.
  TSSSecServerParams& operator=(const TSSSecServerParams& other) noexcept;

  // Every member back to its registered default in place; the texts keep their
  // buffers (the mail password lets its buffer go, wiped), the schedules' file
  // name lets its buffer go.
  void SetDefaults() noexcept;
};

// The security server's description of itself: its name, client counters,
// parameters and optional modules.
struct TSSServerInfo {
  ZTUString serverName;
  DWORD clients = 0;
  DWORD clientsOldBuild = 0;
  DWORD sdzClients = 0;
  TSSSecServerParams params;
  WireBool enableSkn1 = 0;
  WireBool enableSkn2 = 0;
  WireBool enableFW = 0;
  WireBool enableIPS = 0;
  WireBool haveViService = 0;
  WireBool haveLinux = 0;

  TSSServerInfo() noexcept = default;
  // A new record takes every member of the source, the parameters' `bIsDelta`
  // included.
  TSSServerInfo(const TSSServerInfo& other) noexcept : params(other.params) { *this = other; }
  // Every member; the parameters' `bIsDelta` stays the target's.
  TSSServerInfo& operator=(const TSSServerInfo& other) noexcept;
  ~TSSServerInfo() = default;

  // The name emptied in place, counters and switches 0, the parameters'
  // SetDefaults.
  void Clear() noexcept;
};

// The client counters of a client group.
struct TSSClientGroupStatusInfo {
  DWORD clients = 0;
  DWORD clientsOldBuild = 0;
};

ZT_RECORD_TYPE(ZtCommonSecServerParams);
ZT_RECORD_TYPE(TSSSecServerParams);
ZT_RECORD_TYPE(TSSServerInfo);
ZT_RECORD_TYPE(TSSClientGroupStatusInfo);

// Registers this file's record types in declaration order.
void RegisterServerParamRecords(TypeRegistry& registry);

}  // namespace zt
