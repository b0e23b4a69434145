// Throughput of the data layer: block compression against raw zlib one-call
// compression of the same 100,000-byte blocks, and the checksums.
//
//   data_bench [megabytes]     (default 50)
#include <windows.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "BenchClock.h"
#include "SFileMem.h"
#include "SMath.h"
#include "SValue.h"

namespace {

const int kBlock = 100000;
// Room for one packed block. Random bytes do not shrink and zlib adds a little of its own around
// them, so this has to stay above the worst case for kBlock bytes; the 10,012 spare bytes are well
// beyond it.
const int kPacked = 110012;
const int kRounds = 3;


// A third text (words with punctuation), a third binary records (small
// integers and floats), a third random bytes that do not compress.
void FillMixed(unsigned char* data, int size)
{
    static const char* words[] = {"the", "stream", "of", "value", "window", "script",
                                  "compile", "object", "a", "table", "event", "returns"};
    // The seed is fixed, so each run packs the same bytes and the figures of different runs can be
    // compared.
    unsigned seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        // The low bits of this kind of generator repeat after a few steps (the lowest one just
        // alternates), so the lowest eight are dropped, which leaves a 24-bit number.
        return seed >> 8;
    };
    int third = size / 3;
    int i = 0;
    while (i < third) {
        const char* w = words[next() % 12];
        // The bound is tested for each letter, since the last word may be cut off where the text
        // third ends.
        for (; *w && i < third; ++w)
            data[i++] = *w;
        if (i < third)
            data[i++] = next() % 9 == 0 ? '\n' : ' ';
    }
    for (; i < 2 * third; i += 4) {
        unsigned value = i % 8 ? next() % 1000 : 0x3F800000u + next() % 4096;
        // Low byte first. The second test cuts the last record short when a third is no multiple
        // of four: at 50 MB a third is 16,666,666 bytes, so the last record gets two.
        for (int b = 0; b < 4 && i + b < 2 * third; ++b)
            data[i + b] = static_cast<unsigned char>(value >> (8 * b));
    }
    // Runs to size rather than to 3 * third, so it also fills the bytes lost in the division, two
    // of them at 50 MB.
    for (; i < size; ++i)
        data[i] = static_cast<unsigned char>(next());
}

// Seconds for the same work on each side. Best times start at 1e9, so that the first round
// replaces them.
struct Timing {
    double raw;
    double ours;
};

// Turns seconds into rates; a ratio above 1 means SFile is the faster. With 50 MB in 0.5 s raw and
// 0.4 s ours it prints 100.0, 125.0 and 1.250.
void Report(const char* what, double megabytes, const Timing& t)
{
    double rawRate = megabytes / t.raw, ourRate = megabytes / t.ours;
    printf("%-8s raw zlib %8.1f MB/s   SFile %8.1f MB/s   ratio %.3f\n", what, rawRate, ourRate,
           ourRate / rawRate);
}

}  // namespace

int main(int argc, char** argv)
{
    int megabytes = argc > 1 ? atoi(argv[1]) : 50;
    if (megabytes < 1)
        megabytes = 1;
    int size = megabytes * 1000 * 1000;
    unsigned char* data = new unsigned char[size];
    FillMixed(data, size);
    // Rounds up, though whole megabytes divide evenly: 50 MB gives 500 full blocks.
    int blocks = (size + kBlock - 1) / kBlock;
    unsigned char* packed = new unsigned char[size_t(blocks) * kPacked];
    uLongf* packedLengths = new uLongf[blocks];
    unsigned char* unpacked = new unsigned char[size];

    SFileMem source;
    source.SetData(reinterpret_cast<const char*>(data), size);

    // Both sides write into memory that is already there: the raw loop into
    // one buffer, Zip and Unzip into streams sized by the first round, so the
    // figures compare the work per block, not the paging in of fresh memory.
    SFileMem target, back;
    Timing zip = {1e9, 1e9}, unzip = {1e9, 1e9};
    size_t rawTotal = 0;
    int zipped = 0;
    for (int round = 0; round < kRounds; ++round) {
        double start = Now();
        rawTotal = 0;
        for (int b = 0; b < blocks; ++b) {
            int length = size - b * kBlock < kBlock ? size - b * kBlock : kBlock;
            // compress reads this as the room available and overwrites it with the packed length,
            // so it has to be set again for each block in each round.
            packedLengths[b] = kPacked;
            // Packed blocks lie at a fixed stride of kPacked, so the unpacking loops find block b
            // without a table of offsets. The size_t casts keep the products from overflowing an
            // int.
            compress(packed + size_t(b) * kPacked, &packedLengths[b], data + size_t(b) * kBlock, length);
            rawTotal += packedLengths[b];
        }
        double raw = Now() - start;

        // These calls come before the clock starts, so that the figure covers Zip alone.
        source.Begin();
        target.Begin();
        start = Now();
        zipped = target.Zip(&source, -1, 0);
        double ours = Now() - start;
        zip.raw = raw < zip.raw ? raw : zip.raw;
        zip.ours = ours < zip.ours ? ours : zip.ours;

        start = Now();
        for (int b = 0; b < blocks; ++b) {
            // Room on the way in, unpacked length on the way out, hence a fresh variable for each
            // block.
            uLongf length = kBlock;
            uncompress(unpacked + size_t(b) * kBlock, &length, packed + size_t(b) * kPacked,
                       packedLengths[b]);
        }
        raw = Now() - start;

        target.Begin();
        back.Begin();
        start = Now();
        int restored = target.Unzip(&back, 0);
        ours = Now() - start;
        unzip.raw = raw < unzip.raw ? raw : unzip.raw;
        unzip.ours = ours < unzip.ours ? ours : unzip.ours;
        // Checks both sides' output against the input in each round, outside the timed spans. A
        // mismatch ends the run before a single figure is printed.
        if (restored != size || memcmp(back.GetData(), data, size) != 0 ||
            memcmp(unpacked, data, size) != 0) {
            printf("round trip FAILED\n");
            return 1;
        }
    }

    // Once more into memory that is new on both sides: a fresh buffer for the
    // raw loop, a new stream for Unzip (which sizes it once from the headers).
    Timing fresh;
    {
        double start = Now();
        // Allocated inside the timed span, because the cost of new memory is what this run adds;
        // the buffer is freed only after the time is taken.
        unsigned char* buffer = new unsigned char[size];
        for (int b = 0; b < blocks; ++b) {
            uLongf length = kBlock;
            uncompress(buffer + size_t(b) * kBlock, &length, packed + size_t(b) * kPacked,
                       packedLengths[b]);
        }
        fresh.raw = Now() - start;
        delete[] buffer;
        SFileMem into;
        target.Begin();
        start = Now();
        target.Unzip(&into, 0);
        fresh.ours = Now() - start;
    }

    double mb = size / 1e6;
    printf("%d MB of mixed data (text, binary, random), %d blocks; best of %d runs\n", megabytes,
           blocks, kRounds);
    printf("compressed: raw zlib %zu bytes, BlockStream %d bytes\n", rawTotal, zipped);
    Report("Zip", mb, zip);
    Report("Unzip", mb, unzip);
    Report("Unzip*", mb, fresh);
    printf("(Unzip*: into new memory on both sides, one run)\n");

    double bestMd5 = 1e9, bestSha1 = 1e9;
    Timing crcTiming = {1e9, 1e9};
    for (int round = 0; round < kRounds; ++round) {
        double start = Now();
        // The result is not used otherwise; volatile keeps the call from being optimised away.
        volatile uLong raw = crc32(0, data, static_cast<uInt>(size));
        double t = Now() - start;
        (void)raw;
        crcTiming.raw = t < crcTiming.raw ? t : crcTiming.raw;
        start = Now();
        uint32_t crc = 0;
        source.CalculateCRC32(crc);
        t = Now() - start;
        crcTiming.ours = t < crcTiming.ours ? t : crcTiming.ours;
        start = Now();
        SString md5 = source.CalculateMD5();
        t = Now() - start;
        bestMd5 = t < bestMd5 ? t : bestMd5;
        start = Now();
        SString sha1 = source.CalculateSHA1();
        t = Now() - start;
        bestSha1 = t < bestSha1 ? t : bestSha1;
    }
    Report("CRC-32", mb, crcTiming);
    printf("MD5      %8.1f MB/s\nSHA-1    %8.1f MB/s\n", mb / bestMd5, mb / bestSha1);

    // The interpreter's cell operations and the constant folder, per call.
    {
        SValue cells[4];
        cells[0].SetInt(3);
        cells[1].SetFloat(0.5);
        const int count = 10000000;
        double start = Now();
        for (int i = 0; i < count; ++i) {
            // The lowest bit of i switches the source between the integer and the float cell, so
            // that set and add meet both types.
            cells[2].SetValue(cells[i & 1]);
            cells[2].Add(cells[1]);
            cells[3].SetInt(i);
            cells[3].Mult(cells[0]);
            if (cells[3] < cells[2])
                cells[2].SetInt(0);
        }
        double t = Now() - start;
        printf("SValue   %8.1f ns per set, add, mult and compare\n", t / count * 1e9);
        const int folds = 1000000;
        start = Now();
        // Adding up the lengths makes use of each result; divided by the number of calls, it
        // prints the length of one.
        int length = 0;
        for (int i = 0; i < folds; ++i)
            length += CalculateExpression("(0x10 + 3*4) << 2 | 1").GetLength();
        t = Now() - start;
        printf("CalculateExpression %8.1f ns per call (%d)\n", t / folds * 1e9, length / folds);
    }

    delete[] data;
    delete[] packed;
    delete[] packedLengths;
    delete[] unpacked;
    return 0;
}
