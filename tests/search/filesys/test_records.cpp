/*
 * Checks the byte layout of the catalog and item information records and of names in UTF-16.
 * Records are filled either through their fields or from raw bytes with setStringValue, then
 * written out with StringValue, where true selects the little-endian form and false the big-endian
 * one. Comparing the two forms at fixed offsets shows where a field lies and in which units it is
 * swapped. EndianSwap is checked separately as an in-place operation that undoes itself. Random
 * records come from fixed seeds, so a failure repeats on the next run.
 */
#include "search/filesys/Records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

using namespace Filesys;
using platform::catalog::loadLE;

namespace {

// The standard fixes the output of mt19937 for a given seed, so the same n and seed give the same
// bytes on every platform. Only the low eight bits of each draw are used.
QByteArray randomBytes(int n, unsigned seed) {
    std::mt19937 gen(seed);
    QByteArray b(n, '\0');
    for (auto& c : b)
        c = static_cast<char>(gen() & 0xFF);
    return b;
}

// The result points into the array's own storage, so it is valid only while b lives and is not
// modified.
const std::uint8_t* u8(const QByteArray& b) {
    return reinterpret_cast<const std::uint8_t*>(b.constData());
}

} // namespace

// A field set through the struct must sit at its published offset in the byte form, read back
// through the little-endian helpers.
TEST(Records, FieldsLieAtTheirPublishedOffsets) {
    // One row per field: set writes the field through the struct, and value is what the width
    // bytes at offset must then read as an unsigned little-endian number. A signed field is
    // therefore listed by its two's complement: volume = -100 is 65536 - 100 = 65436, or 0xFF9C.
    struct Case {
        const char* field;
        std::size_t offset;
        int width;
        std::uint64_t value;
        std::function<void(FSCatalogInfo&)> set;
    };
    const Case cases[] = {
        {"nodeFlags", 0, 2, 0x1110, [](FSCatalogInfo& r) { r.nodeFlags = 0x1110; }},
        {"volume", 2, 2, 0xFF9C, [](FSCatalogInfo& r) { r.volume = -100; }},
        {"parentDirID", 4, 4, 0x01020304, [](FSCatalogInfo& r) { r.parentDirID = 0x01020304; }},
        {"nodeID", 8, 4, 2, [](FSCatalogInfo& r) { r.nodeID = 2; }},
        {"createDate.lowSeconds", 18, 4, 0xC0FFEE,
         [](FSCatalogInfo& r) { r.createDate.lowSeconds = 0xC0FFEE; }},
        {"contentModDate.highSeconds", 24, 2, 0x1234,
         [](FSCatalogInfo& r) { r.contentModDate.highSeconds = 0x1234; }},
        {"contentModDate.fraction", 30, 2, 0xFFFF,
         [](FSCatalogInfo& r) { r.contentModDate.fraction = 0xFFFF; }},
        {"backupDate.fraction", 54, 2, 0x4321,
         [](FSCatalogInfo& r) { r.backupDate.fraction = 0x4321; }},
        {"permissions.ownerID", 56, 4, 1000,
         [](FSCatalogInfo& r) { r.permissions.ownerID = 1000; }},
        {"permissions.groupID", 60, 4, 100, [](FSCatalogInfo& r) { r.permissions.groupID = 100; }},
        {"permissions.fileMode", 66, 2, 0755,
         [](FSCatalogInfo& r) { r.permissions.fileMode = 0755; }},
        {"permissions.special", 68, 4, 77, [](FSCatalogInfo& r) { r.permissions.special = 77; }},
        {"finderInfo.fdType", 72, 4, 0x66647270,
         [](FSCatalogInfo& r) { r.finderInfo.fdType = 0x66647270; }},
        {"finderInfo.fdCreator", 76, 4, 0x4D414353,
         [](FSCatalogInfo& r) { r.finderInfo.fdCreator = 0x4D414353; }},
        {"finderInfo.fdFlags", 80, 2, 0x8000,
         [](FSCatalogInfo& r) { r.finderInfo.fdFlags = 0x8000; }},
        {"finderInfo.fdLocation", 82, 4, 0x00010002,
         [](FSCatalogInfo& r) { r.finderInfo.fdLocation = 0x00010002; }},
        {"finderInfo.fdFldr", 86, 2, 0x0007, [](FSCatalogInfo& r) { r.finderInfo.fdFldr = 7; }},
        {"extFinderInfo.fdIconID", 88, 2, 0x0005,
         [](FSCatalogInfo& r) { r.extFinderInfo.fdIconID = 5; }},
        {"extFinderInfo.fdComment", 98, 2, 0x0009,
         [](FSCatalogInfo& r) { r.extFinderInfo.fdComment = 9; }},
        {"extFinderInfo.fdPutAway", 100, 4, 0x0A0B0C0D,
         [](FSCatalogInfo& r) { r.extFinderInfo.fdPutAway = 0x0A0B0C0D; }},
        {"dataLogicalSize", 104, 8, 0x0102030405060708,
         [](FSCatalogInfo& r) { r.dataLogicalSize = 0x0102030405060708; }},
        {"dataPhysicalSize", 112, 8, 4096, [](FSCatalogInfo& r) { r.dataPhysicalSize = 4096; }},
        {"rsrcLogicalSize", 120, 8, 3, [](FSCatalogInfo& r) { r.rsrcLogicalSize = 3; }},
        {"rsrcPhysicalSize", 128, 8, 4, [](FSCatalogInfo& r) { r.rsrcPhysicalSize = 4; }},
        {"valence", 136, 4, 12, [](FSCatalogInfo& r) { r.valence = 12; }},
        {"textEncodingHint", 140, 4, 0x7E, [](FSCatalogInfo& r) { r.textEncodingHint = 0x7E; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // A zeroed record for each row lets the scan further down blame any other non-zero byte on
        // this one setter.
        FSCatalogInfo r{};
        c.set(r);
        const QByteArray b = r.StringValue(true);
        ASSERT_EQ(b.size(), 144);
        std::uint64_t got = 0;
        // The width picks the load type. Reading too few bytes would miss the high part of a
        // value, and reading too many would take in the neighbouring field.
        switch (c.width) {
        case 2:
            got = loadLE<std::uint16_t>(u8(b) + c.offset);
            break;
        case 4:
            got = loadLE<std::uint32_t>(u8(b) + c.offset);
            break;
        case 8:
            got = loadLE<std::uint64_t>(u8(b) + c.offset);
            break;
        }
        EXPECT_EQ(got, c.value);
        // Nothing else was written.
        int nonZero = 0;
        // Adds one for each non-zero byte outside the field's own range. For nodeID, at offset 8
        // with width 4, bytes 8 to 11 are left out and the other 140 must be zero.
        for (int i = 0; i < b.size(); ++i)
            nonZero += (i < int(c.offset) || i >= int(c.offset) + c.width) && b[i] != 0;
        EXPECT_EQ(nonZero, 0);
    }
}

TEST(Records, LittleEndianFormRoundTrips) {
    // Random bytes also fill the parts of the record that no row above names, so a byte dropped or
    // moved on the way in or out shows up here.
    const QByteArray bytes = randomBytes(144, 1);
    FSCatalogInfo r{};
    r.setStringValue(true, bytes);
    EXPECT_EQ(r.StringValue(true), bytes);
}

TEST(Records, BigEndianFormSwapsAFieldButNotTheRecord) {
    FSCatalogInfo r{};
    r.nodeID = 2;
    const QByteArray be = r.StringValue(false);
    // The value 2 is written with its low byte last, yet it still occupies bytes 8 to 11.
    // Reversing the record as a whole would have moved it to another offset.
    EXPECT_EQ(be.mid(8, 4), QByteArray::fromHex("00000002"));
    EXPECT_EQ(r.StringValue(true).mid(8, 4), QByteArray::fromHex("02000000"));

    FSCatalogInfo back{};
    back.setStringValue(false, be);
    EXPECT_EQ(back.nodeID, 2u);
}

// The published examples of the big-endian form, byte by byte.
TEST(Records, BigEndianFormOfSingleFields) {
    // Each row places hostBytes at offset in an otherwise zero little-endian record and expects
    // bigEndianBytes at the same offset in the other form.
    struct Case {
        const char* what;
        int offset;
        QByteArray hostBytes;
        QByteArray bigEndianBytes;
    };
    // The patterns are chosen to tell swap units apart. For fdLocation, 02 00 01 00 swapped as 32
    // bits gives 00 01 00 02, while two 16-bit swaps would give 00 02 00 01. For the date, 0102,
    // 03040506 and 0708 are each reversed within themselves and keep their places.
    const Case cases[] = {
        {"fdLocation swapped as one 32-bit unit", 82, QByteArray::fromHex("02000100"),
         QByteArray::fromHex("00010002")},
        {"64-bit size over all eight bytes", 104, QByteArray::fromHex("0102030405060708"),
         QByteArray::fromHex("0807060504030201")},
        {"bytes 12 to 15 left alone", 12, QByteArray::fromHex("01020304"),
         QByteArray::fromHex("01020304")},
        {"BSDInfo bytes 8 and 9 left alone", 64, QByteArray::fromHex("0102"),
         QByteArray::fromHex("0102")},
        {"FXInfo bytes 8 and 9 left alone", 96, QByteArray::fromHex("0102"),
         QByteArray::fromHex("0102")},
        {"fdRes words swapped one by one", 90, QByteArray::fromHex("010203040506"),
         QByteArray::fromHex("020104030605")},
        {"UTCDateTime: 16, 32 and 16 bits", 16, QByteArray::fromHex("0102030405060708"),
         QByteArray::fromHex("0201060504030807")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray host(144, '\0');
        // The replacement has the same length as the range it replaces, so the record stays at 144
        // bytes and later fields do not shift.
        host.replace(c.offset, c.hostBytes.size(), c.hostBytes);
        FSCatalogInfo r{};
        r.setStringValue(true, host);
        EXPECT_EQ(r.StringValue(false).mid(c.offset, c.bigEndianBytes.size()), c.bigEndianBytes);
    }
}

TEST(Records, SwappingTwiceRestoresEveryRecord) {
    FSCatalogInfo info{};
    info.setStringValue(true, randomBytes(144, 2));
    // EndianSwap changes the record in place, so the copy has to be taken first.
    FSCatalogInfo infoCopy = info;
    info.EndianSwap();
    // A swap that did nothing would also pass the comparison after the second call. This check
    // rules that out.
    EXPECT_NE(std::memcmp(&info, &infoCopy, sizeof info), 0);
    info.EndianSwap();
    EXPECT_EQ(std::memcmp(&info, &infoCopy, sizeof info), 0);

    LSItemInfoRecord ls{};
    ls.setStringValue(true, randomBytes(24, 3));
    LSItemInfoRecord lsCopy = ls;
    ls.EndianSwap();
    ls.EndianSwap();
    EXPECT_EQ(std::memcmp(&ls, &lsCopy, sizeof ls), 0);
}

TEST(Records, ItemInformationBigEndianFormSwapsEachWord) {
    LSItemInfoRecord ls{};
    // The first four bytes read as a big-endian word give 0x72; read the other way they would give
    // 0x72000000. The 20 zero bytes fill the record up to its 24 bytes.
    ls.setStringValue(false, QByteArray::fromHex("00000072") + QByteArray(20, '\0'));
    EXPECT_EQ(ls.flags, 0x72u);
}

TEST(Records, NamesCrossAsUtf16CodeUnits) {
    EXPECT_EQ(hfsEncoding(), hfsEncoding());
    EXPECT_EQ(toHfsName(QString()).size(), 0);
    // A character above U+FFFF takes two code units.
    const QString face = QString::fromUcs4(U"a\U0001F600");
    const QByteArray units = toHfsName(face);
    // Two bytes make a code unit: one unit for the letter and a surrogate pair for U+1F600 give
    // three units, or six bytes. fromHfsName takes its length in units, so it is passed 3 and not
    // 6.
    EXPECT_EQ(units.size() / 2, 3);
    EXPECT_EQ(fromHfsName(u8(units), 3), face);
    EXPECT_EQ(QStringDecoder(hfsEncoding()).decode(units), face);
}
