// IDS/IPS settings holders: the common base, the template that gives every holder its generic
// operations, and the names of their stored blobs. What talks to the driver, and the lookup of
// the process-wide holders, is only declared here: it is defined with the driver channel and
// the holder list (zt/driver/settings_holder.cpp).
#pragma once

#include <algorithm>
#include <compare>
#include <cstdint>
#include <utility>

#include "zt/core/array.h"
#include "zt/core/binary_array.h"
#include "zt/core/heap.h"
#include "zt/core/linked_list.h"
#include "zt/core/status.h"
#include "zt/core/wide_string.h"
#include "zt/records/firewall/rule_states.h"
#include "zt/records/firewall/serialized_data.h"
#include "zt/serializer/registry/name_hash.h"
#include "zt/serializer/registry/type_registry.h"

namespace zt {

class TZtMainDriver;

// A holder type's stored blob is named by this prefix and the 8 upper-case hexadecimal digits
// of the name hash of its registered type name: 21 characters.
inline constexpr char16_t kStoredBlobPrefix[] = u"ZtIpsPlc_zts_";
inline constexpr uint32_t kStoredBlobNameChars = 21;

// The blob name of the holder type whose name hash is `hash`; no name gives
// kStatusInvalidParameter (0xC000000D).
[[nodiscard]] Status StoredBlobName(uint32_t hash, ZTUString* name) noexcept;

// Fetches the blob of the holder type whose name hash is `hash` into `blob`. The request's
// status; no blob gives kStatusInvalidParameter (0xC000000D), and a name that cannot be built
// its failure, with nothing sent.
[[nodiscard]] Status LoadNamedBlob(TZtMainDriver& driver, CTL_ZT_SERIALIZED_DATA* blob,
                                   uint32_t hash);

// Stores `record`, serialized as a record of `type` (a description found by the typed
// lookup, FindTypeOf: null when it found none), as that type's blob. Nothing is sent unless
// the whole request could be built; the first failure is returned (no type gives
// kStatusBadData, 0xC000003F, no record kStatusInvalidParameter, 0xC000000D, where the type
// has members), else the request's status.
[[nodiscard]] Status SaveNamedBlob(TZtMainDriver& driver, const ZtStructRegBase* type,
                                   const void* record);

// The rule id of a state entry.
struct RuleIdOfState {
  uint32_t operator()(const TSSFWGroupPolicy& state) const noexcept { return state.m_rid; }
};

// Finds, for a rule id, the first of the state entries that names it. The entries' ids are
// read once and sorted with their positions, so that looking up every rule of a large set is
// a binary search per rule, not a walk of the entries per rule; where the sorted ids cannot
// be stored, each lookup walks the entries. The entries must outlive the lookup and stay
// unchanged. ReadId reads an entry's id.
template <class ReadId = RuleIdOfState>
class FirstStateById {
 public:
  explicit FirstStateById(const ZtArray<TSSFWGroupPolicy>& states, ReadId read_id = {}) noexcept
      : states_(states), read_id_(read_id) {
    const int32_t n = states.count();
    if (index_.Resize(n, index_.Position(0)).failed()) return;
    for (int32_t i = 0; i < n; ++i) index_[i] = {read_id_(states[i]), i};
    // By id, then by position: an id's first entry leads its run.
    std::sort(index_.begin(), index_.end());
  }
  FirstStateById(const FirstStateById&) = delete;
  FirstStateById& operator=(const FirstStateById&) = delete;

  // The first entry naming `id`, or null.
  const TSSFWGroupPolicy* Find(uint32_t id) const noexcept {
    if (index_.count() != states_.count()) {
      for (const TSSFWGroupPolicy& state : states_) {
        if (read_id_(state) == id) return &state;
      }
      return nullptr;
    }
    const Position* const found = std::lower_bound(index_.begin(), index_.end(), Position{id, 0});
    if (found == index_.end() || found->id != id) return nullptr;
    return &states_[found->position];
  }

 private:
  struct Position {
    uint32_t id;
    int32_t position;
    auto operator<=>(const Position&) const = default;
  };

  const ZtArray<TSSFWGroupPolicy>& states_;
  ReadId read_id_;
  ZtArray<Position> index_;
};

// The base of every settings holder: a registered record (the holder class's members are the
// settings) that is also a node of the holder list. The node part is never serialized, copied
// or compared: a copy starts unlinked and an assignment leaves the links alone. Holders are
// resources: the driver channel is passed to their operations and never kept.
// A holder is not synchronised: its operations take no lock, and the channel's lock covers
// only each request, not the holder that a load changes after it. A caller that shares a
// holder between threads (the process-wide ones included) guards every use of it.
class ZtSecSrvSettings : public list_node<ZtSecSrvSettings, 0>, public HeapAllocated {
 public:
  ~ZtSecSrvSettings() override = default;

  // The holder's record from the driver, and back.
  [[nodiscard]] virtual Status LoadFromDriver(TZtMainDriver& driver) = 0;
  [[nodiscard]] virtual Status SaveToDriver(TZtMainDriver& driver) = 0;
  // Takes the on/off states of rules or settings from group-policy entries, and exports them
  // as the content of `states`. A refused allocation is returned (what was done stays).
  [[nodiscard]] virtual Status ApplyRuleStates(const ZtArray<TSSFWGroupPolicy>& states) = 0;
  [[nodiscard]] virtual Status CollectRuleStates(ZtArray<TSSFWGroupPolicy>& states) = 0;
  // Fetches the holder's stored blob and takes its values only when the whole record reads:
  // on any failure the holder keeps its own. The fetch's status, else the read's; a holder
  // whose type cannot be read, or whose blob is another type's (see TSecSrvSettings), gives
  // kStatusBadData (0xC000003F) before anything is sent.
  [[nodiscard]] virtual Status LoadStored(TZtMainDriver& driver) = 0;
  // Stores the holder as its blob: the request's status, or the first failure of building
  // it, with nothing sent (kStatusBadData for a holder whose type cannot be written, or
  // whose blob is another type's).
  [[nodiscard]] virtual Status SaveStored(TZtMainDriver& driver) = 0;
  // Gives the holder its defaults.
  [[nodiscard]] virtual Status ResetToDefaults() = 0;
  // A heap copy that is in no list, whole: null when any of its memory was refused.
  [[nodiscard]] virtual ZtSecSrvSettings* CloneHolder() const = 0;
  // Appends the holder as one top-level record after the buffer's content.
  [[nodiscard]] virtual Status SerializeHolder(ZtBinaryArray& out) const = 0;
  // Reads the holder from the record at the cursor of `in`, taking the values only when the
  // whole record reads; with no stream, gives every registered member its registered default.
  [[nodiscard]] virtual Status DeserializeHolder(ZtBinaryArray* in) = 0;
  // The holder's id: 0 to 7 for the catalogue's holders, from 8 up for a program's own.
  virtual uint32_t HolderId() const noexcept = 0;

 protected:
  ZtSecSrvSettings() noexcept = default;
  ZtSecSrvSettings(const ZtSecSrvSettings&) noexcept = default;
  ZtSecSrvSettings& operator=(const ZtSecSrvSettings&) noexcept = default;
};

// The process-wide holder with id `id` (see the holder table in zt/driver/settings_holder.cpp),
// or null. No holder's constructor may call it.
[[nodiscard]] ZtSecSrvSettings* FindSettingsHolder(uint32_t id) noexcept;

// The generic operations of holder class T with holder id N. T derives from this template,
// is a registered record type (its registered offsets count from the start of T), and is
// default-constructible, copyable and assignable; its assignment copies the record members.
// A record read from a stream goes into a fresh T first, which the holder then takes by T's
// move assignment (its copy assignment when it has none): a move that does not allocate
// cannot fail once the record has read. Instances other than the singletons made by the
// holder list (temporaries, clones) are never in a holder list. T may
// name the registry that describes it with a static HolderRegistry(); by default the
// process-wide one. T is written and read there only through a description built from T
// (FindTypeOf): where another type holds its name first, or a name of the same hash, every
// operation that writes or reads it gives kStatusBadData (0xC000003F), sends nothing and
// changes nothing. Its blob is named from the hash of its name alone (StoredBlobName): where
// the process-wide registry holds that hash for another C++ type, whose blob it would
// replace or read, SaveStored and LoadStored give kStatusBadData too, before anything is
// sent; and so they do where T holds a record type its registry cannot carry (one not
// registered there that cannot travel as its bytes: see ZtStructRegBase::CheckCarried).
template <class T, uint32_t N>
class TSecSrvSettings : public ZtSecSrvSettings {
 public:
  static constexpr uint32_t kHolderId = N;

  // The process-wide instance of T; null while T has no row in the holder table.
  static T* Instance() noexcept;

  Status LoadStored(TZtMainDriver& driver) override {
    const ZtStructRegBase* type = nullptr;
    ZT_TRY(BlobType(&type));
    CTL_ZT_SERIALIZED_DATA blob;
    ZT_TRY(LoadNamedBlob(driver, &blob, type->hash()));
    return ReadWhole(&blob.m_BinaryData);
  }
  Status SaveStored(TZtMainDriver& driver) override {
    const ZtStructRegBase* type = nullptr;
    ZT_TRY(BlobType(&type));
    return SaveNamedBlob(driver, type, Self());
  }
  Status ResetToDefaults() override { return Types().ResetToDefaults(Self()); }
  // T's copy constructor drops what the heap refuses (an element, a text); a copy that met a
  // refusal is incomplete and is released instead of given out.
  ZtSecSrvSettings* CloneHolder() const override { return NewNodeCopy(*Self()); }
  Status SerializeHolder(ZtBinaryArray& out) const override {
    return Types().Serialize(*Self(), &out);
  }
  Status DeserializeHolder(ZtBinaryArray* in) override {
    if (in == nullptr) return Types().ResetToDefaults(Self());
    return ReadWhole(in);
  }
  uint32_t HolderId() const noexcept override { return N; }

 protected:
  TSecSrvSettings() noexcept = default;
  TSecSrvSettings(const TSecSrvSettings&) noexcept = default;
  TSecSrvSettings& operator=(const TSecSrvSettings&) noexcept = default;

 private:
  static const TypeRegistry& Types() noexcept {
    if constexpr (requires { T::HolderRegistry(); }) {
      return T::HolderRegistry();
    } else {
      return Registry();
    }
  }
  // Finds the description T's blob is written and read through: kStatusBadData where there
  // is none, or where it cannot carry a record (CheckCarried), so that a blob is neither
  // stored nor fetched that could not be read. Blobs are named by the hash alone, whatever
  // registry describes their type: where the process-wide registry holds T's hash for
  // another C++ type, T's blob would be that type's, and is not touched either.
  static Status BlobType(const ZtStructRegBase** found) {
    const ZtStructRegBase* const type = Types().template FindTypeOf<T>();
    if (type == nullptr) return kStatusBadData;
    const ZtStructRegBase* const process_wide = Registry().FindType(type->hash());
    if (process_wide != nullptr && !process_wide->template Describes<T>()) return kStatusBadData;
    ZT_TRY(type->CheckCarried());
    *found = type;
    return kStatusOk;
  }
  T* Self() noexcept { return static_cast<T*>(this); }
  const T* Self() const noexcept { return static_cast<const T*>(this); }

  // Reads a record into a fresh T, which the holder takes only when the read succeeded.
  Status ReadWhole(ZtBinaryArray* in) {
    T fresh;
    ZT_TRY(Types().Deserialize(&fresh, in));
    *Self() = std::move(fresh);
    return kStatusOk;
  }
};

template <class T, uint32_t N>
T* TSecSrvSettings<T, N>::Instance() noexcept {
  return dynamic_cast<T*>(FindSettingsHolder(N));
}

}  // namespace zt
