#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "support/bytes.h"
#include "support/heap_probe.h"
#include "support/record_io.h"
#include "support/scripted_device.h"
#include "zt/core/binary_array.h"
#include "zt/core/endian.h"
#include "zt/core/guarded.h"
#include "zt/driver/main_driver.h"
#include "zt/records/control/paging.h"
#include "zt/records/journal/driver_messages.h"
#include "zt/serializer/registry/type_registry.h"

namespace zt {

using internal::kGuardedHeaderSize;
using internal::Store32LE;

namespace {

using test::Bytes;
using test::Content;
using test::FullPage;
using test::Page;
using test::ScriptedDevice;
using test::ScriptedReply;

constexpr uint32_t kInvalid = kStatusInvalidParameter;
constexpr uint32_t kBadData = kStatusBadData;
constexpr uint32_t kWindow = TZtMainDriver::kReplyWindow;
constexpr uint32_t kGrowth = TZtMainDriver::kContinuationGrowth;

// The identifier a continuation request carries.
uint32_t TransactionIdOf(const Bytes& sent) {
  Bytes copy(sent);
  ZtBinaryArray in;
  in.Attach(copy.data(), static_cast<uint32_t>(copy.size()));
  CTL_GET_NEXT_SERIALIZE_DATA next;
  EXPECT_EQ(Deserialize(&next, &in), Status(kStatusOk));
  EXPECT_EQ(in.Remaining(), 0u);  // the request holds that one record only
  return next.TransactionID;
}

class ChannelTest : public ::testing::Test {
 protected:
  ChannelTest() { EXPECT_EQ(request_.AssignBytes("request!", 8), Status(kStatusOk)); }

  Status Exchange() { return channel_.Exchange(TZtMainDriver::kControlCode, request_, response_); }

  // One exchange on a channel of its own, whose device answers with `script`; `calls` gets
  // how many device calls it made.
  Status ExchangeScript(const std::vector<ScriptedReply>& script, ZtBinaryArray& response,
                        size_t* calls) {
    ScriptedDevice device;
    TZtMainDriver channel;
    for (const ScriptedReply& r : script) device.Then(r);
    const Status status = channel.Exchange(TZtMainDriver::kControlCode, request_, response);
    *calls = device.calls().size();
    return status;
  }

  ScriptedDevice device_;
  TZtMainDriver channel_;
  ZtBinaryArray request_;
  ZtBinaryArray response_;
};

TEST_F(ChannelTest, OpensTheDriversDeviceForReadingAndWriting) {
  EXPECT_EQ(channel_.OpenStatus(), Status(kStatusOk));
  ASSERT_EQ(device_.open_calls().size(), 1u);
  const ScriptedDevice::OpenCall& open = device_.open_calls()[0];
  EXPECT_EQ(open.path, u"\\\\.\\zoror");
  EXPECT_EQ(open.path.size(), 9u);
  EXPECT_EQ(open.access, 0xC0000000u);
  EXPECT_EQ(open.share_mode, 3u);
  EXPECT_EQ(open.creation, 3u);
  EXPECT_EQ(open.flags, 0u);
}

TEST_F(ChannelTest, OnePageSendsTheRequestAndLeavesItsPayloadWithTheCursorAtTheStart) {
  device_.ThenPage({1, 2, 3}, 0, 0);
  ASSERT_EQ(Exchange(), Status(kStatusOk));
  ASSERT_EQ(device_.calls().size(), 1u);
  EXPECT_EQ(device_.calls()[0].code, 0x223FFCu);
  EXPECT_EQ(device_.calls()[0].sent, Content(request_));
  EXPECT_EQ(device_.calls()[0].out_length, 0x1F000u);
  EXPECT_EQ(Content(response_), (Bytes{1, 2, 3}));  // not the trailer, nor the rest of the window
  EXPECT_EQ(response_.cursor(), 0u);
}

// Outcomes of whole exchanges: the statuses of the pages, the byte counts reported, failed
// device calls, and how many device calls were made.
TEST_F(ChannelTest, ExchangeOutcomes) {
  struct Case {
    const char* name;
    std::vector<ScriptedReply> script;
    uint32_t expected;
    size_t calls;
  };
  const auto one = [](uint32_t status) { return ScriptedReply::Of(Page({7}, 0, status)); };
  const auto full = [](uint32_t next, uint32_t status) {
    return ScriptedReply::Of(FullPage(0x55, next, status));
  };
  const Case cases[] = {
      {"8 bytes: an empty payload", {ScriptedReply::Of(Page({}, 0, 0))}, 0, 1},
      {"7 bytes", {ScriptedReply::Reporting(Page({}, 0, 0), 7)}, kInvalid, 1},
      {"0 bytes", {ScriptedReply::Reporting(Page({}, 0, 0), 0)}, kInvalid, 1},
      {"0x1F001 bytes", {ScriptedReply::Reporting(FullPage(0, 0, 0), 0x1F001)}, kInvalid, 1},
      {"the device call fails", {ScriptedReply::Failure()}, kInvalid, 1},
      {"one page, negative status", {one(0xC0000022)}, 0xC0000022, 1},
      {"one page, positive status", {one(0x40000001)}, 0x40000001, 1},
      {"positive first, 0 last", {full(9, 0x40000001), one(0)}, 0x40000001, 2},
      {"0 first, positive last", {full(9, 0), one(0x40000002)}, 0x40000002, 2},
      {"negative first, 0 last", {full(9, 0xC0000022), one(0)}, 0xC0000022, 2},
      {"negative first, positive last", {full(9, 0xC0000022), one(0x40000001)}, 0xC0000022, 2},
      {"negative on page 2 of 3", {full(9, 0), full(10, 0xC0000023), one(0)}, 0xC0000023, 2},
      {"negative first, another on page 2", {full(9, 0xC0000022), one(0xC0000023)}, 0xC0000023, 2},
      {"positive on page 2 of 3", {full(9, 0), full(10, 0x40000001), one(0)}, 0, 3},
      {"page 2 reports 0x1F001 bytes",
       {full(9, 0), ScriptedReply::Reporting(FullPage(0, 0, 0), 0x1F001)},
       kInvalid,
       2},
      {"page 2 reports 7 bytes",
       {full(9, 0), ScriptedReply::Reporting(Page({}, 0, 0), 7)},
       kInvalid,
       2},
      {"the device call for page 2 fails", {full(9, 0), ScriptedReply::Failure()}, kInvalid, 2},
      // A continued page that does not fill its window is refused before the next is asked.
      {"page 1 continued but short", {ScriptedReply::Of(Page({7}, 9, 0)), one(0)}, kBadData, 1},
      {"page 1 continued, one byte short",
       {ScriptedReply::Reporting(FullPage(0x55, 9, 0), kWindow - 1), one(0)},
       kBadData,
       1},
      {"page 2 continued but short",
       {full(9, 0), ScriptedReply::Of(Page({7}, 10, 0)), one(0)},
       kBadData,
       2},
      // The driver's status on a later page comes before the window it did not fill.
      {"page 2 continued but short, negative",
       {full(9, 0), ScriptedReply::Of(Page({7}, 10, 0xC0000023)), one(0)},
       0xC0000023,
       2},
      {"a short last page is fine", {full(9, 0), ScriptedReply::Of(Page({7}, 0, 0))}, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZtBinaryArray response;
    size_t calls = 0;
    EXPECT_EQ(ExchangeScript(c.script, response, &calls), Status(c.expected));
    EXPECT_EQ(calls, c.calls);
  }
}

// A status the driver puts in a page trailer comes back with the payloads joined up to that
// page, where the caller can read what the driver said about its refusal.
TEST_F(ChannelTest, TheDriversFailureKeepsThePayload) {
  struct Case {
    const char* name;
    std::vector<ScriptedReply> script;
    uint32_t expected;
    size_t calls;
    uint32_t size;    // of the response afterwards
    uint32_t cursor;  // of the response afterwards
  };
  const Bytes payload(100, 0x77);
  const auto full = [](uint32_t next, uint32_t status) {
    return ScriptedReply::Of(FullPage(0x55, next, status));
  };
  const auto page = [&](uint32_t next, uint32_t status) {
    return ScriptedReply::Of(Page(payload, next, status));
  };
  const Case cases[] = {
      {"one page, negative status", {page(0, 0xC0000022)}, 0xC0000022, 1, 100, 0},
      {"negative first page, the rest read",
       {full(9, 0xC0000022), page(0, 0)},
       0xC0000022,
       2,
       kGrowth + 100,
       0},
      // Page 2 names a third page, which is not asked for; the cursor is at page 2's window.
      {"negative on page 2 of 3",
       {full(9, 0), page(10, 0xC0000023), page(0, 0)},
       0xC0000023,
       2,
       kGrowth + 100,
       kGrowth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZtBinaryArray response;
    size_t calls = 0;
    EXPECT_EQ(ExchangeScript(c.script, response, &calls), Status(c.expected));
    EXPECT_EQ(calls, c.calls);
    ASSERT_EQ(response.size(), c.size);
    EXPECT_EQ(response.cursor(), c.cursor);
    const Bytes joined = Content(response);
    EXPECT_EQ(Bytes(joined.end() - 100, joined.end()), payload);
  }
}

// A failure of the channel's own leaves the response empty with its memory released: the
// caller does not keep the pages of a reply it will not read. A reply past the limit is one,
// whatever status the page that passed it carries.
TEST_F(ChannelTest, AChannelFailureReleasesTheReply) {
  struct Case {
    const char* name;
    std::vector<ScriptedReply> script;
    uint32_t expected;
    uint32_t limit = TZtMainDriver::kDefaultMessageLimit;
  };
  const auto full = [](uint32_t next, uint32_t status) {
    return ScriptedReply::Of(FullPage(0x55, next, status));
  };
  const auto last = [](uint32_t status) { return ScriptedReply::Of(Page({4, 5}, 0, status)); };
  // 200 bytes, which take a reply of a full page and this one past a limit of one page.
  const auto past = [](uint32_t next, uint32_t status) {
    return ScriptedReply::Of(Page(Bytes(200, 0x66), next, status));
  };
  const Case cases[] = {
      {"the device call fails", {ScriptedReply::Failure()}, kInvalid},
      {"the device call for page 3 fails",
       {full(9, 0), full(10, 0), ScriptedReply::Failure()},
       kInvalid},
      {"page 3 reports 0x1F001 bytes",
       {full(9, 0), full(10, 0), ScriptedReply::Reporting(FullPage(0, 0, 0), 0x1F001)},
       kInvalid},
      {"page 2 continued but short",
       {full(9, 0), ScriptedReply::Of(Page({7}, 10, 0)), last(0)},
       kBadData},
      // The heap refuses the block that page 3 needs.
      {"no memory for page 3", {full(9, 0), full(10, 0), last(0)}, kStatusNoMemory},
      {"page 2 passes the limit, status 0", {full(9, 0), past(0, 0)}, kStatusOverflow, kGrowth},
      {"page 2 passes the limit, status negative",
       {full(9, 0), past(0, 0xC0000022)},
       kStatusOverflow,
       kGrowth},
      {"page 2 of 3 passes the limit, status negative",
       {full(9, 0), past(10, 0xC0000022), last(0)},
       kStatusOverflow,
       kGrowth},
      {"page 1 passes the limit, status negative", {past(0, 0xC0000022)}, kStatusOverflow, 100},
      {"page 1 passes the limit, continued but short", {past(9, 0)}, kStatusOverflow, 100},
      {"negative page 1, page 2 passes the limit",
       {full(9, 0xC0000022), past(0, 0)},
       kStatusOverflow,
       kGrowth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedDevice device;
    TZtMainDriver channel;
    channel.SetMessageLimit(c.limit);
    for (const ScriptedReply& r : c.script) device.Then(r);
    // A request of its own: an earlier row's paging leaves a continuation request in the
    // fixture's.
    ZtBinaryArray request;
    ASSERT_EQ(request.AssignBytes("request!", 8), Status(kStatusOk));
    ZtBinaryArray response;
    ASSERT_EQ(response.AssignBytes("kept", 4), Status(kStatusOk));
    test::HeapProbe heap;
    if (c.expected == kStatusNoMemory) heap.FailAbove(0x50000);
    EXPECT_EQ(channel.Exchange(TZtMainDriver::kControlCode, request, response), Status(c.expected));
    EXPECT_EQ(response.size(), 0u);
    EXPECT_EQ(response.cursor(), 0u);
    EXPECT_EQ(response.capacity(), 0u);
    EXPECT_EQ(response.data(), nullptr);
  }
}

// A continuation request the heap refuses is a failure of the channel's own: the next page is
// not asked for, and the reply is dropped as any other such failure drops it.
TEST_F(ChannelTest, AContinuationRequestThatCannotBeWrittenDropsTheReply) {
  // A first request past the release threshold, whose block goes before the continuation
  // request is written, so that the continuation request needs a block of its own.
  const Bytes large(TZtMainDriver::kReleaseThreshold + 1, 0x5A);
  ASSERT_EQ(request_.AssignBytes(large.data(), static_cast<uint32_t>(large.size())),
            Status(kStatusOk));
  device_.Then(ScriptedReply::Of(FullPage(0x55, 9, 0))).ThenPage({1}, 0, 0);
  test::HeapProbe heap;
  heap.FailRequest(2);  // the first is the reply's window
  EXPECT_EQ(Exchange(), Status(kStatusNoMemory));
  EXPECT_EQ(device_.calls().size(), 1u);
  // The write of the continuation request was the one refused: the first request's block went
  // back before it, and no other was taken.
  EXPECT_EQ(request_.size(), 0u);
  EXPECT_EQ(request_.capacity(), 0u);
  EXPECT_EQ(response_.size(), 0u);
  EXPECT_EQ(response_.capacity(), 0u);
  EXPECT_EQ(response_.data(), nullptr);
}

TEST_F(ChannelTest, ThreePagesJoinOverTheTrailersWithContinuationRequests) {
  device_.Then(ScriptedReply::Of(FullPage(0xA1, 0x111, 0)))
      .Then(ScriptedReply::Of(FullPage(0xA2, 0x2222, 0)))
      .ThenPage({0xA3, 0xA3, 0xA3}, 0, 0);
  ASSERT_EQ(Exchange(), Status(kStatusOk));

  ASSERT_EQ(device_.calls().size(), 3u);
  EXPECT_EQ(TransactionIdOf(device_.calls()[1].sent), 0x111u);
  EXPECT_EQ(TransactionIdOf(device_.calls()[2].sent), 0x2222u);
  for (const auto& call : device_.calls()) {
    EXPECT_EQ(call.code, 0x223FFCu);
    EXPECT_EQ(call.out_length, kWindow);
  }
  // The request buffer keeps the last continuation request.
  EXPECT_EQ(Content(request_), device_.calls()[2].sent);

  ASSERT_EQ(response_.size(), 2 * kGrowth + 3);  // the payloads, joined
  EXPECT_EQ(response_.cursor(), 0u);
  const uint8_t* r = response_.data();
  EXPECT_EQ(r[0], 0xA1);
  EXPECT_EQ(r[0x1EFF7], 0xA1);
  EXPECT_EQ(r[0x1EFF8], 0xA2);  // page 2 starts over the trailer of page 1
  EXPECT_EQ(r[0x3DFEF], 0xA2);
  EXPECT_EQ(r[0x3DFF0], 0xA3);  // page 3 starts over the trailer of page 2
  EXPECT_EQ(r[0x3DFF2], 0xA3);
}

// A reply may carry a secret: the next exchange wipes the response's block before a shorter
// reply lands in it, so no byte of the old reply is left past the new one.
TEST_F(ChannelTest, TheOldReplyIsWipedFromTheResponsesBlock) {
  const Bytes marker = {'s', 'e', 'c', 'r', 'e', 't', '!', '!'};
  Bytes earlier(200, 0x11);
  std::copy(marker.begin(), marker.end(), earlier.begin() + 150);
  device_.ThenPage(earlier, 0, 0);
  ASSERT_EQ(Exchange(), Status(kStatusOk));
  ASSERT_EQ(Content(response_), earlier);
  const uint8_t* const block = response_.data();

  device_.ThenPage({1, 2, 3}, 0, 0);
  ASSERT_EQ(Exchange(), Status(kStatusOk));
  ASSERT_EQ(Content(response_), (Bytes{1, 2, 3}));
  ASSERT_EQ(response_.data(), block);  // the same block, kept for the next reply
  size_t left = 0;
  for (size_t i = 0; i < marker.size(); ++i) left += block[150 + i] == marker[i] ? 1 : 0;
  EXPECT_EQ(left, 0u) << "bytes of the marker are left in the block";
}

// The first request may carry a secret: it is wiped from the request's block before the
// continuation request is written there, so none of its bytes is left past that request.
TEST_F(ChannelTest, TheFirstRequestIsWipedBeforeTheContinuationRequestTakesItsBlock) {
  constexpr uint8_t kSecret = 0xE7;
  // Longer than the continuation request, and under the release threshold: its block is kept
  // for the continuation request.
  const Bytes first(124, kSecret);
  ASSERT_EQ(request_.AssignBytes(first.data(), static_cast<uint32_t>(first.size())),
            Status(kStatusOk));
  const uint8_t* const block = request_.data();
  device_.Then(ScriptedReply::Of(FullPage(0x55, 9, 0))).ThenPage({1}, 0, 0);
  ASSERT_EQ(Exchange(), Status(kStatusOk));
  ASSERT_EQ(device_.calls().size(), 2u);
  const Bytes& next = device_.calls()[1].sent;
  ASSERT_EQ(Content(request_), next);
  ASSERT_EQ(request_.data(), block);  // the continuation request took the first one's block
  ASSERT_LT(next.size(), first.size());
  EXPECT_EQ(std::count(block + next.size(), block + first.size(), kSecret), 0);
}

// A response attached to the caller's memory is wiped where a block of the channel's own would
// be: its old bytes before the reply lands, and the pages joined so far on a failure of the
// channel's own. The memory stays the caller's, attached, whatever the ending.
TEST_F(ChannelTest, AnAttachedResponseIsWipedAndStaysAttached) {
  struct Case {
    const char* name;
    std::vector<ScriptedReply> script;
    uint32_t expected;
    Bytes reply;  // the response's content afterwards
  };
  const Case cases[] = {
      {"a shorter reply", {ScriptedReply::Of(Page({1, 2, 3}, 0, 0))}, kStatusOk, {1, 2, 3}},
      {"a short continued page",
       {ScriptedReply::Of(FullPage(0x55, 9, 0)), ScriptedReply::Of(Page({7}, 10, 0))},
       kBadData,
       {}},
      {"a failed call for page 2",
       {ScriptedReply::Of(FullPage(0x55, 9, 0)), ScriptedReply::Failure()},
       kInvalid,
       {}},
  };
  const Bytes marker = {'s', 'e', 'c', 'r', 'e', 't', '!', '!'};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Room for two pages, an old secret in the first window and one past the second.
    Bytes memory(2 * kWindow + 0x100, 0x11);
    std::copy(marker.begin(), marker.end(), memory.begin() + 150);
    std::copy(marker.begin(), marker.end(), memory.end() - 0x80);
    ZtBinaryArray response;
    response.Attach(memory.data(), static_cast<uint32_t>(memory.size()));
    size_t calls = 0;
    EXPECT_EQ(ExchangeScript(c.script, response, &calls), Status(c.expected));
    EXPECT_EQ(calls, c.script.size());
    EXPECT_EQ(Content(response), c.reply);
    EXPECT_TRUE(response.IsAttached());
    EXPECT_EQ(response.data(), memory.data());
    EXPECT_EQ(response.capacity(), memory.size());
    EXPECT_EQ(std::search(memory.begin(), memory.end(), marker.begin(), marker.end()), memory.end())
        << "the old secret is left in the caller's memory";
    EXPECT_EQ(std::count(memory.begin(), memory.end(), 0x11), 0) << "old bytes are left";
    if (c.expected != kStatusOk) {
      EXPECT_EQ(std::count(memory.begin(), memory.end(), 0x55), 0) << "page 1 is left";
    }
  }
}

// A request attached to the caller's memory is sent as it is and never written or wiped by the
// channel: the continuation requests of a paged reply go to a buffer of the channel's own.
TEST_F(ChannelTest, AnAttachedRequestIsSentAndLeftAsItWas) {
  // Shorter than a continuation request, and longer.
  const Bytes firsts[] = {Bytes{'s', 'e', 'c', 'r', 'e', 't', '!', '!'}, Bytes(124, 0xE7)};
  for (const Bytes& first : firsts) {
    SCOPED_TRACE(first.size());
    Bytes memory = first;
    ZtBinaryArray request;
    request.Attach(memory.data(), static_cast<uint32_t>(memory.size()));
    ScriptedDevice device;
    TZtMainDriver channel;
    device.Then(ScriptedReply::Of(FullPage(0xA1, 0x111, 0)))
        .Then(ScriptedReply::Of(FullPage(0xA2, 0x2222, 0)))
        .ThenPage({0xA3}, 0, 0);
    ZtBinaryArray response;
    ASSERT_EQ(channel.Exchange(TZtMainDriver::kControlCode, request, response), Status(kStatusOk));
    EXPECT_EQ(response.size(), 2 * kGrowth + 1);
    ASSERT_EQ(device.calls().size(), 3u);
    EXPECT_EQ(device.calls()[0].sent, first);
    EXPECT_EQ(TransactionIdOf(device.calls()[1].sent), 0x111u);
    EXPECT_EQ(TransactionIdOf(device.calls()[2].sent), 0x2222u);
    EXPECT_EQ(memory, first);
    EXPECT_TRUE(request.IsAttached());
    EXPECT_EQ(request.data(), memory.data());
    EXPECT_EQ(Content(request), first);
  }
}

// The response's wipe would zero a request in the same memory before it is sent: one buffer,
// or two views of the same memory, cannot be both. Nothing is sent or touched.
TEST_F(ChannelTest, ARequestInTheResponsesMemoryIsRefused) {
  const Bytes sent = {'r', 'e', 'q', 'u', 'e', 's', 't', '!'};
  {
    SCOPED_TRACE("one buffer");
    ZtBinaryArray both;
    ASSERT_EQ(both.AssignBytes(sent.data(), 8), Status(kStatusOk));
    EXPECT_EQ(channel_.Exchange(TZtMainDriver::kControlCode, both, both), Status(kInvalid));
    EXPECT_EQ(Content(both), sent);
  }
  {
    SCOPED_TRACE("two views of one memory");
    Bytes memory(kWindow + 8, 0);
    std::copy(sent.begin(), sent.end(), memory.begin());
    ZtBinaryArray response;
    response.Attach(memory.data(), static_cast<uint32_t>(memory.size()));
    ZtBinaryArray request(response);  // a second view of the same memory
    internal::SetBufferSize(request, 8);
    EXPECT_EQ(channel_.Exchange(TZtMainDriver::kControlCode, request, response), Status(kInvalid));
    EXPECT_EQ(Bytes(memory.begin(), memory.begin() + 8), sent);
    EXPECT_EQ(response.size(), memory.size());
  }
  EXPECT_TRUE(device_.calls().empty());
}

// Two buffers in one block, either way round, are refused before anything is sent or touched.
// The buffer that owns the block wipes it, and frees it past the release threshold: a response
// in a request's spare room would lose its first page when a continuation request takes the
// request's place; a request in a response's would be wiped or freed before it is sent. An
// attached request is only read: a response past the bytes it sends is taken.
TEST_F(ChannelTest, BuffersSharingOneBlockAreRefusedEitherWay) {
  constexpr uint32_t kThreshold = TZtMainDriver::kReleaseThreshold;
  struct Case {
    const char* name;
    uint32_t block;       // the capacity of the block the first buffer owns, or views
    bool request_owns;    // the request owns the block and the response lies in it
    bool attached_owner;  // the first buffer is attached to the block, not its owner
    uint32_t expected;
  };
  const Case cases[] = {
      {"a response in a request's block at the threshold", kThreshold, true, false, kInvalid},
      {"a response in a request's block past the threshold", kThreshold + 0x800, true, false,
       kInvalid},
      {"a request in a response's block at the threshold", kThreshold, false, false, kInvalid},
      {"a request in a response's block past the threshold", kThreshold + 0x800, false, false,
       kInvalid},
      {"a response past an attached request's bytes", kThreshold, true, true, kStatusOk},
  };
  const Bytes sent = {'r', 'e', 'q', 'u', 'e', 's', 't', '!'};
  constexpr uint32_t kAt = 8;  // where the second buffer lies in the block
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedDevice device;
    TZtMainDriver channel;
    // A real two-page reply: a full first page, three bytes on the second.
    device.Then(ScriptedReply::Of(FullPage(0x55, 9, 0))).ThenPage({1, 2, 3}, 0, 0);
    ZtBinaryArray first;
    Bytes memory;
    if (c.attached_owner) {
      memory.assign(c.block, 0x11);
      first.Attach(memory.data(), c.block);
      internal::SetBufferSize(first, 0);
    } else {
      ASSERT_EQ(first.Reserve(c.block), Status(kStatusOk));
      std::fill(first.data(), first.data() + c.block, 0x11);
    }
    uint8_t* const block = first.data();
    ZtBinaryArray second;
    ZtBinaryArray* request = &first;
    ZtBinaryArray* response = &second;
    if (c.request_owns) {
      // The request's bytes at the block's start; the response over the rest, two windows.
      std::copy(sent.begin(), sent.end(), block);
      internal::SetBufferSize(first, 0);
      ASSERT_EQ(first.Grow(kAt), Status(kStatusOk));
      second.Attach(block + kAt, c.block - kAt);
    } else {
      std::copy(sent.begin(), sent.end(), block + kAt);
      second.Attach(block + kAt, kAt);
      request = &second;
      response = &first;
    }
    const Bytes before(block, block + c.block);
    const Status status = channel.Exchange(TZtMainDriver::kControlCode, *request, *response);
    EXPECT_EQ(status, Status(c.expected));
    if (c.expected != kStatusOk) {
      EXPECT_TRUE(device.calls().empty());
      EXPECT_EQ(Content(*request), sent);
      ASSERT_EQ(first.data(), block);
      EXPECT_EQ(first.capacity(), c.block);
      EXPECT_TRUE(Bytes(block, block + c.block) == before) << "the block was written or wiped";
      continue;
    }
    ASSERT_EQ(device.calls().size(), 2u);
    EXPECT_EQ(device.calls()[0].sent, sent);
    EXPECT_EQ(Content(*request), sent);
    ASSERT_EQ(response->size(), kGrowth + 3);
    EXPECT_EQ(std::count(response->data(), response->data() + kGrowth, 0x55),
              std::ptrdiff_t{kGrowth})
        << "the first page was wiped under the response";
    EXPECT_EQ(Bytes(response->data() + kGrowth, response->data() + kGrowth + 3), (Bytes{1, 2, 3}));
  }
}

// A device that fills every window and names a continuation on every page, for ever.
class EndlessDevice final : public platform::DeviceProvider {
 public:
  platform::HANDLE Open(const char16_t*, uint32_t, uint32_t, uint32_t, uint32_t) override {
    return kHandle;
  }
  bool IoControl(platform::HANDLE, uint32_t, const void*, uint32_t, void* out, uint32_t out_length,
                 uint32_t* returned) override {
    ++calls_;
    auto* p = static_cast<uint8_t*>(out);
    std::memset(p, 0x66, out_length - 8);
    Store32LE(p + out_length - 8, calls_);  // the continuation
    Store32LE(p + out_length - 4, 0);
    *returned = out_length;
    return true;
  }
  bool Close(platform::HANDLE) override { return true; }
  uint32_t calls() const { return calls_; }

 private:
  static constexpr platform::HANDLE kHandle = 0x3E;
  uint32_t calls_ = 0;
  platform::ScopedDeviceProvider installed_{*this};
};

TEST(ChannelLimit, PagingStopsAtTheMessageLimitAndKeepsNothing) {
  constexpr uint32_t kEnvelope = TZtMainDriver::kBlobEnvelope;
  const uint32_t limits[] = {
      8, 1000, kGrowth - kEnvelope - 1, kGrowth - kEnvelope, 3 * kGrowth, uint32_t{8} << 20};
  for (const uint32_t limit : limits) {
    SCOPED_TRACE(limit);
    EndlessDevice device;
    TZtMainDriver channel;
    channel.SetMessageLimit(limit);
    ZtBinaryArray request;
    ASSERT_EQ(request.AssignBytes("request!", 8), Status(kStatusOk));
    ZtBinaryArray response;
    EXPECT_EQ(channel.Exchange(TZtMainDriver::kControlCode, request, response),
              Status(kStatusOverflow));
    // Every page whose payloads stay within the limit and the envelope was asked for, then the
    // one that passed them, and not one more.
    EXPECT_EQ(device.calls(), (limit + kEnvelope) / kGrowth + 1);
    EXPECT_EQ(response.size(), 0u);
    EXPECT_EQ(response.capacity(), 0u);
  }
}

// At a limit up to twice the release threshold, a reply takes what one at the limit needs (the
// limit, the envelope and one window) in one block, and no more: the heap's peak under an
// endless device, a small request beside it, at limits where the envelope decides whether one
// more page is asked for.
TEST(ChannelLimit, AnEndlessReplyTakesNoMoreThanAReplyAtTheLimit) {
  constexpr uint32_t kEnvelope = TZtMainDriver::kBlobEnvelope;
  // The request's block and the continuation request's.
  constexpr uint64_t kRequestRoom = 0x200;
  const uint32_t limits[] = {kGrowth - kEnvelope, 2 * kGrowth - kEnvelope, 3 * kGrowth};
  for (const uint32_t limit : limits) {
    SCOPED_TRACE(limit);
    EndlessDevice device;
    TZtMainDriver channel;
    channel.SetMessageLimit(limit);
    test::HeapProbe heap;
    heap.KeepReleased(false);
    {
      ZtBinaryArray request;
      ASSERT_EQ(request.AssignBytes("request!", 8), Status(kStatusOk));
      ZtBinaryArray response;
      EXPECT_EQ(channel.Exchange(TZtMainDriver::kControlCode, request, response),
                Status(kStatusOverflow));
      EXPECT_EQ(device.calls(), (limit + kEnvelope) / kGrowth + 1);
    }
    const uint64_t reply_at_limit = uint64_t{limit} + kEnvelope + kWindow;
    EXPECT_LE(heap.peak_bytes(), reply_at_limit + kGuardedHeaderSize + kRequestRoom);
    EXPECT_EQ(heap.live_blocks(), 0u);
  }
}

// What an endless reply holds on the heap, at the default limit and at a small one: no block
// larger than a reply at the limit needs (the limit, the envelope and the window of the page
// that passes them), and never more than twice the limit at once, a request at the limit
// included (its block goes once a continuation request takes its place).
TEST(ChannelLimit, AnEndlessReplyHoldsAtMostTwiceTheLimit) {
  struct Case {
    uint32_t limit;
    uint32_t request;
  };
  const Case cases[] = {{TZtMainDriver::kDefaultMessageLimit, 8},
                        {uint32_t{32} << 20, 8},
                        {uint32_t{32} << 20, uint32_t{32} << 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.limit << ", request " << c.request);
    EndlessDevice device;
    TZtMainDriver channel;
    channel.SetMessageLimit(c.limit);
    test::HeapProbe heap;
    heap.KeepReleased(false);
    {
      ZtBinaryArray request;
      ASSERT_EQ(request.Grow(c.request), Status(kStatusOk));
      ZtBinaryArray response;
      EXPECT_EQ(channel.Exchange(TZtMainDriver::kControlCode, request, response),
                Status(kStatusOverflow));
      EXPECT_EQ(device.calls(), (c.limit + TZtMainDriver::kBlobEnvelope) / kGrowth + 1);
      EXPECT_EQ(response.capacity(), 0u);
    }
    const uint64_t most_needed = uint64_t{c.limit} + TZtMainDriver::kBlobEnvelope + kWindow;
    EXPECT_LE(heap.largest_request(), most_needed + kGuardedHeaderSize);
    EXPECT_LE(heap.peak_bytes(), 2 * uint64_t{c.limit});
    EXPECT_EQ(heap.live_blocks(), 0u);
  }
}

TEST(ChannelLimit, EachChannelHasItsOwnLimitUpToTheLargest) {
  ScriptedDevice device;
  TZtMainDriver first;
  TZtMainDriver second;
  EXPECT_EQ(first.MessageLimit(), uint32_t{512} << 20);
  first.SetMessageLimit(4096);
  EXPECT_EQ(first.MessageLimit(), 4096u);
  EXPECT_EQ(second.MessageLimit(), uint32_t{512} << 20);
  second.SetMessageLimit(UINT32_MAX);
  EXPECT_EQ(second.MessageLimit(), TZtMainDriver::kMaxMessageLimit);
  EXPECT_TRUE(device.calls().empty());
}

// One limit in both directions: a request of the limit's size is sent and a reply of it (and
// the envelope of a blob) is read, a byte more of either is refused. A refused request reaches
// no device and leaves the response as it was; a refused reply is dropped.
TEST_F(ChannelTest, RequestsAndRepliesPassUpToTheLimit) {
  constexpr uint32_t kEnvelope = TZtMainDriver::kBlobEnvelope;
  struct Case {
    const char* name;
    uint32_t limit;
    uint32_t reply;  // payload bytes, in as many pages as they take
    uint32_t expected;
    size_t calls;
  };
  const Case cases[] = {
      {"a request at the limit", 8, 1, kStatusOk, 1},
      {"a request one byte past it", 7, 1, kStatusOverflow, 0},
      {"a request past a limit of 0", 0, 1, kStatusOverflow, 0},
      {"a reply at the limit and envelope", 8, 8 + kEnvelope, kStatusOk, 1},
      {"a reply one byte past them", 8, 9 + kEnvelope, kStatusOverflow, 1},
      {"two pages at the limit and envelope", kGrowth, kGrowth + kEnvelope, kStatusOk, 2},
      {"two pages one byte past them", kGrowth, kGrowth + kEnvelope + 1, kStatusOverflow, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedDevice device;
    TZtMainDriver channel;
    channel.SetMessageLimit(c.limit);
    uint32_t left = c.reply;
    for (uint32_t page = 1; left > kGrowth; ++page, left -= kGrowth) {
      device.Then(ScriptedReply::Of(FullPage(0x5A, page, 0)));
    }
    device.ThenPage(Bytes(left, 0x5A), 0, 0);
    ZtBinaryArray response;
    ASSERT_EQ(response.AssignBytes("kept", 4), Status(kStatusOk));
    EXPECT_EQ(channel.Exchange(TZtMainDriver::kControlCode, request_, response),
              Status(c.expected));
    EXPECT_EQ(device.calls().size(), c.calls);
    if (c.expected == kStatusOk) {
      EXPECT_EQ(response.size(), c.reply);
    } else if (c.calls == 0) {
      EXPECT_EQ(Content(response), (Bytes{'k', 'e', 'p', 't'}));
      EXPECT_EQ(Content(request_), (Bytes{'r', 'e', 'q', 'u', 'e', 's', 't', '!'}));
    } else {
      EXPECT_EQ(response.size(), 0u);
      EXPECT_EQ(response.capacity(), 0u);
    }
  }
}

TEST_F(ChannelTest, AnEmptyRequestIsRefusedWithoutTouchingTheResponse) {
  ASSERT_EQ(response_.AssignBytes("kept", 4), Status(kStatusOk));
  ZtBinaryArray empty;
  EXPECT_EQ(channel_.Exchange(TZtMainDriver::kControlCode, empty, response_), Status(kInvalid));
  EXPECT_TRUE(device_.calls().empty());
  EXPECT_EQ(Content(response_), (Bytes{'k', 'e', 'p', 't'}));
}

TEST_F(ChannelTest, AResponseThatCannotGrowReportsTheAllocationFailure) {
  test::HeapProbe heap;
  heap.FailAll();
  EXPECT_EQ(Exchange(), Status(kStatusNoMemory));
  EXPECT_TRUE(device_.calls().empty());
}

TEST(ChannelOpen, ADeviceThatDoesNotOpenFailsEveryExchangeAndClosesNothing) {
  ScriptedDevice device;
  device.SetOpenFails(true);
  {
    TZtMainDriver channel;
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(channel.OpenStatus(), Status(0xC0000001));
    ZtBinaryArray request;
    ZtBinaryArray response;
    ASSERT_EQ(request.AssignBytes("x", 1), Status(kStatusOk));
    EXPECT_EQ(channel.Exchange(TZtMainDriver::kControlCode, request, response), Status(kInvalid));
    EXPECT_EQ(response.cursor(), 0u);
    // What fails before the device call gives its own status.
    channel.SetMessageLimit(0);
    EXPECT_EQ(channel.Exchange(TZtMainDriver::kControlCode, request, response),
              Status(kStatusOverflow));
    channel.SetMessageLimit(TZtMainDriver::kDefaultMessageLimit);
    {
      test::HeapProbe heap;
      heap.FailAll();
      EXPECT_EQ(channel.Exchange(TZtMainDriver::kControlCode, request, response),
                Status(kStatusNoMemory));
    }
    CTL_OUT_EMPTY in;
    CTL_OUT_EMPTY out;
    EXPECT_EQ((channel.Request<CTL_OUT_EMPTY, CTL_OUT_EMPTY>(in, &out)), Status(kInvalid));
    EXPECT_EQ(channel.Execute(false), Status(kInvalid));
    channel.SetRemoteMode(true);  // the stop request at the end fails as well
  }
  EXPECT_TRUE(device.calls().empty());
  EXPECT_EQ(device.opens(), 0u);
  EXPECT_EQ(device.closes(), 0u);
}

TEST_F(ChannelTest, AResponseThatGrewPastTheThresholdGivesItsMemoryBack) {
  device_.Then(ScriptedReply::Of(FullPage(1, 5, 0)))
      .Then(ScriptedReply::Of(FullPage(2, 6, 0)))
      .ThenPage({3}, 0, 0);
  ASSERT_EQ(Exchange(), Status(kStatusOk));
  ASSERT_GT(response_.capacity(), TZtMainDriver::kReleaseThreshold);

  ASSERT_EQ(request_.AssignBytes("again", 5), Status(kStatusOk));
  device_.ThenPage({4}, 0, 0);
  {
    test::HeapProbe heap;
    ASSERT_EQ(Exchange(), Status(kStatusOk));
    EXPECT_EQ(heap.requests(), 1u);  // a fresh window
  }
  EXPECT_LE(response_.capacity(), TZtMainDriver::kReleaseThreshold);

  // A response within the threshold keeps its memory for the next exchange.
  const uint8_t* kept = response_.data();
  device_.ThenPage({5}, 0, 0);
  test::HeapProbe heap;
  ASSERT_EQ(Exchange(), Status(kStatusOk));
  EXPECT_EQ(heap.requests(), 0u);
  EXPECT_EQ(response_.data(), kept);
}

// The control code of each kind of exchange, and the remote flag after it.
TEST(ChannelCodes, LocalRemoteAndForcedLocal) {
  const Bytes empty_reply =
      Page({0xB5, 0x72, 0x8F, 0x38, 0xF4, 0x75, 0xF6, 0x6A, 8, 0, 0, 0, 0, 0, 0, 0}, 0, 0);
  enum class Via { kRequest, kExecuteForcedLocal, kStopRequest };
  struct Case {
    const char* name;
    bool remote;
    Via via;
    uint32_t code;
  };
  const Case cases[] = {
      {"local request", false, Via::kRequest, 0x223FFC},
      {"remote request", true, Via::kRequest, 0x221FFC},
      {"remote, forced local", true, Via::kExecuteForcedLocal, 0x223FFC},
      {"remote, stop request", true, Via::kStopRequest, 0x223FFC},
      {"local, forced local", false, Via::kExecuteForcedLocal, 0x223FFC},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedDevice device;
    TZtMainDriver channel;
    device.Then(ScriptedReply::Of(empty_reply)).Then(ScriptedReply::Of(empty_reply));
    CTL_OUT_EMPTY in;
    CTL_OUT_EMPTY out;
    ASSERT_EQ((channel.Request<CTL_OUT_EMPTY, CTL_OUT_EMPTY>(in, &out)), Status(kStatusOk));
    channel.SetRemoteMode(c.remote);
    switch (c.via) {
      case Via::kRequest:
        EXPECT_EQ((channel.Request<CTL_OUT_EMPTY, CTL_OUT_EMPTY>(in, &out)), Status(kStatusOk));
        break;
      case Via::kExecuteForcedLocal:  // the last request was wiped: nothing is sent again
        EXPECT_EQ(channel.Execute(true), Status(kStatusInvalidParameter));
        EXPECT_EQ(device.calls().size(), 1u);
        EXPECT_EQ(channel.RemoteMode(), c.remote);
        channel.SetRemoteMode(false);
        continue;
      case Via::kStopRequest:
        EXPECT_EQ((channel.Request<CTLS_STOP_REMOTE_ADMIN, CTL_OUT_EMPTY>(CTLS_STOP_REMOTE_ADMIN{},
                                                                          &out)),
                  Status(kStatusOk));
        break;
    }
    ASSERT_EQ(device.calls().size(), 2u);
    EXPECT_EQ(device.calls()[1].code, c.code);
    EXPECT_EQ(channel.RemoteMode(), c.remote);
    channel.SetRemoteMode(false);
  }
}

TEST(ChannelClose, AChannelOnTheHeapComesFromTheHookedHeap) {
  ScriptedDevice device;
  test::HeapProbe heap;
  auto* channel = new (std::nothrow) TZtMainDriver;
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(heap.requests(), 1u);
  EXPECT_EQ(heap.live_blocks(), 1u);
  delete channel;
  EXPECT_EQ(heap.live_blocks(), 0u);
  EXPECT_EQ(device.closes(), 1u);

  heap.FailAll();
  EXPECT_EQ(new (std::nothrow) TZtMainDriver, nullptr);
  EXPECT_EQ(device.opens(), 1u);
}

TEST(ChannelClose, ARemoteChannelStopsRemoteAdministrationOnTheLocalCodeBeforeClosing) {
  ScriptedDevice device;
  {
    TZtMainDriver channel;
    channel.SetRemoteMode(true);
    device.ThenPage({}, 0, 0xC0000022);  // the failure is ignored
  }
  ASSERT_EQ(device.calls().size(), 1u);
  EXPECT_EQ(device.calls()[0].code, 0x223FFCu);
  CTLS_STOP_REMOTE_ADMIN stop;
  EXPECT_EQ(device.calls()[0].sent, test::Write(&stop, "CTLS_STOP_REMOTE_ADMIN"));
  EXPECT_EQ(device.calls()[0].sent.size(), 16u);
  EXPECT_EQ(device.closes(), 1u);

  { TZtMainDriver local; }
  EXPECT_EQ(device.calls().size(), 1u);  // a local channel only closes
  EXPECT_EQ(device.opens(), 2u);
  EXPECT_EQ(device.closes(), 2u);
}

}  // namespace
}  // namespace zt
