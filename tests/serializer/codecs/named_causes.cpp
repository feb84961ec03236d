// Values refused for what one of their parts is, each named for that part's own cause whatever
// else they hold or are: a smart pointer beside a number (not a class that cannot be assigned),
// a std::atomic and a std::mutex among fields, a pointer beside a bool before or after it (the
// pointer), a string made polymorphic (the string, not its table pointer), and an aggregate of
// a field the library cannot see, held in a fixed array, a std::array and a std::pair (its own
// reason each time). None compiles, and no message names a cause the value does not have. Not
// part of the test program: the named_causes_message test compiles it and reads what the
// compiler says.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "zt/zt.h"

namespace own {
struct Owner {
  uint32_t id;
  std::unique_ptr<uint32_t> value;
};
struct Counter {
  uint32_t id;
  std::atomic<uint32_t> hits;
};
struct Guarded {
  std::mutex lock;
  uint32_t n;
};
struct Named {
  const char* name;
  bool on;
};
struct Switched {
  bool on;
  const char* name;
};
struct Note : std::string {
  virtual ~Note();
};
struct Event {
  std::chrono::milliseconds at;
  uint32_t code;
};
}  // namespace own

namespace zt {
Status WriteEach(ZtBinaryArray* out, const own::Owner& owner, const own::Counter& counter,
                 const own::Guarded& guarded, const own::Named& named,
                 const own::Switched& switched, const own::Note& note,
                 const own::Event (&events)[2], const std::array<own::Event, 2>& listed,
                 const std::pair<own::Event, uint32_t>& paired) {
  Status s = WriteValue(out, nullptr, owner);
  if (s.ok()) s = WriteValue(out, nullptr, counter);
  if (s.ok()) s = WriteValue(out, nullptr, guarded);
  if (s.ok()) s = WriteValue(out, nullptr, named);
  if (s.ok()) s = WriteValue(out, nullptr, switched);
  if (s.ok()) s = WriteValue(out, nullptr, note);
  if (s.ok()) s = WriteValue(out, nullptr, events);
  if (s.ok()) s = WriteValue(out, nullptr, listed);
  if (s.ok()) s = WriteValue(out, nullptr, paired);
  return s;
}
}  // namespace zt
