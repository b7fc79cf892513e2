// The Ed25519 check, given its message whole or in pieces, says what OpenSSL's own one-shot
// check says, for signatures OpenSSL makes and for each way one can be spoiled.
#include "platform/update/Ed25519.h"

#include <QList>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;

const unsigned char* bytes(const QByteArray& b) {
    return reinterpret_cast<const unsigned char*>(b.constData());
}

QByteArray pemOf(EVP_PKEY* key) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, key);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    QByteArray pem(data, size);
    BIO_free(bio);
    return pem;
}

// A public key of any 32 bytes, whether or not they name a point.
QByteArray pemOfRaw(const QByteArray& raw) {
    const Key key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, bytes(raw), size_t(raw.size())));
    return pemOf(key.get());
}

QByteArray sign(EVP_PKEY* key, const QByteArray& message) {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    size_t size = 64;
    QByteArray signature(64, '\0');
    EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key);
    EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(signature.data()), &size, bytes(message),
                   size_t(message.size()));
    EVP_MD_CTX_free(ctx);
    return signature;
}

// OpenSSL's verdict on the same key, message and signature.
bool openSslVerifies(const QByteArray& pem, const QByteArray& message,
                     const QByteArray& signature) {
    BIO* bio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    const Key key(PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr));
    BIO_free(bio);
    if (!key) return false;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    const bool ok = EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, key.get()) == 1 &&
                    EVP_DigestVerify(ctx, bytes(signature), size_t(signature.size()),
                                     bytes(message), size_t(message.size())) == 1;
    EVP_MD_CTX_free(ctx);
    return ok;
}

QByteArray flipped(QByteArray b, qsizetype at, char mask = 0x01) {
    b[at] = char(b[at] ^ mask);
    return b;
}

// S + L, as 32 little-endian bytes: the same value modulo the group's order, but not below it.
QByteArray plusOrder(const QByteArray& signature) {
    static const unsigned char order[32] = {0xed, 0xd3, 0xf5, 0x5c, 0x1a, 0x63, 0x12, 0x58,
                                            0xd6, 0x9c, 0xf7, 0xa2, 0xde, 0xf9, 0xde, 0x14,
                                            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10};
    QByteArray out = signature;
    unsigned carry = 0;
    for (int i = 0; i < 32; ++i) {
        const unsigned sum = unsigned(std::uint8_t(signature[32 + i])) + order[i] + carry;
        out[32 + i] = char(sum & 0xff);
        carry = sum >> 8;
    }
    return out;
}

} // namespace

TEST(Ed25519Check, AgreesWithOpenSsl) {
    const Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
    const Key other(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
    const QByteArray pem = pemOf(key.get());
    QByteArray noPoint(32, '\0');
    noPoint[0] = 2; // y = 2 has no x on the curve
    QList<quint32> words(75000);
    QRandomGenerator(11).fillRange(words.data(), words.size());
    const QByteArray large(reinterpret_cast<const char*>(words.constData()), words.size() * 4);
    for (const QByteArray& message : {QByteArray(), QByteArray("x"), large}) {
        const QByteArray good = sign(key.get(), message);
        const struct {
            const char* name;
            QByteArray pem;
            QByteArray message;
            QByteArray signature;
            bool valid;
        } cases[] = {
            {"good", pem, message, good, true},
            {"good, as base64", pem, message, good.toBase64(), true},
            {"tampered message", pem, message + 'x', good, false},
            {"tampered R", pem, message, flipped(good, 3), false},
            {"R's sign bit", pem, message, flipped(good, 31, char(0x80)), false},
            {"R names no point", pem, message, noPoint + good.mid(32), false},
            {"tampered S", pem, message, flipped(good, 40), false},
            {"S not below the order", pem, message, plusOrder(good), false},
            {"another key", pemOf(other.get()), message, good, false},
            {"a key that names no point", pemOfRaw(noPoint), message, good, false},
            {"short signature", pem, message, good.left(63), false},
            {"no key", "not a key", message, good, false},
        };
        for (const auto& c : cases) {
            const std::string name =
                std::string(c.name) + ", " + std::to_string(message.size()) + "-byte message";
            EXPECT_EQ(platform::update::verifyEd25519(c.pem, c.message, c.signature), c.valid)
                << name;
            // Base64 is ours: OpenSSL is asked with the raw bytes.
            const QByteArray raw =
                c.signature.size() == 64 ? c.signature : QByteArray::fromBase64(c.signature);
            EXPECT_EQ(openSslVerifies(c.pem, c.message, raw), c.valid) << name;

            // In pieces of every few sizes, the verdict is the same.
            for (const qsizetype pieceSize : {1, 7, 4096}) {
                if (pieceSize == 1 && c.message.size() > 1000) continue;
                platform::update::Ed25519Check check(c.pem, c.signature);
                for (qsizetype at = 0; at < c.message.size(); at += pieceSize)
                    check.addData(QByteArrayView(c.message).sliced(
                        at, std::min(pieceSize, c.message.size() - at)));
                EXPECT_EQ(check.verified(), c.valid) << name << ", pieces of " << pieceSize;
            }
        }
    }
}

// Signatures spoiled at random: every one gets OpenSSL's verdict.
TEST(Ed25519Check, AgreesWithOpenSslOnRandomSpoils) {
    const Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
    const QByteArray pem = pemOf(key.get());
    const QByteArray message = "an update archive";
    const QByteArray good = sign(key.get(), message);
    QRandomGenerator random(20240611);
    for (int round = 0; round < 200; ++round) {
        QByteArray spoiled = good;
        // One byte of R or S, or of both, replaced.
        spoiled[random.bounded(64)] = char(random.bounded(256));
        if (round % 3 == 0) spoiled[random.bounded(64)] = char(random.bounded(256));
        EXPECT_EQ(platform::update::verifyEd25519(pem, message, spoiled),
                  openSslVerifies(pem, message, spoiled))
            << spoiled.toHex().toStdString();
    }
}
