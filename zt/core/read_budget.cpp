// The read limits standing on each thread.
#include "zt/core/read_budget.h"

#include <cassert>

namespace zt {
namespace {

// The limits standing on this thread, made in turn and ended in any order, form one chain
// from the innermost (the last made) outward.
thread_local ReadLimit* t_innermost = nullptr;

}  // namespace

ReadLimit::ReadLimit(uint64_t bytes) noexcept : left_(bytes), outer_(t_innermost), inner_(nullptr) {
  if (outer_ != nullptr) outer_->inner_ = this;
  t_innermost = this;
}

ReadLimit::~ReadLimit() {
  // A limit ends on the thread that made it: it stands in this thread's chain.
  assert([this] {
    const ReadLimit* l = t_innermost;
    while (l != nullptr && l != this) l = l->outer_;
    return l == this;
  }());
  if (outer_ != nullptr) outer_->inner_ = inner_;
  if (inner_ != nullptr) {
    inner_->outer_ = outer_;
  } else {
    t_innermost = outer_;
  }
}

namespace internal {

ReadLimit* InnermostReadLimit() noexcept { return t_innermost; }

uint64_t ReadLimitLeft(const ReadLimit& limit) noexcept {
  uint64_t left = limit.left_;
  for (const ReadLimit* l = limit.outer_; l != nullptr; l = l->outer_) {
    if (l->left_ < left) left = l->left_;
  }
  return left;
}

void ChargeReadLimit(ReadLimit& limit, uint64_t bytes) noexcept {
  for (ReadLimit* l = &limit; l != nullptr; l = l->outer_) {
    l->left_ -= bytes < l->left_ ? bytes : l->left_;
  }
}

}  // namespace internal
}  // namespace zt
