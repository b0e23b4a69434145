// Block compression (BlockStream) and the byte scrambler of SFile.
//
// BlockStream, all integers 32-bit little-endian: the block count, then per
// block its raw length (at most 100,000), its compressed length and one zlib
// stream. The reader trusts none of these fields: the data may come from any
// file a script opens.
#include <zlib.h>

#include <cstring>

#include "SFile.h"
#include "SFileMem.h"

namespace {

const int kBlockSize = 100000;
// The writer's output room: 1.1 x 100,000 + 12 covers zlib's worst case.
const int kPackedSize = 110012;
const int kScrambleBlock = 1000;
const int kEmptyKeySize = 100;

struct BlockBuffers {
    unsigned char raw[kBlockSize];
    unsigned char packed[kPackedSize];
};

void PutU32(unsigned char* out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<unsigned char>(value >> (8 * i));
}

uint32_t GetU32(const unsigned char* in)
{
    return uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 |
           uint32_t(in[3]) << 24;
}

bool WriteU32(SFile* to, uint32_t value)
{
    unsigned char bytes[4];
    PutU32(bytes, value);
    return to->WriteData(bytes, 4) == 4;
}

bool ReadU32(SFile* from, uint32_t& value)
{
    unsigned char bytes[4];
    if (from->ReadData(bytes, 4) != 4)
        return false;
    value = GetU32(bytes);
    return true;
}

}  // namespace

int SFile::Zip(SFile* source, int n, int user)
{
    n = CountToTake(source, n);
    if (n <= 0)
        return 0;

    BlockBuffers* buffers = new BlockBuffers;
    int blocks = n / kBlockSize + (n % kBlockSize ? 1 : 0);
    int total = 0;
    bool ok = WriteU32(this, static_cast<uint32_t>(blocks));
    if (ok)
        total += 4;
    for (int done = 0; ok && done < n;) {
        if (!AskProgress(source->zipProgress, done, n, user)) {
            ok = false;
            break;
        }
        int rawLength = n - done < kBlockSize ? n - done : kBlockSize;
        if (source->ReadData(buffers->raw, rawLength) != rawLength) {
            ok = false;
            break;
        }
        uLongf packedLength = kPackedSize;
        if (compress(buffers->packed, &packedLength, buffers->raw, rawLength) != Z_OK) {
            ok = false;
            break;
        }
        unsigned char header[8];
        PutU32(header, static_cast<uint32_t>(rawLength));
        PutU32(header + 4, static_cast<uint32_t>(packedLength));
        int packed = static_cast<int>(packedLength);
        ok = WriteData(header, 8) == 8 && WriteData(buffers->packed, packed) == packed;
        if (ok)
            total += 8 + packed;
        done += rawLength;
    }
    delete buffers;
    // A disk target may still hold the last block in its buffer.
    return ok && Flush() ? total : 0;
}

namespace {

// One block's zlib stream into out, which must come out at exactly
// rawLength bytes.
bool Inflate(unsigned char* out, uint32_t rawLength, const unsigned char* packed,
             uint32_t packedLength)
{
    uLongf unpacked = rawLength;
    return uncompress(out, &unpacked, packed, packedLength) == Z_OK && unpacked == rawLength;
}

}  // namespace

// Reads the compressed bytes of a block: from a memory stream in place, else
// into the buffer. Null when they are not all there.
const unsigned char* SFile::ReadPackedBlock(uint32_t packedLength, unsigned char* buffer)
{
    if (static_cast<int>(packedLength) > GetRemainingSize())
        return nullptr;
    if (IsMemory()) {
        SFileMem* mem = static_cast<SFileMem*>(this);
        const unsigned char* bytes =
            reinterpret_cast<const unsigned char*>(mem->GetData()) + mem->GetPosition();
        SeekForward(static_cast<int>(packedLength));
        return bytes;
    }
    if (ReadData(buffer, packedLength) != static_cast<int>(packedLength))
        return nullptr;
    return buffer;
}

// Decompresses a block into the target at its position: into a memory
// stream's own buffer (no second copy), else through the raw buffer.
bool SFile::WriteInflated(uint32_t rawLength, const unsigned char* packed,
                          uint32_t packedLength, unsigned char* buffer)
{
    int length = static_cast<int>(rawLength);
    if (!IsMemory())
        return Inflate(buffer, rawLength, packed, packedLength) && WriteData(buffer, length) == length;

    SFileMem* mem = static_cast<SFileMem*>(this);
    int at = mem->position;
    int oldSize = mem->size;
    if (at > INT32_MAX - length)
        return false;
    if (at + length > oldSize)
        mem->SetBuffer(at + length, true);
    if (!Inflate(reinterpret_cast<unsigned char*>(mem->buffer) + at, rawLength, packed,
                 packedLength)) {
        if (mem->size != oldSize)
            mem->SetBuffer(oldSize, true);
        return false;
    }
    mem->position = at + length;
    return true;
}

// The raw bytes that the blocks ahead in a memory stream will give, by their
// headers, as far as they look sound; the target is grown by that in one step.
int SFile::PeekUnzippedSize(uint32_t blocks)
{
    if (!IsMemory())
        return 0;
    SFileMem* mem = static_cast<SFileMem*>(this);
    const unsigned char* at = reinterpret_cast<const unsigned char*>(mem->buffer) + mem->position;
    long long left = mem->size - mem->position;
    long long total = 0;
    for (uint32_t i = 0; i < blocks && left >= 8; ++i) {
        uint32_t rawLength = GetU32(at), packedLength = GetU32(at + 4);
        if (rawLength < 1 || rawLength > kBlockSize || packedLength > kPackedSize ||
            packedLength > left - 8 || total + rawLength > INT32_MAX)
            break;
        total += rawLength;
        at += 8 + packedLength;
        left -= 8 + packedLength;
    }
    return static_cast<int>(total);
}

int SFile::Unzip(SFile* target, int user)
{
    // A stream cannot be its own target: its compressed bytes are read in
    // place while the target grows.
    if (!target || target == this)
        return 0;
    uint32_t blocks = 0;
    if (!ReadU32(this, blocks))
        return 0;

    // A memory target that will grow is sized once for all blocks; whatever
    // is not filled in the end is cut off again.
    int formerSize = -1;
    if (target->IsMemory()) {
        SFileMem* mem = static_cast<SFileMem*>(target);
        formerSize = mem->size;
        int expected = PeekUnzippedSize(blocks);
        if (expected > 0 && mem->position <= INT32_MAX - expected &&
            mem->position + expected > mem->size)
            mem->SetBuffer(mem->position + expected, true);
    }

    BlockBuffers* buffers = new BlockBuffers;
    int total = 0;
    bool ok = true;
    for (uint32_t i = 0; ok && i < blocks; ++i) {
        if (!AskProgress(unzipProgress, i, blocks, user)) {
            ok = false;
            break;
        }
        uint32_t rawLength = 0, packedLength = 0;
        ok = ReadU32(this, rawLength) && ReadU32(this, packedLength) && rawLength >= 1 &&
             rawLength <= kBlockSize && packedLength <= kPackedSize &&
             total <= INT32_MAX - static_cast<int>(rawLength);
        if (!ok)
            break;
        const unsigned char* packed = ReadPackedBlock(packedLength, buffers->packed);
        ok = packed && target->WriteInflated(rawLength, packed, packedLength, buffers->raw);
        if (ok)
            total += static_cast<int>(rawLength);
    }
    delete buffers;

    if (formerSize >= 0) {
        SFileMem* mem = static_cast<SFileMem*>(target);
        int end = mem->position > formerSize ? mem->position : formerSize;
        if (mem->size != end)
            mem->SetBuffer(end, true);
    }
    return ok ? total : 0;
}

bool SFile::Encrypt(SFile* key, int n, SFile* target, int user)
{
    return Scramble(key, n, target, user, true);
}

bool SFile::Decrypt(SFile* key, int n, SFile* target, int user)
{
    return Scramble(key, n, target, user, false);
}

namespace {

// The whole key from its start into a new buffer; an empty key stands for
// 100 zero bytes (the data stays as it is). Null when a key that has bytes
// cannot be read whole: scrambling with part of it, or with the zero key,
// would pass unprotected data off as scrambled.
unsigned char* ReadKey(SFile* key, int& length)
{
    length = key->GetSize();
    if (length <= 0) {
        length = kEmptyKeySize;
        return new unsigned char[kEmptyKeySize]();
    }
    unsigned char* bytes = new unsigned char[length];
    key->Begin();
    if (key->ReadData(bytes, length) != length) {
        delete[] bytes;
        return nullptr;
    }
    return bytes;
}

}  // namespace

bool SFile::Scramble(SFile* key, int n, SFile* target, int user, bool add)
{
    if (!IsOpen() || !key)
        return false;
    int keyLength = 0;
    unsigned char* keyBytes = ReadKey(key, keyLength);
    if (!keyBytes)
        return false;

    SFileProgress hook = add ? encryptProgress : decryptProgress;
    int start = GetPosition();
    int size = GetSize();
    int end = n < 0 || n > size - start ? size : start + n;
    int totalBytes = end - start;
    unsigned char block[kScrambleBlock];
    int keyIndex = 0;
    bool ok = true;
    for (int done = 0; done < totalBytes;) {
        if (!AskProgress(hook, done, totalBytes, user)) {
            ok = false;
            break;
        }
        int want = totalBytes - done < kScrambleBlock ? totalBytes - done : kScrambleBlock;
        int got = ReadData(block, want);
        if (got <= 0) {
            ok = false;
            break;
        }
        // The key index runs on over the blocks; it never restarts at a block.
        for (int i = 0; i < got; ++i) {
            unsigned char k = keyBytes[keyIndex];
            block[i] = static_cast<unsigned char>(add ? block[i] + k : block[i] - k);
            if (++keyIndex == keyLength)
                keyIndex = 0;
        }
        if (target) {
            ok = target->WriteData(block, got) == got;
        } else {
            SeekBack(got);
            ok = WriteData(block, got) == got;
        }
        if (!ok)
            break;
        done += got;
    }
    delete[] keyBytes;
    return ok && (target ? target : this)->Flush();
}
