// Fresh GUIDs: the system generator behind one process-wide seam that tests can replace.
#pragma once

#include "zt/platform/types.h"

namespace zt::platform {

// A GUID generator: writes one new identifier to `out`.
struct GuidSource {
  void (*generate)(GUID* out, void* context);
  void* context;
};

// The system generator: random identifiers (version 4, RFC 4122 variant), their bytes taken
// from a block of the calling thread that one getrandom call refills when it runs out, from
// /dev/urandom where getrandom is refused. A child process drops the block it inherits, so
// it never repeats an identifier of its parent or of a sibling. With no random bytes to be
// had from the system at all, it stops the process (abort) rather than hand out an
// identifier that may repeat.
GuidSource SystemGuidSource() noexcept;

// Installs a generator and returns the one it replaces. Tests use it to hand out a known
// sequence; nothing else changes it.
GuidSource SetGuidSource(const GuidSource& source) noexcept;

// A new identifier from the installed generator.
GUID CreateGuid() noexcept;

}  // namespace zt::platform
