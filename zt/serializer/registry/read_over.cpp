// How a record that a container already holds is read again: the decision, made per type.
#include "zt/serializer/registry/read_over.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "zt/core/heap.h"
#include "zt/platform/alloc.h"
#include "zt/serializer/registry/serializer_access.h"
#include "zt/serializer/registry/type_registry.h"

namespace zt::internal {
namespace {

using Runs = std::vector<std::pair<uint32_t, uint32_t>>;

// What a second new record's storage holds where short uncovered runs lie, before its
// constructor runs: any byte but zero, which the first one's holds.
constexpr unsigned char kFill = 0xA5;

// Adds the bytes that the members of a record of `type` at `offset` cover, its bases' and its
// nested records' members included, to `covered` as [begin, end) pairs, and clears
// `defaults_replace` when one of them takes a default that may keep some of what it held.
// False when a member's read may keep some of it.
bool Cover(const ZtStructRegBase& type, uint32_t offset, Runs* covered, bool* defaults_replace) {
  for (const ZtMemberInfo& m : type.members()) {
    if (!m.read_replaces() || m.offset() < 0 || m.size() < 0) return false;
    if (!m.default_replaces()) *defaults_replace = false;
    const uint32_t at = offset + static_cast<uint32_t>(m.offset());
    const auto size = static_cast<uint32_t>(m.size());
    if (m.nested_hash() == 0) {
      covered->emplace_back(at, at + size);
      continue;
    }
    const ZtStructRegBase* const nested = m.reached_type();
    if (nested == nullptr) return false;
    const uint32_t count = std::max(m.nested_count(), 1u);
    if (size != count * nested->record_size()) return false;
    for (uint32_t k = 0; k < count; ++k) {
      if (!Cover(*nested, at + k * nested->record_size(), covered, defaults_replace)) {
        return false;
      }
    }
  }
  for (const ZtStructInfo& b : type.bases()) {
    if (b.base == nullptr || b.offset < 0) return false;
    if (!Cover(*b.base, offset + static_cast<uint32_t>(b.offset), covered, defaults_replace)) {
      return false;
    }
  }
  return true;
}

}  // namespace

void ReadOverPlan::Drop::operator()(char* record) const {
  SerializerAccess::Destroy(*type, record);
  ::operator delete (record, std::align_val_t{type->record_align()});
}

// A record that a container holds is read over in place when that leaves what a read into a new
// record leaves:
// - every member's read replaces all the member held (nested records and bases member by
//   member); where a member's default may keep some of what it held, a read in place that took
//   such a default is made again into a renewed record (ZtStructRegBase::ReadOver);
// - the bytes no member covers hold what a new record holds there. A run as long as the
//   record's alignment or longer (a count, a pointer, a table pointer of a nested object) must
//   already match a new record kept for it. In a shorter run, the bytes the constructor leaves
//   as the storage held (padding, a field it does not set) are set again from that record; the
//   bytes it sets (a small field left out, perhaps one the destructor releases) must match;
// - the record is of the type itself, not of a type derived from it.
// Any other record a container holds is renewed: destroyed and constructed anew, then read. A type
// whose new record cannot be made (the heap refused it, or a request of its constructor) renews
// too.
ReadOverPlan ReadOverPlan::Decide(const ZtStructRegBase& type) {
  ReadOverPlan plan;
  plan.decided_ = true;
  if (!type.can_construct() || type.record_size() == 0) return plan;
  const uint32_t size = type.record_size();
  const uint32_t align = type.record_align();
  Runs covered;
  covered.reserve(type.members().size() + type.bases().size() + 8);
  const auto is_exactly = SerializerAccess::IsExactly(type);
  if (is_exactly != nullptr) covered.emplace_back(0, static_cast<uint32_t>(sizeof(void*)));
  bool defaults_replace = true;
  if (!Cover(type, 0, &covered, &defaults_replace)) return plan;
  std::sort(covered.begin(), covered.end());
  Runs compare;
  Runs short_runs;
  const auto add_run = [&](uint32_t begin, uint32_t end) {
    (end - begin < align ? short_runs : compare).emplace_back(begin, end);
  };
  uint32_t at = 0;
  for (const auto& [begin, end] : covered) {
    if (begin > at) add_run(at, begin);
    at = std::max(at, end);
  }
  if (at > size) return plan;
  if (at < size) add_run(at, size);
  Runs restore;
  if (!compare.empty() || !short_runs.empty()) {
    // A new record made as a container makes one, on zero bytes, but for `fill` where the
    // short runs lie; null when the heap refuses its storage.
    const auto make = [&](unsigned char fill) {
      std::unique_ptr<char, Drop> record(nullptr, Drop{&type});
      void* const storage = ::operator new (size, std::align_val_t{align}, std::nothrow);
      if (storage == nullptr) return record;
      ZeroElementStorage(storage, size);
      for (const auto& [begin, end] : short_runs) {
        std::memset(static_cast<char*>(storage) + begin, fill, end - begin);
      }
      SerializerAccess::Construct(type, storage);
      record.reset(static_cast<char*>(storage));
      return record;
    };
    const internal::RefusalWatch refusals;
    std::unique_ptr<char, Drop> prototype = make(0);
    if (prototype == nullptr) return plan;
    if (!short_runs.empty()) {
      // A second new record, made on kFill in the short runs: a byte that holds what the
      // storage held in both records is one the constructor leaves; any other it sets.
      const std::unique_ptr<char, Drop> second = make(kFill);
      if (second == nullptr) return plan;
      const auto* const first_bytes = reinterpret_cast<const unsigned char*>(prototype.get());
      auto* const second_bytes = reinterpret_cast<unsigned char*>(second.get());
      for (const auto& [begin, end] : short_runs) {
        for (uint32_t i = begin; i < end; ++i) {
          const bool left = first_bytes[i] == 0 && second_bytes[i] == kFill;
          Runs& runs = left ? restore : compare;
          if (!runs.empty() && runs.back().second == i) {
            ++runs.back().second;
          } else {
            runs.emplace_back(i, i + 1);
          }
          // Its destructor meets there what a new record's meets.
          if (left) second_bytes[i] = 0;
        }
      }
    }
    // A constructor the heap refused leaves a record unlike a new one (a text without its
    // buffer), against which no record a container holds may be matched.
    if (refusals.refused()) return plan;
    plan.prototype_ = std::move(prototype);
  }
  std::sort(compare.begin(), compare.end());
  const auto pairs = [](const Runs& runs) {
    std::vector<uint32_t> out;
    out.reserve(runs.size() * 2);
    for (const auto& [begin, end] : runs) {
      out.push_back(begin);
      out.push_back(end - begin);
    }
    return out;
  };
  plan.in_place_ = true;
  plan.defaults_replace_ = defaults_replace;
  plan.is_exactly_ = is_exactly;
  plan.restore_ = pairs(restore);
  plan.compare_ = pairs(compare);
  return plan;
}

bool ReadOverPlan::Prepare(void* record) const {
  if (!in_place_) return false;
  if (is_exactly_ != nullptr && !is_exactly_(record)) return false;
  char* const bytes = static_cast<char*>(record);
  const char* const prototype = prototype_.get();
  for (size_t i = 0; i < compare_.size(); i += 2) {
    if (std::memcmp(bytes + compare_[i], prototype + compare_[i], compare_[i + 1]) != 0) {
      return false;
    }
  }
  for (size_t i = 0; i < restore_.size(); i += 2) {
    std::memcpy(bytes + restore_[i], prototype + restore_[i], restore_[i + 1]);
  }
  return true;
}

}  // namespace zt::internal
