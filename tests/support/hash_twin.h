// Names that hash alike: a second name of a given name's hash, for tests of types that clash.
#pragma once

#include <string>

namespace zt::test {

// A name other than `name` (at least three characters) of the same hash and length, differing
// from it in the three characters from `at` on: the hash adds up the bytes and their running
// sums, and raising the first of three bytes and the last by one while lowering the middle one
// by two changes neither sum after them. The characters stay ASCII for a name of letters,
// digits and signs.
inline std::string HashTwin(std::string name, size_t at) {
  name[at] = static_cast<char>(name[at] + 1);
  name[at + 1] = static_cast<char>(name[at + 1] - 2);
  name[at + 2] = static_cast<char>(name[at + 2] + 1);
  return name;
}

// The twin differing in the last three characters ("Point" and "Pojlu").
inline std::string HashTwin(const std::string& name) { return HashTwin(name, name.size() - 3); }

}  // namespace zt::test
