// Reading a stream into a record that already holds another gives what reading it into a new
// record gives, for every registered type: the same status and, written back, the same bytes.
// The streams are the type's default record and filled ones, and each is read over every one
// of them, with the plans on and off. The filled ones differ where a held element wrongly kept
// would show: containers holding more elements than the next stream sends, or empty ones,
// members left out, elements' raw values and list tags away from their defaults, texts of one
// length and of many.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/any_record.h"
#include "support/catalogue_fill.h"
#include "support/guid_sources.h"
#include "support/plans.h"
#include "support/record_io.h"
#include "zt/core/endian.h"
#include "zt/zt.h"

namespace zt {

using internal::Load32LE;

namespace {

using test::AnyRecord;
using test::Bytes;

struct NamedStream {
  const char* name;
  Bytes bytes;
};

// The fills besides the default record. Sizes stay small: the test reads every type's streams
// over one another, twice, and runs under the sanitizers as well.
struct Fill {
  const char* name;
  test::FillSizes sizes;
};
const Fill kFills[] = {
    {"filled (texts of 20, containers of 10)", {.text_length = 20, .elements = 10}},
    {"filled (texts of 7, containers of 3)", {.text_length = 7, .elements = 3}},
    {"filled with every third member left out",
     {.text_length = 20, .elements = 10, .leave_out = 3}},
    {"filled with raw values of their own and texts of many lengths",
     {.text_length = 12, .elements = 4, .raw_from = 0x51, .varied_texts = true}},
    {"filled with 3 empty elements", {.text_length = 7, .elements = 3, .empty_elements = true}},
    {"filled with 1 element, every second member left out, raw values of their own",
     {.text_length = 3, .elements = 1, .leave_out = 2, .raw_from = 0x71}},
};

// Where two writes of a record first differ, by offset and by the top-level entry that
// holds it, never by content: a record may hold a secret.
std::string WhereTheyDiffer(const ZtStructRegBase& type, const Bytes& a, const Bytes& b) {
  // Past the two headers, whose checksum and length differ whenever anything else does.
  size_t at = 16;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  std::ostringstream out;
  out << "bytes differ from offset " << at << " (sizes " << a.size() << " and " << b.size() << ")";
  for (size_t p = 16; p + 8 <= a.size();) {
    const uint32_t length = Load32LE(a.data() + p);
    if (length < 8) break;
    if (at < p + length) {
      const uint32_t key = Load32LE(a.data() + p + 4);
      const char* entry = "an unknown entry";
      for (const ZtMemberInfo& m : type.members()) {
        if (m.key() == key) entry = m.name();
      }
      for (const ZtStructInfo& base : type.bases()) {
        if (base.base->hash() == key) entry = base.base->name();
      }
      out << ", in the entry of " << entry << " at " << p;
      break;
    }
    p += length;
  }
  return out.str();
}

std::string Hex(Status s) {
  std::ostringstream out;
  out << "0x" << std::hex << s.code();
  return out.str();
}

void EveryTypeReadsOverAsItReadsNew(bool plans) {
  const test::SameGuid same_guid;  // GUID members default to a new identifier each time
  const test::UsingPlans using_plans(plans);
  const TypeRegistry& registry = Registry();
  const test::Catalogue catalogue = test::CatalogueOf(registry);
  std::vector<test::Filler> fillers;
  for (const Fill& fill : kFills) fillers.emplace_back(catalogue, fill.sizes);

  std::vector<std::string> failures;
  size_t streams = 0, pairs = 0, unfilled = 0;
  for (const test::Shape& shape : catalogue.shapes) {
    const ZtStructRegBase& type = *shape.type;
    const char* const name = type.name();

    std::vector<NamedStream> candidates;
    {
      AnyRecord record(type);
      ASSERT_EQ(registry.DeserializeByName(record.get(), nullptr, name), Status(kStatusOk)) << name;
      candidates.push_back({"the default record", test::Write(record.get(), name, registry)});
    }
    for (size_t k = 0; k < fillers.size(); ++k) {
      std::optional<Bytes> bytes = fillers[k].Stream(shape);
      if (bytes) {
        candidates.push_back({kFills[k].name, std::move(*bytes)});
      } else {
        ++unfilled;
      }
    }
    // A type without containers or texts fills to the same bytes more than once.
    std::vector<NamedStream> inputs;
    for (NamedStream& s : candidates) {
      bool seen = false;
      for (const NamedStream& earlier : inputs) seen = seen || earlier.bytes == s.bytes;
      if (!seen) inputs.push_back(std::move(s));
    }

    // Each stream read into a new record, and written back.
    std::vector<Status> new_status;
    std::vector<Bytes> new_bytes;
    for (const NamedStream& s : inputs) {
      AnyRecord record(type);
      new_status.push_back(test::Read(s.bytes, record.get(), name, registry));
      new_bytes.push_back(test::Write(record.get(), name, registry));
      if (new_status.back().failed()) {
        failures.push_back(std::string(name) + ": " + s.name + " refused by a new record (" +
                           Hex(new_status.back()) + ")");
      }
    }
    streams += inputs.size();

    // Each read over a record that first read one of the streams.
    for (size_t first = 0; first < inputs.size(); ++first) {
      for (size_t second = 0; second < inputs.size(); ++second) {
        AnyRecord record(type);
        const Status before = test::Read(inputs[first].bytes, record.get(), name, registry);
        const Status status = test::Read(inputs[second].bytes, record.get(), name, registry);
        const Bytes written = test::Write(record.get(), name, registry);
        ++pairs;
        std::string fault;
        if (status != new_status[second]) {
          fault = "status " + Hex(status) + " where a new record gives " + Hex(new_status[second]);
        } else if (status.ok() && written != new_bytes[second]) {
          fault = WhereTheyDiffer(type, new_bytes[second], written);
        }
        if (!fault.empty()) {
          failures.push_back(std::string(name) + ": " + inputs[second].name + " read over " +
                             inputs[first].name + " (that read gave " + Hex(before) +
                             "): " + fault);
        }
      }
    }
  }

  std::ostringstream report;
  for (size_t k = 0; k < failures.size() && k < 20; ++k) report << "\n  " << failures[k];
  EXPECT_TRUE(failures.empty()) << failures.size() << " faults in " << streams << " streams and "
                                << pairs << " reads over (plans " << (plans ? "on" : "off")
                                << "):" << report.str();
  EXPECT_EQ(unfilled, 0u) << "streams of some types took no filled form";
}

TEST(CatalogueReads, ReadOverGivesTheReadIntoANewRecordWithPlans) {
  EveryTypeReadsOverAsItReadsNew(true);
}

TEST(CatalogueReads, ReadOverGivesTheReadIntoANewRecordWithoutPlans) {
  EveryTypeReadsOverAsItReadsNew(false);
}

}  // namespace
}  // namespace zt
