// SSignature: SHA-256 digests and ECDSA P-256 signatures through the
// system's cryptography provider (CNG). Keys are raw numbers: the public key
// the 32-byte X and Y coordinates, the private key X, Y and the 32-byte
// secret d; a signature is r and s, 32 bytes each, big-endian as everywhere
// else (openssl's raw form).
#pragma once

#include <cstddef>
#include <cstdint>

class SFile;

class SSignature {
public:
    static const int kDigestSize = 32;
    static const int kCoordinateSize = 32;
    static const int kPublicKeySize = 64;
    static const int kPrivateKeySize = 96;
    static const int kSignatureSize = 64;

    SSignature();
    ~SSignature();

    SSignature(const SSignature&) = delete;
    SSignature& operator=(const SSignature&) = delete;

    // Digest of bytes fed in any number of pieces; Finish ends it.
    bool Begin();
    bool Add(const void* bytes, size_t length);
    // Feeds length bytes of the stream from its position; false when fewer
    // can be read.
    bool AddStream(SFile* source, int length);
    bool Finish(unsigned char digest[kDigestSize]);

    // True only for a signature that the key's owner made over the digest.
    static bool Verify(const unsigned char publicKey[kPublicKeySize], const unsigned char digest[kDigestSize],
                       const unsigned char signature[kSignatureSize]);
    // A new key pair from the system's random source: X, Y and d.
    static bool GenerateKey(unsigned char privateKey[kPrivateKeySize]);
    static bool Sign(const unsigned char privateKey[kPrivateKeySize], const unsigned char digest[kDigestSize],
                     unsigned char signature[kSignatureSize]);

private:
    void Release();

    void* algorithm;
    void* hash;
};
