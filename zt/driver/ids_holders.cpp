// The IDS settings holders of the rule lists, variables, blocked hosts and white list, and
// the driver loads of the host rules and the heuristics.
#include <utility>

#include "zt/driver/typed_requests.h"
#include "zt/records/ipsids/ids_blocking.h"
#include "zt/records/ipsids/ids_heuristics.h"
#include "zt/records/ipsids/ids_host_rules.h"
#include "zt/records/ipsids/ids_net_rules.h"
#include "zt/records/ipsids/ids_variables.h"
#include "zt/records/ipsids/settings_holder.h"

namespace zt {

namespace {

// Position 0 is where the removal starts, so the whole list goes.
Status EmptyStates(ZtArray<TSSFWGroupPolicy>& states) noexcept {
  return states.Resize(0, states.Position(0));
}

// Appends the exported state of one rule or element: inherited, without a payload.
Status AppendState(ZtArray<TSSFWGroupPolicy>& states, uint32_t rid, uint32_t active) noexcept {
  TSSFWGroupPolicy entry;
  entry.m_rid = rid;
  entry.m_bRuleActive = active;
  entry.m_bInherited = 1;
  return states.Append(entry);
}

// Writes one entry per rule in list order, after dropping what `states` held. If an append fails,
// the entries added so far remain, so the list is of use only on success.
template <class Rule>
Status CollectRuleStatesOf(const ZtArray<Rule>& rules, ZtArray<TSSFWGroupPolicy>& states) {
  ZT_TRY(EmptyStates(states));
  for (int32_t i = 0; i < rules.count(); ++i) {
    ZT_TRY(AppendState(states, rules[i].m_rid, rules[i].m_bEnabled ? 1 : 0));
  }
  return kStatusOk;
}

// Each rule takes its state from the first entry naming its id; rules no entry names, and
// entries that name no rule, change nothing.
template <class Rule>
void ApplyRuleStatesTo(ZtArray<Rule>& rules, const ZtArray<TSSFWGroupPolicy>& states) noexcept {
  // Built once for the whole pass and then asked for each rule. For entries (7, off) and (7, on),
  // rule 7 ends up off, because the first entry counts. Two rules that share an id both take the
  // same entry.
  const FirstStateById<> first(states);
  for (int32_t i = 0; i < rules.count(); ++i) {
    Rule& rule = rules[i];
    if (const TSSFWGroupPolicy* state = first.Find(rule.m_rid)) {
      rule.m_bEnabled = state->m_bRuleActive != 0 ? 1 : 0;
    }
  }
}

// The same whole-list removal as EmptyStates, for the lists the holders own.
template <class T>
Status EmptyArray(ZtArray<T>& list) noexcept {
  return list.Resize(0, list.Position(0));
}

// Reads the driver's answer to request In into a fresh holder, which `holder` takes only
// when the request succeeded: a failed or unreadable reply leaves it as it was.
template <class In, class Holder>
Status LoadWhole(TZtMainDriver& driver, Holder& holder) {
  // The holder type doubles as the reply type, so the answer is read straight into this object
  // with no message around it.
  Holder fresh;
  const Status status = driver.Request<In, Holder>(In{}, &fresh);
  if (status.failed()) return status;
  // Reached after a successful request, so the old content is replaced as a whole and not merged
  // with the new.
  holder = std::move(fresh);
  return status;
}

// Sends the holder itself as its set request.
template <class Holder>
Status SaveWhole(TZtMainDriver& driver, const Holder& holder) {
  // The holder type must itself be usable as the request type of TZtMainDriver::Request; the
  // driver's answer carries no data beyond the status.
  CTL_OUT_EMPTY reply;
  return driver.Request<Holder, CTL_OUT_EMPTY>(holder, &reply);
}

}  // namespace

// Works in two steps, unlike LoadWhole: the reply is a block of serialized bytes, which the list
// then reads itself. A failed request returns before `list` is touched; a failure to read the
// block is returned as the status of the load.
Status TZtMainDriver::LoadIdsRuleList(TZtIdsRuleList& list) {
  CTL_ZT_SERIALIZED_DATA blob;
  const Status status = SendRequest(*this, CTL_GET_IdsRuleList{}, &blob);
  if (status.failed()) return status;
  return list.DeserializeHolder(&blob.m_BinaryData);
}

Status TZtMainDriver::LoadIdsHeuristics(CIDSHeuristics& heuristics) {
  // Received into a local so that a failed request leaves the caller's heuristics unchanged.
  // SaveToDriver uses this load to obtain a copy for comparison.
  CIDSHeuristics got;
  const Status status =
      Request<CTL_GET_IDS_HEURISTICS, CTL_OUT_GET_IDS_HEURISTICS>(CTL_GET_IDS_HEURISTICS{}, &got);
  if (status.failed()) return status;
  heuristics.m_GlobalLevelBLock = got.m_GlobalLevelBLock;
  heuristics.m_bUserModifiedLevelBLock = got.m_bUserModifiedLevelBLock;
  heuristics.m_GlobalLevelJournal = got.m_GlobalLevelJournal;
  heuristics.m_bUserModifiedLevelJournal = got.m_bUserModifiedLevelJournal;
  // The arrays change hands instead of being copied; the caller's former elements are released
  // with `got`.
  heuristics.m_AttackTypes.Swap(got.m_AttackTypes);
  heuristics.m_CommonParams.Swap(got.m_CommonParams);
  return status;
}

Status TZtMainDriver::StoreIdsHeuristics(const CIDSHeuristics& heuristics) {
  CTL_OUT_EMPTY reply;
  return Request<CTL_SET_IDS_HEURISTICS, CTL_OUT_EMPTY>(heuristics, &reply);
}

// Host rules (holder 0).

TZtIdsRuleList::~TZtIdsRuleList() {
  // Keeps the list locked while it is emptied. The guard is released at the end of this body,
  // before the members are destroyed, so the lock still exists at that point.
  internal::CriticalSection::Scoped hold(m_HolderLock);
  EmptyArray(m_List).Ignore();
}

// Goes through the driver's own method instead of LoadWhole, since this reply has to be
// deserialized in a second step.
Status TZtIdsRuleList::LoadFromDriver(TZtMainDriver& driver) {
  return driver.LoadIdsRuleList(*this);
}

Status TZtIdsRuleList::SaveToDriver(TZtMainDriver& driver) { return SaveWhole(driver, *this); }

// Changes the enabled flags of rules already in the list; it neither adds nor removes rules and
// has no failure to report.
Status TZtIdsRuleList::ApplyRuleStates(const ZtArray<TSSFWGroupPolicy>& states) {
  ApplyRuleStatesTo(m_List, states);
  return kStatusOk;
}

Status TZtIdsRuleList::CollectRuleStates(ZtArray<TSSFWGroupPolicy>& states) {
  return CollectRuleStatesOf(m_List, states);
}

// The default is an empty list. The driver is not told until SaveToDriver is called.
Status TZtIdsRuleList::ResetToDefaults() { return EmptyArray(m_List); }

// Network rules (holder 1).

Status TZtNetRuleList::LoadFromDriver(TZtMainDriver& driver) {
  // A failed load keeps the present rules, as the reply is read into a fresh list first.
  return LoadWhole<CTL_GET_IdsNetRuleList>(driver, *this);
}

Status TZtNetRuleList::SaveToDriver(TZtMainDriver& driver) { return SaveWhole(driver, *this); }

Status TZtNetRuleList::ApplyRuleStates(const ZtArray<TSSFWGroupPolicy>& states) {
  ApplyRuleStatesTo(m_List, states);
  return kStatusOk;
}

Status TZtNetRuleList::CollectRuleStates(ZtArray<TSSFWGroupPolicy>& states) {
  return CollectRuleStatesOf(m_List, states);
}

Status TZtNetRuleList::ResetToDefaults() { return EmptyArray(m_List); }

// Variables (holder 3).

Status CTL_IDS_VARIABLES_LIST::LoadFromDriver(TZtMainDriver& driver) {
  return LoadWhole<CTL_GET_IDS_VARIABLES_LIST>(driver, *this);
}

Status CTL_IDS_VARIABLES_LIST::SaveToDriver(TZtMainDriver& driver) {
  return SaveWhole(driver, *this);
}

// Variables have no on/off state to take, so the entries are ignored and success is returned.
Status CTL_IDS_VARIABLES_LIST::ApplyRuleStates(const ZtArray<TSSFWGroupPolicy>&) {
  return kStatusOk;
}

// Exports each variable as active under its position in the list, counted from 1: three variables
// give the ids 1, 2 and 3. The ids shift when an earlier variable is removed, so they do not
// identify a variable lastingly.
Status CTL_IDS_VARIABLES_LIST::CollectRuleStates(ZtArray<TSSFWGroupPolicy>& states) {
  ZT_TRY(EmptyStates(states));
  uint32_t position = 0;
  for (const CIDSVariable& variable : m_List) {
    (void)variable;
    // Incremented before use, which makes the first id 1 and not 0.
    ZT_TRY(AppendState(states, ++position, 1));
  }
  return kStatusOk;
}

Status CTL_IDS_VARIABLES_LIST::ResetToDefaults() {
  m_List.Clear();
  return kStatusOk;
}

// Blocked hosts (holder 4).

Status CIDSBlockingList::LoadFromDriver(TZtMainDriver& driver) {
  return LoadWhole<CTL_GET_IDS_BLOCKING_LIST>(driver, *this);
}

// Nothing is sent: changes made to this list stay in the holder, and the caller still sees
// success.
Status CIDSBlockingList::SaveToDriver(TZtMainDriver&) { return kStatusOk; }

// Empties the list whatever the entries say, even when `states` has none. Applying a fresh export
// of this holder therefore does not restore its hosts.
Status CIDSBlockingList::ApplyRuleStates(const ZtArray<TSSFWGroupPolicy>&) {
  return EmptyArray(m_List);
}

// Uses each host's own id, unlike the variables, which are numbered by position; the state is 1
// for every host.
Status CIDSBlockingList::CollectRuleStates(ZtArray<TSSFWGroupPolicy>& states) {
  ZT_TRY(EmptyStates(states));
  for (int32_t i = 0; i < m_List.count(); ++i) ZT_TRY(AppendState(states, m_List[i].m_id, 1));
  return kStatusOk;
}

Status CIDSBlockingList::ResetToDefaults() { return EmptyArray(m_List); }

// White addresses (holder 5).

Status CIDSWhiteAddressList::LoadFromDriver(TZtMainDriver& driver) {
  return LoadWhole<CTL_GET_IDS_WHITE_IP_ADDRESS_LIST>(driver, *this);
}

Status CIDSWhiteAddressList::SaveToDriver(TZtMainDriver& driver) {
  return SaveWhole(driver, *this);
}

// The entries are ignored and the addresses stay as they are, in contrast to the blocked hosts,
// which are cleared.
Status CIDSWhiteAddressList::ApplyRuleStates(const ZtArray<TSSFWGroupPolicy>&) { return kStatusOk; }

// Lists each address under its own id as active, after emptying `states`; an empty white list
// gives an empty export.
Status CIDSWhiteAddressList::CollectRuleStates(ZtArray<TSSFWGroupPolicy>& states) {
  ZT_TRY(EmptyStates(states));
  for (const CIDSWhiteIPAddress& address : m_List) ZT_TRY(AppendState(states, address.m_id, 1));
  return kStatusOk;
}

// Clears the holder's list alone; a following SaveToDriver sends the empty list.
Status CIDSWhiteAddressList::ResetToDefaults() {
  m_List.Clear();
  return kStatusOk;
}

}  // namespace zt
