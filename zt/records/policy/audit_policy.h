// The audit policy of a protected computer, its firewall part with the firewall audit filter,
// the journal size limits and the network policy.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zt/core/refcount.h"
#include "zt/platform/types.h"
#include "zt/records/policy/firewall_filters.h"
#include "zt/records/policy/install_data.h"
#include "zt/records/policy/print_stamps.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// One-byte enumeration of what an audit filter logs. Only its numbers travel.
enum class LoggingState : uint8_t {};

// The firewall audit filter: a filter rule selecting what is audited, and three switches.
// Shared through TPtr; the count is not part of the value (copies take everything else). A
// new filter's rule is as the rule's constructor leaves it: disabled, denying, open schedule.
struct ZTFW_AuditFilter : Referenceable {
  ZtFilterRule Rule;
  WireBool inverted = 0;
  LoggingState state{};
  WireBool bLogOutOfStateTCP = 0;
};

// The firewall's audit settings: a debug switch and two shared audit filters, null unless
// set. Copies share the filters; a policy holds one reference on each filter it points to.
struct ZTFWAuditPolicy {
  WireBool DebugLogFirewall = 0;
  TPtr<ZTFW_AuditFilter> pPacketAuditFilter;
  TPtr<ZTFW_AuditFilter> pConnectsAuditFilter;

  // The debug switch off, then both filters released (packets first) and null.
  void SetDefaults() noexcept;
};

#pragma pack(push, 1)

// The largest number of records each journal may hold. Eleven limits are registered; the
// 16 bytes after them are not: they are zero from construction, never travel and take no
// part in comparisons; a copy takes them along with the limits.
struct TZtMaxCountsRecordsInJournal {
  static constexpr DWORD kDefaultLimit = 20000;

  DWORD m_Account = kDefaultLimit;
  DWORD m_Access = kDefaultLimit;
  DWORD m_Print = kDefaultLimit;
  DWORD m_Policy = kDefaultLimit;
  DWORD m_Process = kDefaultLimit;
  DWORD m_Logon = kDefaultLimit;
  DWORD m_Connect = kDefaultLimit;
  DWORD m_Packets = kDefaultLimit;
  DWORD m_IPSOSEvent = kDefaultLimit;
  DWORD m_IPSTraffic = kDefaultLimit;
  DWORD m_IPSApplCtrl = kDefaultLimit;
  uint8_t unregistered_[16] = {};

  // Every limit 20000; the unregistered bytes stay.
  void SetDefaults() noexcept;
};

// The network policy: one opaque key, wiped when the policy goes.
struct TZtNetPolicy {
  TZtKey idKey;

  TZtNetPolicy() noexcept = default;
  TZtNetPolicy(const TZtNetPolicy&) noexcept = default;
  TZtNetPolicy& operator=(const TZtNetPolicy&) noexcept = default;
  ~TZtNetPolicy() { internal::WipeBytes(&idKey, sizeof(idKey)); }
};

#pragma pack(pop)

static_assert(sizeof(TZtMaxCountsRecordsInJournal) == 60 &&
              offsetof(TZtMaxCountsRecordsInJournal, m_Print) == 8 &&
              offsetof(TZtMaxCountsRecordsInJournal, m_IPSApplCtrl) == 40 &&
              offsetof(TZtMaxCountsRecordsInJournal, unregistered_) == 44);
static_assert(sizeof(TZtNetPolicy) == 76);

// The audit policy. Constructed or reset by SetDefaults, the seven switches `logon`,
// `access`, `policy`, `account`, `auditStartStopProces`, `secAuditStartStopZT` and
// `secAuditStartStopAdm` are off; reset by its type name they are on. Every other member has
// the same value on both roads.
struct TZtAuditPolicy {
  WireBool logon = 0;
  WireBool access = 0;
  WireBool policy = 0;
  WireBool account = 0;
  WireBool print = 0;
  WireBool auditStartStopProces = 0;
  WireBool wrongPwOn = 0;
  WireBool accessAuditWinErrors = 0;
  WireBool secAuditStartStopZT = 0;
  WireBool secAuditStartStopAdm = 0;
  WireBool auditAccProcSysUsers = 0;
  WireBool addStamp = 0;
  WireBool makePrintShadowCopy = 0;
  WireBool AuditHwCtrl = 0;
  WireBool AuditClearing = 1;
  WireBool remoteLogonAttempts = 0;
  DWORD mandLevelsCanPrint = 0xFF;
  DWORD mandLevelsAddShtamp = 0xFF;
  WireBool bIsDelta = 0;
  TZtStampInfo StampData;
  ZTFWAuditPolicy FWAuditPolicy;
  WireBool bIPSOSEvent = 1;
  WireBool bIPSTraffic = 1;
  WireBool bFWTraffic = 1;
  WireBool bIPSApplCtrl = 1;
  TZtMaxCountsRecordsInJournal MaxCountsRecordsInJournals;
  DWORD periodicalJournalPack = 0;
  WireBool useZemtarCardClock = 0;

  TZtAuditPolicy() noexcept { SetDefaults(); }
  TZtAuditPolicy(const TZtAuditPolicy& other) noexcept { *this = other; }
  // Member-wise; the audit filters are shared, not duplicated. Nothing is reported: a stamp
  // list that cannot be copied for lack of memory keeps the stamps copied before the failure,
  // and every other member is still copied.
  TZtAuditPolicy& operator=(const TZtAuditPolicy& other) noexcept;

  // Every audit switch off but `AuditClearing`, both masks 0xFF, no stamps and an all-zero
  // back-page stamp, the firewall part's SetDefaults, the four IPS and firewall journal
  // switches on, every journal limit 20000, the rest 0.
  void SetDefaults() noexcept;
};

ZT_RECORD_TYPE(ZTFW_AuditFilter);
ZT_RECORD_TYPE(ZTFWAuditPolicy);
ZT_RECORD_TYPE(TZtMaxCountsRecordsInJournal);
ZT_RECORD_TYPE(TZtAuditPolicy);
ZT_RECORD_TYPE(TZtNetPolicy);

// Registers this file's record types in declaration order.
void RegisterAuditPolicyRecords(TypeRegistry& registry);

}  // namespace zt
