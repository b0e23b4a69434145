// The signature trailer of an update package. The package ends with its end
// marker; behind it come the version text, its length (u32 little-endian),
// the 64-byte ECDSA P-256 signature (r, s) and "MVKSIG1\0" last. The
// signature is over the SHA-256 digest of every byte before the trailer,
// then the version text, its length and the eight magic bytes (every byte
// of the file but the signature), so that neither the files nor the
// version can be changed or swapped apart.
#pragma once

#include <cstdint>

#include "SSignature.h"
#include "SString.h"

class SFile;

struct PackageTrailer {
    SString version;
    // The bytes before the trailer: the package itself.
    int signedLength = 0;
    unsigned char signature[SSignature::kSignatureSize] = {0};
};

const int kMaxVersionText = 23;   // "65535.65535.65535.65535"
const int kTrailerMagicSize = 8;

// The trailer of the whole stream; false when there is none or it is
// malformed (the version text must be 1 to 23 bytes without a NUL).
bool ReadPackageTrailer(SFile* file, PackageTrailer* trailer);

// The digest the trailer's signature covers.
bool DigestPackage(SFile* file, const PackageTrailer& trailer, unsigned char digest[SSignature::kDigestSize]);

// Reads and checks the trailer of the file against the key; version
// receives the signed version text.
bool VerifyPackageFile(const char* path, const unsigned char key[SSignature::kPublicKeySize], SString* version);

// Signs the package file (which must end with its end marker) for version
// and appends the trailer.
bool SignPackageFile(const char* path, const char* version, const unsigned char key[SSignature::kPrivateKeySize]);
// The same on a stream open for reading and writing, left open.
bool SignPackageStream(SFile* file, const char* version, const unsigned char key[SSignature::kPrivateKeySize]);
