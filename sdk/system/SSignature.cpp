/*
 * Computes SHA-256 digests and makes or checks ECDSA P-256 signatures over them through CNG. A
 * digest is built in the object: Begin opens the provider and the hash, Add and AddStream feed it,
 * and Finish writes the result and releases both, so the next digest needs a new Begin. Signing,
 * verifying and key generation use none of that state; each call opens its own provider and
 * destroys its key before returning. The caller carries the digest from one half to the other.
 * Failures are reported as false.
 */
#include "SSignature.h"

#include <windows.h>
#include <bcrypt.h>

#include <cstring>

#include "SFile.h"

namespace {

// NTSTATUS error codes have the top bit set and are therefore negative; zero and the informational
// codes count as success.
bool Succeeded(NTSTATUS status)
{
    return status >= 0;
}

// The key blob CNG imports: its header, then the numbers in order.
bool ImportKey(BCRYPT_ALG_HANDLE algorithm, bool secret, const unsigned char* numbers,
               BCRYPT_KEY_HANDLE* key)
{
    const int count = secret ? 3 : 2;
    // Sized for the private form, 8 + 96 = 104 bytes. A public key fills only 8 + 64 = 72 of them,
    // so the import is given the computed size and not the array's.
    unsigned char blob[sizeof(BCRYPT_ECCKEY_BLOB) + 3 * SSignature::kCoordinateSize];
    BCRYPT_ECCKEY_BLOB header;
    header.dwMagic = secret ? BCRYPT_ECDSA_PRIVATE_P256_MAGIC : BCRYPT_ECDSA_PUBLIC_P256_MAGIC;
    header.cbKey = SSignature::kCoordinateSize;
    memcpy(blob, &header, sizeof header);
    memcpy(blob + sizeof header, numbers, count * SSignature::kCoordinateSize);
    ULONG size = ULONG(sizeof header + count * SSignature::kCoordinateSize);
    LPCWSTR type = secret ? BCRYPT_ECCPRIVATE_BLOB : BCRYPT_ECCPUBLIC_BLOB;
    bool ok = Succeeded(BCryptImportKeyPair(algorithm, nullptr, type, key, blob, size, 0));
    // The blob may hold the secret d. SecureZeroMemory is used because a plain memset of a buffer
    // that is not read again may be optimized away.
    SecureZeroMemory(blob, sizeof blob);
    return ok;
}

// Keeps an algorithm handle for one call and closes it on every return path. A null handle means
// that opening failed, which callers test before use.
class EcdsaProvider {
public:
    EcdsaProvider() : handle(nullptr)
    {
        if (!Succeeded(BCryptOpenAlgorithmProvider(&handle, BCRYPT_ECDSA_P256_ALGORITHM, nullptr, 0)))
            handle = nullptr;
    }
    ~EcdsaProvider()
    {
        if (handle)
            BCryptCloseAlgorithmProvider(handle, 0);
    }
    BCRYPT_ALG_HANDLE handle;
};

}  // namespace

SSignature::SSignature() : algorithm(nullptr), hash(nullptr) {}

SSignature::~SSignature()
{
    Release();
}

// The hash goes before the provider it was created from. Clearing both pointers makes repeated
// calls harmless, and Begin, Finish and the destructor rely on that.
void SSignature::Release()
{
    if (hash)
        BCryptDestroyHash(static_cast<BCRYPT_HASH_HANDLE>(hash));
    if (algorithm)
        BCryptCloseAlgorithmProvider(static_cast<BCRYPT_ALG_HANDLE>(algorithm), 0);
    hash = nullptr;
    algorithm = nullptr;
}

bool SSignature::Begin()
{
    // Drops a digest that was begun but never finished.
    Release();
    BCRYPT_ALG_HANDLE opened = nullptr;
    if (!Succeeded(BCryptOpenAlgorithmProvider(&opened, BCRYPT_SHA256_ALGORITHM, nullptr, 0)))
        return false;
    algorithm = opened;
    BCRYPT_HASH_HANDLE made = nullptr;
    // With no buffer given for the hash object, CNG allocates and frees that memory itself.
    if (!Succeeded(BCryptCreateHash(opened, &made, nullptr, 0, nullptr, 0, 0))) {
        Release();
        return false;
    }
    hash = made;
    return true;
}

bool SSignature::Add(const void* bytes, size_t length)
{
    if (!hash)
        return false;
    const unsigned char* at = static_cast<const unsigned char*>(bytes);
    while (length > 0) {
        // CNG takes a 32-bit length while size_t may be 64 bits wide, so large input is split: 600
        // MiB goes in as 256, 256 and 88 MiB.
        ULONG piece = length > 0x10000000u ? 0x10000000u : ULONG(length);
        if (!Succeeded(BCryptHashData(static_cast<BCRYPT_HASH_HANDLE>(hash), const_cast<PUCHAR>(at), piece, 0)))
            return false;
        at += piece;
        length -= piece;
    }
    return true;
}

bool SSignature::AddStream(SFile* source, int length)
{
    if (!source || length < 0)
        return false;
    char buffer[65536];
    while (length > 0) {
        // 150000 bytes are read as 65536, 65536 and 18928. When a later read falls short, the
        // earlier pieces are already in the hash, so the digest has to be restarted with Begin.
        int piece = length < int(sizeof buffer) ? length : int(sizeof buffer);
        if (source->ReadBytes(buffer, piece) != piece || !Add(buffer, size_t(piece)))
            return false;
        length -= piece;
    }
    return true;
}

bool SSignature::Finish(unsigned char digest[kDigestSize])
{
    // Without a successful Begin this gives false and leaves digest untouched.
    bool ok = hash && Succeeded(BCryptFinishHash(static_cast<BCRYPT_HASH_HANDLE>(hash), digest, kDigestSize, 0));
    Release();
    return ok;
}

bool SSignature::Verify(const unsigned char publicKey[kPublicKeySize], const unsigned char digest[kDigestSize],
                        const unsigned char signature[kSignatureSize])
{
    EcdsaProvider provider;
    BCRYPT_KEY_HANDLE key = nullptr;
    if (!provider.handle || !ImportKey(provider.handle, false, publicKey, &key))
        return false;
    NTSTATUS status = BCryptVerifySignature(key, nullptr, const_cast<PUCHAR>(digest), kDigestSize,
                                            const_cast<PUCHAR>(signature), kSignatureSize, 0);
    BCryptDestroyKey(key);
    // Accepts only STATUS_SUCCESS itself, which is stricter than Succeeded: an informational
    // status does not pass as a valid signature.
    return status == 0;
}

bool SSignature::Sign(const unsigned char privateKey[kPrivateKeySize], const unsigned char digest[kDigestSize],
                      unsigned char signature[kSignatureSize])
{
    EcdsaProvider provider;
    BCRYPT_KEY_HANDLE key = nullptr;
    if (!provider.handle || !ImportKey(provider.handle, true, privateKey, &key))
        return false;
    // The whole buffer at once: asking for the size first answers 32 on some
    // systems, which is too short for r and s.
    ULONG written = 0;
    NTSTATUS status = BCryptSignHash(key, nullptr, const_cast<PUCHAR>(digest), kDigestSize, signature,
                                     kSignatureSize, &written, 0);
    BCryptDestroyKey(key);
    return Succeeded(status) && written == kSignatureSize;
}

bool SSignature::GenerateKey(unsigned char privateKey[kPrivateKeySize])
{
    EcdsaProvider provider;
    BCRYPT_KEY_HANDLE key = nullptr;
    if (!provider.handle || !Succeeded(BCryptGenerateKeyPair(provider.handle, &key, 256, 0)))
        return false;
    unsigned char blob[sizeof(BCRYPT_ECCKEY_BLOB) + kPrivateKeySize];
    ULONG written = 0;
    // CNG requires a new key pair to be finalized before it can be exported.
    bool ok = Succeeded(BCryptFinalizeKeyPair(key, 0)) &&
              Succeeded(BCryptExportKey(key, nullptr, BCRYPT_ECCPRIVATE_BLOB, blob, sizeof blob, &written, 0)) &&
              written == sizeof blob;
    // Behind the header lie X, Y and d, the form Sign expects; the first 64 bytes are also the
    // public key for Verify. On failure privateKey is left unchanged.
    if (ok)
        memcpy(privateKey, blob + sizeof(BCRYPT_ECCKEY_BLOB), kPrivateKeySize);
    SecureZeroMemory(blob, sizeof blob);
    BCryptDestroyKey(key);
    return ok;
}
