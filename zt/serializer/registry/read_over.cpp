// How a record that a container already holds is read again: the decision, made per type.
#include "zt/serializer/registry/read_over.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "zt/core/heap.h"
#include "zt/platform/alloc.h"
#include "zt/serializer/registry/type_registry.h"

namespace zt {
namespace {

using Runs = std::vector<std::pair<uint32_t, uint32_t>>;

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
    const ZtStructRegBase* const nested = type.registry().FindType(m.nested_hash());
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
  destroy(record);
  ::operator delete (record, std::align_val_t{align});
}

// A held record is read over in place when that leaves what a read into a new record leaves:
// - every member's read replaces all the member held (nested records and bases member by
//   member); where a member's default may keep some of it, a read in place that took such a
//   default is made again into a renewed record (ZtStructRegBase::ReadHeld);
// - the bytes no member covers hold what a new record holds there: a run shorter than the
//   record's alignment (padding, a small field left out) is set again from a new record kept
//   for it, a longer one (a count, a pointer, a table pointer of a nested object) must already
//   match it;
// - the record is of the type itself, not of a type derived from it.
// Any other held record is renewed: destroyed and constructed anew, then read. A type whose
// new record cannot be made (the heap refused it, or a request of its constructor) renews too.
ReadOverPlan ReadOverPlan::Decide(const ZtStructRegBase& type) {
  ReadOverPlan plan;
  plan.decided_ = true;
  if (!type.can_construct() || type.record_size() == 0) return plan;
  const uint32_t size = type.record_size();
  Runs covered;
  covered.reserve(type.members().size() + type.bases().size() + 8);
  if (type.is_exactly_ != nullptr) covered.emplace_back(0, static_cast<uint32_t>(sizeof(void*)));
  bool defaults_replace = true;
  if (!Cover(type, 0, &covered, &defaults_replace)) return plan;
  std::sort(covered.begin(), covered.end());
  std::vector<uint32_t> restore;
  std::vector<uint32_t> compare;
  const auto add_run = [&](uint32_t begin, uint32_t end) {
    auto& runs = end - begin < type.record_align() ? restore : compare;
    runs.push_back(begin);
    runs.push_back(end - begin);
  };
  uint32_t at = 0;
  for (const auto& [begin, end] : covered) {
    if (begin > at) add_run(at, begin);
    at = std::max(at, end);
  }
  if (at > size) return plan;
  if (at < size) add_run(at, size);
  if (!restore.empty() || !compare.empty()) {
    // A new record to take the uncovered bytes from, made on zero bytes as a container's new
    // storage is.
    void* const storage =
        ::operator new (size, std::align_val_t{type.record_align()}, std::nothrow);
    if (storage == nullptr) return plan;
    ZeroElementStorage(storage, size);
    const platform::RefusalWatch refusals;
    type.Construct(storage);
    std::unique_ptr<char, Drop> prototype(static_cast<char*>(storage),
                                          Drop{type.destroy_, type.record_align()});
    // A constructor the heap refused leaves a record unlike a new one (a text without its
    // buffer), which no held record may be matched against.
    if (refusals.refused()) return plan;
    plan.prototype_ = std::move(prototype);
  }
  plan.in_place_ = true;
  plan.defaults_replace_ = defaults_replace;
  plan.is_exactly_ = type.is_exactly_;
  plan.restore_ = std::move(restore);
  plan.compare_ = std::move(compare);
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

}  // namespace zt
