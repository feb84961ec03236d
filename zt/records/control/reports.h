// Protocol entries and report options: messages of the driver and the product service.
#pragma once

#include "zt/records/control/message.h"

namespace zt {

// The kind of a journal; it travels as its 32-bit value.
enum TJournalType : uint32_t {};

// The journal asked for when a request names none.
inline constexpr TJournalType kDefaultProtocolJournal = static_cast<TJournalType>(33);

// Report data as one text.
struct CTLS_OUT_REPORT_DATA {
  ZTUString reportData;
};

// Report options as one text.
struct CTL_OUT_REPORT_OPTIONS {
  ZTUString reportOptions;
};

#pragma pack(push, 1)

// Asks for the entries of one journal from a start index.
struct CTL_GET_PROTOKOLLEINTRAG {
  TJournalType m_JournalType = kDefaultProtocolJournal;
  DWORD m_StartIndex = 0;
};

#pragma pack(pop)

static_assert(sizeof(CTL_GET_PROTOKOLLEINTRAG) == 8 &&
              offsetof(CTL_GET_PROTOKOLLEINTRAG, m_StartIndex) == 4);

// Journal entries, one byte buffer each, and whether the journal holds none beyond them.
struct CTL_OUT_PROTOKOLLEINTRAG {
  ZtArray<ZtBinaryArray> m_arrBinary;
  BOOL m_isEOF = 0;
};

// The common texts of a report.
struct CTL_REPORT_COMMON_OPTIONS {
  ZTUString m_usNameDivision;
  ZTUString m_usNameComputerAidedSystem;
  ZTUString m_usWorkplace;
  ZTUString m_usNumberSystemUnit;
  ZTUString m_usHeadOfUnit;
  ZTUString m_usHeadTechnicalProtection;
  ZTUString m_usHeadTrackingUnit;
  ZTUString m_usReportFileName;
};

// Asks for the common report options.
ZT_MEMBERLESS_RECORD(CTL_GET_REPORT_COMMON_OPTIONS_HKLM);

// What a report on rules and configuration holds: check switches, whether the rules are
// calculated, a sort switch and the path of a resource.
struct CTL_REPORT_RULES_AND_CONFIG_OPTIONS {
  DWORD m_dwCheckUsers = 0;
  DWORD m_dwCheckPolicies = 0;
  DWORD m_dwCheckResAccess = 0;
  DWORD m_dwCheckHwAccess = 0;
  DWORD m_dwCheckFirewallRules = 0;
  DWORD m_dwCheckIPSRules = 0;
  DWORD m_dwCalcRules = 0;
  DWORD m_dwSort = 0;
  ZTUString m_usPathResource;
};

// Asks for the rules-and-configuration report options.
ZT_MEMBERLESS_RECORD(CTL_GET_REPORT_RULES_AND_CONFIG_OPTIONS_HKLM);

#pragma pack(push, 1)

// Asks for report data with the sections chosen.
struct CTLS_GET_REPORT_DATA {
  WireBool getOsInfo = 0;
  WireBool getSoftPassport = 0;
  WireBool getHardPassport = 0;
};

#pragma pack(pop)

static_assert(sizeof(CTLS_GET_REPORT_DATA) == 3);

ZT_RECORD_TYPE(CTLS_OUT_REPORT_DATA);
ZT_RECORD_TYPE(CTL_OUT_REPORT_OPTIONS);
ZT_RECORD_TYPE(CTL_GET_PROTOKOLLEINTRAG);
ZT_RECORD_TYPE(CTL_OUT_PROTOKOLLEINTRAG);
ZT_RECORD_TYPE(CTL_REPORT_COMMON_OPTIONS);
ZT_RECORD_TYPE(CTL_REPORT_RULES_AND_CONFIG_OPTIONS);
ZT_RECORD_TYPE(CTLS_GET_REPORT_DATA);

// Registers this file's record types in their registration order.
void RegisterReportRecords(TypeRegistry& registry);

}  // namespace zt
