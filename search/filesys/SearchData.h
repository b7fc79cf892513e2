// One catalog search request: the search parameters with the search name and the two catalog
// information records they point to, each criterion written as a search bit plus fields.
#pragma once

#include "platform/catalog/SearchParams.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace Filesys {

class SearchData {
public:
    // A request with no criteria: time limit 0, no bits, no name, no information records.
    SearchData();
    ~SearchData();
    // The parameters point into this object's own buffers: it is never copied or moved.
    SearchData(const SearchData&) = delete;
    SearchData& operator=(const SearchData&) = delete;

    // Sets (partial: contains, else: is) or, for an empty text, removes the name criterion.
    // Each call adds its own name bit and leaves the other one as it was.
    void SetName(const QString& name, bool partial);
    // Date ranges; an invalid QDateTime is a missing bound (an open end). Two missing bounds
    // remove the criterion.
    void SetCreationDateRange(const QDateTime& lower, const QDateTime& upper);
    void SetModificationDateRange(const QDateTime& lower, const QDateTime& upper);
    // Data size range in bytes, both inclusive; upper < lower removes the criterion.
    void SetSizeRange(std::uint64_t lower, std::uint64_t upper);
    void SetUID(std::uint32_t uid);
    void SetGID(std::uint32_t gid);
    bool HasSizeRange() const;

    std::int32_t Timeout() const;
    void setTimeout(std::int32_t milliseconds);
    // Ours: matching folders are summed on the walk, every level while *allLevels holds.
    void setFolderSizes(bool on, const std::atomic<bool>* allLevels);
    QString Name() const;
    bool IsPartialName() const;
    bool NegatedSearch() const;
    void setNegatedSearch(bool v);
    bool FindFolder() const;
    void setFindFolder(bool v);
    bool EnableSearchOnDirMask() const;
    void setEnableSearchOnDirMask(bool v);
    bool FindAlias() const;
    void setFindAlias(bool v);
    bool EnableSearchOnFInfo() const;
    void setEnableSearchOnFInfo(bool v);
    std::uint32_t FileTypeCode() const;
    void setFileTypeCode(std::uint32_t v);
    std::uint32_t CreatorCode() const;
    void setCreatorCode(std::uint32_t v);
    // Read-backs of the ranges: none (invalid) where no bound is stored.
    QDateTime CreationDateLower() const;
    QDateTime CreationDateUpper() const;
    QDateTime ModificationDateLower() const;
    QDateTime ModificationDateUpper() const;
    std::uint64_t SizeLower() const;
    std::uint64_t SizeUpper() const;

    // What the catalog services read.
    const platform::catalog::SearchParams& params() const { return mParams; }
    // The two information records, or null before a criterion made them.
    const std::uint8_t* info1() const { return mInfo1 ? mInfo1->data() : nullptr; }
    const std::uint8_t* info2() const { return mInfo2 ? mInfo2->data() : nullptr; }

private:
    using InfoRecord = std::array<std::uint8_t, 144>;

    void requiresInfoBlocks();
    void setBit(std::uint32_t bit, bool on);
    bool hasBit(std::uint32_t bit) const { return (mParams.searchBits & bit) != 0; }
    void setDateRange(std::size_t offset, std::uint32_t bit, const QDateTime& lower,
                      const QDateTime& upper);
    static void setDate(std::size_t offset, InfoRecord& record, const QDateTime& date,
                        bool isLower);
    QDateTime getDate(std::size_t offset, std::uint32_t bit, bool isLower) const;
    static QDateTime getDate(std::size_t offset, const InfoRecord& record, bool isLower);
    void setUInt64Range(std::size_t offset, std::uint32_t bit, std::uint64_t lower,
                        std::uint64_t upper);
    std::uint64_t getUInt64(std::size_t offset, std::uint32_t bit, bool isLower) const;
    void setUInt32Range(std::size_t offset, std::uint32_t bit, std::uint32_t lower,
                        std::uint32_t upper);
    void setOSType(std::size_t offset, std::uint32_t value, bool clear);
    std::uint32_t getOSType(std::size_t offset) const;

    platform::catalog::SearchParams mParams;
    std::optional<QByteArray> mNameBuf;
    std::unique_ptr<InfoRecord> mInfo1;
    std::unique_ptr<InfoRecord> mInfo2;
};

} // namespace Filesys
