// The registry of record types and the record descriptions.
#include "zt/serializer/registry/type_registry.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "zt/core/endian.h"
#include "zt/serializer/registry/crc32.h"
#include "zt/serializer/registry/run_time_name_hash.h"
#include "zt/serializer/registry/wire.h"

namespace zt {

ZtMemberInfo::ZtMemberInfo(const ZtStructRegBase* owner, int32_t offset, int32_t size,
                           const char* name, const char* type_name, const MemberOps* ops,
                           TZtSetDefMember setter) noexcept
    : ZtMemberInfo(owner, offset, size, name, NameHash(name), type_name, NameHash(type_name), ops,
                   setter) {}

ZtMemberInfo::ZtMemberInfo(const ZtStructRegBase* owner, int32_t offset, int32_t size,
                           const char* name, uint32_t name_hash, const char* type_name,
                           uint32_t type_hash, const MemberOps* ops,
                           TZtSetDefMember setter) noexcept
    : owner_(owner),
      ops_(ops),
      offset_(offset),
      size_(size),
      key_(name_hash ^ type_hash),
      type_hash_(type_hash),
      name_hash_(name_hash),
      name_(name),
      type_name_(type_name),
      setter_(setter) {}

ZtMemberInfo::ZtMemberInfo(const ZtMemberInfo& other) noexcept
    : owner_(other.owner_),
      ops_(other.ops_),
      cached_(other.cached_type()),
      container_ops_(other.container_ops_),
      list_ops_(other.list_ops_),
      offset_(other.offset_),
      size_(other.size_),
      key_(other.key_),
      raw_size_(other.raw_size_),
      nested_hash_(other.nested_hash_),
      nested_count_(other.nested_count_),
      element_hash_(other.element_hash_),
      list_offset_(other.list_offset_),
      is_text_(other.is_text_),
      is_bytes_(other.is_bytes_),
      is_secret_(other.is_secret_),
      read_replaces_(other.read_replaces_),
      default_replaces_(other.default_replaces_),
      type_hash_(other.type_hash_),
      name_hash_(other.name_hash_),
      name_(other.name_),
      type_name_(other.type_name_),
      setter_(other.setter_),
      record_tag_(other.record_tag_) {}

const ZtStructRegBase* ZtMemberInfo::held_record_type() const {
  if (element_hash_ != 0) return registry().FindTypeOf(element_hash_, record_tag_);
  if (container_ops_ != nullptr && container_ops_->reads_held &&
      container_ops_->element_type != nullptr) {
    return container_ops_->element_type(registry());
  }
  return nullptr;
}

ZtStructRegBase::ZtStructRegBase(const TypeRegistry* registry, const char* name) noexcept
    : ZtStructRegBase(registry, name, NameHashAtRunTime(name)) {}

ZtStructRegBase::ZtStructRegBase(const TypeRegistry* registry, const char* name,
                                 uint32_t hash) noexcept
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
  sealed_ = true;
  plan_.clear();
  plan_.reserve(members_.size());
  raw_entry_bytes_ = 0;
  for (const ZtMemberInfo& m : members_) {
    PlanStep step{0, m.offset(), m.raw_size(), m.key(), PlanStep::kDescriptor, 0, 0};
    if (m.raw_size() != 0) {
      raw_entry_bytes_ += kInnerHeaderSize + m.raw_size();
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
    plan_.push_back(step);
  }
  for (size_t i = plan_.size(); i-- > 0;) {
    PlanStep& step = plan_[i];
    if (step.kind > PlanStep::kRaw8) continue;
    const PlanStep* const next = i + 1 < plan_.size() ? &plan_[i + 1] : nullptr;
    const uint32_t run = 1u + (next != nullptr ? next->run : 0u);
    const uint32_t bytes = kInnerHeaderSize + step.size + (next != nullptr ? next->run_bytes : 0u);
    if (run <= UINT8_MAX && bytes <= UINT16_MAX) {
      step.run = static_cast<uint8_t>(run);
      step.run_bytes = static_cast<uint16_t>(bytes);
    }
  }
  sized_steps_.clear();
  for (uint32_t i = 0; i < plan_.size(); ++i) {
    if (!plan_[i].raw()) sized_steps_.push_back(i);
  }
  flat_ = bases_.empty() && std::all_of(plan_.begin(), plan_.end(), [](const PlanStep& step) {
            return step.kind <= PlanStep::kText;
          });
  text_count_ = 0;
  for (const PlanStep& step : plan_) {
    if (step.kind != PlanStep::kText) continue;
    if (text_count_ < kMeasuredTexts) text_offsets_[text_count_] = step.offset;
    ++text_count_;
  }
  flat_fixed_bytes_ = kInnerHeaderSize + raw_entry_bytes_ + text_count_ * (kInnerHeaderSize + 2u);
  unique_keys_ = UniqueKeys(members_);
  parts_ = static_cast<uint32_t>(members_.size() + bases_.size());
  uint8_t header[kRecordHeaderSize] = {};  // the type hash, then a zero checksum
  Store32LE(header, hash_);
  header_crc_ = Crc32Update(header, sizeof(header), 0xFFFFFFFFu);
  uint8_t bare[kInnerHeaderSize] = {kInnerHeaderSize};  // an empty struct record, tag 0
  bare_crc_ = ~Crc32Update(bare, sizeof(bare), header_crc_);
  // A member added by hand to a type already decided decides it again.
  if (read_over_.decided()) read_over_ = ReadOverPlan::Decide(*this);
  // The plans of the record types this type holds where a reader reads them over (see
  // ReadOverPlan), for those not decided yet.
  for (const ZtMemberInfo& m : members_) {
    const ZtStructRegBase* const element = m.held_record_type();
    if (element != nullptr && !element->read_over_.decided()) {
      // The registry owns every description, and changes them only while registering.
      const_cast<ZtStructRegBase*>(element)->read_over_ = ReadOverPlan::Decide(*element);
    }
  }
}

void ZtStructRegBase::AddMember(int32_t offset, int32_t list_offset, const ZtMemberDecl& decl) {
  ZtMemberInfo& m = members_.emplace_back(this, offset, decl.size, decl.name, decl.name_hash,
                                          decl.type_name, decl.type_hash, decl.ops, decl.setter);
  m.set_raw_size(decl.raw_size);
  m.set_is_text(decl.is_text);
  m.set_is_bytes(decl.is_bytes);
  m.set_is_secret(decl.is_secret);
  m.set_read_replaces(decl.read_replaces);
  m.set_default_replaces(decl.default_replaces);
  if (decl.element_hash != 0) m.set_record_list(decl.element_hash, list_offset, decl.list_ops);
  m.set_nested(decl.nested_hash, decl.nested_count);
  m.set_record_tag(decl.record_tag);
  m.set_container_ops(decl.container_ops);
  if (sealed_) {
    // A member added by hand to a type linked already (made with AddType).
    Seal();
    // The registry owns every description, and changes them only while registering.
    const_cast<TypeRegistry&>(*registry_).NoteHeld(m);
  }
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
  // The registry owns every description, and changes them only while registering.
  TypeRegistry& registry = const_cast<TypeRegistry&>(*registry_);
  assert(registry.placeholders_ != 0);
  --registry.placeholders_;
  registry.UpdateUncarried();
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

ZtStructRegBase& TypeRegistry::Link(std::unique_ptr<ZtStructRegBase> type) {
  ZtStructRegBase& ref = *type;
  assert(ref.name() != nullptr);  // the lookups by name compare it
  // A C++ type registered again under the same name: the description held stays the one in
  // use (a type added by hand, with no C++ type, is always a new one).
  if (ref.cxx_type_ != nullptr) {
    for (const ZtStructRegBase* held : buckets_[Bucket(ref.hash())]) {
      if (held->hash() == ref.hash() && held->cxx_type_ == ref.cxx_type_ &&
          (held->name() == ref.name() || std::strcmp(held->name(), ref.name()) == 0)) {
        // The registry owns every description, and changes them only while registering.
        return const_cast<ZtStructRegBase&>(*held);
      }
    }
  }
  buckets_[Bucket(ref.hash())].push_back(&ref);
  types_.push_back(std::move(type));
  for (const ZtStructInfo& b : ref.bases()) {
    if (b.base == nullptr) ++placeholders_;
  }
  // The record types noted as not held that this one is, now that a lookup finds it.
  if (ref.cxx_type_ != nullptr && !unheld_.empty() && FindType(ref.hash()) == &ref) {
    std::erase_if(unheld_, [&](const HeldRecord& held) {
      return held.hash == ref.hash() && held.tag == ref.cxx_type_;
    });
  }
  for (const ZtMemberInfo& m : ref.members()) NoteHeld(m);
  UpdateUncarried();
  return ref;
}

void TypeRegistry::NoteHeld(const ZtMemberInfo& m) {
  const HeldRecord& held = m.held();
  if (held.tag == nullptr || held.travels_raw || FindTypeOf(held.hash, held.tag) != nullptr) return;
  for (const HeldRecord& noted : unheld_) {
    if (noted.hash == held.hash && noted.tag == held.tag) return;
  }
  unheld_.push_back(held);
  uncarried_ = true;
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
