// The compiled form of a search request: the tests one directory entry goes through, cheapest
// first, with the name tested on its raw bytes wherever it and the text are plain ASCII.
#pragma once

#include "platform/engine/Engine.h"

#include <QString>

#include <cstddef>
#include <string>

struct statx;

namespace platform::engine {

// The name condition: the text normalised (NFC) and case-folded once, names per entry.
class NameTest {
public:
    NameTest() = default;
    NameTest(const std::string& text, NameOp op);

    bool active() const { return mActive; }
    // The condition on one name (bytes as on disk), negation included.
    bool accepts(const char* name, std::size_t len) const {
        return !mActive || (found(name, len) != (mOp == NameOp::DoesNotContain));
    }

private:
    bool found(const char* name, std::size_t len) const; // contains, or equals for NameOp::Is
    bool foundSlow(const char* name, std::size_t len) const;

    bool mActive = false;
    NameOp mOp = NameOp::Contains;
    bool mAsciiText = false; // the folded text is plain ASCII
    std::string mAscii;      // the folded text when it is
    QString mFolded;         // the folded text
};

// The whole request, compiled.
class CompiledRequest {
public:
    explicit CompiledRequest(const Request& request);

    // The tests that need no system call: kind, visibility, name.
    bool acceptsEntry(const char* name, std::size_t len, bool isFolder, bool isAlias) const {
        if (mFolder != Want::Any && isFolder != (mFolder == Want::Yes)) return false;
        if (mAlias != Want::Any && isAlias != (mAlias == Want::Yes)) return false;
        if (!mIncludeInvisible && len && name[0] == '.') return false;
        return mName.accepts(name, len);
    }
    const NameTest& nameTest() const { return mName; }
    // The tests on the stat fields (only those the conditions asked for are read).
    bool acceptsStat(const Hit& hit) const;

    unsigned statxMask() const { return mStatxMask; } // for statx: conditions and wanted fields
    std::uint32_t conditionFields() const { return mConditionFields; }
    std::uint32_t wantedFields() const { return mWantedFields; }
    bool needsStat() const { return mStatxMask != 0; }

    // Fills the hit's stat fields (the Field bits in wantedFields()) from one statx result.
    void fill(Hit& hit, const struct statx& st) const;

private:
    NameTest mName;
    Want mFolder, mAlias;
    bool mIncludeInvisible;
    TimeRange mCreated, mModified;
    SizeRange mSize;
    bool mHasUid, mHasGid;
    std::uint32_t mUid, mGid;
    std::uint32_t mConditionFields = 0;
    std::uint32_t mWantedFields = 0;
    unsigned mStatxMask = 0;
};

} // namespace platform::engine
