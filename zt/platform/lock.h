// The critical section: a recursive lock that one thread may enter again while it holds it.
#pragma once

#include <mutex>

namespace zt::internal {

class CriticalSection {
 public:
  CriticalSection() = default;
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  void Enter() noexcept { mutex_.lock(); }
  void Leave() noexcept { mutex_.unlock(); }

  // Holds the lock for its own lifetime.
  class Scoped {
   public:
    explicit Scoped(CriticalSection& lock) noexcept : lock_(lock) { lock_.Enter(); }
    ~Scoped() { lock_.Leave(); }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

   private:
    CriticalSection& lock_;
  };

 private:
  std::recursive_mutex mutex_;
};

}  // namespace zt::internal
