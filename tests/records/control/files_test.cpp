/*
 * Checks the file and folder messages: which keys their members travel under, which defaults they
 * take and that their content survives a round trip. An entry's key depends on the member's name
 * and on its type as spelled, so DWORD and ULONG members of one name do not meet on the wire.
 * Several tests cut the header off one written record and place its entries behind another type's
 * header, or build a stream with few entries, to see what the reader does with foreign and missing
 * members.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/records/control/files.h"
#include "zt/zt.h"

namespace zt {

using internal::MemberKey;

namespace {

using test::Bytes;
using test::operator+;
using test::Entry;
using test::EntryOf;
using test::Read;
using test::Stream;
using test::U32;
using test::Write;

// The key covers the type's spelling and not its size, so changing a member from DWORD to ULONG
// breaks the exchange with a peer that still uses the other, although both hold four bytes.
TEST(Files, MandatoryMembersSpelledDwordOrUlongHaveTheirOwnKeys) {
  EXPECT_NE(MemberKey("mandatLevel", "DWORD"), MemberKey("mandatLevel", "ULONG"));
  EXPECT_NE(MemberKey("mandatMark", "DWORD"), MemberKey("mandatMark", "ULONG"));

  // A folder's level and mark, written under DWORD, are not the ULONG members of the shared
  // folders request: reading them there leaves both at their defaults, and the other way
  // round.
  CTLS_CREATE_FOLDER folder;
  ASSERT_EQ(folder.folderPath.Assign(u"C:\\secret"), Status(kStatusOk));
  folder.setMandatLevel = 1;
  folder.mandatLevel = 3;
  folder.mandatMark = 0x40;
  const Bytes folder_written = Write(folder);
  CTLS_CREATE_SHARED_FOLDERS_MANDATLEVELMARK shared;
  // Values other than 0 make the reset visible: the foreign entries are skipped without an error,
  // and both members still lose their 7.
  shared.mandatLevel = 7;
  shared.mandatMark = 7;
  // The first 16 bytes are the record's header. Without them the folder's entries can follow the
  // header of the other type.
  ASSERT_EQ(Read(Stream<CTLS_CREATE_SHARED_FOLDERS_MANDATLEVELMARK>(
                     Bytes(folder_written.begin() + 16, folder_written.end())),
                 shared),
            Status(kStatusOk));
  EXPECT_EQ(shared.mandatLevel, 0u);
  EXPECT_EQ(shared.mandatMark, 0u);

  shared.mandatLevel = 5;
  shared.mandatMark = 6;
  const Bytes shared_written = Write(shared);
  // The whole record is compared, which also fixes the order: the level's entry comes before the
  // mark's.
  EXPECT_EQ(shared_written, Stream<CTLS_CREATE_SHARED_FOLDERS_MANDATLEVELMARK>(
                                Entry(MemberKey("mandatLevel", "ULONG"), U32(5)) +
                                Entry(MemberKey("mandatMark", "ULONG"), U32(6))));
  CTLS_CREATE_FOLDER folder_back;
  folder_back.mandatLevel = 9;
  ASSERT_EQ(
      Read(Stream<CTLS_CREATE_FOLDER>(Bytes(shared_written.begin() + 16, shared_written.end())),
           folder_back),
      Status(kStatusOk));
  EXPECT_EQ(folder_back.mandatLevel, 0u);

  // The same bytes under their own header restore each value, so the zeros above come from the
  // keys and not from damaged data.
  ASSERT_EQ(Read(folder_written, folder_back), Status(kStatusOk));
  EXPECT_EQ(folder_back.mandatLevel, 3u);
  EXPECT_EQ(folder_back.mandatMark, 0x40u);
  EXPECT_EQ(folder_back.setMandatLevel, 1);
  EXPECT_EQ(folder_back.folderPath, folder.folderPath);
}

// The hash of the registered name identifies the record on the wire. Changing the spelling in the
// code would change that hash, and a record headed with the other spelling is refused, even when
// it is empty.
TEST(Files, OverwriteReplyKeepsItsPeersSpelling) {
  EXPECT_NE(FindType(NameHash("CTLS_OUT_OVERWTITE_FILE")), nullptr);
  EXPECT_EQ(FindType(NameHash("CTLS_OUT_OVERWRITE_FILE")), nullptr);
  CTLS_OUT_OVERWTITE_FILE reply;
  EXPECT_EQ(Read(test::EmptyRecord("CTLS_OUT_OVERWRITE_FILE"), reply), Status(kStatusBadData));
}

TEST(Files, ByteCountAndBufferTravelApart) {
  CTLS_OUT_FILE_CONTENT content;
  // The count of 10 differs from the three bytes stored, so a reader or writer that derived one
  // from the other would give 3 and fail.
  content.readed = 10;  // the count the service reported, not the buffer's length
  ASSERT_EQ(content.binArray.AssignBytes("abc", 3), Status(kStatusOk));
  const Bytes written = Write(content);
  EXPECT_EQ(EntryOf(written, MemberKey("readed", "DWORD")),
            Entry(MemberKey("readed", "DWORD"), U32(10)));
  // The buffer carries its own length word of 3 ahead of its bytes and does not depend on the
  // count.
  EXPECT_EQ(EntryOf(written, MemberKey("binArray", "ZtBinaryArray")),
            Entry(MemberKey("binArray", "ZtBinaryArray"), U32(3) + Bytes{'a', 'b', 'c'}));
  CTLS_OUT_FILE_CONTENT back;
  ASSERT_EQ(Read(written, back), Status(kStatusOk));
  EXPECT_EQ(back.readed, 10u);
  EXPECT_TRUE(back.binArray == content.binArray);
}

TEST(Files, FolderListingIsATypedList) {
  const uint32_t key = MemberKey("filesList", "ZtListZtNew<ZtFileInfoStruct>");
  CTLS_OUT_DIR_FILES empty;
  const Bytes none = EntryOf(Write(empty), key);
  // An empty list still takes 24 bytes: 8 ahead of the entry's data and 16 for the list header.
  ASSERT_EQ(none.size(), 24u);
  // Starts at byte 12, after the first word of the list header. What remains is the count 0, the
  // hash of the element type and 1, so even a list without elements names its type.
  EXPECT_EQ(Bytes(none.begin() + 12, none.end()),
            U32(0) + U32(NameHash("ZtFileInfoStruct")) + U32(1));

  CTLS_OUT_DIR_FILES listing;
  ZtFileInfoStruct file;
  file.attr = 0x20;
  // Needs more than 32 bits, so losing the upper half of the size on the way would show.
  file.size.QuadPart = 0x123456789LL;
  ASSERT_EQ(file.fname.Assign(u"big.bin"), Status(kStatusOk));
  ASSERT_EQ(listing.filesList.AppendCopy(&file), Status(kStatusOk));
  CTLS_OUT_DIR_FILES back;
  ASSERT_EQ(Read(Write(listing), back), Status(kStatusOk));
  ASSERT_EQ(back.filesList.count(), 1u);
  EXPECT_EQ(LONGLONG{back.filesList.GetAt(0)->size.QuadPart}, 0x123456789LL);
  EXPECT_EQ(back.filesList.GetAt(0)->fname, file.fname);
  EXPECT_EQ(back.filesList.GetAt(0)->attr, 0x20u);
}

TEST(SharedFolders, ModifyMarkActionDefaultsToOne) {
  // Construction, a reset and a stream without the member must agree on 1. The loop starts from 4
  // to tell the default from a leftover.
  EXPECT_EQ(CTLS_MODIFY_SHARED_FOLDER_MANDATMARK{}.actionType, 1u);
  for (bool reset : {true, false}) {
    SCOPED_TRACE(reset ? "reset" : "stream without actionType");
    CTLS_MODIFY_SHARED_FOLDER_MANDATMARK modify;
    modify.actionType = 4;
    ASSERT_EQ(modify.descrId.path.Assign(u"C:\\share"), Status(kStatusOk));
    ASSERT_EQ(test::ResetOrRead(modify, reset, Entry(MemberKey("mandatMark", "DWORD"), U32(5))),
              Status(kStatusOk));
    EXPECT_EQ(modify.actionType, 1u);
    EXPECT_EQ(modify.mandatMark, reset ? 0u : 5u);
    // The path assigned above is absent from the stream too, and Read empties it.
    EXPECT_TRUE(modify.descrId.path.empty());
  }
  CTLS_MODIFY_SHARED_FOLDER_MANDATMARK other;
  // A 0 that is present in the stream must stay 0; the default of 1 applies only to a missing
  // member and must not replace a zero value.
  other.actionType = 0;
  CTLS_MODIFY_SHARED_FOLDER_MANDATMARK back;
  ASSERT_EQ(Read(Write(other), back), Status(kStatusOk));
  EXPECT_EQ(back.actionType, 0u);
}

TEST(SharedFolders, ResourceCopyRequestCarriesIdentityIntegrityAndFlags) {
  CTLS_CREATE_RES_FILECOPY copy;
  ASSERT_EQ(copy.descrId.path.Assign(u"C:\\data"), Status(kStatusOk));
  copy.descrId.driveType = 3;
  copy.integrityInfo.haveResCopy = 1;
  copy.integrityInfo.resCopyId = 77;
  copy.registryRecursive = 1;
  copy.removeCopy = 1;
  const Bytes written = Write(copy);
  CTLS_CREATE_RES_FILECOPY back;
  ASSERT_EQ(Read(written, back), Status(kStatusOk));
  EXPECT_EQ(back.descrId.path, copy.descrId.path);
  EXPECT_EQ(back.descrId.driveType, 3u);
  EXPECT_EQ(DWORD{back.integrityInfo.resCopyId}, 77u);
  EXPECT_EQ(back.registryRecursive, 1);
  EXPECT_EQ(back.removeCopy, 1);
  // Writing the result again covers members that are not compared one by one above, such as
  // haveResCopy.
  EXPECT_EQ(Write(back), written);

  // Without the identity and the integrity data in the stream both are as constructed.
  ASSERT_EQ(
      Read(Stream<CTLS_CREATE_RES_FILECOPY>(Entry(MemberKey("removeCopy", "bool"), {1})), back),
      Status(kStatusOk));
  EXPECT_TRUE(back.descrId.path.empty());
  EXPECT_EQ(back.descrId.driveType, 0u);
  EXPECT_EQ(DWORD{back.integrityInfo.resCopyId}, 0u);
  EXPECT_EQ(back.registryRecursive, 0);
  EXPECT_EQ(back.removeCopy, 1);
}

}  // namespace
}  // namespace zt
