// Names that hash alike: a second name of a given name's hash, for tests of types that clash.
#pragma once

#include <string>

namespace zt::test {

// A name other than `name` (at least three characters) of the same hash: the hash adds up the
// bytes and their running sums, and raising the third-last and the last byte by one while
// lowering the second-last by two changes neither sum ("Point" and "Pojlu").
inline std::string HashTwin(std::string name) {
  const size_t n = name.size();
  name[n - 3] = static_cast<char>(name[n - 3] + 1);
  name[n - 2] = static_cast<char>(name[n - 2] - 2);
  name[n - 1] = static_cast<char>(name[n - 1] + 1);
  return name;
}

}  // namespace zt::test
