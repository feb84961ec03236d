// The tag that picks the constructor of a driver-backed record that does not ask the driver.
#pragma once

namespace zt {

// Records whose default constructor fills them from the driver (the firewall's filtration
// setup, filters, exceptions and web rules) take this tag for the constructor that gives
// their own defaults instead. The driver-backed constructors are defined with the driver
// channel (zt/driver/firewall_loads.cpp).
struct WithoutDriver {
  explicit WithoutDriver() = default;
};

}  // namespace zt
