// Protocol entries and report options: member descriptions.
#include "zt/records/control/reports.h"

#include "zt/serializer/members/builder.h"

// Describes the members of the report and journal messages, so that the serializer knows them by
// name and type, and registers the types. Journal entries are requested by journal and start index
// and come back as byte buffers with an end mark. Report options travel either as one text or as
// separate members.
ZT_DESCRIBE(zt::CTLS_OUT_REPORT_DATA) { ZT_MEMBER(reportData, "ZTUString"); }
ZT_DESCRIBE(zt::CTL_OUT_REPORT_OPTIONS) { ZT_MEMBER(reportOptions, "ZTUString"); }

ZT_DESCRIBE(zt::CTL_GET_PROTOKOLLEINTRAG) {
  // The default, journal 33, is the same constant the struct starts with; change it there and both
  // stay in step.
  ZT_MEMBER(m_JournalType, "TJournalType", zt::kDefaultProtocolJournal);
  ZT_MEMBER(m_StartIndex, "DWORD");
}

// Byte buffers are not registered: the array travels untyped, each entry as its byte count
// and bytes. The default empties the array, releasing every entry.
ZT_DESCRIBE(zt::CTL_OUT_PROTOKOLLEINTRAG) {
  ZT_MEMBER(m_arrBinary, "ZtArray< ZtBinaryArray >");
  // A BOOL, four bytes wide, unlike the one-byte switches of CTLS_GET_REPORT_DATA.
  ZT_MEMBER(m_isEOF, "BOOL");
}

ZT_DESCRIBE(zt::CTL_REPORT_COMMON_OPTIONS) {
  ZT_MEMBER(m_usNameDivision, "ZTUString");
  ZT_MEMBER(m_usNameComputerAidedSystem, "ZTUString");
  ZT_MEMBER(m_usWorkplace, "ZTUString");
  ZT_MEMBER(m_usNumberSystemUnit, "ZTUString");
  ZT_MEMBER(m_usHeadOfUnit, "ZTUString");
  ZT_MEMBER(m_usHeadTechnicalProtection, "ZTUString");
  ZT_MEMBER(m_usHeadTrackingUnit, "ZTUString");
  ZT_MEMBER(m_usReportFileName, "ZTUString");
}

ZT_DESCRIBE(zt::CTL_REPORT_RULES_AND_CONFIG_OPTIONS) {
  ZT_MEMBER(m_dwCheckUsers, "DWORD");
  ZT_MEMBER(m_dwCheckPolicies, "DWORD");
  ZT_MEMBER(m_dwCheckResAccess, "DWORD");
  ZT_MEMBER(m_dwCheckHwAccess, "DWORD");
  ZT_MEMBER(m_dwCheckFirewallRules, "DWORD");
  ZT_MEMBER(m_dwCheckIPSRules, "DWORD");
  ZT_MEMBER(m_dwCalcRules, "DWORD");
  ZT_MEMBER(m_dwSort, "DWORD");
  ZT_MEMBER(m_usPathResource, "ZTUString");
}

ZT_DESCRIBE(zt::CTLS_GET_REPORT_DATA) {
  // Each switch takes one byte, so the packed request is 3 bytes.
  ZT_MEMBER(getOsInfo, "bool");
  ZT_MEMBER(getSoftPassport, "bool");
  ZT_MEMBER(getHardPassport, "bool");
}

namespace zt {

// The two HKLM requests have no members, so they appear here without a description above.
void RegisterReportRecords(TypeRegistry& registry) {
  RegisterRecords<CTLS_OUT_REPORT_DATA, CTL_OUT_REPORT_OPTIONS, CTL_GET_PROTOKOLLEINTRAG,
                  CTL_OUT_PROTOKOLLEINTRAG, CTL_REPORT_COMMON_OPTIONS,
                  CTL_GET_REPORT_COMMON_OPTIONS_HKLM, CTL_REPORT_RULES_AND_CONFIG_OPTIONS,
                  CTL_GET_REPORT_RULES_AND_CONFIG_OPTIONS_HKLM, CTLS_GET_REPORT_DATA>(registry);
}

}  // namespace zt
