// Fresh GUIDs: the system generator behind one process-wide seam that tests can replace.
#pragma once

#include "zt/platform/types.h"

namespace zt::platform {

// A GUID generator: writes one new identifier to `out`. `generate` may not be null.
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

// Installs a generator and returns the one it replaces: the seam through which a program's
// tests hand out a known sequence (to records that take a new identifier when they are made,
// among others); nothing else changes it. A source with a null `generate` is ignored: nothing
// changes, and the result is the source in place, so that putting it back changes nothing
// either.
// Not synchronised: a source is installed while no other thread makes a new identifier
// (CreateGuid, or a record whose constructor takes one), before the threads start or after
// they are joined. A thread that makes one meanwhile may call a source half installed.
GuidSource SetGuidSource(const GuidSource& source) noexcept;

// A new identifier from the installed generator.
GUID CreateGuid() noexcept;

}  // namespace zt::platform
