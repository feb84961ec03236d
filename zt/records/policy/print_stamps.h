// Print stamps: one stamp and the stamp settings of the audit policy.
#pragma once

#include <cstdint>

#include "zt/core/ptr_list.h"
#include "zt/platform/types.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

#pragma pack(push, 1)

// One stamp: its font, a text of up to 972 characters, a rectangle and an angle. The
// rectangle is ordered left, right, top, bottom. Constructed it is all zero; its registered
// defaults fill the font name and the text with blanks, without a terminating zero.
struct TZtStamp {
  uint32_t flag = 0;
  uint32_t fontColor = 0;
  uint32_t fontHeight = 0;
  uint32_t fontStyle = 0;
  char16_t fontName[32] = {};
  char16_t stamp[972] = {};
  int32_t rectLeft = 0;
  int32_t rectRight = 0;
  int32_t rectTop = 0;
  int32_t rectBottom = 0;
  int32_t angle = 0;
};

#pragma pack(pop)

static_assert(sizeof(TZtStamp) == 2044 && offsetof(TZtStamp, fontName) == 16 &&
              offsetof(TZtStamp, stamp) == 80 && offsetof(TZtStamp, rectLeft) == 2024 &&
              offsetof(TZtStamp, angle) == 2040);

// The stamp settings: four switches, the stamps and the back-page stamp. Constructed, and
// registered, with an empty list and everything else zero (the back-page stamp included).
struct TZtStampInfo {
  WireBool albumListOrient = 0;
  WireBool gostStamp = 0;
  WireBool stampUseDescrAsUName = 0;
  WireBool stampBackPageShtamp = 0;
  ZtListZtNew<TZtStamp> stampElements;
  TZtStamp stampBackPage;

  TZtStampInfo() noexcept = default;
  TZtStampInfo(const TZtStampInfo& other) noexcept = default;
  // The switches, the stamps, the back-page stamp. A stamp that cannot be copied for lack
  // of memory ends the list there; the back-page stamp is still copied.
  TZtStampInfo& operator=(const TZtStampInfo& other) noexcept;
};

ZT_RECORD_TYPE(TZtStamp);
ZT_RECORD_TYPE(TZtStampInfo);

// Registers this file's record types in declaration order.
void RegisterPrintStampRecords(TypeRegistry& registry);

}  // namespace zt
