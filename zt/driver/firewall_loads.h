// The channel that a driver-backed record opens for its own load.
#pragma once

#include <new>

#include "zt/core/status.h"
#include "zt/driver/main_driver.h"
#include "zt/records/policy/without_driver.h"

namespace zt {

// Opens a channel of its own, runs `load` on `record` over it and closes it: the road of the
// default constructors that fill themselves from the driver. kStatusNoMemory (0xC0000017) when no
// channel can be made; else the load's status.
template <class R>
[[nodiscard]] Status LoadOverOwnChannel(Status (TZtMainDriver::*load)(R&), R& record) noexcept {
  TZtMainDriver* channel = new (std::nothrow) TZtMainDriver;
  if (channel == nullptr) return kStatusNoMemory;
  const Status status = (channel->*load)(record);
  delete channel;
  return status;
}

}  // namespace zt
