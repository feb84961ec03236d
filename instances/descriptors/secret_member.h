// The member descriptor of a secret text: a string on the wire, wiped before it is replaced,
// and without a text form (a difference never shows it).
#pragma once

#include <cstdint>

#include "core/secret.h"
#include "instances/descriptors/member_ops.h"
#include "registry/core_codecs.h"

namespace zt {

template <>
struct TZtMemberInfo<ZtSecretText> {
  static ZtSecretText& Of(const ZtMemberInfo& m, void* record) {
    return *m.In<ZtSecretText>(record);
  }

  static Status Write(const ZtMemberInfo& m, const void* record, ZtBinaryArray* out,
                      uint32_t* acc) {
    InnerRecordWriter entry;
    ZT_TRY(entry.Begin(out, acc, m.key()));
    ZT_TRY(WideStringCodec::Write(m.registry(), out, acc, m.In<ZtSecretText>(record)->text_));
    entry.End(out);
    return kStatusOk;
  }
  static Status Read(const ZtMemberInfo& m, void* record, ZtBinaryArray* in) {
    ZtSecretText& secret = Of(m, record);
    return ReadInnerRecord(in, m.key(), [&] {
      secret.Wipe();
      return WideStringCodec::Read(m.registry(), in, secret.text_);
    });
  }
  static Status FromText(const ZtMemberInfo& m, void* record, const char* text,
                         const ZtStructRegBase** nested) {
    if (nested != nullptr) *nested = nullptr;
    ZtSecretText& secret = Of(m, record);
    secret.Wipe();
    secret.text_.AssignUtf8(text).Ignore();
    return kStatusOk;
  }
  static constexpr MemberOps kOps{&Write, &Read, &FromText, &NoDiffMember};
};

}  // namespace zt
