// Security-server, agent and hypervisor journal records.
#include "zt/records/journal/server_journals.h"

#include "zt/serializer/members/builder.h"

// Describes twelve journal records of servers, agents and hypervisors to the serializer and
// registers them. Ten start with cmnFld and then add their own members, from a single text up to a
// full event with category, type and number; the last two describe no members. Several records
// have a member called evnt, but its type changes from one to the next, so an event number can be
// read only together with its record type.
ZT_JOURNAL_SHARED_INSTANCES(zt::TSSJrnRecSerial);
ZT_JOURNAL_SHARED_INSTANCES(zt::TZTLinuxRecSerial);
// Linux records also travel in lists that own them by value.
ZT_POINTER_LIST_INSTANCE(zt::TZTLinuxRecSerial, kVirtual, kMembers);

ZT_DESCRIBE(zt::TSSJrnRecSerial) {
  ZT_MEMBER(cmnFld, "TZTJournalCmnSerial");
  ZT_MEMBER(client, "ZTUString");
  ZT_MEMBER(evnt, "TSSJrnEvent");
  // A stream without a source gives 1, not 0, so the reader cannot tell an absent source from one
  // sent as 1.
  ZT_MEMBER(source, "TSSComponent", 1);
  ZT_MEMBER(synchred, "TSSSyncFlagSerial");
  ZT_MEMBER(jrnCount, "DWORD");
  ZT_MEMBER(comment, "ZTUString");
}

ZT_DESCRIBE(zt::TZTLinuxRecSerial) {
  ZT_MEMBER(cmnFld, "TZTJournalCmnSerial");
  ZT_MEMBER(userName, "ZTUString");
  ZT_MEMBER(journal_id, "eLinuxJournalType");
  // Only type_id is given a value for its absence; journal_id above it has none stated.
  ZT_MEMBER(type_id, "eLinuxEventType", 1);
  ZT_MEMBER(info, "ZTUString");
  ZT_MEMBER(object, "ZTUString");
  ZT_MEMBER(printer, "ZTUString");
}

ZT_DESCRIBE(zt::TVCAgNotifJrnRecSerial) {
  ZT_MEMBER(cmnFld, "TZTJournalCmnSerial");
  ZT_MEMBER(hostName, "ZTUString");
  ZT_MEMBER(userName, "ZTUString");
  ZT_MEMBER(objName, "ZTUString");
  // Category 11 stands in for an absent one, here and in the next record, so the two have to be
  // changed together to stay alike.
  ZT_MEMBER(evntCat, "TViAgNotifEvntCategory", 11);
  ZT_MEMBER(evntType, "TViAgNotifEvntType");
  ZT_MEMBER(evnt, "TViAgNotifJrnEvent");
  ZT_MEMBER(comment, "ZTUString");
}

// Has the same members in the same order as the record above, except for hostName.
ZT_DESCRIBE(zt::THVAgNotifJrnRecSerial) {
  ZT_MEMBER(cmnFld, "TZTJournalCmnSerial");
  ZT_MEMBER(userName, "ZTUString");
  ZT_MEMBER(objName, "ZTUString");
  ZT_MEMBER(evntCat, "TViAgNotifEvntCategory", 11);
  ZT_MEMBER(evntType, "TViAgNotifEvntType");
  ZT_MEMBER(evnt, "TViAgNotifJrnEvent");
  ZT_MEMBER(comment, "ZTUString");
}

ZT_DESCRIBE(zt::TViAgSrvcJrnRecSerial) {
  ZT_MEMBER(cmnFld, "TZTJournalCmnSerial");
  ZT_MEMBER(objName, "ZTUString");
  // A plain DWORD, although the two notification records above describe their evntType as
  // TViAgNotifEvntType.
  ZT_MEMBER(evntType, "DWORD");
  ZT_MEMBER(component, "DWORD");
}

ZT_DESCRIBE(zt::THVJrnRecSerial) {
  ZT_MEMBER(cmnFld, "TZTJournalCmnSerial");
  ZT_MEMBER(client, "ZTUString");
  // An absent event becomes 1001, so a reader sees an ordinary-looking number and not a zero.
  ZT_MEMBER(evnt, "TViCommonJrnEvent", 1001);
  ZT_MEMBER(comment, "ZTUString");
}

ZT_DESCRIBE(zt::TViServiceJrnRecBaseSerial) {
  ZT_MEMBER(cmnFld, "TZTJournalCmnSerial");
  ZT_MEMBER(evnt, "DWORD");
  ZT_MEMBER(comment, "ZTUString");
  ZT_MEMBER(componentType, "DWORD");
}

// Free text under a service name: there is no event number or user member to filter by beyond what
// cmnFld holds.
ZT_DESCRIBE(zt::THVSSysLogJrnRecSerial) {
  ZT_MEMBER(cmnFld, "TZTJournalCmnSerial");
  ZT_MEMBER(usServiceName, "ZTUString");
  ZT_MEMBER(usText, "ZTUString");
}

ZT_DESCRIBE(zt::TZTVMAgentRecSerial) {
  ZT_MEMBER(cmnFld, "TZTJournalCmnSerial");
  ZT_MEMBER(text, "ZTUString");
}

ZT_DESCRIBE(zt::TZTSdzJournalRecSerial) {
  ZT_MEMBER(cmnFld, "TZTJournalCmnSerial");
  ZT_MEMBER(userName, "ZTUString");
  ZT_MEMBER(evnt, "DWORD");
  ZT_MEMBER(descr, "ZTUString");
}

// This type and the next are still registered, but their descriptions add nothing, not even
// cmnFld, so no member is listed for the serializer.
ZT_DESCRIBE(zt::TVCAJrnRecSerial) { (void)zt_record; }
ZT_DESCRIBE(zt::THVAJrnRecSerial) { (void)zt_record; }

namespace zt {

// The order of this list is the order of the descriptions above; a record described but left out
// of it would not be registered by this call.
void RegisterServerJournalRecords(TypeRegistry& registry) {
  RegisterRecords<TSSJrnRecSerial, TZTLinuxRecSerial, TVCAgNotifJrnRecSerial,
                  THVAgNotifJrnRecSerial, TViAgSrvcJrnRecSerial, THVJrnRecSerial,
                  TViServiceJrnRecBaseSerial, THVSSysLogJrnRecSerial, TZTVMAgentRecSerial,
                  TZTSdzJournalRecSerial, TVCAJrnRecSerial, THVAJrnRecSerial>(registry);
}

}  // namespace zt
