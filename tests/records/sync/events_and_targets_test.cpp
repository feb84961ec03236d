// Events, event lists and credentials: the registered event defaults in every way an event
// comes about, member-wise copies, lists round trip, credentials wiped on release.
#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "support/heap_probe.h"
#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/records/sync/events_and_targets.h"
#include "zt/zt.h"

namespace zt {
namespace {

using test::Bytes;

// The probe is a member, so TearDown runs after the test body has destroyed its locals; a block
// still live at that point is a string or list buffer that its owner did not free.
class EventsAndTargets : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(heap_.live_blocks(), 0u); }
  test::HeapProbe heap_;
};

// Two defaults are not zero: source is 1 and evnt is 19, so zeroed memory would not pass. The
// checks are non-fatal, so one call reports every member that is off, and the caller's trace tells
// which way the event came about.
void ExpectDefaultEvent(const TSSEventListItem& e) {
  EXPECT_EQ(e.source, TSSComponent{1});
  EXPECT_EQ(e.evnt, 19u);
  EXPECT_EQ(e.dateTime, TZtLockDateTime{});
  EXPECT_EQ(e.compName.length(), 0u);
  EXPECT_EQ(e.comment.length(), 0u);
  EXPECT_EQ(e.status, 0);
  EXPECT_FALSE(e.readed);
}

// Moves each member away from its default, provided comp is not empty and evnt is not 19; a copy
// or reset that skips a member then shows. The string checks are EXPECT because ASSERT cannot be
// used in a function that returns a value.
TSSEventListItem Event(const char16_t* comp, uint32_t evnt) {
  TSSEventListItem e;
  e.dateTime.bytes[0] = 7;
  e.source = TSSComponent{3};
  EXPECT_EQ(e.compName.Assign(comp), Status(kStatusOk));
  e.evnt = evnt;
  EXPECT_EQ(e.comment.Assign(u"note"), Status(kStatusOk));
  e.status = -5;
  e.readed = true;
  return e;
}

TEST_F(EventsAndTargets, EveryNewEventHoldsTheRegisteredDefaults) {
  {
    SCOPED_TRACE("constructed");
    ExpectDefaultEvent(TSSEventListItem{});
  }
  {
    SCOPED_TRACE("read with no stream");
    TSSEventListItem e = Event(u"pc", 4);
    ASSERT_EQ(ResetToDefaults(&e), Status(kStatusOk));
    ExpectDefaultEvent(e);
  }
  {
    SCOPED_TRACE("inside a history item");
    TSSEventListHistItem h;
    // The reset has to reach through the outer item into the nested event, and put state back from
    // 2 to 0.
    h.evnt = Event(u"pc", 4);
    h.state = ZtListHistItemState{2};
    ASSERT_EQ(ResetToDefaults(&h), Status(kStatusOk));
    ExpectDefaultEvent(h.evnt);
    EXPECT_EQ(h.state, ZtListHistItemState{0});
  }
}

TEST_F(EventsAndTargets, CopiesAreMemberWiseAndSurviveSelfAssignment) {
  const TSSEventListItem source = Event(u"host", 8);
  TSSEventListItem copy;
  copy = source;
  const TSSEventListItem& alias = copy;
  // Self-assignment by way of the alias: an operator that freed its strings before copying them
  // would lose both texts here.
  copy = alias;
  EXPECT_EQ(copy.dateTime, source.dateTime);
  EXPECT_EQ(copy.source, TSSComponent{3});
  EXPECT_EQ(std::u16string_view(copy.compName.c_str()), u"host");
  // Equal text at different addresses shows that each event owns its own buffer.
  EXPECT_NE(copy.compName.c_str(), source.compName.c_str());
  EXPECT_EQ(copy.evnt, 8u);
  EXPECT_EQ(std::u16string_view(copy.comment.c_str()), u"note");
  EXPECT_EQ(copy.status, -5);
  EXPECT_TRUE(copy.readed);
}

TEST_F(EventsAndTargets, EventListsRoundTrip) {
  TSSEventsOperationTo op;
  op.type = 2;
  op.action = 1;
  ASSERT_EQ(op.name.Assign(u"group"), Status(kStatusOk));
  const TSSEventListItem a = Event(u"a", 5);
  // Left as constructed, so the list carries one changed event and one default event, and the
  // round trip must keep them apart and in order.
  const TSSEventListItem b;
  ASSERT_EQ(op.eventsList.AppendCopy(&a), Status(kStatusOk));
  ASSERT_EQ(op.eventsList.AppendCopy(&b), Status(kStatusOk));

  const Bytes written = test::Write(&op, "TSSEventsOperationTo");
  ASSERT_FALSE(written.empty());
  TSSEventsOperationTo back;
  ASSERT_EQ(test::Read(written, &back, "TSSEventsOperationTo"), Status(kStatusOk));
  EXPECT_EQ(back.action, 1u);
  EXPECT_EQ(std::u16string_view(back.name.c_str()), u"group");
  ASSERT_EQ(back.eventsList.count(), 2u);
  EXPECT_EQ(back.eventsList.GetAt(0)->evnt, 5u);
  EXPECT_EQ(std::u16string_view(back.eventsList.GetAt(0)->compName.c_str()), u"a");
  ExpectDefaultEvent(*back.eventsList.GetAt(1));

  TSSEventsList copy;
  ASSERT_EQ(copy.events.CopyFrom(back.eventsList), Status(kStatusOk));
  EXPECT_EQ(copy.events.count(), 2u);
}

TEST_F(EventsAndTargets, CredentialsAreWipedOnRelease) {
  // Raw storage outlives the object placed in it, so its bytes can still be examined after the
  // explicit destructor call. The alignas is required for the placement new.
  alignas(TSSClientSSUserPwd) unsigned char pwd_space[sizeof(TSSClientSSUserPwd)];
  auto* pwd = new (pwd_space) TSSClientSSUserPwd;
  // A nonzero fill, so that the zero check below passes only if the destructor does the wiping.
  std::memset(pwd->ssPassword, 0x5C, sizeof(pwd->ssPassword));
  pwd->~TSSClientSSUserPwd();
  // The fill uses sizeof but this check uses the literal 64, so a change to the array's size has
  // to be made here as well.
  EXPECT_TRUE(test::IsZero(pwd_space + offsetof(TSSClientSSUserPwd, ssPassword), 64));

  alignas(TSSClientSSAccessKey) unsigned char key_space[sizeof(TSSClientSSAccessKey)];
  auto* key = new (key_space) TSSClientSSAccessKey;
  std::memset(key->accessKey, 'k', sizeof(key->accessKey));
  key->~TSSClientSSAccessKey();
  EXPECT_TRUE(test::IsZero(key_space + offsetof(TSSClientSSAccessKey, accessKey), 32));
}

}  // namespace
}  // namespace zt
