// Holders registered before the types they hold: refused until the held type is found first.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "support/bytes.h"
#include "support/hash_twin.h"
#include "zt/core/array.h"
#include "zt/core/binary_array.h"
#include "zt/core/ptr_list.h"
#include "zt/core/refcount.h"
#include "zt/core/wide_string.h"
#include "zt/serializer/members/builder.h"

namespace zt {

// The held types: each holds a string, so neither travels as its bytes.
struct RoText {
  ZTUString text;
  uint32_t number = 0;
};
struct RoShared : Referenceable {
  ZTUString text;
  uint32_t number = 0;
};

// One holder for each way a record type is held.
struct RoNested {
  uint32_t head = 0;
  RoText inner;
};
struct RoFixed {
  uint32_t head = 0;
  RoText inner[2];
};
struct RoArray {
  uint32_t head = 0;
  ZtArray<RoText> items;
};
struct RoList {
  uint32_t head = 0;
  ZtListZtNew<RoText> items;
};
struct RoPtr {
  uint32_t head = 0;
  TPtr<RoShared> shared;
};

// Another C++ type, registered under the held type's name or a hash twin of it.
struct RoOther {
  uint32_t value = 0;
};

ZT_RECORD_TYPE(RoText);
ZT_RECORD_TYPE(RoShared);
ZT_RECORD_TYPE(RoNested);
ZT_RECORD_TYPE(RoFixed);
ZT_RECORD_TYPE(RoArray);
ZT_RECORD_TYPE(RoList);
ZT_RECORD_TYPE(RoPtr);

ZT_DESCRIBE(RoText) {
  ZT_MEMBER(text, "ZTUString");
  ZT_MEMBER(number, "DWORD");
}
ZT_DESCRIBE(RoShared) {
  ZT_MEMBER(text, "ZTUString");
  ZT_MEMBER(number, "DWORD");
}
ZT_DESCRIBE(RoNested) {
  ZT_MEMBER(head, "DWORD");
  ZT_MEMBER(inner, "RoText");
}
ZT_DESCRIBE(RoFixed) {
  ZT_MEMBER(head, "DWORD");
  ZT_MEMBER(inner, "RoText");
}
ZT_DESCRIBE(RoArray) {
  ZT_MEMBER(head, "DWORD");
  ZT_MEMBER(items, "ZtArray<RoText>");
}
ZT_DESCRIBE(RoList) {
  ZT_MEMBER(head, "DWORD");
  ZT_MEMBER(items, "ZtListZtNew<RoText>");
}
ZT_DESCRIBE(RoPtr) {
  ZT_MEMBER(head, "DWORD");
  ZT_MEMBER(shared, "TPtr<RoShared>");
}

namespace {

using test::Bytes;
using test::Content;

template <class T>
void FillText(T& record, const char16_t* text, uint32_t number) {
  ASSERT_EQ(record.text.Assign(text), Status(kStatusOk));
  record.number = number;
}

// Each case: a holder, the type it holds, their names, and a holder with a record in it.
struct Nested {
  using Holder = RoNested;
  using Held = RoText;
  static constexpr const char* kHolderName = "RoNested";
  static constexpr const char* kHeldName = "RoText";
  static void Fill(RoNested& r) {
    r.head = 5;
    FillText(r.inner, u"nested", 1);
  }
};
struct FixedArray {
  using Holder = RoFixed;
  using Held = RoText;
  static constexpr const char* kHolderName = "RoFixed";
  static constexpr const char* kHeldName = "RoText";
  static void Fill(RoFixed& r) {
    r.head = 5;
    FillText(r.inner[1], u"second", 2);
  }
};
struct Array {
  using Holder = RoArray;
  using Held = RoText;
  static constexpr const char* kHolderName = "RoArray";
  static constexpr const char* kHeldName = "RoText";
  static void Fill(RoArray& r) {
    r.head = 5;
    RoText item;
    FillText(item, u"element", 3);
    ASSERT_EQ(r.items.Append(item), Status(kStatusOk));
  }
};
struct PointerList {
  using Holder = RoList;
  using Held = RoText;
  static constexpr const char* kHolderName = "RoList";
  static constexpr const char* kHeldName = "RoText";
  static void Fill(RoList& r) {
    r.head = 5;
    RoText* item = nullptr;
    ASSERT_EQ(r.items.AppendNew(&item), Status(kStatusOk));
    FillText(*item, u"element", 4);
  }
};
struct SharedPointer {
  using Holder = RoPtr;
  using Held = RoShared;
  static constexpr const char* kHolderName = "RoPtr";
  static constexpr const char* kHeldName = "RoShared";
  static void Fill(RoPtr& r) {
    r.head = 5;
    r.shared = new (std::nothrow) RoShared;
    ASSERT_NE(r.shared.get(), nullptr);
    FillText(*r.shared, u"pointee", 5);
  }
};

// What one registration step registers: the holder, another C++ type under a name of the held
// type's hash, or the held type under its own name.
enum class Step { kHolder, kOther, kHeld };

struct Order {
  const char* what;
  std::vector<Step> steps;
  size_t travels_from;  // the steps after which the holder travels; 0 for never
};

// Orders that register the holder before the held type. Where another C++ type came first
// under the held type's hash, the held type counts as not registered for good: registering it
// later under its own name changes nothing. Where it came after, the held type stays found.
const Order kOrders[] = {
    {"holder, other, held", {Step::kHolder, Step::kOther, Step::kHeld}, 0},
    {"other, holder, held", {Step::kOther, Step::kHolder, Step::kHeld}, 0},
    {"holder, held", {Step::kHolder, Step::kHeld}, 2},
    {"holder, held, other", {Step::kHolder, Step::kHeld, Step::kOther}, 2},
};

template <class Case>
class RegistrationOrder : public ::testing::Test {
 protected:
  using Holder = typename Case::Holder;
  using Held = typename Case::Held;

  RegistrationOrder() {
    Case::Fill(filled_);
    primed_.head = 77;
    sound_.Register<Held>();
    sound_.Register<Holder>();
    new_bytes_ = SoundBytes(Holder());
    filled_bytes_ = SoundBytes(filled_);
    primed_bytes_ = SoundBytes(primed_);
  }

  // What a registry that holds the held type writes for `record`.
  Bytes SoundBytes(const Holder& record) const {
    ZtBinaryArray out;
    EXPECT_EQ(sound_.Serialize(record, &out), Status(kStatusOk));
    return Content(out);
  }

  static void Apply(TypeRegistry& registry, Step step, const std::string& other_name) {
    switch (step) {
      case Step::kHolder:
        registry.Register<Holder>();
        return;
      case Step::kOther:
        registry.Register<RoOther>(other_name.c_str(), [](RecordBuilder<RoOther>& b) {
          b.Member(&RoOther::value, "value", "DWORD");
        });
        return;
      case Step::kHeld:
        registry.Register<Held>();
        return;
    }
  }

  // Every write, read and reset refused before anything is touched: a new holder and a filled
  // one written typed and by name, the buffer keeping its bytes and cursor; the sound streams
  // of both read into a primed holder, which keeps what it held, the stream its cursor.
  void ExpectRefused(const TypeRegistry& registry) const {
    const Holder blank;
    for (const Holder* record : {&blank, &filled_}) {
      SCOPED_TRACE(record == &blank ? "new holder" : "filled holder");
      const Bytes prefix = {9, 8, 7};
      for (const bool by_name : {false, true}) {
        SCOPED_TRACE(by_name ? "write by name" : "typed write");
        ZtBinaryArray out;
        ASSERT_EQ(out.AssignBytes(prefix.data(), static_cast<uint32_t>(prefix.size())),
                  Status(kStatusOk));
        const uint32_t cursor = by_name ? 1 : 3;
        out.SetCursor(cursor);
        const Status status = by_name ? registry.SerializeByName(record, &out, Case::kHolderName)
                                      : registry.Serialize(*record, &out);
        EXPECT_EQ(status, Status(kStatusBadData));
        EXPECT_EQ(Content(out), prefix);
        EXPECT_EQ(out.cursor(), cursor);
      }
    }
    for (const Bytes* sent : {&new_bytes_, &filled_bytes_}) {
      SCOPED_TRACE(sent == &new_bytes_ ? "stream of a new holder" : "stream of a filled holder");
      for (const bool by_name : {false, true}) {
        SCOPED_TRACE(by_name ? "read by name" : "typed read");
        Bytes stream = *sent;
        ZtBinaryArray in;
        in.Attach(stream.data(), static_cast<uint32_t>(stream.size()));
        Holder back;
        back.head = primed_.head;
        const Status status = by_name ? registry.DeserializeByName(&back, &in, Case::kHolderName)
                                      : registry.Deserialize(&back, &in);
        EXPECT_EQ(status, Status(kStatusBadData));
        EXPECT_EQ(in.cursor(), 0u);
        EXPECT_EQ(SoundBytes(back), primed_bytes_);
      }
    }
    Holder reset;
    reset.head = primed_.head;
    EXPECT_EQ(registry.ResetToDefaults(&reset), Status(kStatusBadData));
    EXPECT_EQ(SoundBytes(reset), primed_bytes_);
  }

  // A new holder and a filled one written as the sound registry writes them, typed and by
  // name, and read back to the same.
  void ExpectTravels(const TypeRegistry& registry) const {
    const Holder blank;
    for (const Holder* record : {&blank, &filled_}) {
      SCOPED_TRACE(record == &blank ? "new holder" : "filled holder");
      const Bytes& expected = record == &blank ? new_bytes_ : filled_bytes_;
      for (const bool by_name : {false, true}) {
        SCOPED_TRACE(by_name ? "by name" : "typed");
        ZtBinaryArray out;
        const Status wrote = by_name ? registry.SerializeByName(record, &out, Case::kHolderName)
                                     : registry.Serialize(*record, &out);
        ASSERT_EQ(wrote, Status(kStatusOk));
        EXPECT_EQ(Content(out), expected);
        out.SetCursor(0);
        Holder back;
        back.head = primed_.head;
        const Status read = by_name ? registry.DeserializeByName(&back, &out, Case::kHolderName)
                                    : registry.Deserialize(&back, &out);
        ASSERT_EQ(read, Status(kStatusOk));
        EXPECT_EQ(SoundBytes(back), expected);
      }
    }
  }

  TypeRegistry sound_;
  Holder filled_;
  Holder primed_;  // what a holder read into holds before the read
  Bytes new_bytes_;
  Bytes filled_bytes_;
  Bytes primed_bytes_;
};

struct CaseNames {
  template <class Case>
  static std::string GetName(int) {
    return Case::kHolderName;
  }
};
using Cases = ::testing::Types<Nested, FixedArray, Array, PointerList, SharedPointer>;
TYPED_TEST_SUITE(RegistrationOrder, Cases, CaseNames);

// Checked after every step of every order, with the other type under the held type's own name
// and under a hash twin of it.
TYPED_TEST(RegistrationOrder, AHolderTravelsOnlyOnceItsHeldTypeIsFirstUnderItsHash) {
  const std::string held_name = TypeParam::kHeldName;
  for (const std::string& other_name : {held_name, test::HashTwin(held_name)}) {
    SCOPED_TRACE("other type under " + other_name);
    ASSERT_EQ(NameHash(other_name.c_str()), NameHash(held_name.c_str()));
    for (const Order& order : kOrders) {
      SCOPED_TRACE(order.what);
      TypeRegistry registry;
      for (size_t done = 1; done <= order.steps.size(); ++done) {
        SCOPED_TRACE("after step " + std::to_string(done));
        this->Apply(registry, order.steps[done - 1], other_name);
        if (order.travels_from != 0 && done >= order.travels_from) {
          this->ExpectTravels(registry);
        } else {
          this->ExpectRefused(registry);
        }
      }
    }
  }
}

}  // namespace
}  // namespace zt
