/*
 * Converts packed catalog records between host order and byte-reversed form, and names between
 * QString and UTF-16 bytes. Each EndianSwap reverses its multi-byte fields in place and leaves
 * nested records to their own EndianSwap, so calling it twice restores the record. Import copies
 * the bytes in and then swaps, while export swaps a copy.
 */
#include "search/filesys/Records.h"

#include <algorithm>
#include <cstring>

namespace Filesys {

using platform::catalog::reverseField;

namespace {

// The object representation of a packed record, for swapping fields by offset without ever
// taking the address of a packed member.
template <typename Record> std::uint8_t* bytesOf(Record* r) {
    return reinterpret_cast<std::uint8_t*>(r);
}

template <typename Record> void copyFrom(Record* r, bool littleEndian, const QByteArray& bytes) {
    std::uint8_t* b = bytesOf(r);
    std::memset(b, 0, sizeof(Record));
    std::memcpy(b, bytes.constData(), std::min<std::size_t>(sizeof(Record), bytes.size()));
    // True means the bytes are taken as they stand; the host's own byte order is not consulted.
    if (!littleEndian) r->EndianSwap();
}

} // namespace

void UTCDateTime::EndianSwap() {
    std::uint8_t* b = bytesOf(this);
    reverseField(b + 0, 2);
    reverseField(b + 2, 4);
    reverseField(b + 6, 2);
}

void BSDInfo::EndianSwap() {
    std::uint8_t* b = bytesOf(this);
    reverseField(b + 0, 4);
    reverseField(b + 4, 4);
    // Bytes 8 and 9 are two single-byte flags with nothing to reverse, hence the jump from 4 to
    // 10.
    reverseField(b + 10, 2);
    reverseField(b + 12, 4);
}

void FInfo::EndianSwap() {
    std::uint8_t* b = bytesOf(this);
    reverseField(b + 0, 4);
    reverseField(b + 4, 4);
    reverseField(b + 8, 2);
    // Reversed as one unit: bytes 1 2 3 4 become 4 3 2 1, where two 2-byte swaps would give 2 1 4
    // 3.
    reverseField(b + 10, 4);
    reverseField(b + 14, 2);
}

void FXInfo::ReservedWords::EndianSwap() {
    std::uint8_t* b = bytesOf(this);
    for (int i = 0; i < 3; ++i)
        reverseField(b + 2 * i, 2);
}

void FXInfo::EndianSwap() {
    std::uint8_t* b = bytesOf(this);
    reverseField(b + 0, 2);
    // Covers bytes 2 to 7; fdScript and fdXFlags at 8 and 9 are single bytes and stay put.
    fdRes.EndianSwap();
    reverseField(b + 10, 2);
    reverseField(b + 12, 4);
}

void FSCatalogInfo::EndianSwap() {
    // Bytes 12 to 15 are single-byte fields and are left out. A multi-byte field added to the
    // record needs its own line here, or the reversed form would carry it in host order.
    std::uint8_t* b = bytesOf(this);
    reverseField(b + layout::nodeFlags, 2);
    reverseField(b + layout::volume, 2);
    reverseField(b + layout::parentDirID, 4);
    reverseField(b + layout::nodeID, 4);
    createDate.EndianSwap();
    contentModDate.EndianSwap();
    attributeModDate.EndianSwap();
    accessDate.EndianSwap();
    backupDate.EndianSwap();
    permissions.EndianSwap();
    finderInfo.EndianSwap();
    extFinderInfo.EndianSwap();
    for (std::size_t off : {layout::dataLogicalSize, layout::dataPhysicalSize,
                            layout::rsrcLogicalSize, layout::rsrcPhysicalSize})
        reverseField(b + off, 8);
    reverseField(b + layout::valence, 4);
    reverseField(b + layout::textEncodingHint, 4);
}

QByteArray FSCatalogInfo::StringValue(bool littleEndian) const {
    FSCatalogInfo copy = *this;
    if (!littleEndian) copy.EndianSwap();
    return QByteArray(reinterpret_cast<const char*>(&copy), sizeof copy);
}

void FSCatalogInfo::setStringValue(bool littleEndian, const QByteArray& bytes) {
    copyFrom(this, littleEndian, bytes);
}

void LSItemInfoRecord::EndianSwap() {
    std::uint8_t* b = bytesOf(this);
    for (int i = 0; i < 6; ++i)
        reverseField(b + 4 * i, 4);
}

void LSItemInfoRecord::setStringValue(bool littleEndian, const QByteArray& bytes) {
    copyFrom(this, littleEndian, bytes);
}

QStringConverter::Encoding hfsEncoding() {
    // A function-local static is initialised exactly once, also with threads running at once.
    static const QStringConverter::Encoding encoding = QStringConverter::Utf16;
    return encoding;
}

QByteArray toHfsName(const QString& name) {
    // QString keeps UTF-16 code units in host order: exactly the interface's form.
    static_assert(sizeof(QChar) == 2);
    // The bytes are copied, so the result does not depend on name staying alive. The terminator is
    // left out: "abc" gives 6 bytes.
    return QByteArray(reinterpret_cast<const char*>(name.utf16()), name.size() * 2);
}

QString fromHfsName(const std::uint8_t* p, std::size_t units) {
    // The loop below writes every unit, so the buffer needs no initial fill. The length comes from
    // units alone, so a zero unit does not end the text, and p must have 2 * units readable bytes.
    QString s(static_cast<qsizetype>(units), Qt::Uninitialized);
    for (std::size_t i = 0; i < units; ++i)
        s[static_cast<qsizetype>(i)] = QChar(platform::catalog::loadLE<std::uint16_t>(p + 2 * i));
    return s;
}

} // namespace Filesys
