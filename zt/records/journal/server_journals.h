// Security-server, agent and hypervisor journal records, and the journal of Linux clients.
#pragma once

#include <cstdint>

#include "zt/core/wide_string.h"
#include "zt/records/journal/journal_header.h"
#include "zt/records/journal/journal_props.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// Four-byte enumerations of these journals.
enum class TSSJrnEvent : uint32_t {};
enum class TSSComponent : uint32_t {};
enum class TViAgNotifEvntCategory : uint32_t {};
enum class TViAgNotifEvntType : uint32_t {};
enum class TViAgNotifJrnEvent : uint32_t {};
enum class TViCommonJrnEvent : uint32_t {};
enum class eLinuxJournalType : uint32_t {};
enum class eLinuxEventType : uint32_t {};

// An event of the security server: the component that reported it, the client concerned,
// what a synchronisation covered, a count of journal records and a comment.
struct TSSJrnRecSerial : ZtJournalRecord {
  ZTUString client;
  TSSJrnEvent evnt{0};
  TSSComponent source{1};
  TSSSyncFlagSerial synchred;
  uint32_t jrnCount = 0;
  ZTUString comment;
};

// A record of a Linux client's journal: the user, which journal, what kind of event, texts.
struct TZTLinuxRecSerial : ZtJournalRecord {
  ZTUString userName;
  eLinuxJournalType journal_id{0};
  eLinuxEventType type_id{1};
  ZTUString info;
  ZTUString object;
  ZTUString printer;
};

// The records below are only registered: they travel as records of their own, and a new one
// holds the registered defaults.

// A notification from the VC agent.
struct TVCAgNotifJrnRecSerial : ZtJournalRecord {
  ZTUString hostName;
  ZTUString userName;
  ZTUString objName;
  TViAgNotifEvntCategory evntCat{11};
  TViAgNotifEvntType evntType{0};
  TViAgNotifJrnEvent evnt{0};
  ZTUString comment;
};

// A notification from the HV agent.
struct THVAgNotifJrnRecSerial : ZtJournalRecord {
  ZTUString userName;
  ZTUString objName;
  TViAgNotifEvntCategory evntCat{11};
  TViAgNotifEvntType evntType{0};
  TViAgNotifJrnEvent evnt{0};
  ZTUString comment;
};

// An event of an agent's service.
struct TViAgSrvcJrnRecSerial : ZtJournalRecord {
  ZTUString objName;
  uint32_t evntType = 0;
  uint32_t component = 0;
};

// An event of the hypervisor side.
struct THVJrnRecSerial : ZtJournalRecord {
  ZTUString client;
  TViCommonJrnEvent evnt{1001};
  ZTUString comment;
};

// An event of a virtualisation service.
struct TViServiceJrnRecBaseSerial : ZtJournalRecord {
  uint32_t evnt = 0;
  ZTUString comment;
  uint32_t componentType = 0;
};

// A syslog message of the hypervisor side.
struct THVSSysLogJrnRecSerial : ZtJournalRecord {
  ZTUString usServiceName;
  ZTUString usText;
};

// A record of the VM agent.
struct TZTVMAgentRecSerial : ZtJournalRecord {
  ZTUString text;
};

// A record of the Sdz journal.
struct TZTSdzJournalRecSerial : ZtJournalRecord {
  ZTUString userName;
  uint32_t evnt = 0;
  ZTUString descr;
};

// Journal records of the VC and HV agents that carry no members.
struct TVCAJrnRecSerial {};
struct THVAJrnRecSerial {};

ZT_RECORD_TYPE(TSSJrnRecSerial);
ZT_RECORD_TYPE(TZTLinuxRecSerial);
ZT_RECORD_TYPE(TVCAgNotifJrnRecSerial);
ZT_RECORD_TYPE(THVAgNotifJrnRecSerial);
ZT_RECORD_TYPE(TViAgSrvcJrnRecSerial);
ZT_RECORD_TYPE(THVJrnRecSerial);
ZT_RECORD_TYPE(TViServiceJrnRecBaseSerial);
ZT_RECORD_TYPE(THVSSysLogJrnRecSerial);
ZT_RECORD_TYPE(TZTVMAgentRecSerial);
ZT_RECORD_TYPE(TZTSdzJournalRecSerial);
ZT_RECORD_TYPE(TVCAJrnRecSerial);
ZT_RECORD_TYPE(THVAJrnRecSerial);

// Registers this file's record types in declaration order.
void RegisterServerJournalRecords(TypeRegistry& registry);

}  // namespace zt
