#include "platform/update/Ed25519.h"

#include <QCryptographicHash>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace platform::update {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;

Key readKey(const QByteArray& pem) {
    if (pem.isEmpty()) return nullptr;
    BIO* bio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    if (!bio) return nullptr;
    Key key(PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr));
    BIO_free(bio);
    if (key && EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519) return nullptr;
    return key;
}

} // namespace

bool verifyEd25519(const QByteArray& publicKeyPem, QByteArrayView message,
                   const QByteArray& signature) {
    constexpr int kSignatureSize = 64;
    QByteArray raw = signature;
    if (raw.size() != kSignatureSize) raw = QByteArray::fromBase64(signature.trimmed());
    if (raw.size() != kSignatureSize) return false;
    const Key key = readKey(publicKeyPem);
    if (!key) return false;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    if (!ctx) return false;
    const bool ok = EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, key.get()) == 1 &&
                    EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(raw.constData()),
                                     size_t(raw.size()),
                                     reinterpret_cast<const unsigned char*>(message.constData()),
                                     size_t(message.size())) == 1;
    EVP_MD_CTX_free(ctx);
    return ok;
}

QString keyIdentity(const QByteArray& publicKeyPem) {
    const Key key = readKey(publicKeyPem);
    if (!key) return QString();
    unsigned char raw[32];
    size_t size = sizeof raw;
    if (EVP_PKEY_get_raw_public_key(key.get(), raw, &size) != 1 || size != sizeof raw)
        return QString();
    const QByteArray digest = QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char*>(raw), qsizetype(size)),
        QCryptographicHash::Sha256);
    return QStringLiteral("Ed25519 ") + QString::fromLatin1(digest.toHex().left(16));
}

} // namespace platform::update
