// How a record that a container already holds is read again: over itself, or renewed first.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace zt {

class ZtStructRegBase;

namespace internal {

// Whether a record of one type that a container holds is read over where it lies, keeping
// its memory, or renewed (destroyed and constructed anew) before the read. Either way the
// record ends as a new one that read the same bytes.
// The bytes no member covers are checked against a new record's, and a record holding other
// bytes there is renewed, its destructor seeing them. The one exception is a byte that making
// a record (`T()`) leaves as the storage held, in a run shorter than the record's alignment:
// padding, or a field the constructor does not set. A read in place sets it again as a new
// record has it, and the destructor never sees the old value, so a field left out of a
// description that owns something must be set by the constructor.
// A type's plan is made by Decide when the first type that reaches it through a pointer list or
// an array registers after it: those are the containers whose readers read the records they hold
// over. Until then the type keeps the plan that renews; a type only intrusive lists and maps hold
// keeps it for good, as their readers build new nodes. A plan once decided never changes: only
// a type built from C++ is reached, and so decided, and members join a type already linked only
// where it was made by hand (TypeRegistry::AddType).
class ReadOverPlan {
 public:
  // Renews every record: the plan of a type not decided.
  ReadOverPlan() noexcept = default;

  // Decides how the records of `type` that containers hold are read, from its description
  // and those of the records it nests, which are registered before it. May make two records
  // of the type, and keeps one.
  static ReadOverPlan Decide(const ZtStructRegBase& type);

  // Whether Decide made this plan.
  bool decided() const { return decided_; }
  // Whether a record of the type may be read over in place at all.
  bool in_place() const { return in_place_; }
  // Whether every member's default, where the stream lacks the member, replaces all the member
  // held; else a read in place that took such a default is made again into a renewed record.
  bool defaults_replace() const { return defaults_replace_; }
  // Whether every record of the type is read over in place as it lies, at once: nothing to
  // check or set again around its members, no record of a derived type to meet, and no
  // default that may keep state.
  bool as_it_lies() const {
    return in_place_ && defaults_replace_ && compare_.empty() && restore_.empty() &&
           is_exactly_ == nullptr;
  }
  // Prepares `record`, which a container holds, for a read over in place: true when it may be
  // read so (the bytes no member covers that making a record leaves, in runs shorter than the
  // alignment, set again as a new record has them); false when it must be renewed (any record
  // of a type never read in place, a record of a derived type, or one whose other uncovered
  // bytes differ from a new record's).
  bool Prepare(void* record) const;

 private:
  bool decided_ = false;
  bool in_place_ = false;
  bool defaults_replace_ = true;
  bool (*is_exactly_)(const void* record) = nullptr;  // null: the type is not polymorphic
  std::vector<uint32_t> restore_;  // offset and length pairs, set again from the prototype
  std::vector<uint32_t> compare_;  // offset and length pairs, must equal the prototype's
  // Destroys and frees the prototype, a record of `type`.
  struct Drop {
    const ZtStructRegBase* type;
    void operator()(char* record) const;
  };
  // A new record, kept while the plan lives, to check and set the uncovered runs from.
  std::unique_ptr<char, Drop> prototype_{nullptr, Drop{nullptr}};
};

}  // namespace internal
}  // namespace zt
