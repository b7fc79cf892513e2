/*
 * Turns a request once into a folded search text, a set of Field bits and a statx mask, then tests
 * entries against them. Names are compared as lower-cased bytes; a byte outside ASCII or an
 * overlong name sends them through QString folding instead. Stat conditions read the Hit, so
 * fill() must have run before acceptsStat(). Matcher applies the same tests to a Hit whose stat
 * fields its caller has set.
 */
#include "platform/engine/Match.h"

#include <cstring>

#include <sys/stat.h>

namespace platform::engine {

namespace {

// NFC comes first so that both spellings of an accented letter meet: "E" plus U+0301 becomes
// U+00C9, then folds to U+00E9. Text and names must both pass through here to be comparable.
QString fold(QString text) {
    return text.normalized(QString::NormalizationForm_C).toCaseFolded();
}

bool isAscii(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x80) return false;
    return true;
}

// Ignoring nsec also works before 1970: half a second before the epoch is sec -1, nsec 500000000.
bool inRange(const TimeRange& r, const Time& t) {
    return t.sec >= r.lowest && t.sec <= r.highest;
}

Time timeOf(const struct statx_timestamp& ts) {
    return Time{ts.tv_sec, ts.tv_nsec};
}

} // namespace

NameTest::NameTest(const std::string& text, NameOp op) : mActive(!text.empty()), mOp(op) {
    if (!mActive) return;
    mFolded = fold(QString::fromUtf8(text.data(), qsizetype(text.size())));
    // Judged after folding, so a Kelvin sign (U+212A), which folds to "k", still allows the byte
    // comparison.
    mAsciiText = isAscii(mFolded);
    if (mAsciiText) mAscii = mFolded.toStdString();
}

// Gives the plain match. DoesNotContain takes the contains path, and accepts() inverts the result;
// inverting here too would cancel that.
bool NameTest::found(const char* name, std::size_t len) const {
    // Fold ASCII letters into a copy while checking that every byte is ASCII.
    unsigned char lower[256];
    if (len > sizeof lower) return foundSlow(name, len);
    unsigned high = 0;
    for (std::size_t i = 0; i < len; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        high |= c;
        // The subtraction wraps for bytes below 'A', so one comparison covers both ends: 'Q' gives
        // 16 and gains 32, '[' gives 26 and stays.
        lower[i] = c + (unsigned(c - 'A') < 26u ? 32 : 0);
    }
    if (high & 0x80) return foundSlow(name, len);
    if (!mAsciiText) return false; // an ASCII name folds to ASCII: it cannot hold the text
    const std::size_t m = mAscii.size();
    if (mOp == NameOp::Is) return len == m && std::memcmp(lower, mAscii.data(), m) == 0;
    // Keeps len - m below from wrapping.
    if (m > len) return false;
    const unsigned char first = static_cast<unsigned char>(mAscii[0]);
    const unsigned char* p = lower;
    const unsigned char* const last = lower + (len - m);
    while (p <= last) {
        // The count covers just the starts where the whole text still fits: with len 10 and m 3,
        // last is lower + 7 and the first call scans 8 bytes.
        p = static_cast<const unsigned char*>(std::memchr(p, first, std::size_t(last - p) + 1));
        if (!p) return false;
        if (std::memcmp(p + 1, mAscii.data() + 1, m - 1) == 0) return true;
        ++p;
    }
    return false;
}

bool NameTest::foundSlow(const char* name, std::size_t len) const {
    const QString folded = fold(QString::fromUtf8(name, qsizetype(len)));
    return mOp == NameOp::Is ? folded == mFolded : folded.contains(mFolded);
}

CompiledRequest::CompiledRequest(const Request& r)
    : mName(r.name, r.nameOp), mFolder(r.folder), mAlias(r.alias),
      mIncludeInvisible(r.includeInvisible), mCreated(r.created), mModified(r.modified),
      mSize(r.size), mHasUid(r.uid.has_value()), mHasGid(r.gid.has_value()),
      mUid(r.uid.value_or(0)), mGid(r.gid.value_or(0)) {
    if (mCreated.active) mConditionFields |= FieldCreated;
    if (mModified.active) mConditionFields |= FieldModified;
    if (mSize.active) mConditionFields |= FieldSize;
    if (mHasUid || mHasGid) mConditionFields |= FieldOwner;
    // With a size condition and FieldOwner in r.fields, the condition bits are 1 and the wanted
    // bits 33: the owner is fetched but not tested.
    mWantedFields = (mConditionFields | r.fields) & FieldAll;
    if (mWantedFields & FieldSize) mStatxMask |= STATX_SIZE | STATX_BLOCKS;
    if (mWantedFields & FieldModified) mStatxMask |= STATX_MTIME;
    if (mWantedFields & FieldCreated)
        mStatxMask |=
            STATX_BTIME | STATX_MTIME; // the modification time stands in for a missing one
    if (mWantedFields & FieldChanged) mStatxMask |= STATX_CTIME;
    if (mWantedFields & FieldAccessed) mStatxMask |= STATX_ATIME;
    if (mWantedFields & FieldOwner) mStatxMask |= STATX_UID | STATX_GID;
    if (mWantedFields & FieldMode) mStatxMask |= STATX_TYPE | STATX_MODE | STATX_NLINK;
}

bool CompiledRequest::acceptsStat(const Hit& hit) const {
    // A field that was not filled rejects the hit, rather than having its default zero compared.
    if ((hit.have & mConditionFields) != mConditionFields) return false;
    if (mSize.active && (hit.size < mSize.lowest || hit.size > mSize.highest)) return false;
    if (mModified.active && !inRange(mModified, hit.modified)) return false;
    if (mCreated.active && !inRange(mCreated, hit.created)) return false;
    if (mHasUid && hit.uid != mUid) return false;
    if (mHasGid && hit.gid != mGid) return false;
    return true;
}

void CompiledRequest::fill(Hit& hit, const struct statx& st) const {
    const std::uint32_t want = mWantedFields;
    if (want & FieldSize) {
        hit.size = st.stx_size;
        hit.blocks = st.stx_blocks;
    }
    if (want & FieldModified) hit.modified = timeOf(st.stx_mtime);
    if (want & FieldCreated) {
        // stx_mask tells what the file system really supplied, which can be less than was asked
        // for.
        hit.hasBirthTime = (st.stx_mask & STATX_BTIME) != 0;
        hit.created = timeOf(hit.hasBirthTime ? st.stx_btime : st.stx_mtime);
    }
    if (want & FieldChanged) hit.changed = timeOf(st.stx_ctime);
    if (want & FieldAccessed) hit.accessed = timeOf(st.stx_atime);
    if (want & FieldOwner) {
        hit.uid = st.stx_uid;
        hit.gid = st.stx_gid;
    }
    if (want & FieldMode) {
        hit.mode = st.stx_mode;
        hit.nlink = st.stx_nlink;
    }
    hit.have |= want;
}

// Matcher: the compiled request for single items.

struct Matcher::Impl {
    explicit Impl(const Request& r) : compiled(r) {}
    CompiledRequest compiled;
};

Matcher::Matcher(const Request& request) : d(std::make_unique<Impl>(request)) {}
Matcher::~Matcher() = default;

bool Matcher::acceptsName(std::string_view name) const {
    // Visibility is not checked: ".profile" can pass here yet fail accepts().
    return d->compiled.nameTest().accepts(name.data(), name.size());
}

bool Matcher::accepts(const Hit& entry) const {
    const std::string_view name = entry.name();
    if (!d->compiled.acceptsEntry(name.data(), name.size(), entry.isFolder, entry.isAlias))
        return false;
    return d->compiled.conditionFields() == 0 || d->compiled.acceptsStat(entry);
}

// The caller sets these bits in Hit::have before accepts(); bits wanted only through
// Request::fields are left out.
std::uint32_t Matcher::statFields() const {
    return d->compiled.conditionFields();
}

} // namespace platform::engine
