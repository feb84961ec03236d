// Status codes: 32-bit values in the Windows status layout, returned and never thrown.
#pragma once

#include <cstdint>

namespace zt {

// A status code. Success is any value that is not negative as a signed 32-bit number;
// the framework's own operations return exactly 0 on success.
class [[nodiscard]] Status {
 public:
  constexpr Status() = default;
  constexpr Status(uint32_t code) : code_(code) {}  // NOLINT: codes convert implicitly

  constexpr uint32_t code() const { return code_; }
  constexpr bool ok() const { return static_cast<int32_t>(code_) >= 0; }
  constexpr bool failed() const { return !ok(); }
  friend constexpr bool operator==(Status, Status) = default;

  // Marks a status as deliberately dropped.
  constexpr void Ignore() const {}

 private:
  uint32_t code_ = 0;
};

// The first failure among steps that all run (a copy that goes on past a member it could
// not copy, and reports it).
class FirstFailure {
 public:
  void Note(Status status) {
    if (first_.ok()) first_ = status;
  }
  [[nodiscard]] Status status() const { return first_; }

 private:
  Status first_;
};

inline constexpr uint32_t kStatusOk = 0x00000000;
inline constexpr uint32_t kStatusTimeout = 0x00000102;
inline constexpr uint32_t kStatusNotSupported = 0xC0000002;
inline constexpr uint32_t kStatusInvalidParameter = 0xC000000D;
inline constexpr uint32_t kStatusNoSuchDevice = 0xC000000E;
inline constexpr uint32_t kStatusNoMemory = 0xC0000017;
inline constexpr uint32_t kStatusBadData = 0xC000003F;
inline constexpr uint32_t kStatusOverflow = 0xC0000095;
// Records nested one inside another past the registry's nesting limit (STATUS_STACK_OVERFLOW).
inline constexpr uint32_t kStatusTooDeep = 0xC00000FD;
inline constexpr uint32_t kStatusStringTooLong = 0xE0000303;

}  // namespace zt

// Returns the status of `expr` from the enclosing function when it failed.
#define ZT_TRY(expr)                                    \
  do {                                                  \
    const ::zt::Status zt_try_status_ = (expr);         \
    if (zt_try_status_.failed()) return zt_try_status_; \
  } while (0)
