// The registry of record types and the record descriptions.
#include "zt/serializer/registry/type_registry.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "zt/core/endian.h"
#include "zt/serializer/registry/crc32.h"
#include "zt/serializer/registry/run_time_name_hash.h"
#include "zt/serializer/registry/wire.h"

namespace zt {

using internal::Crc32Update;
using internal::kInnerHeaderSize;
using internal::kRecordHeaderSize;
using internal::NameHashAtRunTime;
using internal::Store32LE;

ZtMemberInfo::ZtMemberInfo(const ZtStructRegBase* owner, int32_t offset,
                           const internal::ZtMemberDecl& decl) noexcept
    : owner_(owner),
      ops_(decl.ops),
      container_ops_(decl.container_ops),
      list_ops_(decl.list_ops),
      offset_(offset),
      size_(decl.size),
      key_(decl.name_hash ^ decl.type_hash),
      raw_size_(decl.raw_size),
      nested_hash_(decl.nested_hash),
      nested_count_(decl.nested_count),
      element_hash_(decl.element_hash),
      list_offset_(decl.list_ops != nullptr ? decl.list_ops->list_offset() : 0),
      is_text_(decl.is_text),
      is_bytes_(decl.is_bytes),
      is_secret_(decl.is_secret),
      read_replaces_(decl.read_replaces),
      default_replaces_(decl.default_replaces),
      type_hash_(decl.type_hash),
      name_hash_(decl.name_hash),
      name_(decl.name),
      type_name_(decl.type_name),
      setter_(decl.setter) {}

const ZtStructRegBase* ZtMemberInfo::read_over_type() const {
  const internal::ZtContainerOps* const ops = container_ops_;
  return ops != nullptr && ops->record_elements && ops->reads_over ? reached_type_ : nullptr;
}

Status ZtMemberInfo::MemberFromText(void* record, const char* text,
                                    const ZtStructRegBase** nested) const {
  if (text == nullptr || record == nullptr || is_secret_) {
    if (nested != nullptr) *nested = nullptr;
    return text == nullptr || record == nullptr ? kStatusInvalidParameter : kStatusNotSupported;
  }
  return ops_->from_text(*this, record, text, nested);
}

Status ZtMemberInfo::DiffMember(ZTUString* text, const void* a, const void* b,
                                const ZtStructRegBase** nested) const {
  if (text == nullptr || is_secret_) {
    if (nested != nullptr) *nested = nullptr;
    return text == nullptr ? kStatusInvalidParameter : kStatusOk;
  }
  return ops_->diff(*this, text, a, b, nested);
}

ZtStructRegBase::ZtStructRegBase(TypeRegistry* registry, const char* name) noexcept
    : ZtStructRegBase(registry, name, NameHashAtRunTime(name)) {}

ZtStructRegBase::ZtStructRegBase(TypeRegistry* registry, const char* name, uint32_t hash) noexcept
    : name_(name),
      hash_(hash),
      name_length_(name != nullptr ? static_cast<uint32_t>(std::strlen(name)) : 0),
      registry_(registry) {}

namespace {

// Whether no two members share a key: pairwise for the usual few members, sorted for many.
bool UniqueKeys(const std::vector<ZtMemberInfo>& members) {
  const size_t n = members.size();
  if (n <= 32) {
    for (size_t i = 1; i < n; ++i) {
      for (size_t j = 0; j < i; ++j) {
        if (members[i].key() == members[j].key()) return false;
      }
    }
    return true;
  }
  std::vector<uint32_t> keys;
  keys.reserve(n);
  for (const ZtMemberInfo& m : members) keys.push_back(m.key());
  std::sort(keys.begin(), keys.end());
  return std::adjacent_find(keys.begin(), keys.end()) == keys.end();
}

}  // namespace

void ZtStructRegBase::Seal() {
  // What needs the heap first: a refusal leaves the description as it was.
  std::vector<PlanStep> plan;
  plan.reserve(members_.size());
  uint32_t raw_entry_bytes = 0;
  for (const ZtMemberInfo& m : members_) {
    PlanStep step{0, m.offset(), m.raw_size(), m.key(), PlanStep::kDescriptor, 0, 0};
    if (m.raw_size() != 0) {
      raw_entry_bytes += kInnerHeaderSize + m.raw_size();
      switch (m.raw_size()) {
        case 1:
          step.kind = PlanStep::kRaw1;
          break;
        case 2:
          step.kind = PlanStep::kRaw2;
          break;
        case 4:
          step.kind = PlanStep::kRaw4;
          break;
        case 8:
          step.kind = PlanStep::kRaw8;
          break;
        default:
          step.kind = PlanStep::kRaw;
          break;
      }
      step.header = (uint64_t{m.key()} << 32) | (kInnerHeaderSize + m.raw_size());
    } else if (m.is_text()) {
      step.kind = PlanStep::kText;
      step.header = uint64_t{m.key()} << 32;  // the length goes below
    } else if (m.element_hash() != 0) {
      step.kind = PlanStep::kRecordList;
      step.offset = m.offset() + m.list_offset();
    } else if (m.nested_hash() != 0) {
      step.kind = m.nested_count() == 0 ? PlanStep::kRecord : PlanStep::kRecordArray;
    } else if (m.container_ops() != nullptr) {
      step.kind = PlanStep::kContainer;
    } else if (m.is_bytes()) {
      step.kind = PlanStep::kBytes;
    }
    plan.push_back(step);
  }
  for (size_t i = plan.size(); i-- > 0;) {
    PlanStep& step = plan[i];
    if (step.kind > PlanStep::kRaw8) continue;
    const PlanStep* const next = i + 1 < plan.size() ? &plan[i + 1] : nullptr;
    const uint32_t run = 1u + (next != nullptr ? next->run : 0u);
    const uint32_t bytes = kInnerHeaderSize + step.size + (next != nullptr ? next->run_bytes : 0u);
    if (run <= UINT8_MAX && bytes <= UINT16_MAX) {
      step.run = static_cast<uint8_t>(run);
      step.run_bytes = static_cast<uint16_t>(bytes);
    }
  }
  std::vector<uint32_t> sized_steps;
  sized_steps.reserve(plan.size());
  for (uint32_t i = 0; i < plan.size(); ++i) {
    if (!plan[i].raw()) sized_steps.push_back(i);
  }
  const bool unique_keys = UniqueKeys(members_);

  // Then only what cannot fail.
  plan_ = std::move(plan);
  sized_steps_ = std::move(sized_steps);
  unique_keys_ = unique_keys;
  raw_entry_bytes_ = raw_entry_bytes;
  flat_ = bases_.empty() && std::all_of(plan_.begin(), plan_.end(), [](const PlanStep& step) {
            return step.kind <= PlanStep::kText;
          });
  text_count_ = 0;
  for (const PlanStep& step : plan_) {
    if (step.kind != PlanStep::kText) continue;
    if (text_count_ < kMeasuredTexts) text_offsets_[text_count_] = step.offset;
    ++text_count_;
  }
  flat_fixed_bytes_ = kInnerHeaderSize + raw_entry_bytes_ + text_count_ * kInnerHeaderSize;
  parts_ = static_cast<uint32_t>(members_.size() + bases_.size());
  uint8_t header[kRecordHeaderSize] = {};  // the type hash, then a zero checksum
  Store32LE(header, hash_);
  header_crc_ = Crc32Update(header, sizeof(header), 0xFFFFFFFFu);
  uint8_t bare[kInnerHeaderSize] = {kInnerHeaderSize};  // an empty struct record, tag 0
  bare_crc_ = ~Crc32Update(bare, sizeof(bare), header_crc_);
  sealed_ = true;
}

void ZtStructRegBase::AddDeclaredMember(int32_t offset, const internal::ZtMemberDecl& decl) {
  if (!sealed_) {
    members_.push_back(ZtMemberInfo(this, offset, decl));
    return;
  }
  assert(cxx_type_ == nullptr);  // a type built from C++ has the members it declares
  // A member added by hand to a type linked already (made with AddType).
  registry_->AddLinkedMember(*this, offset, decl);
}

Status ZtStructRegBase::AddBaseStruct(const ZtStructInfo& info) {
  if (info.base == nullptr) return kStatusInvalidParameter;
  // A description lives as long as its registry: one of another registry would be left
  // behind, freed, when that one goes.
  if (info.base->registry_ != registry_) return kStatusBadData;
  const char* const cxx_type = info.base->cxx_type_;
  ZtStructInfo* placeholder = nullptr;
  for (ZtStructInfo& b : bases_) {
    if (b.base == info.base) return kStatusOk;
    // Only a description of the base's own C++ type, where the declaration puts it: any
    // other would be applied to memory of another size and layout.
    if (b.base == nullptr && cxx_type != nullptr && b.cxx_type == cxx_type &&
        b.offset == info.offset) {
      placeholder = &b;
    }
  }
  if (placeholder == nullptr) return kStatusBadData;
  // The placeholder leaves its place and the new base joins at the tail.
  bases_.erase(bases_.begin() + (placeholder - bases_.data()));
  bases_.push_back(ZtStructInfo{info.offset, info.base, cxx_type});
  assert(registry_->placeholders_ != 0);
  --registry_->placeholders_;
  return kStatusOk;
}

const ZtStructRegBase* TypeRegistry::FindTypeHashingName(const char* name) const noexcept {
  return FindTypeByCharacters(name);
}

TypeRegistry::TypeRegistry() = default;
TypeRegistry::~TypeRegistry() = default;

ZtStructRegBase& TypeRegistry::AddType(const char* name) {
  std::unique_ptr<ZtStructRegBase> type(new ZtStructRegBase(this, name));
  type->Seal();
  return Link(std::move(type));
}

namespace {

// Room for `n` more elements of `v`, made geometrically so that repeated calls stay linear.
template <class V>
void ReserveMore(V& v, size_t n) {
  if (v.capacity() - v.size() < n) v.reserve(std::max(v.size() + n, 2 * v.capacity()));
}

}  // namespace

ZtStructRegBase& TypeRegistry::Link(std::unique_ptr<ZtStructRegBase> owned) {
  ZtStructRegBase& type = *owned;
  assert(type.name() != nullptr);  // the lookups by name compare it
  std::vector<ZtStructRegBase*>& bucket = buckets_[Bucket(type.hash())];
  // A C++ type registered again under the same name: the description held stays the one in
  // use (a type added by hand, with no C++ type, is always a new one).
  for (ZtStructRegBase* held : bucket) {
    if (held->IsOf(type.hash(), type.cxx_type_) &&
        (held->name() == type.name() || std::strcmp(held->name(), type.name()) == 0)) {
      return *held;
    }
  }
  // What needs the heap first, so that a refusal leaves the registry as it was.
  const size_t members = type.members_.size();
  ReserveMore(bucket, 1);
  ReserveMore(types_, 1);
  ReserveMore(awaiting_raw_, members);
  ReserveMore(awaiting_uncarried_, members);
  for (ZtMemberInfo& m : type.members_) m.reached_type_ = FindReached(m.reached());
  auto plans = PlanReadOver(type, 0);

  // Then only what cannot fail.
  bucket.push_back(&type);
  types_.push_back(std::move(owned));
  for (auto& [element, plan] : plans) element->read_over_ = std::move(plan);
  for (const ZtStructInfo& b : type.bases_) {
    if (b.base == nullptr) ++placeholders_;
  }
  for (uint32_t i = 0; i < members; ++i) NoteAwaiting(type, i);
  if (type.cxx_type_ != nullptr && FindType(type.hash()) == &type) CarryMembersReaching(type);
  return type;
}

void TypeRegistry::AddLinkedMember(ZtStructRegBase& type, int32_t offset,
                                   const internal::ZtMemberDecl& decl) {
  ReserveMore(type.members_, 1);
  ReserveMore(awaiting_raw_, 1);
  ReserveMore(awaiting_uncarried_, 1);
  ZtMemberInfo& m = type.members_.emplace_back(ZtMemberInfo(&type, offset, decl));
  m.reached_type_ = FindReached(m.reached());
  const auto index = static_cast<uint32_t>(type.members_.size() - 1);
  std::vector<std::pair<ZtStructRegBase*, internal::ReadOverPlan>> plans;
  try {
    plans = PlanReadOver(type, index);
    type.Seal();
  } catch (...) {
    type.members_.pop_back();
    throw;
  }
  for (auto& [element, plan] : plans) element->read_over_ = std::move(plan);
  NoteAwaiting(type, index);
}

std::vector<std::pair<ZtStructRegBase*, internal::ReadOverPlan>> TypeRegistry::PlanReadOver(
    const ZtStructRegBase& type, size_t first) {
  std::vector<std::pair<ZtStructRegBase*, internal::ReadOverPlan>> plans;
  for (size_t i = first; i < type.members_.size(); ++i) {
    const ZtMemberInfo& m = type.members_[i];
    ZtStructRegBase* const element = m.read_over_type() != nullptr ? m.reached_type_ : nullptr;
    if (element == nullptr || element->read_over_.decided() ||
        std::any_of(plans.begin(), plans.end(),
                    [&](const auto& p) { return p.first == element; })) {
      continue;
    }
    plans.emplace_back(element, internal::ReadOverPlan::Decide(*element));
  }
  return plans;
}

void TypeRegistry::NoteAwaiting(ZtStructRegBase& type, uint32_t index) noexcept {
  const ZtMemberInfo& m = type.members_[index];
  if (m.reached().tag == nullptr || m.reached_type_ != nullptr) return;
  (m.reached().travels_raw ? awaiting_raw_ : awaiting_uncarried_).push_back(MemberAt{&type, index});
}

void TypeRegistry::CarryMembersReaching(ZtStructRegBase& found) noexcept {
  for (std::vector<MemberAt>* noted : {&awaiting_raw_, &awaiting_uncarried_}) {
    size_t kept = 0;
    for (const MemberAt& at : *noted) {
      ZtMemberInfo& m = at.type->members_[at.index];
      if (found.IsOf(m.reached().hash, m.reached().tag)) {
        m.reached_type_ = &found;
      } else {
        (*noted)[kept++] = at;
      }
    }
    noted->erase(noted->begin() + static_cast<std::ptrdiff_t>(kept), noted->end());
  }
}

namespace {

// The process registry while the start-up sequence fills it on this thread. Registering a
// type may construct a record of a type it holds (ReadOverPlan::Decide), and a record's
// constructor may read its registered defaults through Registry(): that call gets the
// registry being filled, whose types so far are complete, rather than waiting on itself.
thread_local const TypeRegistry* t_in_start_up = nullptr;

// Points t_in_start_up at the registry being filled for its lifetime, so that a start-up that
// throws (the heap refused a registration) leaves no pointer to the registry it destroys: the
// next Registry() call starts up again.
class StartingUp {
 public:
  explicit StartingUp(const TypeRegistry& registry) noexcept { t_in_start_up = &registry; }
  ~StartingUp() { t_in_start_up = nullptr; }
  StartingUp(const StartingUp&) = delete;
  StartingUp& operator=(const StartingUp&) = delete;
};

struct ProcessRegistry {
  ProcessRegistry() {
    const StartingUp starting_up(registry);
    RegisterRecordGroups(registry);
    assert(!registry.HasUncarriedTypes());
  }
  TypeRegistry registry;
};

}  // namespace

const TypeRegistry& Registry() {
  if (t_in_start_up != nullptr) [[unlikely]] {
    return *t_in_start_up;
  }
  static const ProcessRegistry process;
  return process.registry;
}

}  // namespace zt
