// Tests of the status-code table and the message texts built from it.
#include "zt/core/status_text.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/heap_probe.h"
#include "zt/core/status_table.h"
#include "zt/platform/system_messages.h"

namespace zt {

using internal::FindStatusRow;
using internal::IntegrityItemText;
using internal::StatusRow;
using internal::StatusRowKind;
using internal::StatusRows;

namespace {

// Checks a table that maps 32-bit status codes to UTF-16 texts, then the messages built from it.
// The data lists give the expected codes, language, exact wording and shared texts, and the
// StatusTable tests hold them against StatusRows and FindStatusRow. The later tests go through
// StatusText, WindowsErrorText and ToString, which combine a row's text with an item name, a
// system message or a made-up fallback. FakeSystemMessages replaces the system's message source
// for as long as it lives, and HeapProbe refuses memory, so both must be in place before the call
// under test.
struct CodeRange {
  // Both ends belong to the range, so a single code is written with first equal to last.
  uint32_t first;
  uint32_t last;
};

// A linear scan with both ends inclusive; an empty list holds no code. The order of the ranges
// does not matter here.
bool InRanges(const std::vector<CodeRange>& ranges, uint32_t code) {
  for (const CodeRange& r : ranges) {
    if (code >= r.first && code <= r.last) return true;
  }
  return false;
}

// Lists each code of each range in the order given. Overlapping ranges would give a code twice,
// which makes the list longer than the class count it is compared with.
std::vector<uint32_t> Expand(const std::vector<CodeRange>& ranges) {
  std::vector<uint32_t> codes;
  for (const CodeRange& r : ranges) {
    // The counter is 64 bits wide because a 32-bit one would wrap to 0 after 0xFFFFFFFF, and a
    // range ending there would never finish.
    for (uint64_t c = r.first; c <= r.last; ++c) codes.push_back(static_cast<uint32_t>(c));
  }
  return codes;
}

// The codes that have a row, class by class, with the number each class holds.
struct CodeClass {
  const char* name;
  // Stated apart from the ranges, so a mistyped bound shows up as a mismatch between this number
  // and the expanded list.
  std::size_t count;
  std::vector<CodeRange> ranges;
};

// The list is built on the first call and handed out by reference afterwards. When a row is added
// to the table, its range, the count of its class and the total of 760 must all change together.
// The Windows warnings show the sum: five single codes before and after the runs, wait-free of
// overlap, plus two runs of 5, one run of 3 and one more single code give 19.
const std::vector<CodeClass>& Classes() {
  static const std::vector<CodeClass> classes = {
      {"success",
       2,
       {
           {0x00000000, 0x00000000},
           {0x00000102, 0x00000102},
       }},
      {"information",
       54,
       {
           {0x60000000, 0x60000003}, {0x60000005, 0x60000005}, {0x60000102, 0x60000102},
           {0x60000103, 0x60000103}, {0x60000106, 0x60000118}, {0x60000130, 0x60000130},
           {0x60000210, 0x60000210}, {0x60000230, 0x60000230}, {0x60000283, 0x60000283},
           {0x60000285, 0x60000285}, {0x60000286, 0x60000286}, {0x60000290, 0x60000290},
           {0x600002A0, 0x600002A0}, {0x600002A1, 0x600002A1}, {0x60000481, 0x60000481},
           {0x60000500, 0x6000050B}, {0x60000604, 0x60000606}, {0x60000C07, 0x60000C07},
           {0x60000C08, 0x60000C08}, {0x60000D12, 0x60000D12},
       }},
      {"Windows warnings",
       19,
       {
           {0x80000002, 0x80000002},
           {0x80000005, 0x80000005},
           {0x80000006, 0x80000006},
           {0x8000000D, 0x80000011},
           {0x80000013, 0x80000017},
           {0x8000001A, 0x8000001A},
           {0x8000001C, 0x8000001C},
           {0x80000022, 0x80000024},
           {0x80000289, 0x80000289},
       }},
      {"Windows errors",
       156,
       {
           {0xC0000001, 0xC0000003}, {0xC0000005, 0xC0000005}, {0xC0000007, 0xC0000007},
           {0xC0000008, 0xC0000008}, {0xC000000D, 0xC0000015}, {0xC0000017, 0xC0000017},
           {0xC000001B, 0xC000001D}, {0xC000001F, 0xC000001F}, {0xC0000020, 0xC0000020},
           {0xC0000022, 0xC0000024}, {0xC000002B, 0xC000002B}, {0xC0000030, 0xC0000030},
           {0xC0000032, 0xC0000035}, {0xC0000039, 0xC000003C}, {0xC000003E, 0xC000003E},
           {0xC000003F, 0xC000003F}, {0xC0000043, 0xC0000043}, {0xC0000044, 0xC0000044},
           {0xC0000056, 0xC0000056}, {0xC000005E, 0xC000005E}, {0xC0000062, 0xC0000072},
           {0xC000007A, 0xC000007A}, {0xC000007B, 0xC000007B}, {0xC000007F, 0xC000007F},
           {0xC0000086, 0xC0000086}, {0xC0000094, 0xC0000094}, {0xC0000098, 0xC0000098},
           {0xC000009A, 0xC000009A}, {0xC00000A2, 0xC00000A2}, {0xC00000A3, 0xC00000A3},
           {0xC00000B5, 0xC00000B5}, {0xC00000B6, 0xC00000B6}, {0xC00000BA, 0xC00000C0},
           {0xC00000C3, 0xC00000C3}, {0xC00000C4, 0xC00000C4}, {0xC00000C9, 0xC00000C9},
           {0xC00000CA, 0xC00000CA}, {0xC00000CC, 0xC00000CC}, {0xC00000D2, 0xC00000D2},
           {0xC00000D5, 0xC00000D5}, {0xC00000D6, 0xC00000D6}, {0xC00000DF, 0xC00000DF},
           {0xC00000E0, 0xC00000E0}, {0xC00000E5, 0xC00000E5}, {0xC00000E8, 0xC00000E8},
           {0xC00000E9, 0xC00000E9}, {0xC00000FD, 0xC00000FD}, {0xC0000101, 0xC0000103},
           {0xC0000106, 0xC0000106}, {0xC0000120, 0xC0000120}, {0xC0000121, 0xC0000121},
           {0xC0000124, 0xC0000124}, {0xC0000126, 0xC0000126}, {0xC0000128, 0xC0000128},
           {0xC0000133, 0xC0000133}, {0xC0000135, 0xC0000135}, {0xC0000136, 0xC0000136},
           {0xC0000143, 0xC0000143}, {0xC0000146, 0xC0000149}, {0xC000014C, 0xC000014C},
           {0xC000014D, 0xC000014D}, {0xC000014F, 0xC000014F}, {0xC000015B, 0xC000015B},
           {0xC0000166, 0xC0000166}, {0xC0000167, 0xC0000167}, {0xC000016A, 0xC000016A},
           {0xC000016B, 0xC000016B}, {0xC0000178, 0xC0000178}, {0xC0000183, 0xC0000185},
           {0xC0000189, 0xC0000189}, {0xC000018B, 0xC000018B}, {0xC000018D, 0xC000018D},
           {0xC0000193, 0xC0000193}, {0xC000019B, 0xC000019B}, {0xC0000206, 0xC0000206},
           {0xC0000221, 0xC0000221}, {0xC0000224, 0xC0000224}, {0xC0000225, 0xC0000225},
           {0xC000022D, 0xC000022D}, {0xC0000234, 0xC0000234}, {0xC0000236, 0xC0000236},
           {0xC0000244, 0xC0000244}, {0xC0000247, 0xC0000247}, {0xC0000248, 0xC0000248},
           {0xC000025A, 0xC000025C}, {0xC000029E, 0xC000029E}, {0xC00002B6, 0xC00002B6},
           {0xC00002C4, 0xC00002C4}, {0xC00002FA, 0xC00002FA}, {0xC0000380, 0xC000038F},
       }},
      {"product errors",
       442,
       {
           {0xE0000000, 0xE0000000}, {0xE0000008, 0xE0000008}, {0xE000000A, 0xE000000E},
           {0xE0000010, 0xE0000010}, {0xE0000012, 0xE0000012}, {0xE0000014, 0xE0000014},
           {0xE0000015, 0xE0000015}, {0xE0000040, 0xE0000040}, {0xE0000060, 0xE0000060},
           {0xE0000068, 0xE000006D}, {0xE0000070, 0xE0000082}, {0xE0000092, 0xE0000092},
           {0xE00000B0, 0xE00000B0}, {0xE00000B2, 0xE00000B2}, {0xE00000C0, 0xE00000C0},
           {0xE00000D0, 0xE00000D0}, {0xE00000F0, 0xE00000F0}, {0xE0000100, 0xE0000100},
           {0xE0000120, 0xE0000120}, {0xE0000121, 0xE0000121}, {0xE0000123, 0xE0000126},
           {0xE0000128, 0xE0000128}, {0xE0000130, 0xE0000130}, {0xE0000140, 0xE0000140},
           {0xE0000141, 0xE0000141}, {0xE0000150, 0xE0000150}, {0xE0000160, 0xE0000160},
           {0xE0000165, 0xE0000165}, {0xE0000170, 0xE0000170}, {0xE0000180, 0xE0000180},
           {0xE0000190, 0xE0000190}, {0xE00001A0, 0xE00001A0}, {0xE00001B0, 0xE00001B0},
           {0xE00001C0, 0xE00001C0}, {0xE00001D0, 0xE00001D0}, {0xE00001E0, 0xE00001E2},
           {0xE00001F0, 0xE00001F4}, {0xE0000200, 0xE0000200}, {0xE0000210, 0xE0000210},
           {0xE000021A, 0xE000021A}, {0xE000021B, 0xE000021B}, {0xE0000220, 0xE0000220},
           {0xE0000230, 0xE0000230}, {0xE0000240, 0xE0000240}, {0xE0000245, 0xE0000245},
           {0xE0000246, 0xE0000246}, {0xE0000250, 0xE0000250}, {0xE0000260, 0xE0000269},
           {0xE0000270, 0xE000027A}, {0xE0000280, 0xE0000280}, {0xE0000281, 0xE0000281},
           {0xE0000283, 0xE0000283}, {0xE0000285, 0xE0000285}, {0xE0000286, 0xE0000286},
           {0xE0000288, 0xE0000288}, {0xE000028A, 0xE000028A}, {0xE000028C, 0xE000028C},
           {0xE0000290, 0xE0000295}, {0xE0000297, 0xE00002A0}, {0xE00002A2, 0xE00002A4},
           {0xE0000303, 0xE0000306}, {0xE0000330, 0xE0000330}, {0xE0000332, 0xE0000332},
           {0xE0000334, 0xE0000334}, {0xE0000336, 0xE0000336}, {0xE0000340, 0xE0000340},
           {0xE0000342, 0xE0000344}, {0xE0000348, 0xE0000348}, {0xE000034A, 0xE000034A},
           {0xE0000350, 0xE0000352}, {0xE0000360, 0xE0000369}, {0xE0000370, 0xE0000370},
           {0xE0000371, 0xE0000371}, {0xE0000375, 0xE0000375}, {0xE0000380, 0xE0000383},
           {0xE00003FE, 0xE0000402}, {0xE0000405, 0xE0000409}, {0xE0000410, 0xE0000414},
           {0xE0000416, 0xE0000419}, {0xE000041C, 0xE000041C}, {0xE000041E, 0xE0000422},
           {0xE0000426, 0xE0000426}, {0xE000043A, 0xE000043C}, {0xE0000440, 0xE0000442},
           {0xE0000448, 0xE0000448}, {0xE0000450, 0xE0000450}, {0xE000045E, 0xE000045E},
           {0xE0000460, 0xE0000460}, {0xE0000462, 0xE0000462}, {0xE0000464, 0xE0000464},
           {0xE000047D, 0xE0000483}, {0xE0000485, 0xE0000485}, {0xE0000488, 0xE0000488},
           {0xE0000489, 0xE0000489}, {0xE00004A0, 0xE00004A0}, {0xE00004A1, 0xE00004A1},
           {0xE00004A3, 0xE00004A8}, {0xE0000500, 0xE0000503}, {0xE0000550, 0xE0000552},
           {0xE0000560, 0xE0000560}, {0xE0000561, 0xE0000561}, {0xE0000571, 0xE0000571},
           {0xE0000577, 0xE0000577}, {0xE0000578, 0xE0000578}, {0xE0000640, 0xE0000640},
           {0xE0000641, 0xE0000641}, {0xE0000643, 0xE0000649}, {0xE0000700, 0xE0000700},
           {0xE0000701, 0xE0000701}, {0xE0000703, 0xE0000711}, {0xE000080A, 0xE000080A},
           {0xE000080B, 0xE000080B}, {0xE000080E, 0xE000080E}, {0xE000080F, 0xE000080F},
           {0xE0000850, 0xE0000850}, {0xE0000851, 0xE0000851}, {0xE0000900, 0xE0000906},
           {0xE0000931, 0xE0000931}, {0xE0000950, 0xE0000954}, {0xE0000A00, 0xE0000A02},
           {0xE0000A10, 0xE0000A21}, {0xE0000A23, 0xE0000A37}, {0xE0000A39, 0xE0000A39},
           {0xE0000A3A, 0xE0000A3A}, {0xE0000A3E, 0xE0000A3E}, {0xE0000A3F, 0xE0000A3F},
           {0xE0000A45, 0xE0000A49}, {0xE0000A50, 0xE0000A50}, {0xE0000A51, 0xE0000A51},
           {0xE0000A53, 0xE0000A53}, {0xE0000A5C, 0xE0000A81}, {0xE0000A83, 0xE0000A85},
           {0xE0000A88, 0xE0000A8E}, {0xE0000B00, 0xE0000B0D}, {0xE0000B0F, 0xE0000B14},
           {0xE0000C01, 0xE0000C01}, {0xE0000C03, 0xE0000C03}, {0xE0000C04, 0xE0000C04},
           {0xE0000C09, 0xE0000C09}, {0xE0000C0A, 0xE0000C0A}, {0xE0000C0C, 0xE0000C0F},
           {0xE0000C11, 0xE0000C24}, {0xE0000C2B, 0xE0000C2B}, {0xE0000C30, 0xE0000C38},
           {0xE0000D10, 0xE0000D10}, {0xE0000D14, 0xE0000D14}, {0xE0000D16, 0xE0000D16},
       }},
      {"token errors",
       87,
       {
           {0xE0300000, 0xE0300003}, {0xE0300005, 0xE030000A}, {0xE0300010, 0xE0300013},
           {0xE0300020, 0xE0300020}, {0xE0300021, 0xE0300021}, {0xE0300030, 0xE0300032},
           {0xE0300040, 0xE0300040}, {0xE0300041, 0xE0300041}, {0xE0300050, 0xE0300050},
           {0xE0300051, 0xE0300051}, {0xE0300054, 0xE0300054}, {0xE0300060, 0xE0300060},
           {0xE0300062, 0xE030006A}, {0xE0300070, 0xE0300070}, {0xE0300071, 0xE0300071},
           {0xE0300082, 0xE0300082}, {0xE0300090, 0xE0300090}, {0xE0300091, 0xE0300091},
           {0xE03000A0, 0xE03000A4}, {0xE03000B0, 0xE03000B0}, {0xE03000B1, 0xE03000B1},
           {0xE03000B3, 0xE03000B8}, {0xE03000C0, 0xE03000C0}, {0xE03000C1, 0xE03000C1},
           {0xE03000D0, 0xE03000D0}, {0xE03000D1, 0xE03000D1}, {0xE03000E0, 0xE03000E2},
           {0xE03000F0, 0xE03000F2}, {0xE0300100, 0xE0300105}, {0xE0300110, 0xE0300110},
           {0xE0300112, 0xE0300115}, {0xE0300120, 0xE0300120}, {0xE0300121, 0xE0300121},
           {0xE0300130, 0xE0300130}, {0xE0300150, 0xE0300150}, {0xE0300160, 0xE0300160},
           {0xE0300170, 0xE0300170}, {0xE0300180, 0xE0300180}, {0xE0300190, 0xE0300190},
           {0xE0300191, 0xE0300191}, {0xE03001A0, 0xE03001A0}, {0xE03001A1, 0xE03001A1},
           {0xE03001B0, 0xE03001B0}, {0xE03001B1, 0xE03001B1}, {0xE0300200, 0xE0300200},
       }},
  };
  return classes;
}

// Codes whose table text has no Cyrillic letter at all, including bare identifiers such as
// CKR_CANCEL and the plain OK of code 0. A text row outside this list must have at least one
// Cyrillic letter, so translating a text means taking its code out of here.
const std::vector<CodeRange> kEnglish = {
    {0x00000000, 0x00000000}, {0x80000002, 0x80000002}, {0x80000005, 0x80000005},
    {0x80000006, 0x80000006}, {0x8000000D, 0x80000011}, {0x80000013, 0x80000017},
    {0x8000001A, 0x8000001A}, {0x8000001C, 0x8000001C}, {0x80000022, 0x80000024},
    {0x80000289, 0x80000289}, {0xC0000003, 0xC0000003}, {0xC0000005, 0xC0000005},
    {0xC0000007, 0xC0000007}, {0xC0000008, 0xC0000008}, {0xC0000010, 0xC0000010},
    {0xC0000012, 0xC0000012}, {0xC0000015, 0xC0000015}, {0xC0000017, 0xC0000017},
    {0xC000001B, 0xC000001D}, {0xC000001F, 0xC000001F}, {0xC0000020, 0xC0000020},
    {0xC0000024, 0xC0000024}, {0xC0000030, 0xC0000030}, {0xC0000039, 0xC0000039},
    {0xC000003B, 0xC000003B}, {0xC000003C, 0xC000003C}, {0xC000003E, 0xC000003E},
    {0xC000003F, 0xC000003F}, {0xC0000044, 0xC0000044}, {0xC0000056, 0xC0000056},
    {0xC000005E, 0xC000005E}, {0xC0000062, 0xC0000062}, {0xC0000067, 0xC0000067},
    {0xC0000068, 0xC0000068}, {0xC000006B, 0xC000006B}, {0xC0000070, 0xC0000070},
    {0xC000007A, 0xC000007A}, {0xC000007B, 0xC000007B}, {0xC000007F, 0xC000007F},
    {0xC0000086, 0xC0000086}, {0xC0000094, 0xC0000094}, {0xC00000A2, 0xC00000A2},
    {0xC00000A3, 0xC00000A3}, {0xC00000B6, 0xC00000B6}, {0xC00000BB, 0xC00000BD},
    {0xC00000C0, 0xC00000C0}, {0xC00000C9, 0xC00000C9}, {0xC00000CA, 0xC00000CA},
    {0xC00000CC, 0xC00000CC}, {0xC00000D2, 0xC00000D2}, {0xC00000D5, 0xC00000D5},
    {0xC00000D6, 0xC00000D6}, {0xC00000E0, 0xC00000E0}, {0xC00000E5, 0xC00000E5},
    {0xC00000E9, 0xC00000E9}, {0xC00000FD, 0xC00000FD}, {0xC0000101, 0xC0000101},
    {0xC0000106, 0xC0000106}, {0xC0000120, 0xC0000120}, {0xC0000121, 0xC0000121},
    {0xC0000128, 0xC0000128}, {0xC0000133, 0xC0000133}, {0xC0000135, 0xC0000135},
    {0xC0000136, 0xC0000136}, {0xC0000143, 0xC0000143}, {0xC0000146, 0xC0000149},
    {0xC000014C, 0xC000014C}, {0xC000014D, 0xC000014D}, {0xC000014F, 0xC000014F},
    {0xC0000166, 0xC0000166}, {0xC0000167, 0xC0000167}, {0xC000016B, 0xC000016B},
    {0xC0000178, 0xC0000178}, {0xC0000183, 0xC0000185}, {0xC0000189, 0xC0000189},
    {0xC000019B, 0xC000019B}, {0xC0000206, 0xC0000206}, {0xC0000221, 0xC0000221},
    {0xC0000225, 0xC0000225}, {0xC000022D, 0xC000022D}, {0xC0000234, 0xC0000234},
    {0xC0000244, 0xC0000244}, {0xC0000247, 0xC0000247}, {0xC0000248, 0xC0000248},
    {0xC000025A, 0xC000025C}, {0xC000029E, 0xC000029E}, {0xC00002B6, 0xC00002B6},
    {0xC00002C4, 0xC00002C4}, {0xC0000382, 0xC0000382}, {0xC0000384, 0xC000038F},
    {0xE0000240, 0xE0000240}, {0xE0000A10, 0xE0000A10}, {0xE0000A13, 0xE0000A13},
    {0xE0300000, 0xE0300000}, {0xE0300001, 0xE0300001}, {0xE0300008, 0xE0300008},
    {0xE0300051, 0xE0300051}, {0xE0300064, 0xE0300067}, {0xE03000B7, 0xE03000B7},
    {0xE03000E2, 0xE03000E2}, {0xE0300120, 0xE0300120}, {0xE0300160, 0xE0300160},
    {0xE0300170, 0xE0300170}, {0xE0300180, 0xE0300180}, {0xE03001A0, 0xE03001A0},
    {0xE03001A1, 0xE03001A1}, {0xE03001B0, 0xE03001B0}, {0xE03001B1, 0xE03001B1},
};

// Two runs of 19 codes each, since 0x118 - 0x106 and 0x82 - 0x70 are both 0x12, or 18. A code's
// distance from the start of its run is the number of the item it reports.
const std::vector<CodeRange> kIntegrity = {{0x60000106, 0x60000118}, {0xE0000070, 0xE0000082}};

// Pairs a code with its expected wording. The view refers to a string literal, so it stays valid
// for the whole run.
struct QuotedRow {
  uint32_t code;
  std::u16string_view text;
};

// Texts that must appear exactly as worded.
const std::vector<QuotedRow> kQuoted = {
    {0x00000000, u"OK"},
    {0x00000102, u"Время операции истекло."},
    {0xE0000578, u"Время операции истекло."},
    {0x60000000, u"Предупреждение."},
    {0x60000002, u"Операция уже выполнена."},
    {0x60000290,
     u"В домене безопасности пароль остался прежним. Проверьте связь с сервером безопасности.\n"
     u"\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t       "
     u"Внимание! Сервер безопасности при восстановлении связи может восстановить прежний пароль."},
    {0x80000005, u"Buffer Overflow."},
    {0x80000289, u"STATUS_DEVICE_DOOR_OPEN."},
    {0xC0000001, u"Операция не выполнена."},
    {0xC0000002, u"Операция не поддерживается."},
    {0xC000000D, u"Некорректные параметры вызова функции."},
    {0xC0000017, u"Not Enough Quota."},
    {0xC0000022, u"Доступ запрещен !"},
    {0xC000003F, u"Bad CRC."},
    {0xC00000E9, u"STATUS_UNEXPECTED_IO_ERROR."},
    {0xC0000236,
     u"Удаленная машина найдена. Но она отклоняет подключение по нужному порту. Возможно, она не "
     u"защищена Zemtar или на ней неправильно настроен межсетевой экран."},
    {0xE0000000, u"Ошибка не определена."},
    {0xE0000014, u"Не совместимая версия Zemtar!"},
    {0xE0000240, u"Zemtar Partitinon bounds error."},
    {0xE0000272,
     u"Ошибка создания непрерывного файла атрибутов:\nНе удалось создать файл.\nПроверьте наличие "
     u"свободного места на диске C: (должно быть свободно не менее 100 Мб)"},
    {0xE0000303, u"Строка слишком длинная."},
    {0xE0000352, u"Некорректный формат заголовка!"},
    {0xE0000442,
     u"Сервер безопасности не готов. Проверьте состояние службы \"Zemtar 7.7 Сервер "
     u"Безопасности\"."},
    {0xE0000464,
     u"Сервер безопасности Zemtar редакции \"Н\" не поддерживает клиентов Zemtar редакции \"Ш\"!"},
    {0xE0000644,
     u" содержатся некорректные символы (корректными являются латинские буквы, цифры, а также "
     u"знаки _ - $)."},
    {0xE0000647, u" должно быть не более 32 символов."},
    {0xE0000A10, u"HostIsolationIpPingFailedEvent"},
    {0xE0000C1B, u"Ошибка подключения к плате ЖУ"},
    {0xE0300000, u"CKR_VENDOR_DEFINED"},
    {0xE0300001, u"CKR_CANCEL"},
    {0xE03000A0, u"Указан неверный PIN код"},
    {0xE0300200, u"Запрос на подпись был отклонен пользователем"},
    {0x60000001, u"Результат неизвестен"},
    {0xE00000C0, u"Нарушена целостность параметров программно-аппаратной среды!"},
};

// Each pair names two codes with the same wording. No code occurs in two pairs, which the count of
// 26 distinct codes relies on; a text shared by three codes would not fit this form.
const std::vector<std::pair<uint32_t, uint32_t>> kSharedText = {
    {0x00000102, 0xE0000578}, {0x60000102, 0xC0000102}, {0x60000103, 0xE0000069},
    {0x60000210, 0xE0000210}, {0x60000481, 0xE0000481}, {0x60000C08, 0xE0000C2B},
    {0xC0000039, 0xC000003B}, {0xC000006F, 0xE0000C11}, {0xC0000072, 0xE0000040},
    {0xC0000166, 0xC0000167}, {0xE0000410, 0xE0000571}, {0xE00004A1, 0xE00004A4},
    {0xE0000A3E, 0xE0000A3F},
};

// Looks up a row for tests that go on to read its fields. A missing row is recorded as a failure,
// but the caller still gets a valid reference, to an empty static row, so the test can continue
// instead of reading through null. The reference does not depend on any local object.
const StatusRow& RowOf(uint32_t code) {
  const StatusRow* row = FindStatusRow(code);
  EXPECT_NE(row, nullptr) << std::hex << code;
  static const StatusRow kNone{};
  return row != nullptr ? *row : kNone;
}

// One unit from U+0400 to U+04FF is enough, so a Russian text with Latin words in it, such as the
// one about the PIN, counts as Cyrillic. An empty text does not.
bool HasCyrillic(std::u16string_view text) {
  for (char16_t ch : text) {
    if (ch >= 0x0400 && ch <= 0x04FF) return true;
  }
  return false;
}

// Compares the table with Classes() in both directions: each listed code must have a row, and the
// table must hold no code that is not listed.
TEST(StatusTable, HoldsExactlyTheCodesOfEachClass) {
  std::set<uint32_t> expected;
  std::size_t total = 0;
  for (const CodeClass& cls : Classes()) {
    const std::vector<uint32_t> codes = Expand(cls.ranges);
    // Catches a wrong bound within one class before the sums over all classes are compared.
    EXPECT_EQ(codes.size(), cls.count) << cls.name;
    for (uint32_t code : codes) {
      EXPECT_NE(FindStatusRow(code), nullptr) << cls.name << " " << std::hex << code;
      expected.insert(code);
    }
    total += cls.count;
  }
  // 2 + 54 + 19 + 156 + 442 + 87 = 760.
  EXPECT_EQ(total, 760u);
  std::set<uint32_t> held;
  for (const StatusRow& row : StatusRows()) held.insert(row.code);
  // Set equality also reports rows that no class lists, which the lookups above cannot notice.
  EXPECT_EQ(held, expected);
  // A set drops repeated codes, so only the row count shows whether the table holds a code twice.
  EXPECT_EQ(StatusRows().size(), 760u);
}

// Covers the order of the rows and the lookup for both present and absent codes.
TEST(StatusTable, RowsAscendAndLookupMissesCodesWithoutRow) {
  const auto rows = StatusRows();
  // The comparison is strict, so it rules out duplicates as well as rows out of order. Starting at
  // 1 keeps i - 1 in range.
  for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_LT(rows[i - 1].code, rows[i].code);
  // Compares addresses, not contents: the lookup must return the very row in the table. This works
  // because the loop takes rows by reference; a copy would have another address.
  for (const StatusRow& row : rows) EXPECT_EQ(FindStatusRow(row.code), &row);
  // Most of these lie right beside codes that have a row: 0x60000004 falls in the gap between
  // 0x60000003 and 0x60000005, 0x60000119 follows the last integrity code of its run, and
  // 0xE0300201 follows the highest row. 0xFFFFFFFF is the largest possible code.
  for (uint32_t code :
       {0x00000001u, 0x00000101u, 0x60000004u, 0x60000119u, 0xC0000004u, 0xC0000095u, 0xE0000001u,
        0xE0000083u, 0xE0300004u, 0xE0300201u, 0xFFFFFFFFu}) {
    EXPECT_EQ(FindStatusRow(code), nullptr) << std::hex << code;
  }
}

TEST(StatusTable, QuotedTextsAreExact) {
  for (const QuotedRow& q : kQuoted) {
    const StatusRow& row = RowOf(q.code);
    // 0xE00000C0 has the same sentence as the integrity rows from 0xE0000070 on, but it is a plain
    // text row, so no item name is added to its message.
    EXPECT_EQ(row.kind, StatusRowKind::kText) << std::hex << q.code;
    EXPECT_TRUE(row.text == q.text) << std::hex << q.code;
  }
}

// Counts the rows of each kind and checks the extra fields that the integrity rows and the Windows
// error row carry.
TEST(StatusTable, KindsOfRows) {
  std::map<StatusRowKind, std::size_t> kinds;
  for (const StatusRow& row : StatusRows()) {
    ++kinds[row.kind];
    const bool integrity = InRanges(kIntegrity, row.code);
    // Holds both ways: a code in the two runs must be of the integrity kind, and a code outside
    // them must not be.
    EXPECT_EQ(row.kind == StatusRowKind::kIntegrity, integrity) << std::hex << row.code;
    if (row.kind == StatusRowKind::kText) {
      EXPECT_FALSE(row.text.empty()) << std::hex << row.code;
    }
  }
  // The three counts cover the whole table: 721 + 38 + 1 = 760, with 38 being two runs of 19.
  EXPECT_EQ(kinds[StatusRowKind::kText], 721u);
  EXPECT_EQ(kinds[StatusRowKind::kIntegrity], 38u);
  EXPECT_EQ(kinds[StatusRowKind::kWindowsError], 1u);

  const StatusRow& logon = RowOf(0xC000006C);
  EXPECT_EQ(logon.kind, StatusRowKind::kWindowsError);
  // For this kind arg is the number of a Windows error, and the message is taken from that error
  // instead of the row. 1327 is 0x52F, the number that the fallback text shows for this code.
  EXPECT_EQ(logon.arg, 1327);

  // The two runs differ only in the closing mark: a full stop for the 0x60000106 run and an
  // exclamation mark for the 0xE0000070 run.
  const std::u16string_view t1 = u"Нарушена целостность параметров программно-аппаратной среды.";
  const std::u16string_view t2 = u"Нарушена целостность параметров программно-аппаратной среды!";
  // Checks the literal itself; the size counts UTF-16 units, not bytes.
  EXPECT_EQ(t1.size(), 60u);
  // arg holds the item number, equal to the offset in the run. With i = 18 the codes are
  // 0x60000118 and 0xE0000082, the last of each run.
  for (uint32_t i = 0; i <= 18; ++i) {
    EXPECT_TRUE(RowOf(0x60000106 + i).text == t1) << i;
    EXPECT_EQ(RowOf(0x60000106 + i).arg, i);
    EXPECT_TRUE(RowOf(0xE0000070 + i).text == t2) << i;
    EXPECT_EQ(RowOf(0xE0000070 + i).arg, i);
  }
}

// Shows first that the listed pairs do share their texts, then that no other text rows do.
TEST(StatusTable, ThirteenPairsShareATextAndAllOtherTextsDiffer) {
  std::set<uint32_t> paired;
  for (const auto& [a, b] : kSharedText) {
    EXPECT_TRUE(RowOf(a).text == RowOf(b).text) << std::hex << a << " " << b;
    paired.insert(a);
    paired.insert(b);
  }
  // 13 pairs of two codes; a code listed in two pairs would make the set smaller.
  EXPECT_EQ(paired.size(), 26u);
  std::map<std::u16string_view, std::vector<uint32_t>> by_text;
  for (const StatusRow& row : StatusRows()) {
    // Integrity rows are left out because 19 of them share one sentence by design of the table,
    // and their item names tell them apart only in the finished message.
    if (row.kind == StatusRowKind::kText) by_text[row.text].push_back(row.code);
  }
  // Each of the 13 pairs folds two rows into one text, so 721 text rows leave 721 - 13 = 708
  // distinct texts.
  EXPECT_EQ(by_text.size(), 708u);
  for (const auto& [text, codes] : by_text) {
    if (codes.size() == 1) continue;
    EXPECT_EQ(codes.size(), 2u);
    // Asking only whether both codes are listed is enough. Each listed code is already known to
    // share its text with its partner, so a group of exactly two listed codes must be one of the
    // pairs. Reading codes[1] is valid here because groups of one were skipped.
    EXPECT_TRUE(paired.count(codes[0]) == 1 && paired.count(codes[1]) == 1) << std::hex << codes[0];
  }
}

// Checks text rows against kEnglish in both directions: a listed code must have no Cyrillic letter
// and an unlisted one must have some.
TEST(StatusTable, LanguageOfEachText) {
  for (const StatusRow& row : StatusRows()) {
    if (row.kind != StatusRowKind::kText) continue;
    EXPECT_EQ(HasCyrillic(row.text), !InRanges(kEnglish, row.code)) << std::hex << row.code;
  }
}

// These texts continue a sentence that starts with a field's name, as in the ending that limits it
// to 32 characters. Without the leading blank the name and the ending would run together.
TEST(StatusTable, NameFieldEndingsStartWithABlank) {
  for (uint32_t code = 0xE0000644; code <= 0xE0000648; ++code) {
    const std::u16string_view text = RowOf(code).text;
    // Must stop the test on an empty text, because the next check reads text[0], which an empty
    // view does not have.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text[0], u' ') << std::hex << code;
  }
}

// The array index is the item number. Items 4 to 18 have names of their own, while 0 to 3 and 19,
// the first number past the named ones, give the general text.
TEST(StatusTable, IntegrityItemTexts) {
  const std::u16string_view names[] = {u"Ошибка типа",
                                       u"Ошибка типа",
                                       u"Ошибка типа",
                                       u"Ошибка типа",
                                       u"Система",
                                       u"Устройства ввода",
                                       u"Принтеры",
                                       u"Диски",
                                       u"USB устройства",
                                       u"Сеть",
                                       u"Разделы диска",
                                       u"BIOS",
                                       u"Операционная система",
                                       u"Драйверы",
                                       u"Службы",
                                       u"Программы",
                                       u"Папки общего доступа",
                                       u"Кодеки",
                                       u"Список пользователей",
                                       u"Ошибка типа"};
  for (uint32_t i = 0; i < std::size(names); ++i) {
    EXPECT_TRUE(IntegrityItemText(i) == names[i]) << i;
  }
  // The largest number must give the general text too, so the function has to check its argument
  // before using it to pick a name.
  EXPECT_TRUE(IntegrityItemText(0xFFFFFFFF) == u"Ошибка типа");
}

// Gives a view without copying, valid only while the string lives. A view of a temporary may be
// used within the same expression, as in the comparisons below; a text needed longer is copied
// into a std::u16string first.
std::u16string_view View(const ZTUString& s) { return {s.c_str(), s.size()}; }

// Stands in for the system's message tables while it lives, and records what it was asked.
class FakeSystemMessages {
 public:
  // Installs the two static functions with this object as their context and keeps the source that
  // was there before. The maps can be filled afterwards, since they are read only when a message
  // is asked for.
  FakeSystemMessages() { previous_ = internal::SetMessageSource({&Status, &Error, this}); }
  // Puts the earlier source back, so the pointer to this object is no longer registered once it is
  // gone. Nested fakes must therefore end in the reverse order of their creation.
  ~FakeSystemMessages() { internal::SetMessageSource(previous_); }
  // The registered context is the address of this one object, and a copy would restore the earlier
  // source a second time. Deleting the copy operations also keeps the object from being moved.
  FakeSystemMessages(const FakeSystemMessages&) = delete;
  FakeSystemMessages& operator=(const FakeSystemMessages&) = delete;

  // Messages by status code and, in the next map, by Windows error number. A number without an
  // entry stands for a system that has no text for it.
  std::map<uint32_t, std::u16string> status_texts;
  std::map<uint32_t, std::u16string> error_texts;
  // Requests in the order they came, with those that found no text included, so a test can prove
  // that the system was not asked.
  std::vector<uint32_t> asked_status;
  std::vector<uint32_t> asked_error;

 private:
  // Static because the source is a plain function plus a context pointer, which is cast back to
  // the fake here.
  static std::u16string_view Status(uint32_t code, void* self) {
    auto* fake = static_cast<FakeSystemMessages*>(self);
    fake->asked_status.push_back(code);
    const auto it = fake->status_texts.find(code);
    // An empty view means that there is no text. Otherwise the view points into the string held by
    // the map, so the entry must not change while the caller is reading it.
    return it == fake->status_texts.end() ? std::u16string_view() : it->second;
  }
  static std::u16string_view Error(uint32_t code, void* self) {
    auto* fake = static_cast<FakeSystemMessages*>(self);
    fake->asked_error.push_back(code);
    const auto it = fake->error_texts.find(code);
    return it == fake->error_texts.end() ? std::u16string_view() : it->second;
  }

  internal::MessageSource previous_;
};

// Strings rather than views, because the expected messages are joined with + and a string view has
// no such operator.
const std::u16string kT1 = u"Нарушена целостность параметров программно-аппаратной среды.";
const std::u16string kT2 = u"Нарушена целостность параметров программно-аппаратной среды!";

// Repeats the wording checks on finished messages: for a text row StatusText must give the row's
// text with nothing added.
TEST(StatusText, QuotedAndSharedTexts) {
  for (const QuotedRow& q : kQuoted)
    EXPECT_TRUE(View(StatusText(q.code)) == q.text) << std::hex << q.code;
  EXPECT_TRUE(View(StatusText(0)) == u"OK");
  for (const auto& [a, b] : kSharedText) {
    EXPECT_TRUE(View(StatusText(a)) == View(StatusText(b))) << std::hex << a;
  }
  EXPECT_FALSE(View(StatusText(0xC0000236)) == View(StatusText(0xE0000352)));
}

// An integrity message is the row's sentence, a blank and the item's name in brackets.
TEST(StatusText, IntegrityCodesNameTheirItem) {
  // 0xE0000070 + 10 is 0xE000007A, whose item number is 10, the disk partitions.
  EXPECT_TRUE(View(StatusText(0xE0000070 + 10)) == kT2 + u" (Разделы диска)");
  EXPECT_TRUE(View(StatusText(0x60000106)) == kT1 + u" (Ошибка типа)");
  EXPECT_TRUE(View(StatusText(0x60000118)) == kT1 + u" (Список пользователей)");
  EXPECT_TRUE(View(StatusText(0xE0000082)) == kT2 + u" (Список пользователей)");
  // The same sentence from a plain text row stays without a name in brackets.
  EXPECT_TRUE(View(StatusText(0xE00000C0)) == kT2);
  for (uint32_t i = 0; i <= 18; ++i) {
    // Copied because IntegrityItemName returns a temporary that is gone at the end of this line,
    // while the name is used in the two checks below.
    const std::u16string name(View(IntegrityItemName(i)));
    EXPECT_TRUE(View(StatusText(0x60000106 + i)) == kT1 + u" (" + name + u")") << i;
    EXPECT_TRUE(View(StatusText(0xE0000070 + i)) == kT2 + u" (" + name + u")") << i;
  }
  EXPECT_TRUE(View(IntegrityItemName(3)) == u"Ошибка типа");
  EXPECT_TRUE(View(IntegrityItemName(19)) == u"Ошибка типа");
  EXPECT_TRUE(View(IntegrityItemName(4)) == u"Система");
}

// No fake is installed, so the source in force by default answers, and the expected texts need it
// to have nothing for these numbers. The number is shown as eight uppercase hex digits padded with
// zeros, so 0x2A becomes 0000002A.
TEST(StatusText, FallbacksWhenTheSystemHasNoText) {
  EXPECT_TRUE(View(StatusText(0xE0000001)) == u"Неизвестная ошибка Zemtar (E0000001)");
  EXPECT_TRUE(View(StatusText(0xC0000095)) == u"Неизвестная ошибка Zemtar (C0000095)");
  EXPECT_TRUE(View(StatusText(0x0000002A)) == u"Неизвестная ошибка Zemtar (0000002A)");
  // The logon code has a row, but that row leads to a Windows error, so the fallback names Windows
  // and shows 1327 as 0000052F instead of the status code.
  EXPECT_TRUE(View(StatusText(0xC000006C)) == u"Неизвестная ошибка Windows (0000052F)");
  EXPECT_TRUE(View(WindowsErrorText(5)) == u"Неизвестная ошибка Windows (00000005)");
}

// Shows the order of sources: the table first, then the system's message, then the made-up text.
// The records of the fake show which codes reached the system.
TEST(StatusText, SystemTextsForCodesWithoutRow) {
  FakeSystemMessages system;
  system.status_texts[0xC0000095] = u"{EXCEPTION}\r\nInteger overflow.\r\n";
  system.status_texts[0xC0000001] = u"not this one\r\n";
  system.error_texts[1327] = u"Account restrictions are preventing this user from signing in.\r\n";

  // Taken exactly as the system gives it, closing line break included.
  EXPECT_TRUE(View(StatusText(0xC0000095)) == u"{EXCEPTION}\r\nInteger overflow.\r\n");
  // A code with a row never asks the system.
  EXPECT_TRUE(View(StatusText(0xC0000001)) == u"Операция не выполнена.");
  EXPECT_TRUE(View(StatusText(0xE0000075)) == kT2 + u" (Устройства ввода)");
  // Checked after the two codes that have rows, so it proves that neither of them was looked up in
  // the system.
  EXPECT_EQ(system.asked_status, std::vector<uint32_t>{0xC0000095});
  // The logon code takes the system's text of Windows error 1327 without its line break.
  EXPECT_TRUE(View(StatusText(0xC000006C)) ==
              u"Account restrictions are preventing this user from signing in.");
  // The logon code goes to the error messages with the number from its row, and asks for it once.
  EXPECT_EQ(system.asked_error, std::vector<uint32_t>{1327});
  // The fake has no entry for this code, so the made-up text is used even though a source is
  // installed.
  EXPECT_TRUE(View(StatusText(0xE0000001)) == u"Неизвестная ошибка Zemtar (E0000001)");
}

// Covers a break at the end, a break inside the text, no break at all and a text that is nothing
// but a break.
TEST(StatusText, WindowsErrorTextCutsOnlyTheClosingLineBreak) {
  FakeSystemMessages system;
  system.error_texts[2] = u"The system cannot find the file specified.\r\n";
  system.error_texts[3] = u"Two lines\r\nof text.\r\n";
  system.error_texts[4] = u"No line break";
  system.error_texts[6] = u"\r\n";
  // The insert mark %1 must come through as it is, since there is no argument to put in its place.
  system.error_texts[7] = u"%1 was not found.\r\n";
  EXPECT_TRUE(View(WindowsErrorText(2)) == u"The system cannot find the file specified.");
  EXPECT_TRUE(View(WindowsErrorText(3)) == u"Two lines\r\nof text.");
  EXPECT_TRUE(View(WindowsErrorText(4)) == u"No line break");
  // Cutting the break leaves nothing, and an empty result is treated like a missing message, so
  // the fallback appears. Error 8 below has no entry at all and ends the same way.
  EXPECT_TRUE(View(WindowsErrorText(6)) == u"Неизвестная ошибка Windows (00000006)");
  EXPECT_TRUE(View(WindowsErrorText(7)) == u"%1 was not found.");
  EXPECT_TRUE(View(WindowsErrorText(8)) == u"Неизвестная ошибка Windows (00000008)");
}

// Cyrillic units, each unlike its neighbours, so a text cut or shifted anywhere shows.
std::u16string Filler(std::size_t units) {
  std::u16string text(units, u' ');
  // Runs through the 32 letters from U+0430 to U+044F and starts again: unit 31 is the last letter
  // and unit 32 is the first one again. None of these units is half of a surrogate pair.
  for (std::size_t i = 0; i < units; ++i) text[i] = static_cast<char16_t>(u'а' + i % 32);
  return text;
}

// Builds the expected UTF-8 through ZTUString, so the text must fit in one: at most
// ZTUString::kMaxAssignBytes bytes.
std::string Utf8(std::u16string_view text) {
  ZTUString s;
  // Assign takes the length in bytes, hence twice the number of units.
  EXPECT_EQ(s.Assign(text.data(), static_cast<uint32_t>(2 * text.size())), Status(kStatusOk));
  return s.ToUtf8();
}

// A system message longer than a text holds keeps its first units, up to the limit and
// short of a surrogate pair the limit would split; StatusText, WindowsErrorText, the logon
// code that takes a Windows error's text, and the printable forms all see the same text.
TEST(StatusText, ALongSystemMessageKeepsAsMuchAsATextHolds) {
  // The limit is given in bytes and a UTF-16 unit takes two of them.
  constexpr std::size_t kMost = ZTUString::kMaxAssignBytes / 2;  // 32,760 units
  // One character outside the basic plane, stored as two units that must be kept or dropped
  // together.
  const std::u16string pair = u"\U0001F600";
  struct Case {
    const char* name;
    std::u16string message;  // without the system's closing line break
    std::u16string want;
  };
  // The pair cases sit on either side of the limit of 32,760 units. After 32,759 filler units only
  // the first half of the pair would fit, so the text ends at 32,759. After 32,758 units the pair
  // takes the last two places and stays whole, and only the filler behind it is lost.
  const std::vector<Case> cases = {
      {"at the limit", Filler(kMost), Filler(kMost)},
      {"one unit past", Filler(kMost + 1), Filler(kMost)},
      {"far past", Filler(3 * kMost), Filler(kMost)},
      {"a pair across the limit", Filler(kMost - 1) + pair + Filler(9), Filler(kMost - 1)},
      {"a pair ending at the limit", Filler(kMost - 2) + pair + Filler(9),
       Filler(kMost - 2) + pair},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSystemMessages system;
    // Stored without a line break because StatusText passes a status message on unchanged and
    // would keep it. The error message below does get one, which WindowsErrorText cuts off.
    system.status_texts[0xC0000095] = c.message;
    system.error_texts[1327] = c.message + u"\r\n";
    // Three ways to the same message: by status code, by Windows error number, and by the logon
    // code that leads to that error.
    for (const ZTUString& text :
         {StatusText(0xC0000095), WindowsErrorText(1327), StatusText(0xC000006C)}) {
      EXPECT_EQ(text.size(), c.want.size());
      EXPECT_TRUE(View(text) == c.want);
    }
    const std::string utf8 = Utf8(c.want);
    // The prefix is the code that was asked for, so the logon form starts with 0xC000006C although
    // its text belongs to error 1327.
    const std::pair<uint32_t, std::string> forms[] = {{0xC0000095, "0xC0000095: " + utf8},
                                                      {0xC000006C, "0xC000006C: " + utf8}};
    for (const auto& [code, want] : forms) {
      const std::string got = ToString(code);
      // Sizes are compared separately because the check below reports only true or false, and a
      // difference in length tells where a long text was cut. They count UTF-8 bytes, two for each
      // Cyrillic letter.
      EXPECT_EQ(got.size(), want.size()) << std::hex << code;
      EXPECT_TRUE(got == want) << std::hex << code;
    }

    // Memory refused: the text is empty and the printable form is the code alone.
    test::HeapProbe heap;
    // The messages in the fake and the expected strings were built before this point, so the
    // refusals meet only the calls below.
    heap.FailAll();
    EXPECT_TRUE(StatusText(0xC0000095).empty());
    EXPECT_TRUE(WindowsErrorText(1327).empty());
    EXPECT_EQ(ToString(0xC0000095), "0xC0000095");
  }
}

// Checks both forms of ToString, one that fills a string and returns a status and one that returns
// the string. They must agree for each code.
TEST(StatusToString, CodeAndMessageInUtf8) {
  FakeSystemMessages system;
  system.status_texts[0xC0000095] = u"{EXCEPTION}\r\nInteger overflow.\r\n";
  struct Row {
    uint32_t code;
    std::string want;
  };
  const std::vector<Row> rows = {
      {kStatusOk, "0x00000000: OK"},
      {kStatusTimeout, "0x00000102: Время операции истекло."},
      {kStatusInvalidParameter, "0xC000000D: Некорректные параметры вызова функции."},
      {kStatusNoMemory, "0xC0000017: Not Enough Quota."},
      // No row and no system text: the text StatusText makes up.
      {0xE0000001, "0xE0000001: Неизвестная ошибка Zemtar (E0000001)"},
      {0x0000002A, "0x0000002A: Неизвестная ошибка Zemtar (0000002A)"},
      // The system's text without its closing line break.
      {0xC0000095, "0xC0000095: {EXCEPTION}\r\nInteger overflow."},
  };
  for (const Row& row : rows) {
    // Starts with old content that is longer than a short form such as the one for OK, so
    // appending to it or leaving its tail behind would show.
    std::string out = "text from before, longer than the form";
    EXPECT_EQ(ToString(row.code, &out), Status(kStatusOk));
    EXPECT_EQ(out, row.want);
    EXPECT_EQ(ToString(row.code), row.want);
  }
  // Without a place for the result the call must report an invalid parameter instead of writing
  // through null.
  EXPECT_EQ(ToString(kStatusOk, nullptr), Status(kStatusInvalidParameter));
}

// Running out of memory for the message does not make the call fail: it still returns kStatusOk,
// and the text is the code without the colon and message. This holds for a code with a row and for
// one without.
TEST(StatusToString, RefusedMemoryLeavesTheCode) {
  test::HeapProbe heap;
  heap.FailAll();
  std::string out;
  EXPECT_EQ(ToString(kStatusInvalidParameter, &out), Status(kStatusOk));
  EXPECT_EQ(out, "0xC000000D");
  EXPECT_EQ(ToString(0xE0000001), "0xE0000001");
}

// With any one request refused a message is whole or empty, never a fragment that may read
// as whole: a table text, one with an item's name, a code without a row (whose text holds the
// code) and a Windows error the system has no text for.
TEST(StatusText, RefusedMemoryGivesTheWholeTextOrNone) {
  // One code for each way a message is built: plain row text, sentence with item 10, made-up text
  // with the code, and the Windows error fallback. No fake is installed, so the last one depends
  // on the default source having no text for 1327.
  const uint32_t codes[] = {0xC0000001, 0xE000007A, 0xE0000001, 0xC000006C};
  for (uint32_t code : codes) {
    SCOPED_TRACE(::testing::Message() << std::hex << code);
    // Made before any memory is refused, and copied because the returned text is a temporary.
    const std::u16string full(View(StatusText(code)));
    // Refuses the first request, then the second, and so on, with no upper bound given. If a text
    // took two requests, k = 1 and k = 2 would each refuse one, and k = 3 would refuse none, check
    // the whole text and end the loop.
    for (uint32_t k = 1;; ++k) {
      SCOPED_TRACE(::testing::Message() << "request " << k << " refused");
      test::HeapProbe heap;
      heap.FailRequest(k);
      {
        // Lives in a block of its own so that its memory is given back before the live blocks are
        // counted.
        const ZTUString text = StatusText(code);
        // No refusal means that k is past the last request, so the message must be complete.
        if (heap.refusals() == 0) {
          EXPECT_TRUE(View(text) == full);
        } else {
          EXPECT_TRUE(text.empty());
        }
      }
      // Must be zero after a refusal as well, so a message given up halfway has to release what it
      // had already obtained.
      EXPECT_EQ(heap.live_blocks(), 0u);
      if (heap.refusals() == 0) break;  // every request of the text was refused once
    }
    test::HeapProbe heap;
    // Differs from the loop above, where only one request failed and a later one could still
    // succeed; here nothing is granted at all.
    heap.FailAll();
    EXPECT_TRUE(StatusText(code).empty());
  }
}

}  // namespace
}  // namespace zt
