// Strings that hold a zero code unit travel as every reader takes them: the text before that
// unit, then one zero. Each form is written holding such a text and compared with the same
// value holding only the text before the unit, then read back.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "support/bytes.h"
#include "support/plans.h"
#include "support/wire_builder.h"
#include "zt/serializer/members/builder.h"
#include "zt/zt.h"

namespace zt {

struct ZuEntry {
  uint32_t id = 0;
  ZTUString name;
};
// Only raw members and strings, more of them than the plans measure from their own list.
struct ZuTexts {
  uint16_t head = 0;
  ZTUString a;
  ZTUPath b;
  ZTUString c;
  ZTUString d;
  ZTUString e;
  uint32_t tail = 0;
};
// Every member form a string takes.
struct ZuRecord {
  uint32_t head = 0;
  ZTUString text;
  ZTUPath path;
  ZtSecretString secret;
  ZTUString names[2];
  ZtArray<ZTUString> array;
  ZtListZtNew<ZTUString> list;
  ZtStringList strings;
  ZuTexts texts;
  ZtListZtNew<ZuEntry> entries;
  uint32_t tail = 0;
};
ZT_RECORD_TYPE(ZuEntry);
ZT_RECORD_TYPE(ZuTexts);
ZT_RECORD_TYPE(ZuRecord);
ZT_DESCRIBE(ZuEntry) {
  ZT_MEMBER(id, "DWORD");
  ZT_MEMBER(name, "ZTUString");
}
ZT_DESCRIBE(ZuTexts) {
  ZT_MEMBER(head, "WORD");
  ZT_MEMBER(a, "ZTUString");
  ZT_MEMBER(b, "ZTUPath");
  ZT_MEMBER(c, "ZTUString");
  ZT_MEMBER(d, "ZTUString");
  ZT_MEMBER(e, "ZTUString");
  ZT_MEMBER(tail, "DWORD");
}
ZT_DESCRIBE(ZuRecord) {
  ZT_MEMBER(head, "DWORD");
  ZT_MEMBER(text, "ZTUString");
  ZT_MEMBER(path, "ZTUPath");
  ZT_MEMBER(secret, "ZTUString");
  ZT_MEMBER(names, "ZTUString");
  ZT_MEMBER(array, "ZtArray<ZTUString>");
  ZT_MEMBER(list, "ZtListZtNew<ZTUString>");
  ZT_MEMBER(strings, "ZtStringList");
  ZT_MEMBER(texts, "ZuTexts");
  ZT_MEMBER(entries, "ZtListZtNew<ZuEntry>");
  ZT_MEMBER(tail, "DWORD");
}

namespace {

using namespace std::string_view_literals;
using test::Bytes;
using test::Content;
using test::Member;
using test::operator+;

// Zero units first, inside, several, and past the pieces a scan takes at once; then texts
// without one, whose bytes stay as they were.
constexpr std::u16string_view kTexts[] = {
    u"ab\0cd"sv,
    u"\0hidden"sv,
    u"several\0zero\0units"sv,
    u"twenty units of text\0and what follows"sv,
    u"nine unit\0s"sv,
    u"no zero unit"sv,
    u""sv,
};

std::u16string_view Cut(std::u16string_view text) { return text.substr(0, text.find(u'\0')); }

uint32_t ByteLength(std::u16string_view text) { return static_cast<uint32_t>(2 * text.size()); }

ZTUString Str(std::u16string_view text) {
  ZTUString s;
  EXPECT_EQ(s.Assign(text.data(), ByteLength(text)), Status(kStatusOk));
  return s;
}

// Every value holds `text`; containers hold it, then "x".
void Fill(ZTUString& value, std::u16string_view text) {
  ASSERT_EQ(value.Assign(text.data(), ByteLength(text)), Status(kStatusOk));
}
void Fill(ZtSecretString& value, std::u16string_view text) {
  ASSERT_EQ(value.Assign(text.data(), ByteLength(text)), Status(kStatusOk));
}
void Fill(ZtArray<ZTUString>& value, std::u16string_view text) {
  ASSERT_EQ(value.Append(Str(text)), Status(kStatusOk));
  ASSERT_EQ(value.Append(Str(u"x")), Status(kStatusOk));
}
void Fill(ZtListZtNew<ZTUString>& value, std::u16string_view text) {
  for (const ZTUString& s : {Str(text), Str(u"x")}) {
    ASSERT_EQ(value.AppendCopy(&s), Status(kStatusOk));
  }
}
void Fill(ZuEntry& entry, std::u16string_view text) {
  entry.id = 0x1D;
  Fill(entry.name, text);
}
void Fill(ZuTexts& texts, std::u16string_view text) {
  texts.head = 0x4EAD;
  for (ZTUString* s : {&texts.a, static_cast<ZTUString*>(&texts.b), &texts.c, &texts.d, &texts.e}) {
    Fill(*s, text);
  }
  texts.tail = 0x7A11;
}
void Fill(ZuRecord& record, std::u16string_view text) {
  record.head = 0x4EAD;
  Fill(record.text, text);
  Fill(record.path, text);
  Fill(record.secret, text);
  Fill(record.names[0], text);
  Fill(record.names[1], u"x");
  Fill(record.array, text);
  Fill(record.list, text);
  Fill(record.strings, text);
  Fill(record.texts, text);
  for (std::u16string_view t : {text, u"x"sv}) {
    ZuEntry entry;
    Fill(entry, t);
    ASSERT_EQ(record.entries.AppendCopy(&entry), Status(kStatusOk));
  }
  record.tail = 0x7A11;
}

// The texts a value holds, in order.
std::vector<std::u16string> Held(const ZTUString& s) {
  return {std::u16string(s.c_str(), s.size())};
}
std::vector<std::u16string> Held(const ZtSecretString& s) {
  return {std::u16string(s.c_str(), s.size())};
}
std::vector<std::u16string> Held(const ZtArray<ZTUString>& array) {
  std::vector<std::u16string> out;
  for (const ZTUString& s : array) out.emplace_back(s.c_str(), s.size());
  return out;
}
std::vector<std::u16string> Held(const ZtListZtNew<ZTUString>& list) {
  std::vector<std::u16string> out;
  for (const ZTUString* s : list) out.emplace_back(s->c_str(), s->size());
  return out;
}

// Written with a buffer and measured without one: both agree.
template <class V>
Bytes Encode(const TypeRegistry& registry, const V& value) {
  uint32_t measured = 0;
  EXPECT_EQ(WriteValue(registry, nullptr, &measured, value), Status(kStatusOk));
  ZtBinaryArray out;
  EXPECT_EQ(WriteValue(registry, &out, nullptr, value), Status(kStatusOk));
  EXPECT_EQ(out.size(), measured);
  return Content(out);
}

// `value` holding `text` is written as the same value holding the text before its first zero
// unit, and reads back as that, the stream read to its end.
template <class V>
void ExpectWrittenCut(const TypeRegistry& registry, const char* form, std::u16string_view text) {
  SCOPED_TRACE(form);
  // A secret's bytes and text never reach a failure message.
  constexpr bool kSecret = std::is_same_v<V, ZtSecretString>;
  V value, cut;
  Fill(value, text);
  Fill(cut, Cut(text));
  Bytes bytes = Encode(registry, value);
  EXPECT_TRUE(bytes == Encode(registry, cut)) << "the stream differs from the text cut at zero";
  V back;
  ZtBinaryArray in;
  in.Attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
  ASSERT_EQ(ReadValue(registry, &in, back), Status(kStatusOk));
  EXPECT_EQ(in.cursor(), bytes.size());
  if constexpr (kSecret) {
    EXPECT_TRUE(Held(back) == Held(cut)) << "the secret read is not the text cut at zero";
  } else {
    EXPECT_EQ(Held(back), Held(cut));
  }
}

TEST(ZeroUnitStrings, ValuesAndContainersTravelAsTheTextBeforeTheUnit) {
  const TypeRegistry registry;
  for (size_t i = 0; i < std::size(kTexts); ++i) {
    SCOPED_TRACE(i);
    ExpectWrittenCut<ZTUString>(registry, "ZTUString", kTexts[i]);
    ExpectWrittenCut<ZTUPath>(registry, "ZTUPath", kTexts[i]);
    ExpectWrittenCut<ZtSecretString>(registry, "ZtSecretString", kTexts[i]);
    ExpectWrittenCut<ZtArray<ZTUString>>(registry, "ZtArray<ZTUString>", kTexts[i]);
    ExpectWrittenCut<ZtListZtNew<ZTUString>>(registry, "ZtListZtNew<ZTUString>", kTexts[i]);
    ExpectWrittenCut<ZtStringList>(registry, "ZtStringList", kTexts[i]);
  }
  // The stream the fault was seen on: the second string follows the first, cut at its zero.
  ZtArray<ZTUString> two;
  Fill(two, u"ab\0cd"sv);
  const Bytes bytes = Encode(registry, two);
  EXPECT_EQ(Bytes(bytes.begin() + 12, bytes.end()), (Bytes{'a', 0, 'b', 0, 0, 0, 'x', 0, 0, 0}));
}

// A record's bytes, written through the plans or member by member.
template <class R>
Bytes WriteRecord(const TypeRegistry& registry, const R& record, bool plans) {
  const test::UsingPlans using_plans(plans);
  ZtBinaryArray out;
  EXPECT_EQ(registry.Serialize(record, &out), Status(kStatusOk));
  return Content(out);
}

// A record of R whose strings hold `text` is written both ways as the record holding the
// texts cut at zero, and reads back both ways as that record.
template <class R>
void ExpectRecordWrittenCut(const TypeRegistry& registry, std::u16string_view text) {
  R record, cut;
  Fill(record, text);
  Fill(cut, Cut(text));
  const Bytes expected = WriteRecord(registry, cut, true);
  // The record holds a secret: its bytes are compared, never printed.
  for (const bool plans : {true, false}) {
    SCOPED_TRACE(plans ? "plans" : "member by member");
    Bytes bytes = WriteRecord(registry, record, plans);
    ASSERT_TRUE(bytes == expected) << "the stream differs from the record cut at zero";
    EXPECT_TRUE(WriteRecord(registry, cut, plans) == expected);
    R back;
    {
      const test::UsingPlans using_plans(plans);
      ZtBinaryArray in;
      in.Attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
      ASSERT_EQ(registry.Deserialize(&back, &in), Status(kStatusOk));
      EXPECT_EQ(in.cursor(), bytes.size());
    }
    EXPECT_TRUE(WriteRecord(registry, back, true) == expected) << "read back otherwise";
    if constexpr (std::is_same_v<R, ZuRecord>) {
      EXPECT_EQ(Held(back.text), Held(cut.text));
      EXPECT_EQ(Held(back.names[1]), std::vector<std::u16string>{u"x"});
      EXPECT_EQ(Held(back.array), Held(cut.array));
      EXPECT_EQ(Held(back.list), Held(cut.list));
      EXPECT_EQ(Held(back.strings), Held(cut.strings));
      EXPECT_TRUE(back.secret == cut.secret);
      ASSERT_EQ(back.entries.count(), 2u);
      EXPECT_EQ(Held(back.entries.GetAt(1)->name), std::vector<std::u16string>{u"x"});
      EXPECT_EQ(back.tail, 0x7A11u);
    }
  }
}

// The records holding strings, in `registry`.
void RegisterRecords(TypeRegistry& registry) {
  registry.Register<ZuEntry>();
  registry.Register<ZuTexts>();
  registry.Register<ZuRecord>();
}

TEST(ZeroUnitStrings, RecordMembersTravelAsTheTextBeforeTheUnitBothWays) {
  TypeRegistry registry;
  RegisterRecords(registry);
  for (size_t i = 0; i < std::size(kTexts); ++i) {
    SCOPED_TRACE(i);
    ExpectRecordWrittenCut<ZuEntry>(registry, kTexts[i]);
    ExpectRecordWrittenCut<ZuTexts>(registry, kTexts[i]);
    ExpectRecordWrittenCut<ZuRecord>(registry, kTexts[i]);
  }
}

// A record's bytes written into a buffer whose block holds 0xFF bytes from an earlier content,
// kept by a reset that does not free it.
template <class R>
Bytes WriteOverOldBytes(const TypeRegistry& registry, const R& record, bool plans) {
  const test::UsingPlans using_plans(plans);
  const Bytes old(4096, 0xFF);
  ZtBinaryArray out;
  EXPECT_EQ(out.AssignBytes(old.data(), static_cast<uint32_t>(old.size())), Status(kStatusOk));
  out.Reset(false);
  const uint8_t* const block = out.data();
  EXPECT_EQ(registry.Serialize(record, &out), Status(kStatusOk));
  EXPECT_EQ(out.data(), block);  // written over the old bytes, not into a new block
  return Content(out);
}

// A record written over old bytes has each string's terminating unit, whatever the text:
// every byte of the record is written, none left as the buffer held it.
TEST(ZeroUnitStrings, RecordsWrittenOverOldBytesEndEveryString) {
  TypeRegistry registry;
  RegisterRecords(registry);
  for (size_t i = 0; i < std::size(kTexts); ++i) {
    SCOPED_TRACE(i);
    ZuEntry entry;
    Fill(entry, kTexts[i]);
    const Bytes expected =
        test::Stream<ZuEntry>(Member("id", "DWORD", test::U32(0x1D)) +
                              Member("name", "ZTUString", test::Utf16z(Cut(kTexts[i]))));
    ZuRecord record;
    Fill(record, kTexts[i]);
    for (const bool plans : {true, false}) {
      SCOPED_TRACE(plans ? "plans" : "member by member");
      EXPECT_EQ(WriteOverOldBytes(registry, entry, plans), expected);
      // The record holds a secret: its bytes are compared, never printed.
      EXPECT_TRUE(WriteOverOldBytes(registry, record, plans) == WriteRecord(registry, record, true))
          << "the record written over old bytes differs from the one written into a new buffer";
    }
  }
}

}  // namespace
}  // namespace zt
