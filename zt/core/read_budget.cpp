// The read limits standing on each thread.
#include "zt/core/read_budget.h"

#include <cassert>

namespace zt {
namespace {

// The limits standing on this thread, made in turn and ended in any order, form one chain
// from the innermost (the last made) outward; `made` counts every limit the thread made.
struct Limits {
  ReadLimit* innermost = nullptr;
  uint64_t made = 0;
};
thread_local Limits t_limits;

}  // namespace

ReadLimit::ReadLimit(uint64_t bytes) noexcept
    : left_(bytes), serial_(t_limits.made++), outer_(t_limits.innermost), inner_(nullptr) {
  if (outer_ != nullptr) outer_->inner_ = this;
  t_limits.innermost = this;
}

ReadLimit::~ReadLimit() {
  // A limit ends on the thread that made it: it stands in this thread's chain.
  assert([this] {
    const ReadLimit* l = t_limits.innermost;
    while (l != nullptr && l != this) l = l->outer_;
    return l == this;
  }());
  if (outer_ != nullptr) outer_->inner_ = inner_;
  if (inner_ != nullptr) {
    inner_->outer_ = outer_;
  } else {
    t_limits.innermost = outer_;
  }
}

namespace internal {

ReadLimitMark MarkReadLimits() noexcept { return {t_limits.innermost, t_limits.made}; }

uint64_t ReadLimitLeft(const ReadLimit& limit) noexcept {
  uint64_t left = limit.left_;
  for (const ReadLimit* l = limit.outer_; l != nullptr; l = l->outer_) {
    if (l->left_ < left) left = l->left_;
  }
  return left;
}

void ChargeReadLimits(uint64_t made, uint64_t bytes) noexcept {
  // The chain runs from the last made outward: those made since the mark come first.
  ReadLimit* l = t_limits.innermost;
  while (l != nullptr && l->serial_ >= made) l = l->outer_;
  for (; l != nullptr; l = l->outer_) {
    l->left_ -= bytes < l->left_ ? bytes : l->left_;
  }
}

}  // namespace internal
}  // namespace zt
