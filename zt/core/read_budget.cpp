// The read limits standing on each thread.
#include "zt/core/read_budget.h"

namespace zt {
namespace {

// The innermost limit standing on this thread.
thread_local ReadLimit* t_innermost = nullptr;

}  // namespace

ReadLimit::ReadLimit(uint64_t bytes) noexcept : left_(bytes), outer_(t_innermost) {
  // Never more than an outer limit has left: what a read takes is charged to both alike, so
  // the innermost limit always has the least left.
  if (outer_ != nullptr && outer_->left_ < left_) left_ = outer_->left_;
  t_innermost = this;
}

ReadLimit::~ReadLimit() { t_innermost = outer_; }

namespace read_limit_internal {

ReadLimit* Innermost() noexcept { return t_innermost; }

uint64_t Left(const ReadLimit& limit) noexcept { return limit.left_; }

void Charge(ReadLimit& limit, uint64_t bytes) noexcept {
  for (ReadLimit* l = &limit; l != nullptr; l = l->outer_) {
    l->left_ -= bytes < l->left_ ? bytes : l->left_;
  }
}

}  // namespace read_limit_internal
}  // namespace zt
