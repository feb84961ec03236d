/*
 * Checks the messages for crypto providers, remote administration, system commands and registry
 * browsing. Fixed-size blocks are filled by Pattern and must cross the wire byte for byte, alone
 * or in a list, while strings and numbers go through a round trip with Write and Read. Expected
 * streams are built by hand where the layout itself matters, and malformed lists must be refused.
 * Records with secrets are built in storage owned by the test, to be examined after their
 * destructor.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "support/record_io.h"
#include "support/value_probes.h"
#include "support/wire_builder.h"
#include "zt/records/control/service_tools.h"
#include "zt/zt.h"

namespace zt {

using internal::MemberKey;

namespace {

using test::Bytes;
using test::operator+;
using test::Entry;
using test::EntryOf;
using test::Read;
using test::Stream;
using test::U32;
using test::Utf16z;
using test::Words;
using test::Write;

template <class Block>
Block Pattern(uint8_t seed) {
  Block block;
  for (size_t i = 0; i < sizeof(block.bytes); ++i) {
    // The sum wraps to a byte: seed 5 starts at 155, and at index 15 it reaches 155 + 105 = 260,
    // stored as 4. Blocks made with seeds 1, 2 and 3 differ at each index, so swapped blocks are
    // noticed.
    block.bytes[i] = static_cast<uint8_t>(seed * 31 + i * 7);
  }
  return block;
}

// A reply whose list holds raw blocks of one unregistered type.
template <class Reply, class Block>
void ExpectRawBlockList(ZtListZtNew<Block> Reply::*list, const char* name, const char* type) {
  SCOPED_TRACE(name);
  Reply reply;
  Bytes raw;
  for (uint8_t seed : {1, 2, 3}) {
    const Block block = Pattern<Block>(seed);
    ASSERT_EQ((reply.*list).AppendCopy(&block), Status(kStatusOk));
    // The same bytes are gathered without separators, which gives the expected content of the
    // list's entry.
    raw.insert(raw.end(), block.bytes, block.bytes + sizeof(block.bytes));
  }
  const uint32_t key = MemberKey(name, type);
  const Bytes written = Write(reply);
  // Four words precede the blocks: the list's tag, the count 3 and two zeros. The last zero marks
  // the elements as raw, so no type hash is given for them.
  EXPECT_EQ(written, Stream<Reply>(Entry(key, Words({(reply.*list).tag(), 3, 0, 0}) + raw)));

  Reply back;
  ASSERT_EQ(Read(written, back), Status(kStatusOk));
  ASSERT_EQ((back.*list).count(), 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    // Block i starts at sizeof(Block) * i in the gathered bytes, so the order of the list is
    // checked along with its content.
    EXPECT_EQ(
        std::memcmp((back.*list).GetAt(i)->bytes, raw.data() + sizeof(Block) * i, sizeof(Block)), 0)
        << i;
  }

  // A header that claims typed elements is refused, whatever hash it names; so is data that
  // ends before the third block.
  const Bytes typed = Words({0, 3, 0, 1}) + raw;
  const Bytes typed_named = Words({0, 3, NameHash(type), 1}) + raw;
  // One byte is missing at the very end, so the first two blocks are complete and the size check
  // has to cover the third.
  const Bytes shorter = Words({0, 3, 0, 0}) + Bytes(raw.begin(), raw.end() - 1);
  for (const Bytes* bad : {&typed, &typed_named, &shorter}) {
    Reply target;
    EXPECT_EQ(Read(Stream<Reply>(Entry(key, *bad)), target), Status(kStatusBadData));
  }
}

TEST(CryptoProviders, ProviderAndAlgorithmListsTravelAsRawBlocks) {
  // The pointer to member supplies both the reply type and the block type. The names are passed as
  // text because the key is computed from their spelling, which must match the registration.
  ExpectRawBlockList(&CTLS_OUT_GET_CAPI_PROVLIST::cryptoProvList, "cryptoProvList",
                     "ZtListZtNew<TCryptoProviderInfo>");
  ExpectRawBlockList(&CTLS_OUT_CAPI_ALLOWEDHASHLIST::outAllowedHashList, "outAllowedHashList",
                     "ZtListZtNew<TPROV_ENUMALGS_EX>");
}

TEST(CryptoProviders, ContextTravelsAsItsFortyEightBytesUnchanged) {
  const TCryptoProviderApi context = Pattern<TCryptoProviderApi>(5);
  const Bytes raw(context.bytes, context.bytes + 48);
  const uint32_t key = MemberKey("mCProvApi", "TCryptoProviderApi");

  CTLS_OUT_CAPI_INITPROV init;
  init.mCProvApi = context;
  CTLS_IN_CAPI_RELEASEPROV release;
  release.mCProvApi = context;
  CTLS_IN_CAPI_ENCRYPT encrypt;
  encrypt.mCProvApi = context;
  // The length 5 leaves out the literal's terminator; the buffer holds data, not a string.
  ASSERT_EQ(encrypt.pInOutDataBuffer.AssignBytes("plain", 5), Status(kStatusOk));

  struct Case {
    const char* name;
    void* record;
    void* target;
  };
  CTLS_OUT_CAPI_INITPROV init_back;
  CTLS_IN_CAPI_RELEASEPROV release_back;
  CTLS_IN_CAPI_ENCRYPT encrypt_back;
  const Case cases[] = {{"CTLS_OUT_CAPI_INITPROV", &init, &init_back},
                        {"CTLS_IN_CAPI_RELEASEPROV", &release, &release_back},
                        {"CTLS_IN_CAPI_ENCRYPT", &encrypt, &encrypt_back}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The record is an untyped pointer here, so the name has to match the object behind it.
    const Bytes written = Write(c.record, c.name);
    EXPECT_EQ(EntryOf(written, key), Entry(key, raw));
    ASSERT_EQ(Read(written, c.target, c.name), Status(kStatusOk));
    // Comparing from the start of the record works because the context is the first member in
    // these three messages. A member put before it would break this line.
    EXPECT_EQ(std::memcmp(c.target, &context, 48), 0);
  }
  EXPECT_TRUE(encrypt_back.pInOutDataBuffer == encrypt.pInOutDataBuffer);

  // The decryption request reads what the encryption request writes, member for member.
  const Bytes members = Write(encrypt);
  CTLS_IN_CAPI_DECRYPT decrypt;
  // The entries keep their keys while the header becomes that of the decryption request; a member
  // renamed in one of the two would no longer arrive.
  ASSERT_EQ(Read(Stream<CTLS_IN_CAPI_DECRYPT>(Bytes(members.begin() + 16, members.end())), decrypt),
            Status(kStatusOk));
  EXPECT_EQ(std::memcmp(&decrypt.mCProvApi, &context, 48), 0);
  EXPECT_TRUE(decrypt.pInOutDataBuffer == encrypt.pInOutDataBuffer);
}

TEST(CryptoProviders, ProviderNameAlwaysTravelsAsOneHundredTwentyEightCodeUnits) {
  CTLS_GET_CAPI_ALLOWEDHASHLIST request;
  test::SetWideField(request.inCryptoProvName, u"Prov");
  request.inAlgoId = 0x8004;
  const uint32_t key = MemberKey("inCryptoProvName", "WCHAR");
  const Bytes entry = EntryOf(Write(request), key);
  // 8 bytes come before the value, then 128 * 2 = 256 bytes of text, however short the name is.
  ASSERT_EQ(entry.size(), 8u + 256u);
  EXPECT_EQ(Bytes(entry.begin() + 8, entry.begin() + 16), (Bytes{'P', 0, 'r', 0, 'o', 0, 'v', 0}));
  // "Prov" takes 8 of the 256 bytes, which leaves 248 that must be zero.
  EXPECT_TRUE(test::IsZero(entry.data() + 16, 248));

  // An entry with fewer code units fills those and leaves the rest zero.
  CTLS_GET_CAPI_ALLOWEDHASHLIST target;
  // The field is full beforehand, so an x left behind the two characters that arrive would be
  // seen.
  test::SetWideField(target.inCryptoProvName, std::u16string(128, u'x'));
  ASSERT_EQ(Read(Stream<CTLS_GET_CAPI_ALLOWEDHASHLIST>(
                     Entry(key, Bytes{'A', 0, 'B', 0}) +
                     Entry(MemberKey("inAlgoId", "ALG_ID"), U32(0x800C))),
                 target),
            Status(kStatusOk));
  // 2 characters from the entry and 126 zeros make up the 128.
  EXPECT_EQ(test::WideField(target.inCryptoProvName), u"AB" + std::u16string(126, u'\0'));
  EXPECT_EQ(target.inAlgoId, 0x800Cu);
}

TEST(CryptoProviders, InitialisationCarriesTheWholeKeyItem) {
  TZTRmvKeyListItm key;
  key.fUseCryptoProvider = 1;
  key.provType = 24;
  test::SetWideField(key.provName, u"Enhanced RSA and AES");
  key.idAlgo = 0x6610;
  key.idHash = 0x800C;
  CTLS_IN_CAPI_INITPROV init;
  init.rmvKeyItm = key;
  CTLS_IN_CAPI_INITPROV back;
  ASSERT_EQ(Read(Write(init), back), Status(kStatusOk));
  const TZTRmvKeyListItm got = back.rmvKeyItm;
  EXPECT_EQ(got.fUseCryptoProvider, 1);
  EXPECT_EQ(DWORD{got.provType}, 24u);
  EXPECT_EQ(test::WideText(got.provName), u"Enhanced RSA and AES");
  EXPECT_EQ(ALG_ID{got.idAlgo}, 0x6610u);
  EXPECT_EQ(ALG_ID{got.idHash}, 0x800Cu);

  // Without the item in the stream the request holds an all-zero item.
  ASSERT_EQ(Read(Stream<CTLS_IN_CAPI_INITPROV>({}), back), Status(kStatusOk));
  EXPECT_TRUE(test::IsZero(&back.rmvKeyItm, sizeof(back.rmvKeyItm)));
}

TEST(RemoteAdministration, StartRequestRoundTripsAndWipesThePassword) {
  alignas(CTLS_START_REMOTE_ADMIN) unsigned char storage[sizeof(CTLS_START_REMOTE_ADMIN)];
  auto* start = new (storage) CTLS_START_REMOTE_ADMIN;
  start->noEmptyFieldsFromSession = 1;
  // The login data is prepared in a local record and assigned as a whole, because the member
  // itself is not aligned inside the request.
  TZtUserAuthInfo user;
  test::SetWideField(user.name, u"admin");
  test::SetWideField(user.pwd, u"s3cret");
  start->authInfo = user;
  start->luid.LowPart = 0x3E7;
  // Negative values here and in the id show that the sign survives the trip.
  start->luid.HighPart = -1;
  start->id = -42;

  CTLS_START_REMOTE_ADMIN back;
  ASSERT_EQ(Read(Write(*start), back), Status(kStatusOk));
  EXPECT_EQ(back.noEmptyFieldsFromSession, 1);
  const TZtUserAuthInfo back_user = back.authInfo;  // the member lies at an odd offset
  EXPECT_EQ(test::WideText(back_user.name), u"admin");
  // EXPECT_TRUE keeps the password out of the message when the comparison fails.
  EXPECT_TRUE(test::WideText(back_user.pwd) == u"s3cret");
  // EXPECT_EQ takes its arguments by reference. The braces give it an aligned temporary instead of
  // a reference into the packed record.
  EXPECT_EQ(DWORD{back.luid.LowPart}, 0x3E7u);
  EXPECT_EQ(LONG{back.luid.HighPart}, -1);
  EXPECT_EQ(int64_t{back.id}, -42);

  start->~CTLS_START_REMOTE_ADMIN();
  const unsigned char* pwd =
      storage + offsetof(CTLS_START_REMOTE_ADMIN, authInfo) + offsetof(TZtUserAuthInfo, pwd);
  EXPECT_TRUE(test::IsZero(pwd, 64));
}

// Registry paths and command lines are only carried: they come back exactly as sent.
TEST(ServiceTools, PathsAndCommandLinesAreCarriedAsTheyAre) {
  CTLS_SYSTEM_CMD_EXECUTE command;
  // Quotes, an ampersand, a variable and a pipe: characters that a command shell would interpret
  // and the record must not touch.
  ASSERT_EQ(command.cmd.Assign(u"cmd /c \"del C:\\x\" & echo %PATH% | more"), Status(kStatusOk));
  // The command is the sole entry of the stream, and its text is compared unit by unit with no
  // escaping added.
  EXPECT_EQ(Write(command), Stream<CTLS_SYSTEM_CMD_EXECUTE>(
                                Entry(MemberKey("cmd", "ZTUString"), Utf16z(command.cmd.c_str()))));
  CTLS_SYSTEM_CMD_EXECUTE command_back;
  ASSERT_EQ(Read(Write(command), command_back), Status(kStatusOk));
  EXPECT_EQ(std::u16string(command_back.cmd.c_str()), std::u16string(command.cmd.c_str()));

  CTL_OUT_SYSTEM_CMD_EXECUTE result;
  result.retValue = -1;
  result.errnoValue = 2;
  CTL_OUT_SYSTEM_CMD_EXECUTE result_back;
  ASSERT_EQ(Read(Write(result), result_back), Status(kStatusOk));
  EXPECT_EQ(int32_t{result_back.retValue}, -1);
  EXPECT_EQ(int32_t{result_back.errnoValue}, 2);

  CTLS_GET_REGISTRY_VALUES_LIST values;
  ASSERT_EQ(values.key.Assign(u"HKEY_LOCAL_MACHINE"), Status(kStatusOk));
  // The dots must come back as they are; a reader that resolved the path would return a different
  // key.
  ASSERT_EQ(values.subKey.Assign(u"SOFTWARE\\..\\..\\SAM"), Status(kStatusOk));
  // The star is likewise plain text to the record and is not expanded.
  ASSERT_EQ(values.value.Assign(u"*"), Status(kStatusOk));
  CTLS_GET_REGISTRY_VALUES_LIST values_back;
  ASSERT_EQ(Read(Write(values), values_back), Status(kStatusOk));
  EXPECT_EQ(std::u16string(values_back.subKey.c_str()), u"SOFTWARE\\..\\..\\SAM");
  EXPECT_EQ(std::u16string(values_back.value.c_str()), u"*");
}

TEST(RegistryBrowsing, ErrorCodeFollowsTheList) {
  CTLS_OUT_REGISTRY_KEYS_LIST keys;
  TZtRegKeyInfo key;
  ASSERT_EQ(key.name.Assign(u"Software"), Status(kStatusOk));
  key.childs = 1;
  ASSERT_EQ(keys.regList.AppendCopy(&key), Status(kStatusOk));
  keys.winError = 259;
  const Bytes written = Write(keys);
  const uint32_t list_key = MemberKey("regList", "ZtListZtNew<TZtRegKeyInfo>");
  const Bytes list = EntryOf(written, list_key);
  // An empty result would mean that no entry has this key, and the positions computed from its
  // size below would then be meaningless.
  ASSERT_FALSE(list.empty());
  // The list entry comes first, the error code right after it.
  EXPECT_EQ(Bytes(written.begin() + 16, written.begin() + 16 + list.size()), list);
  // The remainder has to equal the error code's entry exactly, so nothing may follow it. A member
  // added to the reply, or a changed order, shows up here.
  EXPECT_EQ(Bytes(written.begin() + 16 + list.size(), written.end()),
            Entry(MemberKey("winError", "DWORD"), U32(259)));

  CTLS_OUT_REGISTRY_KEYS_LIST back;
  ASSERT_EQ(Read(written, back), Status(kStatusOk));
  ASSERT_EQ(back.regList.count(), 1u);
  EXPECT_EQ(back.regList.GetAt(0)->name, key.name);
  EXPECT_EQ(back.regList.GetAt(0)->childs, 1);
  EXPECT_EQ(back.winError, 259u);

  CTLS_OUT_REGISTRY_VALUES_LIST values;
  TZtRegValueInfo value;
  ASSERT_EQ(value.name.Assign(u"Path"), Status(kStatusOk));
  value.type = 2;
  // The values list has another element type but the same member name, so its key differs from
  // that of the keys list.
  ASSERT_EQ(values.regList.AppendCopy(&value), Status(kStatusOk));
  CTLS_OUT_REGISTRY_VALUES_LIST values_back;
  ASSERT_EQ(Read(Write(values), values_back), Status(kStatusOk));
  ASSERT_EQ(values_back.regList.count(), 1u);
  EXPECT_EQ(values_back.regList.GetAt(0)->type, 2u);
}

}  // namespace
}  // namespace zt
