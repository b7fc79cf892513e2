// Detached Ed25519 signatures (OpenSSL's libcrypto): checking one, and naming the key.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace platform::update {

// True when `signature` (64 raw bytes, or their base64 text) is a valid Ed25519 signature of
// `message` by the public key in `publicKeyPem` (a PEM "PUBLIC KEY" block).
bool verifyEd25519(const QByteArray& publicKeyPem, QByteArrayView message,
                   const QByteArray& signature);

// A short name of the key in `publicKeyPem`: "Ed25519 " and the first 16 hexadecimal digits of
// the SHA-256 of its raw 32 bytes; "" when the text holds no Ed25519 public key.
QString keyIdentity(const QByteArray& publicKeyPem);

} // namespace platform::update
