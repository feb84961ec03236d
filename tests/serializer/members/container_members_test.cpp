// Container and fixed-array members: their entries on the wire, defaults and whole records.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "support/bytes.h"
#include "support/heap_probe.h"
#include "zt/core/binary_array.h"
#include "zt/core/hash_map.h"
#include "zt/core/linked_list.h"
#include "zt/core/ptr_list.h"
#include "zt/core/refcount.h"
#include "zt/core/wide_string.h"
#include "zt/serializer/members/builder.h"
#include "zt/serializer/registry/serializer_access.h"

namespace zt {

using internal::Load32LE;
using internal::MemberKey;
using internal::Store32LE;

// On the wire an item with a one-letter name takes 32 bytes as a list element: 8 for the record
// head, 8 + 4 for the id entry and 8 + 4 for the name entry, whose value is one UTF-16 unit and
// its terminator. The size sums in ElementsNeverComeFromBeyondTheirEntry rest on this.
struct CmItem {
  uint32_t id = 0;
  ZTUString name;
};
struct CmShared : Referenceable {
  uint32_t v = 0;
};
// The links come from the list_node base, so a list or a map bucket takes the node object itself,
// made with new, and not a copy of it.
struct CmNode : list_node<CmNode>, HeapAllocated {
  uint32_t v = 0;
};
using CmMap = ZtHashMap<CmNode, ZTUString, 64, 0, linked_list<CmNode>, ZtNodeOwnership::kOwnsNodes>;

// The containers and arrays lie between two plain words, so a whole-record round trip that loses
// its place among them also shows up in tail.
struct CmHolder {
  uint32_t head = 0;
  ZtListZtNew<CmItem> items;
  ZtArray<CmItem> records;
  ZtArray<uint32_t> words;
  ZtStringList names;
  ZtListZtNew<TPtr<CmShared>> journal;
  TPtr<CmShared> shared;
  linked_list<CmNode> nodes;
  CmMap stats;
  uint32_t fixed_words[19] = {};
  char16_t path[256] = {};
  char16_t code[4] = {};
  ZtListZtNew<CmItem> subjects[3];
  uint32_t tail = 0;
};

ZT_RECORD_TYPE(CmItem);
ZT_RECORD_TYPE(CmShared);
ZT_RECORD_TYPE(CmNode);
ZT_RECORD_TYPE(CmHolder);

ZT_DESCRIBE(CmItem) {
  ZT_MEMBER(id, "DWORD");
  ZT_MEMBER(name, "ZTUString");
}
ZT_DESCRIBE(CmShared) { ZT_MEMBER(v, "DWORD"); }
ZT_DESCRIBE(CmNode) { ZT_MEMBER(v, "DWORD"); }
// The type text is hashed together with the name into the member's key, so it is part of the wire
// format: words is a uint32_t array in C++ but travels as "ZtArray<unsigned long>". Changing a
// text here changes the key that peers compare.
ZT_DESCRIBE(CmHolder) {
  ZT_MEMBER(head, "DWORD");
  ZT_MEMBER(items, "ZtListZtNew<CmItem>");
  ZT_MEMBER(records, "ZtArray<CmItem>");
  ZT_MEMBER(words, "ZtArray<unsigned long>");
  ZT_MEMBER(names, "ZtStringList");
  ZT_MEMBER(journal, "ZtListZtNew<TPtr<CmShared>>");
  ZT_MEMBER(shared, "PCmShared");
  ZT_MEMBER(nodes, "linked_list<CmNode,0>");
  ZT_MEMBER(stats, "CmMap");
  // Fill sets every byte, not every element, so each word of the default reads 0x11111111.
  ZT_MEMBER(fixed_words, "DWORD", Fill{0x11});
  ZT_MEMBER(path, "WCHAR");
  ZT_MEMBER(code, "wchar_t");
  // A default can also be a function that gets the whole record. The unary plus turns the
  // captureless lambda into a plain function pointer.
  ZT_MEMBER(
      subjects, "CmItem", +[](CmHolder& r) {
        for (ZtListZtNew<CmItem>& list : r.subjects) list = ZtListZtNew<CmItem>();
      });
  // The stated default differs from the initializer 0 in the struct, so a test can tell a reset
  // record from a freshly constructed one.
  ZT_MEMBER(tail, "DWORD", 7);
}

namespace {

using test::Bytes;
using test::Content;
using test::Words;
using test::operator+;

// The helper returns void because the fatal ASSERT macros need that. A failed one leaves only this
// helper, and the calling test runs on. AppendCopy is needed since item is gone when the helper
// returns.
void AddItem(ZtListZtNew<CmItem>& list, uint32_t id, const char16_t* name) {
  CmItem item;
  item.id = id;
  ASSERT_EQ(item.name.Assign(name), Status(kStatusOk));
  ASSERT_EQ(list.AppendCopy(&item), Status(kStatusOk));
}

// Each test gets its own registry holding the holder and its element types, so nothing is
// registered process-wide and no state passes between tests.
class ContainerMembers : public ::testing::Test {
 protected:
  ContainerMembers() {
    registry_.Register<CmItem>();
    registry_.Register<CmShared>();
    registry_.Register<CmNode>();
    registry_.Register<CmHolder>();
  }
  // An unknown name is recorded as a failure, and the first member is returned so that the
  // reference stays valid and the test can go on.
  const ZtMemberInfo& Member(const char* name) {
    for (const ZtMemberInfo& m : registry_.FindType("CmHolder")->members()) {
      if (std::string_view(m.name()) == name) return m;
    }
    ADD_FAILURE() << name;
    return registry_.FindType("CmHolder")->members()[0];
  }
  // The member's entry, checked against what measuring gives.
  Bytes Entry(const char* name, const CmHolder& rec) {
    // The same write runs twice: without a buffer it only adds the size to measured, and with one
    // it produces the bytes. Both must agree, since a length taken from measuring would otherwise
    // not match what is written.
    const ZtMemberInfo& m = Member(name);
    uint32_t measured = 0;
    EXPECT_EQ(internal::SerializerAccess::WriteMember(m, &rec, nullptr, &measured),
              Status(kStatusOk));
    ZtBinaryArray out;
    EXPECT_EQ(internal::SerializerAccess::WriteMember(m, &rec, &out, nullptr), Status(kStatusOk));
    EXPECT_EQ(out.size(), measured) << name;
    // The size check keeps the two loads within the buffer when a write produced less than an
    // entry head. The first word is the length of the whole entry, head included, and the second
    // is the key.
    if (out.size() >= 8) {
      EXPECT_EQ(Load32LE(out.data()), out.size()) << name;
      EXPECT_EQ(Load32LE(out.data() + 4), m.key()) << name;
    }
    return Content(out);
  }
  TypeRegistry registry_;
};

TEST_F(ContainerMembers, EntriesAreTheEntryHeadAroundTheCodec) {
  CmHolder rec;
  const uint32_t item = NameHash("CmItem"), node = NameHash("CmNode");
  struct Case {
    const char* member;
    Bytes value;  // after the entry head
  };
  // Even empty containers write a head naming their element type by its hash. The map's last word
  // is 64, the bucket count in its type, and a null pointer still writes its type's hash and two
  // bytes.
  const Case cases[] = {
      {"items", Words({0, 0, item, 1})}, {"records", Words({0, item, 1})},
      {"words", Words({0, 0, 0})},       {"names", Words({0, 0, 0, 0})},
      {"journal", Words({0, 0, 0, 0})},  {"shared", Words({NameHash("CmShared")}) + Bytes{1, 1}},
      {"nodes", Words({0, node, 1})},    {"stats", Words({0, node, 1, 64})},
  };
  for (const Case& c : cases) {
    const Bytes entry = Entry(c.member, rec);
    // The first 8 bytes are the entry head, which Entry has already compared with the size and the
    // key.
    EXPECT_EQ(Bytes(entry.begin() + 8, entry.end()), c.value) << c.member;
  }
  EXPECT_EQ(Entry("items", rec).size(), 24u);
  EXPECT_EQ(Entry("records", rec).size(), 20u);

  ASSERT_EQ(rec.words.Append(1), Status(kStatusOk));
  ASSERT_EQ(rec.words.Append(2), Status(kStatusOk));
  // The length 0x1C is 28: the 8-byte entry head, three words of array head starting with the
  // count 2, and the two elements.
  EXPECT_EQ(Entry("words", rec),
            (Words({0x1C, MemberKey("words", "ZtArray<unsigned long>"), 2, 0, 0, 1, 2})));
}

TEST_F(ContainerMembers, FixedArraysAreOneEntryOfEveryElement) {
  CmHolder rec;
  for (uint32_t i = 0; i < 19; ++i) rec.fixed_words[i] = i;
  rec.path[0] = u'C';
  rec.code[0] = u'a';
  rec.code[1] = u'b';
  struct Case {
    const char* member;
    size_t size;
  };
  // Each size is 8 for one shared head plus all elements, used or not: 19 * 4 = 76, 256 * 2 = 512,
  // 4 * 2 = 8, and three empty lists of 16 bytes each.
  for (const Case& c : {Case{"fixed_words", 84}, Case{"path", 520}, Case{"code", 16},
                        Case{"subjects", 8 + 3 * 16}}) {
    EXPECT_EQ(Entry(c.member, rec).size(), c.size) << c.member;
  }
  EXPECT_EQ(Entry("code", rec),
            (Words({16, MemberKey("code", "wchar_t")}) + Bytes{0x61, 0, 0x62, 0, 0, 0, 0, 0}));
  // The key is made from the element type's name without the array length, which lets peers with
  // another N recognise the same member.
  EXPECT_EQ(Member("subjects").key(), MemberKey("subjects", "CmItem"));
}

// A peer with a smaller N sends fewer lists, one with a larger N more: the member reads what
// it can hold and the rest keeps the default.
TEST_F(ContainerMembers, FixedArraysOfListsMeetPeersWithAnotherN) {
  const ZtMemberInfo& subjects = Member("subjects");
  // Builds the entry a peer with the given number of lists would send: the lists are written one
  // after another, then put behind a head whose length counts its own 8 bytes. Ids 100 + i and
  // tags i show later which list landed in which slot.
  auto entry_of = [&](uint32_t lists) {
    Bytes value;
    for (uint32_t i = 0; i < lists; ++i) {
      ZtListZtNew<CmItem> list;
      AddItem(list, 100 + i, u"s");
      list.SetTag(i);
      ZtBinaryArray out;
      EXPECT_EQ(WriteList(registry_, &out, nullptr, list), Status(kStatusOk));
      value = value + Content(out);
    }
    return Words({8 + static_cast<uint32_t>(value.size()), subjects.key()}) + value;
  };
  struct Case {
    uint32_t sent;
    uint32_t filled;
  };
  for (const Case& c : {Case{2, 2}, Case{3, 3}, Case{5, 3}}) {
    // The two bytes after the entry must stay unread. With five lists sent, the reader has to skip
    // the last two and still stop exactly before them.
    Bytes bytes = entry_of(c.sent) + Bytes{0xEE, 0xEE};
    ZtBinaryArray in;
    in.Attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
    CmHolder rec;
    // The last slot starts out filled, so the case with two lists shows that a slot the peer did
    // not send is reset and does not keep old content.
    AddItem(rec.subjects[2], 9, u"old");
    ASSERT_EQ(internal::SerializerAccess::ReadMember(subjects, &rec, &in), Status(kStatusOk));
    EXPECT_EQ(in.cursor(), bytes.size() - 2);
    for (uint32_t i = 0; i < 3; ++i) {
      if (i < c.filled) {
        ASSERT_EQ(rec.subjects[i].count(), 1u);
        EXPECT_EQ(rec.subjects[i].GetAt(0)->id, 100 + i);
        EXPECT_EQ(rec.subjects[i].tag(), i);
      } else {
        EXPECT_EQ(rec.subjects[i].count(), 0u) << "default for list " << i;
      }
    }
  }
}

// Nothing inside an entry reads past it: a count larger than the entry holds fails even
// when what follows the entry would read as elements.
TEST_F(ContainerMembers, ElementsNeverComeFromBeyondTheirEntry) {
  CmHolder rec;
  AddItem(rec.items, 1, u"a");
  AddItem(rec.items, 2, u"b");
  const Bytes entry = Entry("items", rec);
  // Both names have one letter, so the elements are equally long: the entry has 88 bytes, and
  // without the entry head of 8 and the list head of 16 that leaves 32 for each.
  const size_t one_element = (entry.size() - 8 - 16) / 2;
  // Claim both elements in an entry that holds one; the second one follows the entry.
  Bytes bytes = entry;
  // The length drops from 88 to 56 while the list's count still says 2. The second element's bytes
  // remain in the buffer right behind the entry, so only a check against the entry's end can
  // refuse them.
  Store32LE(bytes.data(), static_cast<uint32_t>(entry.size() - one_element));
  ZtBinaryArray in;
  in.Attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
  CmHolder back;
  EXPECT_EQ(internal::SerializerAccess::ReadMember(Member("items"), &back, &in),
            Status(kStatusBadData));

  // The same for a fixed array: its last list may not borrow from the next entry.
  CmHolder fixed;
  AddItem(fixed.subjects[0], 1, u"a");
  Bytes f = Entry("subjects", fixed);
  // One list with one item: the list head, the record head, the id entry and the name entry, 48
  // bytes in all.
  const uint32_t first_list = 16 + 8 + 12 + 12;
  // The entry now ends 4 bytes early, at 52, which leaves the value of the first item's name just
  // outside it.
  Store32LE(f.data(), 8 + first_list - 4);
  ZtBinaryArray fin;
  fin.Attach(f.data(), static_cast<uint32_t>(f.size()));
  EXPECT_EQ(internal::SerializerAccess::ReadMember(Member("subjects"), &back, &fin),
            Status(kStatusBadData));
}

TEST_F(ContainerMembers, MissingMembersTakeTheirDefaults) {
  CmHolder rec;
  // Members are moved away from their defaults first, so that the checks after the reset cannot
  // pass on values that were simply never touched.
  AddItem(rec.items, 1, u"a");
  ASSERT_EQ(rec.words.Append(5), Status(kStatusOk));
  rec.shared = new (std::nothrow) CmShared;
  rec.nodes.PushBack(new (std::nothrow) CmNode);
  rec.stats.Bucket(4)->PushBack(new (std::nothrow) CmNode);
  AddItem(rec.subjects[1], 2, u"b");
  rec.fixed_words[3] = 3;
  ASSERT_EQ(registry_.ResetToDefaults(&rec), Status(kStatusOk));
  EXPECT_EQ(rec.items.count(), 0u);
  EXPECT_EQ(rec.words.count(), 0);
  EXPECT_EQ(rec.shared.get(), nullptr);
  EXPECT_TRUE(rec.nodes.IsEmpty());
  EXPECT_EQ(rec.stats.Count(), 0);
  EXPECT_EQ(rec.stats.BucketCount(), 64);
  EXPECT_EQ(rec.subjects[1].count(), 0u);
  EXPECT_EQ(rec.fixed_words[3], 0x11111111u);
  EXPECT_EQ(rec.tail, 7u);
}

TEST_F(ContainerMembers, AWholeRecordRoundTrips) {
  CmHolder rec;
  rec.head = 1;
  AddItem(rec.items, 10, u"ten");
  CmItem r;
  r.id = 20;
  ASSERT_EQ(r.name.Assign(u"twenty"), Status(kStatusOk));
  ASSERT_EQ(rec.records.Append(r), Status(kStatusOk));
  ASSERT_EQ(rec.words.Append(30), Status(kStatusOk));
  ZTUString name;
  ASSERT_EQ(name.Assign(u"forty"), Status(kStatusOk));
  ASSERT_EQ(rec.names.AppendCopy(&name), Status(kStatusOk));
  // Append takes over the pointer given to it, unlike AppendCopy, so the element is made on the
  // heap with New and is not deleted by the test.
  TPtr<CmShared>* holder = New<TPtr<CmShared>>();
  ASSERT_NE(holder, nullptr);
  *holder = new (std::nothrow) CmShared;
  (*holder)->v = 50;
  ASSERT_EQ(rec.journal.Append(holder), Status(kStatusOk));
  rec.shared = new (std::nothrow) CmShared;
  rec.shared->v = 60;
  CmNode* node = new (std::nothrow) CmNode;
  node->v = 70;
  rec.nodes.PushBack(node);
  CmNode* stat = new (std::nothrow) CmNode;
  stat->v = 80;
  rec.stats.Bucket(9)->PushBack(stat);
  // The last slot of each fixed array is set, so an array cut short on the way would be noticed.
  rec.fixed_words[18] = 90;
  rec.path[255] = u'z';
  AddItem(rec.subjects[2], 100, u"hundred");
  rec.tail = 110;

  ZtBinaryArray bytes;
  ASSERT_EQ(registry_.Serialize(rec, &bytes), Status(kStatusOk));
  // Reading starts at the cursor, so it goes back to the start of what was just written.
  bytes.SetCursor(0);
  CmHolder back;
  ASSERT_EQ(registry_.Deserialize(&back, &bytes), Status(kStatusOk));
  EXPECT_EQ(back.head, 1u);
  ASSERT_EQ(back.items.count(), 1u);
  EXPECT_EQ(std::u16string(back.items.GetAt(0)->name.c_str()), u"ten");
  ASSERT_EQ(back.records.count(), 1);
  EXPECT_EQ(std::u16string(back.records[0].name.c_str()), u"twenty");
  ASSERT_EQ(back.words.count(), 1);
  EXPECT_EQ(back.words[0], 30u);
  ASSERT_EQ(back.names.count(), 1u);
  EXPECT_EQ(std::u16string(back.names.GetAt(0)->c_str()), u"forty");
  ASSERT_EQ(back.journal.count(), 1u);
  EXPECT_EQ((*back.journal.GetAt(0))->v, 50u);
  EXPECT_EQ(back.shared->v, 60u);
  ASSERT_FALSE(back.nodes.IsEmpty());
  EXPECT_EQ(back.nodes.begin()->v, 70u);
  ASSERT_FALSE(back.stats.Bucket(9)->IsEmpty());
  EXPECT_EQ(back.stats.Bucket(9)->begin()->v, 80u);
  EXPECT_EQ(back.fixed_words[18], 90u);
  EXPECT_EQ(back.path[255], u'z');
  ASSERT_EQ(back.subjects[2].count(), 1u);
  EXPECT_EQ(back.subjects[2].GetAt(0)->id, 100u);
  EXPECT_EQ(back.tail, 110u);

  // Written again, the record gives the same bytes.
  ZtBinaryArray again;
  ASSERT_EQ(registry_.Serialize(back, &again), Status(kStatusOk));
  EXPECT_EQ(Content(again), Content(bytes));
}

// Records copy themselves member-wise: their lists, arrays, pointers and maps are values.
struct CmCopyable {
  ZtListZtNew<CmItem> items;
  ZtStringList names;
  ZtArray<CmItem> records;
  TPtr<CmShared> shared;
  CmMap stats;
};

TEST_F(ContainerMembers, RecordsCopyTheirContainerMembers) {
  CmCopyable a;
  AddItem(a.items, 1, u"one");
  a.items.SetTag(3);
  ZTUString text;
  ASSERT_EQ(text.Assign(u"n"), Status(kStatusOk));
  ASSERT_EQ(a.names.AppendCopy(&text), Status(kStatusOk));
  ASSERT_EQ(a.records.Append(CmItem{}), Status(kStatusOk));
  a.shared = new (std::nothrow) CmShared;
  CmNode* stat = new (std::nothrow) CmNode;
  stat->v = 4;
  a.stats.Bucket(7)->PushBack(stat);

  // Lists and maps get elements of their own, as the differing addresses below show, while the
  // TPtr copy points to the same object as the source.
  CmCopyable b = a;
  ASSERT_EQ(b.items.count(), 1u);
  EXPECT_NE(b.items.GetAt(0), a.items.GetAt(0));
  EXPECT_EQ(b.items.GetAt(0)->id, 1u);
  EXPECT_EQ(b.items.tag(), 0u);  // a new list's own tag
  EXPECT_EQ(b.names.count(), 1u);
  EXPECT_EQ(b.records.count(), 1);
  EXPECT_EQ(b.shared.get(), a.shared.get());
  ASSERT_FALSE(b.stats.Bucket(7)->IsEmpty());
  EXPECT_NE(&*b.stats.Bucket(7)->begin(), stat);

  CmCopyable c;
  // Assignment must replace the old element yet leave the target's own tag: c ends with the item
  // of a and still has tag 9, not 3.
  c.items.SetTag(9);
  AddItem(c.items, 2, u"two");
  c = a;
  // Assigning through the alias is a self-assignment. A list that cleared itself before copying
  // would end up empty here.
  CmCopyable& same = c;
  c = same;
  ASSERT_EQ(c.items.count(), 1u);
  EXPECT_EQ(c.items.GetAt(0)->id, 1u);
  EXPECT_EQ(c.items.tag(), 9u);
  EXPECT_EQ(c.stats.Count(), 1);
}

}  // namespace
}  // namespace zt
