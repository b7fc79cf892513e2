#include "updater/VerifyUpdate.h"

#include "platform/update/Ed25519.h"
#include "updater/ZipListing.h"

#include <QCryptographicHash>
#include <QFile>

namespace updater {

QString CalculateMD5(const QString& file) {
    QCryptographicHash md5(QCryptographicHash::Md5);
    QFile f(file);
    if (f.open(QIODevice::ReadOnly)) md5.addData(&f);
    return QString::fromLatin1(md5.result().toHex());
}

Verdict verifyDownloadedUpdate(const QString& archivePath, const QString& feedDigest,
                               const QByteArray& publicKeyPem, const QByteArray& signature) {
    Verdict v;
    QFile file(archivePath);
    if (!file.open(QIODevice::ReadOnly)) return v;

    QCryptographicHash md5(QCryptographicHash::Md5);
    if (!md5.addData(&file)) return v;
    const QString digest = QString::fromLatin1(md5.result().toHex());
    if (digest.compare(feedDigest, Qt::CaseInsensitive) != 0) {
        v.kind = Verdict::DigestDiffers;
        v.expected = feedDigest;
        v.found = digest;
        return v;
    }

    // Ed25519 reads its message in one piece: it gets a read-only mapping of the file, which
    // the kernel fills from the file and may drop again, rather than a copy in memory.
    const qint64 size = file.size();
    const uchar* mapped = size > 0 ? file.map(0, size) : nullptr;
    if (size > 0 && !mapped) return v;
    const std::string_view bytes(reinterpret_cast<const char*>(mapped), size_t(size));

    const QString identity = platform::update::keyIdentity(publicKeyPem);
    if (identity.isEmpty() ||
        !platform::update::verifyEd25519(
            publicKeyPem, QByteArrayView(bytes.data(), qsizetype(bytes.size())), signature)) {
        v.kind = Verdict::SignatureInvalid;
        v.expected = identity;
        v.found = signature.isEmpty() ? QString() : QString::fromLatin1(signature.toBase64());
        return v;
    }

    const auto listing = zip::centralDirectory(bytes);
    if (!listing) {
        v.kind = Verdict::NotAZip;
        return v;
    }
    if (const std::string refusal = zip::refusal(*listing); !refusal.empty()) {
        v.kind = Verdict::ListingRefused;
        v.reason = QString::fromStdString(refusal);
        return v;
    }
    v.kind = Verdict::Accepted;
    return v;
}

} // namespace updater
