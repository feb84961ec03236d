// The shape of every registered type, read off its description, and filled streams of any
// type made from its default record. The catalogue benchmark times these streams and the
// tests read them, so both fill every type the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "support/bytes.h"
#include "zt/serializer/registry/record.h"
#include "zt/serializer/registry/type_registry.h"

namespace zt::test {

enum class Kind : uint8_t {
  kFixed32,      // a raw member of 1, 2 or 4 bytes
  kFixed64,      // a raw member of 8 bytes
  kBytes,        // any other raw member
  kText,         // a string member
  kBool,         // a bool
  kRecord,       // a nested record or a base part: its struct record is the entry
  kRecordArray,  // a fixed array of records: struct records inside the entry
  kRecords,      // a container of records
  kScalars,      // a container of numbers
  kTexts,        // a container of strings
  kOpaque,       // anything else: its value bytes
};

struct Field {
  Kind kind;
  uint32_t key;                           // the member key, or a base part's type hash
  const ZtStructRegBase* type = nullptr;  // the nested or element type
  uint32_t element_size = 0;              // kScalars
  uint32_t header_words = 0;              // containers: words before the elements
  uint32_t count_word = 0;
  uint32_t flag_word = 0;
  bool bucketed = false;  // each element after its bucket index
  int number = 0;         // 1 for the first member, on through the members, then the bases
};

struct Shape {
  const ZtStructRegBase* type = nullptr;
  size_t index = 0;  // its place in the registry's order
  std::vector<Field> fields;
  std::unordered_map<uint32_t, size_t> by_key;
};

struct Catalogue {
  std::vector<Shape> shapes;
  std::unordered_map<const ZtStructRegBase*, size_t> index;
  size_t members = 0;
  size_t opaque = 0;

  const Shape& Of(const ZtStructRegBase* type) const { return shapes[index.at(type)]; }
};

// What one member is, from its description.
Field Classify(const TypeRegistry& registry, const ZtMemberInfo& m);

// Every registered type's shape, read off the registry, in registration order.
Catalogue CatalogueOf(const TypeRegistry& registry);

// How full a filled stream is.
struct FillSizes {
  uint32_t text_length = 20;  // every string member and element (the most, with varied_texts)
  uint32_t elements = 10;     // every container that is empty in the default record
  int depth = 2;              // containers inside elements are filled this many levels down
  // When not 0, every leave_out-th member entry from the second on, counted in stream order
  // through nested records and elements, is left out, so that its member takes its default.
  uint32_t leave_out = 0;
  // When not 0, each raw member of a container's element takes the bytes raw_from, raw_from + 1,
  // ... in place of its default's, and each list filled inside an element the tag raw_from.
  // The top-level record and the records nested in it keep their defaults' values: a record
  // read over whose stream lacks one of its members keeps what that member's default keeps (a
  // list's tag, what a nested record's assignment leaves), which only a value other than the
  // default's would show.
  uint8_t raw_from = 0;
  // Texts take the lengths 0 to text_length in turn, in place of text_length each.
  bool varied_texts = false;
  // The elements of containers of records are empty struct records: every member of each
  // takes its default.
  bool empty_elements = false;
};

// Filled streams: a type's default record's bytes with every string made `text_length` long
// (or of the lengths up to it, in turn) and every empty container of records, numbers or
// strings given `elements` elements (themselves filled the same way, down to `depth`), as the
// FillSizes say.
class Filler {
 public:
  explicit Filler(const Catalogue& c, FillSizes sizes = {}) : c_(c), sizes_(sizes) {}

  // The whole top-level stream of the shape's type, filled; nothing where its default
  // record's bytes do not take the form its shape expects.
  std::optional<Bytes> Stream(const Shape& s);

 private:
  bool FillStruct(const Shape& s, const uint8_t* p, const uint8_t* end, int depth, Bytes* out);
  bool FillContainer(const Field& f, const uint8_t* value, const uint8_t* end, int depth,
                     Bytes* out);
  void AppendText(Bytes* out);
  // The entries of a default struct record of `type` (after its header); null where the
  // type's default record cannot be made or written.
  const Bytes* DefaultEntries(const ZtStructRegBase* type);

  const Catalogue& c_;
  FillSizes sizes_;
  uint32_t entries_seen_ = 0;
  uint32_t texts_made_ = 0;
  std::unordered_map<const ZtStructRegBase*, Bytes> defaults_;
};

}  // namespace zt::test
