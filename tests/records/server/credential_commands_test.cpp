// Server-user passwords, access keys and the security server's journal records in commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

#include "support/bytes.h"
#include "support/heap_probe.h"
#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/records/server/credential_commands.h"
#include "zt/zt.h"

namespace zt {
namespace {

using test::Bytes;
using test::operator+;
using test::Member;
using test::Read;
using test::Stream;
using test::Utf16z;
using test::Write;

// An empty needle is found in any haystack that is not empty, so callers must pass at least one
// byte for the answer to mean something.
bool Contains(const Bytes& haystack, const Bytes& needle) {
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) !=
         haystack.end();
}

// The text a difference of every member shows.
template <RegisteredRecord T>
Bytes Shown(const T& record) {
  // The reference holds the constructor's values, and each member's difference from it is added to
  // the same text. The returned status is ignored, since callers judge only the text that came
  // out.
  const T reference;
  ZTUString text;
  for (const ZtMemberInfo& m : FindTypeOf<T>()->members()) {
    const ZtStructRegBase* nested = nullptr;
    m.DiffMember(&text, &reference, &record, &nested).Ignore();
  }
  const auto* p = reinterpret_cast<const uint8_t*>(text.c_str());
  return Bytes(p, p + text.length());  // in bytes
}

TEST(ServerUserPassword, TravelsButNeverShowsOrLingers) {
  const Bytes secret = Utf16z(u"S3cret-Passw0rd");
  // The 2-byte terminator is cut off, so the password is also found where other text follows it
  // directly.
  const Bytes secret_text(secret.begin(), secret.end() - 2);
  // The probe is declared outside the inner block, so it also sees the buffers that the records
  // release when the block closes.
  test::HeapProbe heap;
  {
    SS_CMD_SET_CLIENT_SSUSER_PWD command;
    ASSERT_EQ(command.clientName.Assign(u"WS-17"), Status(kStatusOk));
    ASSERT_EQ(command.ssUserPwd.Assign(u"S3cret-Passw0rd"), Status(kStatusOk));
    const Bytes written = Write(command);
    // EXPECT_TRUE reports only the expression on a failure, while EXPECT_EQ would print both byte
    // sequences with the password in them.
    EXPECT_TRUE(written == Stream<SS_CMD_SET_CLIENT_SSUSER_PWD>(
                               Member("clientName", "ZTUString", Utf16z(u"WS-17")) +
                               Member("ssUserPwd", "ZTUString", secret)));

    // The text form names the client and never the password.
    const Bytes shown = Shown(command);
    const Bytes client = Utf16z(u"WS-17");
    // Finding the client name proves that the text was really produced; without it, the missing
    // password below would prove nothing.
    EXPECT_TRUE(Contains(shown, Bytes(client.begin(), client.end() - 2)));
    EXPECT_FALSE(Contains(shown, secret_text)) << "the password is shown";

    // Copied, copied onto itself, read over, reset: each old buffer is wiped.
    SS_CMD_SET_CLIENT_SSUSER_PWD copy(command);
    // The reference leads back to the same record, so the next line assigns it to itself. An
    // assignment that wiped its old buffer before copying would lose the password here.
    SS_CMD_SET_CLIENT_SSUSER_PWD& same = copy;
    copy = same;
    EXPECT_TRUE(copy.ssUserPwd == command.ssUserPwd);
    SS_CMD_SET_CLIENT_SSUSER_PWD shorter;
    ASSERT_EQ(shorter.ssUserPwd.Assign(u"x"), Status(kStatusOk));
    // One character replaces fifteen, a case where the tail of the old password could stay behind
    // in a buffer.
    copy = shorter;
    EXPECT_TRUE(std::u16string_view(copy.ssUserPwd.c_str()) == u"x");
    // Reading brings the full password back, so the reset that follows has something to wipe.
    ASSERT_EQ(Read(written, copy), Status(kStatusOk));
    ASSERT_EQ(test::Reset(copy), Status(kStatusOk));
    EXPECT_TRUE(copy.ssUserPwd.empty());
    EXPECT_EQ(copy.clientName.length(), 0u);
  }
  // This runs after the inner block has closed, so buffers freed by the destructors are searched
  // as well as those replaced earlier.
  for (const auto& block : heap.released()) {
    EXPECT_FALSE(Contains(block, secret_text)) << "a released block holds the password";
  }
}

template <class T>
bool WipedWhenReleased() {
  // The record is built in a local byte array so that its bytes can still be looked at after the
  // destructor has run. The destructor must be called by hand, as nothing else ends the object's
  // life.
  alignas(T) unsigned char storage[sizeof(T)];
  auto* record = new (storage) T;
  // The non-zero fill makes sure there is a key to wipe; a record that was zero from the start
  // would pass without any wiping. The final check covers the whole record and not just the key.
  std::memset(static_cast<void*>(&record->accessKey), 0xA5, sizeof(record->accessKey));
  record->~T();
  return test::IsZero(storage, sizeof(T));
}

TEST(AccessKey, KeysAndTheirHashesAreWipedWhenReleasedAndHaveNoTextForm) {
  EXPECT_TRUE(WipedWhenReleased<SS_CMD_SET_ACCESS_KEY>());
  EXPECT_TRUE(WipedWhenReleased<SS_OUT_GET_HASHED_ACCESS_KEY>());
  EXPECT_TRUE(WipedWhenReleased<SS_CMD_SET_HASHED_ACCESS_KEY>());

  SS_CMD_SET_ACCESS_KEY key;
  std::memset(key.accessKey, 'K', sizeof(key.accessKey));
  // The key is looked for in two forms: as UTF-16 text, where each K is followed by a zero byte,
  // and as raw bytes side by side.
  EXPECT_FALSE(Contains(Shown(key), Bytes{'K', 0, 'K', 0}));
  EXPECT_FALSE(Contains(Shown(key), Bytes{'K', 'K'}));
  SS_CMD_SET_HASHED_ACCESS_KEY hashed;
  std::memset(hashed.accessKey.bytes, 'H', sizeof(hashed.accessKey.bytes));
  EXPECT_FALSE(Contains(Shown(hashed), Bytes{'H', 'H'}));
  EXPECT_FALSE(Contains(Shown(hashed), Bytes{'4', 0, '8', 0, '4', 0, '8', 0}));  // 0x48 as text
}

Bytes Counting(size_t n) {
  Bytes b(n);
  // Neighbouring bytes differ, so a shifted or swapped byte shows in a comparison. For 32 bytes
  // the values run from 0x40 to 0x5F; beyond 192 bytes they would wrap to 0.
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(0x40 + i);
  return b;
}

// The hash travels as its 32 bytes inside the member record, with no record header of its own.
TEST(AccessKey, TheHashTravelsRaw) {
  SS_CMD_SET_HASHED_ACCESS_KEY command;
  const Bytes bytes = Counting(32);
  std::memcpy(command.accessKey.bytes, bytes.data(), 32);
  const Bytes written = Write(command);
  EXPECT_TRUE(written ==
              Stream<SS_CMD_SET_HASHED_ACCESS_KEY>(Member("accessKey", "TInternalHash", bytes)));

  SS_OUT_GET_HASHED_ACCESS_KEY reply;
  ASSERT_EQ(Read(Stream<SS_OUT_GET_HASHED_ACCESS_KEY>(Member("accessKey", "TInternalHash", bytes)),
                 reply),
            Status(kStatusOk));
  EXPECT_EQ(std::memcmp(reply.accessKey.bytes, bytes.data(), 32), 0);
}

// The key's 32 bytes travel one after the other; a shorter entry keeps what it holds and
// leaves zeros after it.
TEST(AccessKey, FullAndShortKeyEntries) {
  const struct { size_t length; } cases[] = {{32}, {5}, {0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    const Bytes given = Counting(c.length);
    SS_CMD_SET_ACCESS_KEY key;
    // The fill makes leftovers visible: with a 5-byte entry the key must become 0x40 to 0x44
    // followed by 27 zeros, and those zeros can come only from the read.
    std::memset(key.accessKey, 0xFF, sizeof(key.accessKey));
    ASSERT_EQ(Read(Stream<SS_CMD_SET_ACCESS_KEY>(Member("accessKey", "char", given)), key),
              Status(kStatusOk));
    Bytes expected = given;
    expected.resize(32, 0);
    EXPECT_TRUE(Bytes(key.accessKey, key.accessKey + 32) == expected);
  }
  SS_CMD_SET_ACCESS_KEY full;
  const Bytes bytes = Counting(32);
  std::memcpy(full.accessKey, bytes.data(), 32);
  EXPECT_TRUE(Write(full) == Stream<SS_CMD_SET_ACCESS_KEY>(Member("accessKey", "char", bytes)));
}

TEST(ServerJournal, RecordsKeepTheirOrderAndAResetReleasesThem) {
  using Ptr = TPtr<TSSJrnRecSerial>;
  test::HeapProbe heap;
  {
    SS_OUT_GET_SS_JRN reply;
    // The counts are in neither rising nor falling order, so a list that sorted its records would
    // not pass for one that keeps their order.
    for (uint32_t count : {3u, 1u, 2u}) {
      Ptr* holder = New<Ptr>();
      ASSERT_NE(holder, nullptr);
      *holder = new (std::nothrow) TSSJrnRecSerial;
      (*holder)->jrnCount = count;
      ASSERT_EQ(reply.ssJournals.Append(holder), Status(kStatusOk));
    }
    SS_OUT_GET_SS_JRN back;
    ASSERT_EQ(Read(Write(reply), back), Status(kStatusOk));
    ASSERT_EQ(back.ssJournals.count(), 3u);
    EXPECT_EQ((*back.ssJournals.GetAt(0))->jrnCount, 3u);
    EXPECT_EQ((*back.ssJournals.GetAt(1))->jrnCount, 1u);
    EXPECT_EQ((*back.ssJournals.GetAt(2))->jrnCount, 2u);

    const TSSJrnRecSerial* kept = reply.ssJournals.GetAt(0)->get();
    // This second reference raises the count to 2 and keeps the record alive through the reset.
    // Without it, the raw pointer would dangle when the count is read again.
    const Ptr other = *reply.ssJournals.GetAt(0);
    EXPECT_EQ(internal::RefCount(*kept), 2);
    ASSERT_EQ(test::Reset(reply), Status(kStatusOk));
    EXPECT_EQ(reply.ssJournals.count(), 0u);
    EXPECT_EQ(internal::RefCount(*kept), 1);  // only `other` holds it now
  }
  // The replies and the extra reference are gone by now, so a holder or journal record that nobody
  // released would still be counted here.
  EXPECT_EQ(heap.live_blocks(), 0u);
}

}  // namespace
}  // namespace zt
