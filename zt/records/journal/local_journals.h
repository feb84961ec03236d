// Local journal records: logons, resource access, processes, accounts, policy changes,
// printing and the shadow copies of printed documents.
#pragma once

#include <cstdint>

#include "zt/core/array.h"
#include "zt/core/secret_string.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/records/journal/journal_header.h"
#include "zt/records/journal/journal_props.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// Two-byte enumerations of the local journals; 0xFFFF is the unset value of each.
enum class TZtlogonMode : uint16_t {};
enum class TZtAccessJrnEvent : uint16_t {};
enum class TZtAccountJrnRecordType : uint16_t {};
enum class TZtAccountJrnEvent : uint16_t {};

// A logon or logon attempt of a user on a computer.
struct TZTLogonJournalRecSerial : ZtJournalRecord {
  ZTUString userName;
  ZTUString computerName;
  // Sent by peers, never filled here; wiped when released, shown in no text.
  ZtSecretString wrongUserPW;
  TZtlogonMode logonMode{0xFFFF};
  ZtRegUserFlg flg;
};

// An access to a resource through a process: who, what, with which action and outcome.
struct TZTAccessJournalRecSerial : ZtJournalRecord {
  ZTUString userName;
  ZTUString computerName;
  ZTUString resource;
  ZTUPath processName;
  ZTUString processArguments;
  TZtAccessJrnEvent action{0xFFFF};
  uint32_t flags = 0;
  WireBool isFolder = 0;
  WireBool zemtarBlock = 0;         // blocked by the product
  WireBool createRightsMasked = 0;  // creation rights were masked
  // 0 when constructed; a stream without it gives 0xFFFF.
  TZtAccountJrnRecordType recordType{0};
  ZTUString comment;
  uint32_t winError = 0;
  ZTUPath shadowCopyName;
};

// A process of a user, its action and the data it read and wrote.
struct TZTProcessJournalRecSerial : ZtJournalRecord {
  ZTUString userName;
  ZTUPath processName;
  int64_t processID = 0;
  TZtAccessJrnEvent action{0xFFFF};
  int64_t llInDataLen = 0;
  int64_t llOutDataLen = 0;
  uint32_t flags = 0;
};

// A user acting on another user's account.
struct TZTAccountJournalRecSerial : ZtJournalRecord {
  ZTUString userName;
  ZTUString targetUserName;
  ZTUString computerName;
  TZtAccountJrnEvent action{0xFFFF};
  ZTUString comment;
};

// A change of a security-policy parameter.
struct TZTPolicyJournalRecSerial : ZtJournalRecord {
  ZTUString userName;
  ZTUString computerName;
  uint32_t parameter = 0;
  uint32_t action = 0;
  ZTUString comment;
};

// A print job of a user's process on a printer.
struct TZTPrintJournalRecSerial : ZtJournalRecord {
  ZTUString userName;
  ZTUString computerName;
  ZTUPath processName;
  ZTUString printerName;
  ZTUString document;
  ZTUString port;
  uint32_t pages = 0;
  uint32_t pagesPrinted = 0;
  uint32_t copies = 0;
  uint32_t size = 0;
  WireBool statusEndDoc = 0;
  WireBool isHaveShadowCopy = 0;
};

// The shadow copy of a printed document: the file's data and where it is kept.
struct TZTPrintShadowCopy : ZtJournalRecord {
  ZTUPath folderName;
  ZTUPath filePath;
  ZtArray<uint8_t> fileData;
};

ZT_RECORD_TYPE(TZTLogonJournalRecSerial);
ZT_RECORD_TYPE(TZTAccessJournalRecSerial);
ZT_RECORD_TYPE(TZTProcessJournalRecSerial);
ZT_RECORD_TYPE(TZTAccountJournalRecSerial);
ZT_RECORD_TYPE(TZTPolicyJournalRecSerial);
ZT_RECORD_TYPE(TZTPrintJournalRecSerial);
ZT_RECORD_TYPE(TZTPrintShadowCopy);

// Registers this file's record types in declaration order.
void RegisterLocalJournalRecords(TypeRegistry& registry);

}  // namespace zt
