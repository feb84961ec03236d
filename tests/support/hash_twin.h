// Names that hash alike: a second name of a given name's hash, for tests of types that clash.
#pragma once

#include <cstdint>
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

// A name and a second name of the same hash, the twins HashTwin does not make.
struct TwinNames {
  std::string name;
  std::string twin;
};

namespace hash_twin_internal {

// A name being built, with the hash's two running sums kept as exact integers: a byte adds
// its signed value to the first, and the first as it then stands to the second.
struct Building {
  std::string name;
  int64_t a = 0x6E8B;  // the sums' starting values, as in NameHashSums
  int64_t b = 0x7EBC;

  void Add(int64_t ch) {
    name += static_cast<char>(static_cast<signed char>(ch));
    a += ch;
    b += a;
  }
};

}  // namespace hash_twin_internal

// A name and a proper prefix of it of the same hash (226 and 222 bytes). Bytes of -128, then
// one of -11, bring the first sum from 0x6E8B to zero; from there 1, -1, -1, 1 add zero to it
// and 1 + 0 - 1 + 0 to the second, so the four bytes they end the name with change neither.
inline TwinNames PrefixHashTwin() {
  hash_twin_internal::Building prefix;
  while (prefix.a >= 128) prefix.Add(-128);
  prefix.Add(-prefix.a);
  hash_twin_internal::Building name = prefix;
  for (const int64_t ch : {1, -1, -1, 1}) name.Add(ch);
  return {name.name, prefix.name};
}

// Two names of the same hash and length that differ in their last byte alone, 1 and 2 (563
// bytes each). Before it the first sum stands at -2 and the second at 0, so that the names end
// with the sums at (-1, -1) and at (0, 0): both hash to zero. The first sum is brought down to
// -2 by bytes of -128; the second, grown meanwhile, back to 0 by runs of m bytes of -127 then m
// of 127 (each takes 4m + 127m^2 from it and leaves the first sum as it was) and last by pairs
// k, -k (each adds k - 4). No byte is zero.
inline TwinNames LastByteHashTwin() {
  hash_twin_internal::Building prefix;
  while (prefix.a - 128 >= -2) prefix.Add(-128);
  if (prefix.a != -2) prefix.Add(-2 - prefix.a);
  const auto taken = [](int64_t m) { return 4 * m + 127 * m * m; };
  while (prefix.b >= taken(1)) {
    int64_t m = 1;
    while (taken(m + 1) <= prefix.b) ++m;
    for (int64_t i = 0; i < m; ++i) prefix.Add(-127);
    for (int64_t i = 0; i < m; ++i) prefix.Add(127);
  }
  if (prefix.b > 0) {  // below one run: one more run takes it under zero
    prefix.Add(-127);
    prefix.Add(127);
  }
  while (prefix.b < 0) {
    const int64_t k = prefix.b < -123 ? 127 : 4 - prefix.b;
    prefix.Add(k);
    prefix.Add(-k);
  }
  return {prefix.name + '\x01', prefix.name + '\x02'};
}

}  // namespace zt::test
