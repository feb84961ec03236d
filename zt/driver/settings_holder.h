// The process-wide list of IDS/IPS settings holders, and the holder tables it is made from.
// The holder interface itself is a record layer's (zt/records/ipsids/settings_holder.h); its
// operations that talk to the driver are defined here, in settings_holder.cpp.
#pragma once

#include <cstdint>
#include <span>

#include "zt/core/linked_list.h"
#include "zt/core/status.h"
#include "zt/driver/main_driver.h"
#include "zt/records/ipsids/settings_holder.h"
#include "zt/records/journal/driver_messages.h"

namespace zt {

class SettingsHolderList;
// The process-wide holders (see the holder table in settings_holder.cpp). No holder's
// constructor may call it.
SettingsHolderList& SettingsHolders();

// One row of a holder table: a holder id and how its singleton is made (null while the
// holder's class is not built).
struct HolderRow {
  uint32_t id;
  ZtSecSrvSettings* (*make)() noexcept;
};

// A new holder of class T, whole: null when the heap refuses it or a request of its
// constructor (which drops what the heap refuses).
template <class T>
ZtSecSrvSettings* MakeHolder() noexcept {
  return NewNode<T>();
}

// The row of holder class T.
template <class T>
constexpr HolderRow HolderRowOf() noexcept {
  return HolderRow{T::kHolderId, &MakeHolder<T>};
}

// A list of holder singletons: made from a table, in the table's order, and owned. Nothing
// else joins it. Neither the list nor its holders are synchronised: a caller that shares them
// between threads guards them.
class SettingsHolderList {
 public:
  using List = linked_list<ZtSecSrvSettings, 0>;

  // Makes the holder of every row that has a class, in order, and links it at the tail. A
  // holder that cannot be made whole (the heap refused it, or a request of its constructor)
  // is left out and status() reports it.
  explicit SettingsHolderList(std::span<const HolderRow> table) noexcept;
  ~SettingsHolderList() { DeleteAllHolders(); }
  SettingsHolderList(const SettingsHolderList&) = delete;
  SettingsHolderList& operator=(const SettingsHolderList&) = delete;

  // Unlinks and deletes every holder, the last first.
  void DeleteAllHolders() noexcept;
  // The holder with id `id`, or null.
  ZtSecSrvSettings* Find(uint32_t id) noexcept;
  // 0, or kStatusNoMemory (0xC0000017) when a holder could not be made whole.
  Status status() const noexcept { return status_; }

  List::iterator begin() { return list_.begin(); }
  List::iterator end() { return list_.end(); }
  List::const_iterator begin() const { return list_.begin(); }
  List::const_iterator end() const { return list_.end(); }

 private:
  List list_;
  Status status_;
};

}  // namespace zt
