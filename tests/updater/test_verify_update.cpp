// Verifying a downloaded update before unpacking: one table of archives and what is said of each.
#include "UpdaterTestSupport.h"

#include "platform/update/Ed25519.h"
#include "updater/VerifyUpdate.h"

#include <QRandomGenerator>

using updater::Verdict;

TEST(VerifyDownloadedUpdate, EachCheckInItsOrder) {
    QTemporaryDir tmp;
    const TestKey key;
    // The row with another key's signature depends on this key differing from the first.
    const TestKey other;
    const QByteArray good = makeZip(tmp.path(), {{"Trovala/bin/trovala", "x", {}, true}});
    // Signed correctly in its row, so that nothing but the check of the listing can turn it down.
    const QByteArray climbing = makeZip(tmp.path(), {{"Trovala/../x", "x", {}, false}});
    const QByteArray notZip = "plain bytes";
    // Longer than the pieces the archive is read in, and not a whole number of them.
    QList<quint32> words((qsizetype(5) << 20) / 8 + 2);
    // A fixed seed gives the same bytes on each run. There are 655362 words of 4 bytes, less the
    // one chopped off: 2621447 bytes.
    QRandomGenerator(7).fillRange(words.data(), words.size());
    const QByteArray long_ =
        QByteArray(reinterpret_cast<const char*>(words.constData()), words.size() * 4).chopped(1);
    QByteArray longChangedAtEnd = long_;
    // Flipping one bit of the last byte is noticed only if the final, shorter piece also goes into
    // the signature check.
    longChangedAtEnd.back() = char(longChangedAtEnd.back() ^ 1);
    const auto md5 = [](const QByteArray& b) {
        return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Md5).toHex());
    };
    // What expected and found hold depends on the kind: two digests when the digest differs, the
    // key's identity and the signature in base64 when the signature fails, and nothing otherwise.
    // The digest passed is right in the later rows, so that they get as far as the check they are
    // about.
    const struct {
        const char* name;
        QByteArray archive;
        QString digest;
        QByteArray pem;
        QByteArray signature;
        Verdict::Kind kind;
        QString expected;
        QString found;
    } cases[] = {
        {"accepted", good, md5(good), key.publicPem(), key.sign(good), Verdict::Accepted, {}, {}},
        {"digest in capitals",
         good,
         md5(good).toUpper(),
         key.publicPem(),
         key.sign(good),
         Verdict::Accepted,
         {},
         {}},
        {"signature as base64",
         good,
         md5(good),
         key.publicPem(),
         key.sign(good).toBase64(),
         Verdict::Accepted,
         {},
         {}},
        {"digest differs", good, QString(32, 'a'), key.publicPem(), key.sign(good),
         Verdict::DigestDiffers, QString(32, 'a'), md5(good)},
        {"no signature",
         good,
         md5(good),
         key.publicPem(),
         {},
         Verdict::SignatureInvalid,
         platform::update::keyIdentity(key.publicPem()),
         {}},
        {"another key's signature", good, md5(good), key.publicPem(), other.sign(good),
         Verdict::SignatureInvalid, platform::update::keyIdentity(key.publicPem()),
         QString::fromLatin1(other.sign(good).toBase64())},
        {"no key to check with",
         good,
         md5(good),
         "not a key",
         key.sign(good),
         Verdict::SignatureInvalid,
         {},
         QString::fromLatin1(key.sign(good).toBase64())},
        {"signed, but not a zip",
         notZip,
         md5(notZip),
         key.publicPem(),
         key.sign(notZip),
         Verdict::NotAZip,
         {},
         {}},
        {"long, signed, but not a zip",
         long_,
         md5(long_),
         key.publicPem(),
         key.sign(long_),
         Verdict::NotAZip,
         {},
         {}},
        {"long, its last byte not the one signed", longChangedAtEnd, md5(longChangedAtEnd),
         key.publicPem(), key.sign(long_), Verdict::SignatureInvalid,
         platform::update::keyIdentity(key.publicPem()),
         QString::fromLatin1(key.sign(long_).toBase64())},
        {"signed, but climbing out",
         climbing,
         md5(climbing),
         key.publicPem(),
         key.sign(climbing),
         Verdict::ListingRefused,
         {},
         {}},
    };
    const QString path = tmp.path() + QStringLiteral("/update.zip");
    for (const auto& c : cases) {
        // Stop here on failure, because the file would still hold the previous row's archive and
        // be judged in its place.
        ASSERT_TRUE(writeFile(path, c.archive));
        const Verdict v = updater::verifyDownloadedUpdate(path, c.digest, c.pem, c.signature);
        EXPECT_EQ(v.kind, c.kind) << c.name;
        EXPECT_EQ(v.expected, c.expected) << c.name;
        EXPECT_EQ(v.found, c.found) << c.name;
        // A reason is given for a refused listing and for no other kind in the table.
        EXPECT_EQ(v.reason.isEmpty(), c.kind != Verdict::ListingRefused) << c.name;
    }
    // The digest and signature are the right ones for empty content, so a missing file that was
    // read as empty would get past both and not be reported as Unreadable.
    EXPECT_EQ(updater::verifyDownloadedUpdate(tmp.path() + "/missing.zip", md5({}), key.publicPem(),
                                              key.sign({}))
                  .kind,
              Verdict::Unreadable);
    // The path still holds the archive of the table's last row, so a new last row changes the
    // digest expected here.
    EXPECT_EQ(updater::CalculateMD5(path), md5(climbing));
    // A missing file gives the digest of no bytes, so this function's result cannot tell it from
    // an empty file.
    EXPECT_EQ(updater::CalculateMD5(tmp.path() + "/missing.zip"), md5({}));
}
