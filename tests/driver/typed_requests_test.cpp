/*
 * Sends each request and reply pair that ZT_DRIVER_REQUESTS lists through a real TZtMainDriver
 * channel to a SimulatedDriver and checks what comes back. The Fill overloads make sample records,
 * and ReadBack ties a set request to the get that should return its content. CheckPair picks the
 * set or the get check by the reply type, and one test walks the table of pairs. Records are
 * compared by their written bytes. Each check makes its driver before its channel, because a
 * channel opens a driver that already stands.
 */
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <type_traits>

#include "support/bytes.h"
#include "support/record_io.h"
#include "zt/driver/simulated_driver.h"
#include "zt/driver/typed_requests.h"
#include "zt/serializer/registry/type_registry.h"

namespace zt {
namespace {

using test::Bytes;
using test::Content;
using test::Write;

// The gtest ASSERT macros need a function returning void, which is why this helper and the Fill
// overloads return nothing. A failed ASSERT leaves only the function it stands in, so the caller
// carries on with the failure recorded.
void Text(ZTUString& text, const char16_t* value) {
  ASSERT_EQ(text.Assign(value), Status(kStatusOk));
}

// Records with content that differs from their defaults; types without an overload stay as
// they are made.
template <class R>
void Fill(R&) {}

void Fill(TZtIdsRuleList& list) {
  CIDSWinLogRule rule;
  rule.m_rid = 7;
  rule.m_bEnabled = 1;
  Text(rule.m_usDescription, u"logon failures");
  ASSERT_EQ(rule.m_EventId.Append(4625), Status(kStatusOk));
  ASSERT_EQ(list.m_List.Append(rule), Status(kStatusOk));
  // The same record is appended again, so the second rule still has the description and event of
  // the first. The m_rid values run 7 then 3, so a list that came back sorted by m_rid would not
  // match the bytes sent.
  rule.m_rid = 3;
  rule.m_bEnabled = 0;
  ASSERT_EQ(list.m_List.Append(rule), Status(kStatusOk));
}

void Fill(TZtNetRuleList& list) {
  CIDSNetTrafficRule rule;
  rule.m_rid = 12;
  rule.m_bEnabled = 1;
  Text(rule.m_metadata, u"scan");
  ASSERT_EQ(list.m_List.Append(rule), Status(kStatusOk));
}

void Fill(CTL_IDS_VARIABLES_LIST& set) {
  for (const char16_t* name : {u"HOME_NET", u"HTTP_PORTS"}) {
    // The nothrow form gives null when memory runs out, which the next line turns into a test
    // failure. Nothing here deletes the variable after PushBack; its lifetime is left to the list.
    auto* variable = new (std::nothrow) CIDSVariable;
    ASSERT_NE(variable, nullptr);
    Text(variable->m_Name, name);
    Text(variable->m_Value, u"any");
    set.m_List.PushBack(variable);
  }
}

void Fill(CIDSBlockingList& list) {
  CIDSBlocking host;
  host.m_id = 40;
  Text(host.m_DNSName, u"host.example");
  ASSERT_EQ(list.m_List.Append(host), Status(kStatusOk));
}

void Fill(CIDSWhiteAddressList& list) {
  auto* address = new (std::nothrow) CIDSWhiteIPAddress;
  ASSERT_NE(address, nullptr);
  address->m_id = 9;
  address->m_addr.bytes[0] = 10;
  Text(address->m_Comment, u"gateway");
  list.m_List.PushBack(address);
}

void Fill(ZT_IDS_Settings& settings) {
  settings.m_IDSGlobalisOn = 0;
  settings.m_isPrintScreenLock = 1;
  settings.bIsDelta = 1;
}
// Wrappers pass on to the overload of the record they hold, so a set request and the matching get
// carry the same sample. The inner overload must be declared above its wrapper, or the call would
// quietly pick the empty template.
void Fill(CTL_IPS_SET_GLOBAL_SETTINGS& set) { Fill(set.m_IDS_Settings); }

void Fill(CIDSUpdateSettings& update) {
  Text(update.Url, u"https://mirror.example/u");
  update.FreqUpdateHour = 6;
  CIDSUpdateData entry;
  entry.m_TypeID = UpdateKindIds()[1];
  entry.m_Enable = 1;
  ASSERT_EQ(update.Settings.Append(entry), Status(kStatusOk));
}
void Fill(CTL_IPS_SET_UPDATE_SETTINGS& set) { Fill(set.m_Update); }

void Fill(CTL_IN_IPS_SET_ACTIVATE& set) { set.m_bIPSActive = 1; }
void Fill(CTL_OUT_IPS_GET_ACTIVATE& reply) { reply.m_bIPSActive = 1; }

void Fill(CIDSHeuristics& heuristics) {
  heuristics.m_GlobalLevelBLock = 4;
  ASSERT_EQ(heuristics.m_AttackTypes.Append(CIDSHrsAttackType{1, 3, 0}), Status(kStatusOk));
  CIDSHrsParam param;
  Text(param.m_Param, u"450");
  ASSERT_EQ(heuristics.m_CommonParams.Append(param), Status(kStatusOk));
}
void Fill(CTL_SET_IDS_HEURISTICS& set) { Fill(set.m_IPSHeuristics); }
void Fill(CTL_OUT_GET_IDS_HEURISTICS& reply) { Fill(reply.m_IDSHeuristics); }

void Fill(ZtAppRules& rules) {
  ASSERT_EQ(rules.DefRules.Append(1), Status(kStatusOk));
  rules.JournalLevelTrust = 3;
}
void Fill(CTL_SET_IPS_APPL_CONTOL_FULL& set) { Fill(set.m_AppRules); }
void Fill(CTL_OUT_GET_IPS_APPL_CONTOL_FULL& reply) { Fill(reply.m_AppRules); }

void Fill(ZtAppIPSRegStorageKeysCtrl& keys) {
  ZtAppIPSRegGroupKeysCtrl group;
  group.m_id = 5;
  Text(group.m_Name, u"Run keys");
  ASSERT_EQ(keys.m_GroupsKeys.Append(group), Status(kStatusOk));
}
void Fill(CTL_APP_IPS_IN_SET_REG_STORAGE_KEYS_CTRL& set) { Fill(set.m_data); }
void Fill(CTL_APP_IPS_OUT_GET_REG_STORAGE_KEYS_CTRL& reply) { Fill(reply.m_data); }

void Fill(ZtAppIpsNotifications& notifications) {
  notifications.NotificationsOn = 1;
  ASSERT_EQ(notifications.AppControlNotifications.Append(ZtAppIpsRuleNotification{1, 2, 3, 4, 5}),
            Status(kStatusOk));
}
void Fill(CTL_IPS_SET_APP_NOTIFICATION_SETTINGS& set) { Fill(set.Notifacations); }

constexpr char16_t kSamplePath[] = u"ZtIpsPlc_zts_SAMPLE";
// Path and type must equal those in the set overload below: CheckSet stores a blob with that one
// and fetches it with this one, and the driver finds blobs by both.
void Fill(CTL_GET_ZT_SERIALIZED_DATA& get) {
  Text(get.m_path, kSamplePath);
  get.m_type = kSettingsIpsPolicy;
}
void Fill(CTL_SET_ZT_SERIALIZED_DATA& set) {
  Text(set.m_path, kSamplePath);
  set.m_type = kSettingsIpsPolicy;
  // The length 6 counts the letters of "stored" without the terminating zero.
  ASSERT_EQ(set.m_BinaryData.AssignBytes("stored", 6), Status(kStatusOk));
}
void Fill(CTL_ZT_SERIALIZED_DATA& data) {
  ASSERT_EQ(data.m_BinaryData.AssignBytes("answer", 6), Status(kStatusOk));
}

// The get request that reads back what set request Set stored, and the bytes both sides
// must agree on: what was sent, and what the get returned.
template <class Set>
struct ReadBack;

// The last two arguments are expressions over the parameter names s and r, so those names are part
// of the macro's contract.
#define ZT_READ_BACK(Set, Get, sent, got)                   \
  template <>                                               \
  struct ReadBack<Set> {                                    \
    using GetRequest = Get;                                 \
    static Bytes Sent(const Set& s) { return sent; }        \
    static Bytes Got(const ReplyOf<Get>& r) { return got; } \
  };

// The two sides may look at different parts. The reply for TZtIdsRuleList holds the written list
// as raw content, while wrapped records are compared by the inner record alone.
ZT_READ_BACK(TZtNetRuleList, CTL_GET_IdsNetRuleList, Write(s), Write(r))
ZT_READ_BACK(TZtIdsRuleList, CTL_GET_IdsRuleList, Write(s), Content(r.m_BinaryData))
ZT_READ_BACK(CTL_IDS_VARIABLES_LIST, CTL_GET_IDS_VARIABLES_LIST, Write(s), Write(r))
ZT_READ_BACK(CIDSWhiteAddressList, CTL_GET_IDS_WHITE_IP_ADDRESS_LIST, Write(s), Write(r))
ZT_READ_BACK(CTL_IPS_SET_GLOBAL_SETTINGS, CTL_IPS_GET_GLOBAL_SETTINGS, Write(s.m_IDS_Settings),
             Write(r))
ZT_READ_BACK(CTL_IPS_SET_UPDATE_SETTINGS, CTL_IPS_GET_UPDATE_SETTINGS, Write(s.m_Update), Write(r))
ZT_READ_BACK(CTL_IN_IPS_SET_ACTIVATE, CTL_IN_IPS_GET_ACTIVATE, test::U32(s.m_bIPSActive),
             test::U32(r.m_bIPSActive))
ZT_READ_BACK(CTL_SET_IDS_HEURISTICS, CTL_GET_IDS_HEURISTICS, Write(s.m_IPSHeuristics),
             Write(r.m_IDSHeuristics))
ZT_READ_BACK(CTL_SET_IPS_APPL_CONTOL_FULL, CTL_GET_IPS_APPL_CONTOL_FULL, Write(s.m_AppRules),
             Write(r.m_AppRules))
ZT_READ_BACK(CTL_APP_IPS_IN_SET_REG_STORAGE_KEYS_CTRL, CTL_APP_IPS_IN_GET_REG_STORAGE_KEYS_CTRL,
             Write(s.m_data), Write(r.m_data))
ZT_READ_BACK(CTL_IPS_SET_APP_NOTIFICATION_SETTINGS, CTL_IPS_GET_APP_NOTIFICATION_SETTINGS,
             Write(s.Notifacations), Write(r))
ZT_READ_BACK(CTL_SET_ZT_SERIALIZED_DATA, CTL_GET_ZT_SERIALIZED_DATA, Content(s.m_BinaryData),
             Content(r.m_BinaryData))

#undef ZT_READ_BACK

template <class In>
constexpr bool kHasReadBack = requires {
  typename ReadBack<In>::GetRequest;
};

// Every set request but the stop request changes what a get returns.
#define ZT_SET_HAS_READ_BACK(In, Out)                                      \
  static_assert(!std::is_same_v<Out, CTL_OUT_EMPTY> || kHasReadBack<In> || \
                std::is_same_v<In, CTLS_STOP_REMOTE_ADMIN>);
// The primary ReadBack template has no definition, so kHasReadBack is false for a request without
// an entry above. A new set request added to the list therefore stops the build here until it gets
// one.
ZT_DRIVER_REQUESTS(ZT_SET_HAS_READ_BACK)
#undef ZT_SET_HAS_READ_BACK

// A set: answered CTL_OUT_EMPTY (the reply reads as one), kept as sent, and what the get it
// feeds returns afterwards. A reply of another type fails the request.
template <class In>
void CheckSet() {
  In sent;
  // Fill overloads have to stand above this template, since a later one in this unnamed namespace
  // would not be found and the sample would stay at its defaults.
  Fill(sent);
  {
    SimulatedDriver driver;
    TZtMainDriver channel;
    CTL_OUT_EMPTY reply;
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    ASSERT_EQ((channel.Request<In, CTL_OUT_EMPTY>(sent, &reply)), Status(kStatusOk));
    EXPECT_EQ(driver.Requests<In>(), 1u);
    // A stored blob is checked through its get below instead. For the stop request only the reply
    // and the count are checked.
    if constexpr (!std::is_same_v<In, CTL_SET_ZT_SERIALIZED_DATA> &&
                  !std::is_same_v<In, CTLS_STOP_REMOTE_ADMIN>) {
      In stored;
      ASSERT_EQ(driver.Stored(&stored), Status(kStatusOk));
      EXPECT_EQ(Write(stored), Write(sent));
    }
    if constexpr (kHasReadBack<In>) {
      using Get = typename ReadBack<In>::GetRequest;
      Get get;
      // Does nothing except for CTL_GET_ZT_SERIALIZED_DATA, which has to name the blob it wants.
      Fill(get);
      ReplyOf<Get> got;
      ASSERT_EQ((channel.Request<Get, ReplyOf<Get>>(get, &got)), Status(kStatusOk));
      EXPECT_EQ(ReadBack<In>::Got(got), ReadBack<In>::Sent(sent));
      // If the sample equalled a default record, a driver that ignored the set and answered with
      // defaults would pass the comparison above.
      EXPECT_NE(ReadBack<In>::Sent(sent), ReadBack<In>::Sent(In{}));  // the sample is no default
    }
  }
  // A fresh driver, made after the first has gone with its scope, so no earlier request or answer
  // plays a part.
  SimulatedDriver driver;
  TZtMainDriver channel;
  ASSERT_EQ(driver.SetForeignAnswer<In>(CTL_OUT_IPS_GET_ACTIVATE{}), Status(kStatusOk));
  CTL_OUT_EMPTY reply;
  EXPECT_EQ((channel.Request<In, CTL_OUT_EMPTY>(sent, &reply)), Status(kStatusBadData));
}

// A get: answered with the driver's current record; a reply of another type fails the
// request and leaves the reply record as it was.
template <class In, class Out>
void CheckGet() {
  SimulatedDriver driver;
  TZtMainDriver channel;
  In get;
  Fill(get);
  Out answer;
  Fill(answer);
  ASSERT_EQ(driver.SetAnswer<In>(answer), Status(kStatusOk));
  Out got;
  ASSERT_EQ((channel.Request<In, Out>(get, &got)), Status(kStatusOk));
  EXPECT_EQ(Write(got), Write(answer));

  ASSERT_EQ(driver.SetForeignAnswer<In>(CTL_OUT_EMPTY{}), Status(kStatusOk));
  EXPECT_EQ((channel.Request<In, Out>(get, &got)), Status(kStatusBadData));
  // The request with the foreign reply counts too, as it reached the driver and failed only over
  // its answer: one good request and one refused make 2.
  EXPECT_EQ(driver.Requests<In>(), 2u);
  EXPECT_EQ(Write(got), Write(answer));
}

template <class In, class Out>
void CheckPair() {
  // The branch not taken is never instantiated. CheckGet would make no sense for a CTL_OUT_EMPTY
  // reply, which is the very type it uses as the foreign one.
  if constexpr (std::is_same_v<Out, CTL_OUT_EMPTY>) {
    CheckSet<In>();
  } else {
    CheckGet<In, Out>();
  }
}

struct PairCase {
  const char* request;
  std::function<void()> check;
};

#define ZT_PAIR_CASE(In, Out) {#In, &CheckPair<In, Out>},
// Built from the same list as the static check, so a pair added there is tested without a change
// here.
const PairCase kPairCases[] = {ZT_DRIVER_REQUESTS(ZT_PAIR_CASE)};
#undef ZT_PAIR_CASE

TEST(TypedRequests, EveryPairAgainstTheSimulatedDriver) {
  for (const PairCase& c : kPairCases) {
    SCOPED_TRACE(c.request);
    // A failed ASSERT ends only this pair's check; the loop goes on, and the trace names the
    // request that failed.
    c.check();
  }
}

}  // namespace
}  // namespace zt
