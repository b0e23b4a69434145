/*
 * Appends a signature trailer to a package and later finds and checks it. The trailer is read from
 * the file's end backwards: a fixed part of known size gives the version's length, and that gives
 * the place where the package ends. Signing and verifying share DigestPackage, so both hash the
 * same bytes in the same order; a change to the layout has to be made in the reader, the digest
 * and the writer together.
 */
#include "UpdatePackage.h"

#include <cstring>

#include "SFilePath.h"

namespace {

const char kTrailerMagic[kTrailerMagicSize] = {'M', 'V', 'K', 'S', 'I', 'G', '1', '\0'};
// The part of fixed size: 4 + 64 + 8 = 76 bytes.
const int kFixedTrailer = 4 + SSignature::kSignatureSize + kTrailerMagicSize;

uint32_t ReadU32At(const unsigned char* bytes)
{
    // Each byte is widened to unsigned before its shift, so a high top byte does not run into a
    // sign bit.
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

}  // namespace

bool ReadPackageTrailer(SFile* file, PackageTrailer* trailer)
{
    if (!file || !trailer)
        return false;
    int size = file->GetSize();
    // One byte more than the fixed part is the least that can hold a version text.
    if (size < kFixedTrailer + 1 || file->Seek(size - kFixedTrailer) != size - kFixedTrailer)
        return false;
    unsigned char fixed[kFixedTrailer];
    if (file->ReadData(fixed, kFixedTrailer) != kFixedTrailer)
        return false;
    if (memcmp(fixed + 4 + SSignature::kSignatureSize, kTrailerMagic, kTrailerMagicSize) != 0)
        return false;
    uint32_t length = ReadU32At(fixed);
    // The upper limit is tested before the conversion to int, so a huge length cannot turn
    // negative and slip through.
    if (length == 0 || length > uint32_t(kMaxVersionText) || int(length) > size - kFixedTrailer)
        return false;
    // In a file of 1000 bytes with version "1.3", the text starts at 1000 - 76 - 3 = 921, which is
    // also the signed length.
    int versionAt = size - kFixedTrailer - int(length);
    // One byte more than the longest text, all zero, keeps the version terminated even at 23
    // characters.
    char version[kMaxVersionText + 1] = {0};
    if (file->Seek(versionAt) != versionAt || file->ReadData(version, int(length)) != int(length))
        return false;
    // DigestPackage measures the version with strlen; a NUL inside would make it hash a shorter
    // text than the trailer states.
    if (memchr(version, '\0', length))
        return false;
    // trailer is filled after the last check, so a false answer leaves it as it was.
    trailer->version = version;
    trailer->signedLength = versionAt;
    memcpy(trailer->signature, fixed + 4, SSignature::kSignatureSize);
    return true;
}

bool DigestPackage(SFile* file, const PackageTrailer& trailer, unsigned char digest[SSignature::kDigestSize])
{
    SSignature hash;
    const char* version = trailer.version.GetBuffer() ? trailer.version.GetBuffer() : "";
    // The version's length is signed too: without it the boundary between
    // the package and the version could move, and a signed "1.3" be read
    // as the package plus "1." and the version "3".
    size_t length = strlen(version);
    // A version has at most 23 bytes, so its length fits the first byte, and these four equal the
    // little-endian count stored in the trailer.
    unsigned char count[4] = {static_cast<unsigned char>(length), 0, 0, 0};
    return file && file->Seek(0) == 0 && hash.Begin() && hash.AddStream(file, trailer.signedLength) &&
           hash.Add(version, length) && hash.Add(count, 4) && hash.Add(kTrailerMagic, kTrailerMagicSize) &&
           hash.Finish(digest);
}

bool VerifyPackageFile(const char* path, const unsigned char key[SSignature::kPublicKeySize], SString* version)
{
    SFilePath file;
    if (!path || !file.Open(path, false, false, true, true))
        return false;
    PackageTrailer trailer;
    unsigned char digest[SSignature::kDigestSize];
    // The caller's version is set after the signature has passed; on false it stays untouched.
    if (!ReadPackageTrailer(&file, &trailer) || !DigestPackage(&file, trailer, digest) ||
        !SSignature::Verify(key, digest, trailer.signature))
        return false;
    if (version)
        *version = trailer.version;
    return true;
}

bool SignPackageFile(const char* path, const char* version, const unsigned char key[SSignature::kPrivateKeySize])
{
    if (!path)
        return false;
    SFilePath file;
    if (!file.Open(path, true, false, true, false))
        return false;
    bool ok = SignPackageStream(&file, version, key);
    // Close comes first so that it runs even when signing failed, and its own failure counts as
    // well.
    return file.Close() && ok;
}

bool SignPackageStream(SFile* stream, const char* version, const unsigned char key[SSignature::kPrivateKeySize])
{
    if (!stream || !version)
        return false;
    size_t length = strlen(version);
    if (length == 0 || length > size_t(kMaxVersionText))
        return false;
    SFile& file = *stream;
    PackageTrailer trailer;
    trailer.version = version;
    // The size is taken before anything is appended, so it marks the end of the package.
    trailer.signedLength = file.GetSize();
    unsigned char digest[SSignature::kDigestSize];
    if (trailer.signedLength <= 0 || !DigestPackage(&file, trailer, digest) ||
        !SSignature::Sign(key, digest, trailer.signature))
        return false;
    unsigned char count[4] = {static_cast<unsigned char>(length), 0, 0, 0};
    // Hashing moved the stream's position, and the trailer must start right behind the package.
    file.SeekEnd();
    // This order is what ReadPackageTrailer expects; version "1.3" adds 3 + 76 = 79 bytes.
    bool ok = file.WriteData(version, int(length)) == int(length) && file.WriteData(count, 4) == 4 &&
              file.WriteData(trailer.signature, SSignature::kSignatureSize) == SSignature::kSignatureSize &&
              file.WriteData(kTrailerMagic, kTrailerMagicSize) == kTrailerMagicSize;
    return ok;
}
