// Every registered type's shape and its filled streams.
#include "support/catalogue_fill.h"

#include <string>
#include <string_view>
#include <utility>

#include "support/any_record.h"
#include "zt/core/binary_array.h"
#include "zt/core/endian.h"
#include "zt/serializer/registry/crc32.h"

namespace zt::test {

using internal::Load32LE;
using internal::Store32LE;
using internal::Store64LE;

namespace {

// Reads each registered type's description into a Shape, then rewrites the type's default bytes,
// guided by that shape, into a fuller stream. Classify settles a member's kind, falling back on
// the declared spelling for containers, and CatalogueOf collects the results. Stream walks the
// default entries with FillStruct, which hands containers of records, numbers or strings to
// FillContainer; that calls FillStruct again for record elements, one level deeper. The entry and
// text counters run through the whole recursion and restart with each stream, while default
// entries stay cached for the Filler's life.
std::string WithoutSpaces(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c != ' ') out += c;
  }
  return out;
}

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The bytes of a number by its declared spelling; 0 for anything else.
uint32_t ScalarSize(std::string_view spelling) {
  // clang-format off
  static const std::pair<const char*, uint32_t> kSizes[] = {
      {"DWORD", 4},  {"ULONG", 4},         {"unsignedlong", 4}, {"LONG", 4},
      {"long", 4},   {"int", 4},           {"unsignedint", 4},  {"BOOL", 4},
      {"NTSTATUS", 4}, {"uint32_t", 4},    {"int32_t", 4},      {"float", 4},
      {"WORD", 2},   {"unsignedshort", 2}, {"short", 2},        {"WCHAR", 2},
      {"uint16_t", 2}, {"BYTE", 1},        {"unsignedchar", 1}, {"char", 1},
      {"uint8_t", 1}, {"bool", 1},         {"__int64", 8},      {"longlong", 8},
      {"unsigned__int64", 8}, {"ULONGLONG", 8}, {"LONGLONG", 8}, {"__time64_t", 8},
      {"int64_t", 8}, {"uint64_t", 8},     {"double", 8},       {"DWORD64", 8},
  };
  // clang-format on
  for (const auto& [name, size] : kSizes) {
    // The match is exact, so the spelling must arrive with its spaces removed: "unsigned long" is
    // found only as "unsignedlong".
    if (spelling == name) return size;
  }
  return 0;
}

struct ContainerForm {
  uint32_t header_words, count_word, flag_word;
  bool bucketed;
  std::string element;
};

// The containers, recognised by their declared spelling.
std::optional<ContainerForm> ContainerOf(std::string_view declared) {
  const std::string s = WithoutSpaces(declared);
  // Tested before the angle brackets are looked for, since this spelling may have none and would
  // then be turned away as no container.
  if (EndsWith(s, "ZtStringList")) return ContainerForm{4, 1, 3, false, "ZTUString"};
  const size_t lt = s.find('<');
  const size_t gt = s.rfind('>');
  if (lt == std::string::npos || gt == std::string::npos || gt < lt) return std::nullopt;
  const std::string prefix = s.substr(0, lt);
  const std::string args = s.substr(lt + 1, gt - lt - 1);
  // The element is the first template argument, so only a comma outside nested brackets ends it:
  // "Pair<A,B>,C" gives "Pair<A,B>", its first comma being met at depth 1. With no such comma the
  // whole text is the element.
  int depth = 0;
  size_t comma = args.size();
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == '<') ++depth;
    if (args[i] == '>') --depth;
    if (args[i] == ',' && depth == 0) {
      comma = i;
      break;
    }
  }
  std::string element = args.substr(0, comma);
  if (EndsWith(prefix, "ZtArray")) return ContainerForm{3, 0, 2, false, element};
  if (EndsWith(prefix, "ZtListZtNew")) return ContainerForm{4, 1, 3, false, element};
  if (EndsWith(prefix, "linked_list")) return ContainerForm{3, 0, 2, false, element};
  if (prefix.find("HashMap") != std::string::npos) return ContainerForm{4, 0, 2, true, element};
  return std::nullopt;
}

// A type found counts only if its own name equals the one asked for. Otherwise the qualification
// is dropped in one step and the bare name tried: "a::b::C" is looked up whole, then as "C".
const ZtStructRegBase* FindByName(const TypeRegistry& registry, const std::string& name) {
  const ZtStructRegBase* type = registry.FindType(name.c_str());
  if (type != nullptr && name == type->name()) return type;
  const size_t colons = name.rfind("::");
  if (colons != std::string::npos) return FindByName(registry, name.substr(colons + 2));
  return nullptr;
}

void Append32(Bytes* out, uint32_t v) {
  uint8_t b[4];
  Store32LE(b, v);
  out->insert(out->end(), b, b + 4);
}

// The range must not lie inside *out, because insert may move the vector's storage while copying
// from it.
void AppendRange(Bytes* out, const uint8_t* from, const uint8_t* to) {
  out->insert(out->end(), from, to);
}

}  // namespace

Field Classify(const TypeRegistry& registry, const ZtMemberInfo& m) {
  Field f{};
  f.key = m.key();
  if (m.raw_size() != 0) {
    f.kind = m.raw_size() <= 4 ? Kind::kFixed32 : m.raw_size() == 8 ? Kind::kFixed64 : Kind::kBytes;
    return f;
  }
  if (m.is_text()) {
    f.kind = Kind::kText;
    return f;
  }
  if (m.element_hash() != 0) {
    // An element hash marks a list, with the same four-word header ContainerOf gives ZtListZtNew.
    // If the element type is not registered, its records cannot be filled and the member is copied
    // as it is.
    f.type = registry.FindType(m.element_hash());
    f.kind = f.type != nullptr ? Kind::kRecords : Kind::kOpaque;
    f.header_words = 4;
    f.count_word = 1;
    f.flag_word = 3;
    return f;
  }
  if (const ZtStructRegBase* nested = registry.FindType(m.type_hash());
      nested != nullptr && WithoutSpaces(m.type_name()) == nested->name()) {
    f.type = nested;
    // Room for two or more records means an array: with a record size of 24, a member of 72 bytes
    // is an array and one of 24 a single record. A record size of 0 is ruled out first, as any
    // member would pass the comparison.
    f.kind =
        nested->record_size() != 0 && static_cast<uint32_t>(m.size()) >= 2 * nested->record_size()
            ? Kind::kRecordArray
            : Kind::kRecord;
    return f;
  }
  if (std::string_view(m.type_name()) == "bool" && m.size() == 1) {
    f.kind = Kind::kBool;
    return f;
  }
  if (const std::optional<ContainerForm> c = ContainerOf(m.type_name())) {
    f.header_words = c->header_words;
    f.count_word = c->count_word;
    f.flag_word = c->flag_word;
    f.bucketed = c->bucketed;
    if ((f.type = FindByName(registry, c->element)) != nullptr) {
      f.kind = Kind::kRecords;
    } else if ((f.element_size = ScalarSize(c->element)) != 0) {
      f.kind = Kind::kScalars;
    } else if (c->element == "ZTUString" || c->element == "ZTUPath") {
      f.kind = Kind::kTexts;
    } else {
      f.kind = Kind::kOpaque;
    }
    return f;
  }
  f.kind = Kind::kOpaque;
  return f;
}

Catalogue CatalogueOf(const TypeRegistry& registry) {
  Catalogue c;
  for (const auto& type : registry.types()) {
    // The count before the push is the position the shape is about to take, which Catalogue::Of
    // relies on.
    c.index[type.get()] = c.shapes.size();
    Shape s;
    s.type = type.get();
    s.index = c.shapes.size();
    c.shapes.push_back(std::move(s));
  }
  for (Shape& s : c.shapes) {
    int number = 1;
    for (const ZtMemberInfo& m : s.type->members()) {
      Field f = Classify(registry, m);
      f.number = number++;
      ++c.members;
      if (f.kind == Kind::kOpaque) ++c.opaque;
      // emplace keeps the first field when two share a key, so an entry with that key is read as
      // the earlier one.
      s.by_key.emplace(f.key, s.fields.size());
      s.fields.push_back(f);
    }
    for (const ZtStructInfo& b : s.type->bases()) {
      Field f{};
      f.kind = Kind::kRecord;
      f.key = b.base->hash();
      f.type = b.base;
      f.number = number++;
      s.by_key.emplace(f.key, s.fields.size());
      s.fields.push_back(f);
    }
  }
  return c;
}

std::optional<Bytes> Filler::Stream(const Shape& s) {
  const Bytes* entries = DefaultEntries(s.type);
  if (entries == nullptr) return std::nullopt;
  // The top-level header (type hash, checksum), then the struct record's (length, zero).
  Bytes whole(16, 0);
  entries_seen_ = 0;
  texts_made_ = 0;
  if (!FillStruct(s, entries->data(), entries->data() + entries->size(), 0, &whole)) {
    return std::nullopt;
  }
  // The length counts from offset 8 and includes its own header: a stream of 100 bytes stores 92.
  Store32LE(whole.data() + 8, static_cast<uint32_t>(whole.size() - 8));
  Store32LE(whole.data(), s.type->hash());
  // The checksum covers the whole stream with its own four bytes still zero, so it has to come
  // after the length and the hash.
  Store32LE(whole.data() + 4, Crc32(whole.data(), static_cast<uint32_t>(whole.size())));
  return whole;
}

// False where the bytes do not take the shape expected.
bool Filler::FillStruct(const Shape& s, const uint8_t* p, const uint8_t* end, int depth,
                        Bytes* out) {
  while (p < end) {
    if (end - p < 8) return false;
    const uint32_t length = Load32LE(p);
    const uint32_t key = Load32LE(p + 4);
    // An entry's length includes its eight header bytes. The lower bound also keeps the loop
    // moving, since a length of 0 would leave p where it is.
    if (length < 8 || length > static_cast<uint32_t>(end - p)) return false;
    const auto found = s.by_key.find(key);
    if (found == s.by_key.end()) return false;
    // With leave_out 3 the entries counted 1, 4, 7 from zero are dropped; with 1, the remainder 1
    // % 1 is 0 and each entry goes. Entries nested in a dropped one are not counted.
    if (sizes_.leave_out != 0 && entries_seen_++ % sizes_.leave_out == 1 % sizes_.leave_out) {
      p += length;
      continue;
    }
    const Field& f = s.fields[found->second];
    const uint8_t* const value = p + 8;
    const uint8_t* const value_end = p + length;
    // Kept as an offset because out may reallocate as the value grows; the zero length appended
    // next is overwritten once the entry is complete.
    const size_t start = out->size();
    Append32(out, 0);
    Append32(out, key);
    bool ok = true;
    switch (f.kind) {
      case Kind::kText:
        AppendText(out);
        break;
      case Kind::kFixed32:
      case Kind::kFixed64:
      case Kind::kBytes:
        AppendRange(out, value, value_end);
        // Depth is above 0 only inside container elements. The bytes wrap at 256: raw_from 250
        // over eight bytes gives 250 to 255, then 0 and 1.
        if (sizes_.raw_from != 0 && depth > 0) {
          for (size_t k = start + 8; k < out->size(); ++k) {
            (*out)[k] = static_cast<uint8_t>(sizes_.raw_from + (k - start - 8));
          }
        }
        break;
      case Kind::kRecord:
        // Depth is passed on unchanged, since only containers count as levels.
        ok = FillStruct(c_.Of(f.type), value, value_end, depth, out);
        break;
      case Kind::kRecordArray:
        // Each record in the array has its own eight-byte header, copied first and given its new
        // length after its entries are filled.
        for (const uint8_t* q = value; ok && q < value_end;) {
          if (value_end - q < 8 || Load32LE(q) < 8 || Load32LE(q) > value_end - q) return false;
          const size_t at = out->size();
          AppendRange(out, q, q + 8);
          ok = FillStruct(c_.Of(f.type), q + 8, q + Load32LE(q), depth, out);
          Store32LE(out->data() + at, static_cast<uint32_t>(out->size() - at));
          q += Load32LE(q);
        }
        break;
      case Kind::kRecords:
      case Kind::kScalars:
      case Kind::kTexts:
        ok = FillContainer(f, value, value_end, depth, out);
        break;
      default:
        AppendRange(out, value, value_end);
        break;
    }
    if (!ok) return false;
    Store32LE(out->data() + start, static_cast<uint32_t>(out->size() - start));
    p += length;
  }
  return true;
}

bool Filler::FillContainer(const Field& f, const uint8_t* value, const uint8_t* end, int depth,
                           Bytes* out) {
  const uint32_t header = 4 * f.header_words;
  if (static_cast<uint32_t>(end - value) < header) return false;
  // Containers at the depth limit, or already holding elements by default, are copied unchanged.
  // With a depth of 2, those at levels 0 and 1 are filled and those at level 2 are not, which also
  // ends the recursion for a type that contains a list of itself.
  if (depth >= sizes_.depth || Load32LE(value + 4 * f.count_word) != 0) {
    AppendRange(out, value, end);
    return true;
  }
  const size_t at = out->size();
  AppendRange(out, value, value + header);
  Store32LE(out->data() + at + 4 * f.count_word, sizes_.elements);
  // A list's header opens with its tag, before the count.
  if (sizes_.raw_from != 0 && depth > 0 && f.count_word == 1)
    Store32LE(out->data() + at, sizes_.raw_from);
  for (uint32_t k = 0; k < sizes_.elements; ++k) {
    // The bucket index goes before its element: 0, 7, 14 and so on up to 63, then 6 for the
    // eleventh.
    if (f.bucketed) Append32(out, k * 7 % 64);
    if (f.kind == Kind::kRecords) {
      if (Load32LE(value + 4 * f.flag_word) == 0) return false;
      // The pointer stays good while nested calls add to the cache, because an unordered_map does
      // not move its elements on rehashing.
      const Bytes* entries = DefaultEntries(f.type);
      if (entries == nullptr) return false;
      const size_t element = out->size();
      Append32(out, 0);
      Append32(out, 0);
      if (!sizes_.empty_elements &&
          !FillStruct(c_.Of(f.type), entries->data(), entries->data() + entries->size(), depth + 1,
                      out)) {
        return false;
      }
      Store32LE(out->data() + element, static_cast<uint32_t>(out->size() - element));
    } else if (f.kind == Kind::kScalars) {
      uint8_t number[8] = {};
      // Each byte of the number is k + 1 while that stays below 256, so the third element of a
      // four-byte type is 0x03030303.
      Store64LE(number, 0x0101010101010101ull * (k + 1));
      AppendRange(out, number, number + f.element_size);
    } else {
      AppendText(out);
    }
  }
  return true;
}

// UTF-16 code units of a fixed pattern, repeated to the length asked, and the terminator.
void Filler::AppendText(Bytes* out) {
  constexpr std::u16string_view kPattern = u"catalogue text 01234";
  // With varied texts and a text_length of 20, the 21 lengths 0 to 20 come round in turn, across
  // nested records as well.
  const uint32_t length =
      sizes_.varied_texts ? texts_made_++ % (sizes_.text_length + 1) : sizes_.text_length;
  for (uint32_t i = 0; i < length; ++i) {
    const char16_t c = kPattern[i % kPattern.size()];
    out->push_back(static_cast<uint8_t>(c & 0xFF));
    out->push_back(static_cast<uint8_t>(c >> 8));
  }
  out->push_back(0);
  out->push_back(0);
}

// The record is defaulted by reading it with no buffer, written out, and stripped of the 16 header
// bytes that Stream builds afresh. A type with no entries gives a pointer to empty bytes, not
// null. Failures are not cached, so a later call tries again.
const Bytes* Filler::DefaultEntries(const ZtStructRegBase* type) {
  auto found = defaults_.find(type);
  if (found != defaults_.end()) return &found->second;
  const TypeRegistry& registry = type->registry();
  AnyRecord record(*type);
  ZtBinaryArray out;
  if (registry.DeserializeByName(record.get(), nullptr, type->name()).failed() ||
      registry.SerializeByName(record.get(), &out, type->name()).failed() || out.size() < 16) {
    return nullptr;
  }
  return &defaults_.emplace(type, Bytes(out.data() + 16, out.data() + out.size())).first->second;
}

}  // namespace zt::test
