#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "support/bytes.h"
#include "support/scripted_device.h"
#include "zt/core/binary_array.h"
#include "zt/driver/main_driver.h"
#include "zt/records/firewall/serialized_data.h"
#include "zt/records/journal/driver_messages.h"
#include "zt/serializer/registry/type_registry.h"

namespace zt {

// A record type that no group registers.
struct UnregisteredRequest {
  uint32_t value = 0;
};
ZT_RECORD_TYPE(UnregisteredRequest);

// Program types of one byte named as the blob request and reply are, or as hash twins of
// those names: the catalogue's descriptions found there are not theirs.
struct NamedAsSetBlob {
  uint8_t value = 0x5A;
};
struct TwinOfSetBlob {
  uint8_t value = 0x5A;
};
struct NamedAsBlobReply {
  uint8_t value = 0x5A;
};
struct TwinOfBlobReply {
  uint8_t value = 0x5A;
};
ZT_RECORD_TYPE_NAMED(NamedAsSetBlob, "CTL_SET_ZT_SERIALIZED_DATA");
ZT_RECORD_TYPE_NAMED(TwinOfSetBlob, "CTL_SET_ZT_SERIALIZED_DBRB");
ZT_RECORD_TYPE_NAMED(NamedAsBlobReply, "CTL_ZT_SERIALIZED_DATA");
ZT_RECORD_TYPE_NAMED(TwinOfBlobReply, "CTL_ZT_SERIALIZED_DBRB");
static_assert(NameHash("CTL_SET_ZT_SERIALIZED_DBRB") == NameHash("CTL_SET_ZT_SERIALIZED_DATA"));
static_assert(NameHash("CTL_ZT_SERIALIZED_DBRB") == NameHash("CTL_ZT_SERIALIZED_DATA"));

namespace {

using test::Bytes;
using test::Content;
using test::Page;
using test::ScriptedDevice;
using test::ScriptedReply;

const Bytes kEmptyRecord = {0xB5, 0x72, 0x8F, 0x38, 0xF4, 0x75, 0xF6, 0x6A,
                            0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

Bytes BlobReply(const char* text) {
  CTL_ZT_SERIALIZED_DATA reply;
  EXPECT_EQ(reply.m_BinaryData.AssignBytes(text, static_cast<uint32_t>(std::strlen(text))),
            Status(kStatusOk));
  ZtBinaryArray out;
  EXPECT_EQ(Serialize(reply, &out), Status(kStatusOk));
  return Content(out);
}

CTL_GET_ZT_SERIALIZED_DATA GetRequest() {
  CTL_GET_ZT_SERIALIZED_DATA get;
  EXPECT_EQ(get.m_path.Assign(u"blob"), Status(kStatusOk));
  get.m_type = kSettingsIpsPolicy;
  return get;
}

TEST(TypedRequest, AnEmptyReplyIsReadWithoutWritingTheReplyObject) {
  ScriptedDevice device;
  TZtMainDriver channel;
  device.ThenPage(kEmptyRecord, 0, 0);
  CTL_SET_ZT_SERIALIZED_DATA set;
  CTL_OUT_EMPTY reply;
  std::memset(static_cast<void*>(&reply), 0xAA, sizeof reply);
  ASSERT_EQ((channel.Request<CTL_SET_ZT_SERIALIZED_DATA, CTL_OUT_EMPTY>(set, &reply)),
            Status(kStatusOk));
  uint8_t byte;
  std::memcpy(&byte, &reply, 1);
  EXPECT_EQ(byte, 0xAA);

  // The request went out as one serialized record, byte for byte.
  ZtBinaryArray expected;
  ASSERT_EQ(Serialize(set, &expected), Status(kStatusOk));
  ASSERT_EQ(device.calls().size(), 1u);
  EXPECT_EQ(device.calls()[0].sent, Content(expected));
  // Once the reply was read, neither buffer keeps the request or the reply.
  EXPECT_EQ(channel.RequestBuffer().size(), 0u);
  EXPECT_EQ(channel.ResponseBuffer().size(), 0u);
}

// What the reply record holds and what the request returns, by what the driver answered.
TEST(TypedRequest, ReplyOutcomes) {
  struct Case {
    const char* name;
    ScriptedReply reply;
    uint32_t expected;
    const char* blob;  // the reply record afterwards
  };
  Bytes garbled = BlobReply("new");
  garbled[4] ^= 1;
  const Case cases[] = {
      {"status 0, valid reply", ScriptedReply::Of(Page(BlobReply("new"), 0, 0)), 0, "new"},
      {"positive status, valid reply", ScriptedReply::Of(Page(BlobReply("new"), 0, 0x40000001)),
       0x40000001, "new"},
      {"positive status, reply of another type",
       ScriptedReply::Of(Page(kEmptyRecord, 0, 0x40000001)), kStatusBadData, "old"},
      {"status 0, reply of another type", ScriptedReply::Of(Page(kEmptyRecord, 0, 0)),
       kStatusBadData, "old"},
      {"status 0, damaged reply", ScriptedReply::Of(Page(garbled, 0, 0)), kStatusBadData, "old"},
      {"status 0, no reply", ScriptedReply::Of(Page({}, 0, 0)), kStatusBadData, "old"},
      {"negative status, valid reply", ScriptedReply::Of(Page(BlobReply("new"), 0, 0xC0000022)),
       0xC0000022, "old"},
      {"the device call fails", ScriptedReply::Failure(), kStatusInvalidParameter, "old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedDevice device;
    TZtMainDriver channel;
    device.Then(c.reply);
    CTL_ZT_SERIALIZED_DATA out;
    ASSERT_EQ(out.m_BinaryData.AssignBytes("old", 3), Status(kStatusOk));
    EXPECT_EQ(
        (channel.Request<CTL_GET_ZT_SERIALIZED_DATA, CTL_ZT_SERIALIZED_DATA>(GetRequest(), &out)),
        Status(c.expected));
    EXPECT_EQ(Content(out.m_BinaryData), Bytes(c.blob, c.blob + std::strlen(c.blob)));
    // Whichever way the request ended, neither buffer keeps the request or the reply.
    EXPECT_EQ(channel.RequestBuffer().size(), 0u);
    EXPECT_EQ(channel.ResponseBuffer().size(), 0u);
    for (const ZtBinaryArray* b : {&channel.RequestBuffer(), &channel.ResponseBuffer()}) {
      if (b->data() != nullptr) {
        EXPECT_TRUE(test::IsZero(b->data(), b->capacity()));
      }
    }
  }
}

TEST(TypedRequest, AByteBufferStandsInForTheBlobReply) {
  ScriptedDevice device;
  TZtMainDriver channel;
  device.ThenPage(BlobReply("payload"), 0, 0);
  ZtBinaryArray blob;
  ASSERT_EQ(
      (channel.Request<CTL_GET_ZT_SERIALIZED_DATA, CTL_ZT_SERIALIZED_DATA>(GetRequest(), &blob)),
      Status(kStatusOk));
  EXPECT_EQ(Content(blob), (Bytes{'p', 'a', 'y', 'l', 'o', 'a', 'd'}));
  EXPECT_EQ(blob.cursor(), 0u);
}

TEST(TypedRequest, AnUnregisteredRequestTypeIsNotSent) {
  ScriptedDevice device;
  TZtMainDriver channel;
  UnregisteredRequest in;
  CTL_OUT_EMPTY out;
  EXPECT_EQ((channel.Request<UnregisteredRequest, CTL_OUT_EMPTY>(in, &out)),
            Status(kStatusBadData));
  EXPECT_TRUE(device.calls().empty());
}

// A request or reply type whose name, or a name of its hash, the catalogue holds for another
// C++ type counts as not registered: the request is not sent, the reply not read.
template <class In>
void ExpectNotSent() {
  ScriptedDevice device;
  TZtMainDriver channel;
  In in;
  CTL_OUT_EMPTY out;
  EXPECT_EQ((channel.Request<In, CTL_OUT_EMPTY>(in, &out)), Status(kStatusBadData));
  EXPECT_EQ((channel.Request<In, CTL_OUT_EMPTY>(in, nullptr)), Status(kStatusBadData));
  EXPECT_TRUE(device.calls().empty());
  EXPECT_EQ(in.value, 0x5A);
}

template <class Out>
void ExpectNotRead() {
  ScriptedDevice device;
  TZtMainDriver channel;
  device.ThenPage(BlobReply("a blob reply of more than one byte"), 0, 0);
  Out out;
  EXPECT_EQ((channel.Request<CTL_GET_ZT_SERIALIZED_DATA, Out>(GetRequest(), &out)),
            Status(kStatusBadData));
  EXPECT_EQ(out.value, 0x5A);
  EXPECT_TRUE(device.calls().empty());  // nothing asked of a driver whose reply is unreadable
}

TEST(TypedRequest, AProgramTypeUnderACatalogueNameOrItsHashIsNeitherSentNorRead) {
  ExpectNotSent<NamedAsSetBlob>();
  ExpectNotSent<TwinOfSetBlob>();
  ExpectNotRead<NamedAsBlobReply>();
  ExpectNotRead<TwinOfBlobReply>();
}

TEST(TypedRequest, AFailedReadLeavesNothingOfTheReplyAndTheNextRequestStartsAfresh) {
  ScriptedDevice device;
  TZtMainDriver channel;
  device.ThenPage(kEmptyRecord, 0, 0).ThenPage(BlobReply("b"), 0, 0);
  CTL_ZT_SERIALIZED_DATA out;
  EXPECT_EQ(
      (channel.Request<CTL_GET_ZT_SERIALIZED_DATA, CTL_ZT_SERIALIZED_DATA>(GetRequest(), &out)),
      Status(kStatusBadData));
  // The reply that could not be read is wiped with the request.
  EXPECT_EQ(channel.ResponseBuffer().size(), 0u);
  EXPECT_EQ(channel.RequestBuffer().size(), 0u);
  const ZtBinaryArray& response = channel.ResponseBuffer();
  if (response.data() != nullptr) {
    EXPECT_TRUE(std::all_of(response.data(), response.data() + response.capacity(),
                            [](uint8_t b) { return b == 0; }));
  }

  // The next request starts from an emptied request buffer and a fresh response.
  CTL_GET_ZT_SERIALIZED_DATA other = GetRequest();
  ASSERT_EQ(other.m_path.Assign(u"other"), Status(kStatusOk));
  EXPECT_EQ((channel.Request<CTL_GET_ZT_SERIALIZED_DATA, CTL_ZT_SERIALIZED_DATA>(other, &out)),
            Status(kStatusOk));
  ZtBinaryArray expected;
  ASSERT_EQ(Serialize(other, &expected), Status(kStatusOk));
  EXPECT_EQ(device.calls()[1].sent, Content(expected));
  EXPECT_EQ(Content(out.m_BinaryData), (Bytes{'b'}));
}

// The reply is read over the bytes the device returned: a record that claims more is refused,
// whatever an earlier exchange left in the buffer beyond them.
TEST(TypedRequest, ARecordLongerThanTheReturnedBytesIsRefused) {
  ScriptedDevice device;
  TZtMainDriver channel;
  const Bytes whole = BlobReply(std::string(4000, 'x').c_str());
  ASSERT_EQ(whole.size(), 4028u);
  const Bytes cut(whole.begin(), whole.begin() + 1528);
  device.ThenPage(whole, 0, 0).ThenPage(cut, 0, 0);
  CTL_ZT_SERIALIZED_DATA out;
  ASSERT_EQ(
      (channel.Request<CTL_GET_ZT_SERIALIZED_DATA, CTL_ZT_SERIALIZED_DATA>(GetRequest(), &out)),
      Status(kStatusOk));
  EXPECT_EQ(out.m_BinaryData.size(), 4000u);
  CTL_ZT_SERIALIZED_DATA second;
  EXPECT_EQ(
      (channel.Request<CTL_GET_ZT_SERIALIZED_DATA, CTL_ZT_SERIALIZED_DATA>(GetRequest(), &second)),
      Status(kStatusBadData));
  EXPECT_EQ(second.m_BinaryData.size(), 0u);
}

TEST(TypedRequest, WithoutAReplyRecordTheReplyIsDroppedAndTheExchangeStatusReturned) {
  ScriptedDevice device;
  TZtMainDriver channel;
  device.ThenPage({1, 2, 3}, 0, 0x40000001).ThenPage({}, 0, 0xC0000022);
  CTL_SET_ZT_SERIALIZED_DATA set;
  EXPECT_EQ((channel.Request<CTL_SET_ZT_SERIALIZED_DATA, CTL_OUT_EMPTY>(set, nullptr)),
            Status(0x40000001));
  EXPECT_EQ(channel.ResponseBuffer().size(), 0u);
  EXPECT_EQ((channel.Request<CTL_SET_ZT_SERIALIZED_DATA, CTL_OUT_EMPTY>(set, nullptr)),
            Status(0xC0000022));
}

}  // namespace
}  // namespace zt
