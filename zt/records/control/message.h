// Control messages of the filter driver and the product service: how they are declared.
//
// - A message is a record type registered under its C++ name. The hash of that name is all
//   that tells a peer which request or reply it holds, so type names, member names and
//   declared type texts are spelled as the peers spell them, misspellings included. CTL_
//   messages go to the driver, CTLS_ to the service; a reply carries OUT_ in its name; a
//   name without a prefix is a payload record carried inside messages. Nothing links a
//   request to its reply but the name the sender reads.
// - A parameterless request or an empty reply is ZT_MEMBERLESS_RECORD(T); requests that
//   expect no data are answered with CTL_OUT_EMPTY.
// - Each source file registers its types in one function, in their order; no type depends on
//   another being registered first, and no control message has a base type.
// - Layout: records without pointers are byte-packed, with their sizes and offsets checked
//   beside them; records holding strings or containers keep natural alignment (they never
//   travel as bytes). Reserved bytes are fields without a member registration: they do not
//   travel and start zero.
// - Members are described in wire order with ZT_DESCRIBE; the member key hashes the declared
//   text, so a fixed array is declared by its element's text ("WCHAR" for WCHAR[65]) and
//   template texts keep their blanks. Types that are not registered (Windows structures,
//   bit maps, enumerations) travel as their raw bytes.
// - Defaults: 0, the empty string, list or array, all-zero fixed arrays; a member whose type
//   is a record takes the value-constructed object (what its constructor sets, not the
//   nested type's registered defaults, which apply when the nested record is present but
//   incomplete). Other defaults are stated in the member's line.
// - Status: the outcome of a request travels in the channel's trailer, not in the reply.
// - Copies are member by member unless a record says otherwise; a copy that can fail has a
//   CopyFrom that returns its status.
// - One member list under several names: ZT_SHARED_MEMBERS and ZT_DESCRIBE_WITH.
// - Passwords, PINs, keys and password hashes: a string is a ZtSecretString (it leaves no
//   copy of its text behind, whatever replaces, empties or releases it, and has no text
//   form); a fixed field is declared with ZT_SECRET_FIELD and wiped with WipeBytes in the
//   record's destructor.
// - Long replies come in windows; CTL_GET_NEXT_SERIALIZE_DATA asks for the next one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zt/core/array.h"
#include "zt/core/ptr_list.h"
#include "zt/core/secret_string.h"
#include "zt/core/sid.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/serializer/codecs/value_codec.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

#pragma pack(push, 1)

// The layout of the many service replies that carry only the Windows error code of the
// operation (0 for success); each reply type derives from it and is described with the
// shared member list { ZT_MEMBER(winError, "DWORD"); }.
struct ZtWinErrorReply {
  DWORD winError = 0;
};

#pragma pack(pop)

static_assert(sizeof(ZtWinErrorReply) == 4);

}  // namespace zt
