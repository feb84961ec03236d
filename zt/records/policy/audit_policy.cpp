// The audit policy of a protected computer, its firewall part with the firewall audit filter,
// the journal size limits and the network policy.
#include "zt/records/policy/audit_policy.h"

#include "zt/serializer/elements/instances.h"
#include "zt/serializer/members/builder.h"

namespace zt {

// Resets, copies and describes the audit policy and the parts nested in it.
// TZtAuditPolicy::SetDefaults passes the firewall part and the journal limits on to their own
// SetDefaults; the default constructor runs it, while the copy constructor goes through operator=.
// Defaults live in two places, the values SetDefaults writes and the third argument of ZT_MEMBER,
// which a reset by type name uses. SetDefaults, operator= and the describe block each list the
// members by hand, so a new member has to be entered in all three.
void ZTFWAuditPolicy::SetDefaults() noexcept {
  DebugLogFirewall = 0;
  pPacketAuditFilter.Reset();
  pConnectsAuditFilter.Reset();
}

// The two chains cover six and five limits, together the eleven registered ones, so a limit added
// to the struct needs a place here as well as in the describe block.
void TZtMaxCountsRecordsInJournal::SetDefaults() noexcept {
  m_Account = m_Access = m_Print = m_Policy = m_Process = m_Logon = kDefaultLimit;
  m_Connect = m_Packets = m_IPSOSEvent = m_IPSTraffic = m_IPSApplCtrl = kDefaultLimit;
}

void TZtAuditPolicy::SetDefaults() noexcept {
  logon = access = policy = account = print = auditStartStopProces = wrongPwOn = 0;
  accessAuditWinErrors = secAuditStartStopZT = secAuditStartStopAdm = auditAccProcSysUsers = 0;
  addStamp = makePrintShadowCopy = AuditHwCtrl = 0;
  remoteLogonAttempts = 0;
  // 0xFF, or 255, sets the low eight bits of each mask. The registered defaults below use the same
  // value, and must keep doing so for both ways of resetting to agree.
  mandLevelsCanPrint = mandLevelsAddShtamp = 0xFF;
  StampData.albumListOrient = StampData.gostStamp = 0;
  StampData.stampUseDescrAsUName = StampData.stampBackPageShtamp = 0;
  StampData.stampElements.DeleteAll();
  StampData.stampBackPage = TZtStamp{};
  // Gives up this policy's references to its two audit filters; a filter that another policy still
  // points to lives on.
  FWAuditPolicy.SetDefaults();
  AuditClearing = 1;
  bIPSOSEvent = bIPSTraffic = bFWTraffic = bIPSApplCtrl = 1;
  MaxCountsRecordsInJournals.SetDefaults();
  periodicalJournalPack = 0;
  useZemtarCardClock = 0;
  bIsDelta = 0;
}

TZtAuditPolicy& TZtAuditPolicy::operator=(const TZtAuditPolicy& other) noexcept {
  if (&other == this) return *this;
  logon = other.logon;
  access = other.access;
  policy = other.policy;
  account = other.account;
  print = other.print;
  auditStartStopProces = other.auditStartStopProces;
  wrongPwOn = other.wrongPwOn;
  accessAuditWinErrors = other.accessAuditWinErrors;
  secAuditStartStopZT = other.secAuditStartStopZT;
  secAuditStartStopAdm = other.secAuditStartStopAdm;
  auditAccProcSysUsers = other.auditAccProcSysUsers;
  addStamp = other.addStamp;
  makePrintShadowCopy = other.makePrintShadowCopy;
  AuditHwCtrl = other.AuditHwCtrl;
  AuditClearing = other.AuditClearing;
  remoteLogonAttempts = other.remoteLogonAttempts;
  mandLevelsCanPrint = other.mandLevelsCanPrint;
  mandLevelsAddShtamp = other.mandLevelsAddShtamp;
  StampData = other.StampData;
  // Copies the pointers and not the filters, so afterwards both policies refer to the same filter
  // objects and a change made through one is seen through the other.
  FWAuditPolicy = other.FWAuditPolicy;
  bIPSOSEvent = other.bIPSOSEvent;
  bIPSTraffic = other.bIPSTraffic;
  bFWTraffic = other.bFWTraffic;
  bIPSApplCtrl = other.bIPSApplCtrl;
  useZemtarCardClock = other.useZemtarCardClock;
  MaxCountsRecordsInJournals = other.MaxCountsRecordsInJournals;
  periodicalJournalPack = other.periodicalJournalPack;
  bIsDelta = other.bIsDelta;
  return *this;
}

}  // namespace zt

ZT_SHARED_POINTER_INSTANCE(TPtr<zt::ZTFW_AuditFilter>);

// The reference-counted base is neither registered nor carried.
ZT_DESCRIBE(zt::ZTFW_AuditFilter) {
  ZT_MEMBER(Rule, "ZtFilterRule");
  ZT_MEMBER(inverted, "bool");
  ZT_MEMBER(state, "LoggingState");
  ZT_MEMBER(bLogOutOfStateTCP, "bool");
}

ZT_DESCRIBE(zt::ZTFWAuditPolicy) {
  ZT_MEMBER(DebugLogFirewall, "bool");
  // The type name is that of a pointer to the filter, and null is an ordinary value here: it is
  // what construction and SetDefaults leave.
  ZT_MEMBER(pPacketAuditFilter, "PZTFW_AuditFilter");
  ZT_MEMBER(pConnectsAuditFilter, "PZTFW_AuditFilter");
}

// The 16 bytes after the limits are not registered.
ZT_DESCRIBE(zt::TZtMaxCountsRecordsInJournal) {
  using Limits = zt::TZtMaxCountsRecordsInJournal;
  // The limits take their default from the same constant as the initialisers and SetDefaults, so
  // changing kDefaultLimit moves all three together.
  ZT_MEMBER(m_Account, "DWORD", Limits::kDefaultLimit);
  ZT_MEMBER(m_Access, "DWORD", Limits::kDefaultLimit);
  ZT_MEMBER(m_Print, "DWORD", Limits::kDefaultLimit);
  ZT_MEMBER(m_Policy, "DWORD", Limits::kDefaultLimit);
  ZT_MEMBER(m_Process, "DWORD", Limits::kDefaultLimit);
  ZT_MEMBER(m_Logon, "DWORD", Limits::kDefaultLimit);
  ZT_MEMBER(m_Connect, "DWORD", Limits::kDefaultLimit);
  ZT_MEMBER(m_Packets, "DWORD", Limits::kDefaultLimit);
  ZT_MEMBER(m_IPSOSEvent, "DWORD", Limits::kDefaultLimit);
  ZT_MEMBER(m_IPSTraffic, "DWORD", Limits::kDefaultLimit);
  ZT_MEMBER(m_IPSApplCtrl, "DWORD", Limits::kDefaultLimit);
}

ZT_DESCRIBE(zt::TZtAuditPolicy) {
  // An example of the two defaults parting: a reset by type name gives logon 1, while a newly
  // constructed policy has 0, because its constructor runs SetDefaults.
  ZT_MEMBER(logon, "bool", 1);
  ZT_MEMBER(access, "bool", 1);
  ZT_MEMBER(policy, "bool", 1);
  ZT_MEMBER(account, "bool", 1);
  ZT_MEMBER(print, "bool");
  ZT_MEMBER(auditStartStopProces, "bool", 1);
  ZT_MEMBER(wrongPwOn, "bool");
  ZT_MEMBER(accessAuditWinErrors, "bool");
  ZT_MEMBER(secAuditStartStopZT, "bool", 1);
  ZT_MEMBER(secAuditStartStopAdm, "bool", 1);
  ZT_MEMBER(auditAccProcSysUsers, "bool");
  ZT_MEMBER(addStamp, "bool");
  ZT_MEMBER(makePrintShadowCopy, "bool");
  ZT_MEMBER(AuditHwCtrl, "bool");
  ZT_MEMBER(AuditClearing, "bool", 1);
  ZT_MEMBER(remoteLogonAttempts, "bool");
  ZT_MEMBER(mandLevelsCanPrint, "DWORD", 0xFF);
  ZT_MEMBER(mandLevelsAddShtamp, "DWORD", 0xFF);
  ZT_MEMBER(bIsDelta, "bool");
  ZT_MEMBER(StampData, "TZtStampInfo");
  ZT_MEMBER(FWAuditPolicy, "ZTFWAuditPolicy");
  ZT_MEMBER(bIPSOSEvent, "bool", 1);
  ZT_MEMBER(bIPSTraffic, "bool", 1);
  ZT_MEMBER(bFWTraffic, "bool", 1);
  ZT_MEMBER(bIPSApplCtrl, "bool", 1);
  ZT_MEMBER(MaxCountsRecordsInJournals, "TZtMaxCountsRecordsInJournal");
  ZT_MEMBER(periodicalJournalPack, "DWORD");
  ZT_MEMBER(useZemtarCardClock, "bool");
}

// The key goes through the secret-field form instead of ZT_MEMBER; it is the whole of the 76-byte
// record, which the destructor wipes.
ZT_DESCRIBE(zt::TZtNetPolicy) { ZT_SECRET_FIELD(idKey, "TZtKey"); }

namespace zt {

// Parts come before the records that use them: the filter before the firewall policy pointing to
// it, and that policy and the limits before TZtAuditPolicy, which holds both.
void RegisterAuditPolicyRecords(TypeRegistry& registry) {
  RegisterRecords<ZTFW_AuditFilter, ZTFWAuditPolicy, TZtMaxCountsRecordsInJournal, TZtAuditPolicy,
                  TZtNetPolicy>(registry);
}

}  // namespace zt
