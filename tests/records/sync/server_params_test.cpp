/*
 * Moves server parameters away from their defaults, then resets, reads over, assigns or releases
 * them and checks what remains. Most results are compared as written bytes, which covers members
 * not named here, while direct checks look at buffers and single flags. The delta flag needs care
 * throughout: assignment keeps the target's, whereas copy construction takes the source's. The
 * last test repeats these checks on the server record that contains the parameters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include "support/heap_probe.h"
#include "support/record_io.h"
#include "support/secret_checks.h"
#include "support/value_probes.h"
#include "support/wire_builder.h"
#include "zt/records/sync/server_params.h"
#include "zt/zt.h"

namespace zt {
namespace {

using test::Bytes;
using test::Read;
using test::Reset;
using test::ResetOrRead;
using test::Write;

std::u16string_view Text(const ZTUString& s) { return s.c_str(); }

// Fill() stores this text and the wipe test searches the heap for it, so both have to use the same
// constant.
constexpr char16_t kMailPass[] = u"mail-secret-1";

// Parameters with every kind of member away from its default.
void Fill(TSSSecServerParams& p) {
  p.needChangeSSPass = 1;
  p.enableSoundNotify = 1;
  p.checkPowerOff = 30;
  p.sdzCheckPowerOff = 40;
  p.linuxCheckPowerOff = 50;
  p.linuxMailNotification = 1;
  p.schedules.periodicSync = 7;
  p.schedules.jrnSchedule.count = 3;
  // A failing ASSERT leaves only Fill(), with the later members unset; the calling test carries
  // on.
  ASSERT_EQ(p.schedules.cfgStoreFileName.Assign(u"C:\\cfg.bin"), Status(kStatusOk));
  ASSERT_EQ(p.SmptServerName.Assign(u"smtp.example"), Status(kStatusOk));
  ASSERT_EQ(p.MailPass.Assign(kMailPass), Status(kStatusOk));
  ASSERT_EQ(p.ProductName.Assign(u"Product"), Status(kStatusOk));
  p.bIsDelta = 1;
  // This flag and netNameType default to 1, so for these two it is 0 that counts as changed.
  p.winCommonData.siemParams.priority.inherit = 0;
  ZtNsdSiemPriorityDmnNodeDataItem item;
  ASSERT_EQ(item.nsdCode.Assign(u"E7"), Status(kStatusOk));
  ASSERT_EQ(test::AddCopy(p.winCommonData.siemParams.priority.list, item), Status(kStatusOk));
  p.winCommonData.siemParams.inspectObject = 1;
  p.winSiemParams.unreadOnly = 1;
  TSSSiemColorNode colour;
  colour.color = 0xFF;
  ASSERT_EQ(test::AddCopy(p.winSiemParams.colors.params, colour), Status(kStatusOk));
  p.winSiemParams.dtTo.bytes[3] = 4;
  p.commonParams.netNameType = 0;
}

// Three roads back to the defaults: reset by type name, a stream without
// members and SetDefaults; each gives the bytes of a constructed record.
TEST(ServerParams, EveryResetEqualsConstructed) {
  const Bytes constructed = Write(TSSSecServerParams{});
  struct Case {
    const char* what;
    int road;
  };
  // Road 0 resets by name and road 1 reads an empty stream, chosen by the flag given to
  // ResetOrRead; road 2 calls SetDefaults.
  const Case cases[] = {{"reset by name", 0}, {"empty stream", 1}, {"SetDefaults", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TSSSecServerParams p;
    Fill(p);
    // Makes sure the record really differs first, otherwise the equality after the reset would
    // prove nothing.
    ASSERT_NE(Write(p), constructed);
    if (c.road == 2) {
      p.SetDefaults();
    } else {
      ASSERT_EQ(ResetOrRead(p, c.road == 0), Status(kStatusOk));
    }
    EXPECT_EQ(Write(p), constructed);
    EXPECT_EQ(p.bIsDelta, 0);
    EXPECT_EQ(p.commonParams.netNameType, 1u);
    EXPECT_EQ(p.winCommonData.siemParams.priority.inherit, 1);
    EXPECT_EQ(p.winCommonData.siemParams.priority.list.count(), 0u);
    EXPECT_EQ(p.winSiemParams.colors.params.count(), 0u);
    EXPECT_TRUE(p.schedules.cfgStoreFileName.empty());
    EXPECT_TRUE(p.MailPass.empty());
    // An empty string may still have its old characters in the buffer, so the whole capacity is
    // scanned as well.
    EXPECT_TRUE(test::BufferAllZero(p.MailPass));
    if (c.road == 2) {
      // SetDefaults empties the texts in place.
      EXPECT_NE(p.SmptServerName.capacity(), 0u);
      // In contrast to the server name, this text inside schedules gives up its buffer, so the
      // capacity falls to 0.
      EXPECT_EQ(p.schedules.cfgStoreFileName.capacity(), 0u);
    }
  }

  ZtCommonSecServerParams common;
  common.netNameType = 0;
  ASSERT_EQ(Reset(common), Status(kStatusOk));
  EXPECT_EQ(common.netNameType, 1u);
}

TEST(ServerParams, AssignmentCopiesEverythingButTheTargetsDeltaFlag) {
  TSSSecServerParams source;
  Fill(source);
  TSSSecServerParams target;
  // Differs from the source on purpose: it must be overwritten with 0, which shows that the
  // exception for bIsDelta does not extend to this flag.
  target.winCommonData.siemParams.priority.indexFlag = 1;
  target = source;
  EXPECT_EQ(target.bIsDelta, 0);
  EXPECT_EQ(target.winCommonData.siemParams.priority.indexFlag, 0);
  // Evens out the one permitted difference, so that the byte comparison can demand equality for
  // all the rest.
  target.bIsDelta = 1;
  EXPECT_EQ(Write(target), Write(source));
  EXPECT_EQ(Text(target.schedules.cfgStoreFileName), u"C:\\cfg.bin");
  // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both operands on failure.
  EXPECT_TRUE(target.MailPass == source.MailPass);

  target.bIsDelta = 0;
  const TSSSecServerParams& alias = target;
  target = alias;
  EXPECT_EQ(target.winSiemParams.colors.params.count(), 1u);
  EXPECT_EQ(Text(target.ProductName), u"Product");
  EXPECT_TRUE(target.MailPass == source.MailPass);

  // A new record copies the flag too: it has none of its own to keep.
  const TSSSecServerParams copy(source);
  EXPECT_EQ(copy.bIsDelta, 1);
  EXPECT_EQ(Write(copy), Write(source));
}

TEST(ServerParams, MailPasswordNeverShowsAndIsWipedWhenReplacedOrReleased) {
  // Declared outside the inner block so that it outlives the records and can examine memory after
  // their release.
  test::HeapProbe heap;
  {
    TSSSecServerParams source;
    Fill(source);
    const TSSSecServerParams reference;
    EXPECT_TRUE(test::ShowsNoText("TSSSecServerParams", "MailPass", &reference, &source));
    // The counter-check: an ordinary text member does show its difference, so the empty result for
    // the password is not just a check that always succeeds.
    EXPECT_FALSE(test::ShowsNoText("TSSSecServerParams", "SmptServerName", &reference, &source));
    TSSSecServerParams target;
    // Gives the target a password of its own, so the assignment has an old secret to replace as
    // well as a new one to store.
    ASSERT_EQ(target.MailPass.Assign(u"old-mail-pass-long"), Status(kStatusOk));
    target = source;
  }
  // Both records are destroyed by now, so neither the replaced password nor the copies of the new
  // one may be left in any block.
  EXPECT_FALSE(heap.AnyBlockHolds(kMailPass));
  EXPECT_FALSE(heap.AnyBlockHolds(u"old-mail-pass-long"));
}

TEST(ServerInfo, ClearAndCopiesGoThroughTheParameters) {
  TSSServerInfo source;
  ASSERT_EQ(source.serverName.Assign(u"SS-1"), Status(kStatusOk));
  source.clients = 12;
  source.sdzClients = 2;
  Fill(source.params);
  source.haveLinux = 1;

  TSSServerInfo target;
  target = source;
  // The rule for the delta flag also holds when the parameters are assigned as part of the server
  // record: the target keeps 0 although the source has 1.
  EXPECT_EQ(target.params.bIsDelta, 0);
  target.params.bIsDelta = 1;
  EXPECT_EQ(Write(target), Write(source));
  const TSSServerInfo& alias = target;
  target = alias;
  EXPECT_EQ(Text(target.serverName), u"SS-1");

  const TSSServerInfo constructed;
  target.Clear();
  EXPECT_EQ(Write(target), Write(constructed));
  // Clear gives the same bytes as construction but keeps the string buffers, so equal bytes do not
  // mean equal capacity.
  EXPECT_NE(target.serverName.capacity(), 0u);
  EXPECT_NE(target.params.ProductName.capacity(), 0u);

  // A stream without the parameters gives constructed ones, the delta flag
  // included.
  TSSServerInfo read;
  Fill(read.params);
  ASSERT_EQ(Read(test::EmptyRecord("TSSServerInfo"), read), Status(kStatusOk));
  EXPECT_EQ(Write(read), Write(constructed));
  // Unlike assignment, a read does not preserve the flag: Fill() set it to 1 and it comes back as
  // 0.
  EXPECT_EQ(read.params.bIsDelta, 0);
}

}  // namespace
}  // namespace zt
