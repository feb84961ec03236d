// Fresh GUIDs: the system generator behind one process-wide seam that tests can replace.
#pragma once

#include "zt/platform/types.h"

namespace zt::platform {

// A GUID generator: writes one new identifier to `out`.
struct GuidSource {
  void (*generate)(GUID* out, void* context);
  void* context;
};

// The system generator (libuuid): random identifiers where the system has a good random
// source, time-based ones otherwise.
GuidSource SystemGuidSource() noexcept;

// Installs a generator and returns the one it replaces. Tests use it to hand out a known
// sequence; nothing else changes it.
GuidSource SetGuidSource(const GuidSource& source) noexcept;

// A new identifier from the installed generator.
GUID CreateGuid() noexcept;

}  // namespace zt::platform
