// Block compression (BlockStream) and the byte scrambler.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <random>
#include <string>

#include "SFile.h"
#include "StreamFixtures.h"

using namespace streamtest;

namespace {

// Deterministic test data: the same n and seed give the same bytes on every run. Bytes 0 to 999,
// 3000 to 3999 and so on are noise, the two thousands after each are the 20-character phrase
// repeated. With n = 1 the result is a single noise byte.
std::string MixedBytes(int n, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(n, '\0');
    for (int i = 0; i < n; ++i) {
        // Runs of text with noise between them: compressible, not trivially.
        bytes[i] = (i / 1000) % 3 == 0 ? static_cast<char>(random())
                                       : "the quick brown fox "[i % 20];
    }
    return bytes;
}

// Reads a little-endian word whatever the host's byte order: it starts at the highest byte and
// shifts it up, so 01 02 00 00 gives 0x201 = 513. The cast to unsigned char keeps a byte of 0x80
// or more from being sign-extended over the bits already gathered. The caller must make sure that
// four bytes exist at offset.
uint32_t U32At(const std::string& bytes, size_t offset)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

// Inverse of U32At: the lowest byte goes first. It overwrites four existing bytes and never grows
// the string, so the positions of all later fields stay valid.
void PutU32At(std::string& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>(value >> (8 * i));
}

// Compresses raw from its first byte to its end; the -1 stands for everything that is left in the
// source. The tests patch the returned bytes directly.
std::string Zipped(const std::string& raw)
{
    SFileMem source, packed;
    source.SetData(raw.data(), static_cast<int>(raw.size()));
    packed.Zip(&source, -1, 0);
    return Content(packed);
}

// Unzips bytes into a fresh memory stream; answers the result.
int UnzipInto(const std::string& packed, SFileMem& out)
{
    SFileMem source;
    source.SetData(packed.data(), static_cast<int>(packed.size()));
    return source.Unzip(&out, 0);
}

}  // namespace

// Walks the packed bytes by hand to pin the format: a 32-bit block count, then for each block its
// raw length, its packed length and the zlib data. Raw data is cut every 100,000 bytes, so 250,000
// bytes make blocks of 100,000, 100,000 and 50,000, and 100,001 bytes make a second block of one
// byte.
TEST(BlockStream, LayoutOfBlocks)
{
    struct Case {
        int n;
        std::vector<uint32_t> rawLengths;
    };
    const Case cases[] = {
        {1, {1}}, {100000, {100000}}, {100001, {100000, 1}}, {250000, {100000, 100000, 50000}}};
    for (const Case& c : cases) {
        std::string raw = MixedBytes(c.n, c.n);
        SFileMem source, packed;
        source.SetData(raw.data(), c.n);
        // Zip is called on the stream that receives the packed data and returns the number of
        // bytes written there, count and headers included.
        int written = packed.Zip(&source, -1, 0);
        std::string bytes = Content(packed);
        EXPECT_EQ(written, static_cast<int>(bytes.size())) << "n " << c.n;
        EXPECT_TRUE(source.IsEnd()) << "n " << c.n;
        ASSERT_EQ(U32At(bytes, 0), c.rawLengths.size()) << "n " << c.n;
        // The first block header follows the 4-byte count.
        size_t offset = 4;
        for (uint32_t rawLength : c.rawLengths) {
            EXPECT_EQ(U32At(bytes, offset), rawLength) << "n " << c.n;
            uint32_t packedLength = U32At(bytes, offset + 4);
            // Each block is one zlib stream of its own.
            std::string back(rawLength, '\0');
            // uncompress takes the capacity in this variable and writes the length it produced
            // back into it. The capacity is exactly the raw length of the header, so a block that
            // held more would not return Z_OK.
            uLongf backLength = rawLength;
            EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(&back[0]), &backLength,
                                 reinterpret_cast<const Bytef*>(bytes.data() + offset + 8),
                                 packedLength),
                      Z_OK)
                << "n " << c.n;
            // Steps over the two length words (8 bytes) and the data to the next header.
            offset += 8 + packedLength;
        }
        // The blocks must fill the output exactly, with no padding or end mark after the last one.
        EXPECT_EQ(offset, bytes.size()) << "n " << c.n;
    }

    // An open stream without bytes and a null source both give 0.
    SFileMem empty, packed;
    empty.New(0);
    EXPECT_EQ(packed.Zip(&empty, -1, 0), 0);
    EXPECT_EQ(packed.GetSize(), 0) << "nothing at all, not even a count";
    EXPECT_EQ(packed.Zip(nullptr, -1, 0), 0);
}

// Packs from the middle of one stream into the middle of another and back, to show that Zip and
// Unzip work from the current positions and touch nothing outside their range.
TEST(BlockStream, RoundTripOnBothKinds)
{
    std::string raw = MixedBytes(230000, 3);
    for (bool memory : {true, false}) {
        std::unique_ptr<SFile> source = MakeStream(memory, "header" + raw + "trailer", "zip-src.bin");
        std::unique_ptr<SFile> packed = MakeStream(memory, "xx", "zip-packed.bin");
        // Skips the six bytes of "header"; the explicit length given to Zip then keeps "trailer"
        // out of the packed data.
        source->Seek(6);
        packed->SeekEnd();
        int written = packed->Zip(source.get(), static_cast<int>(raw.size()), 0);
        EXPECT_GT(written, 0) << KindName(memory);
        EXPECT_EQ(source->GetPosition(), 6 + static_cast<int>(raw.size())) << KindName(memory);
        // Zip leaves the position behind its last block, so this lands directly after it. Unzip
        // must later stop in front of these bytes, which the check of its end position shows.
        packed->Write("end");

        std::unique_ptr<SFile> out = MakeStream(memory, "", "zip-out.bin");
        // The packed data starts after the two bytes of "xx".
        packed->Seek(2);
        EXPECT_EQ(packed->Unzip(out.get(), 0), static_cast<int>(raw.size())) << KindName(memory);
        EXPECT_EQ(packed->GetPosition(), 2 + written) << KindName(memory) << ": after the last block";
        EXPECT_EQ(Content(*out), raw) << KindName(memory);
    }
}

namespace {

// Filled by Record, which as a plain function has no object to keep its calls in. Each run that
// checks the list clears it first.
std::vector<int> g_permilles;

// Progress callback for both directions: it notes the value and returns true to go on. The user
// value 99 makes it return false, which cancels at the very first report.
bool Record(int permille, int user)
{
    g_permilles.push_back(permille);
    return user != 99;
}

}  // namespace

// The callback is taken from the stream that is read: zipProgress from the source handed to Zip,
// unzipProgress from the packed stream that Unzip is called on. The last argument of either call
// reaches the callback as its user value.
TEST(BlockStream, ProgressAndCancel)
{
    std::string raw = MixedBytes(250000, 5);
    SFileMem source, packed;
    source.SetData(raw.data(), static_cast<int>(raw.size()));
    source.zipProgress = Record;
    g_permilles.clear();
    int written = packed.Zip(&source, -1, 1);
    // One report comes before each block, measured in raw bytes: 0, 100,000 and 200,000 of 250,000
    // give 0, 400 and 800. No final 1000 is sent.
    EXPECT_EQ(g_permilles, (std::vector<int>{0, 400, 800}));

    SFileMem out;
    // Zip left the position at the end, so the packed stream has to be rewound before it can be
    // read.
    packed.Begin();
    packed.unzipProgress = Record;
    g_permilles.clear();
    EXPECT_EQ(packed.Unzip(&out, 1), 250000);
    // Unzip reports by blocks, not bytes: 0, 1 and 2 of 3 blocks give 0, 333 and 666, rounded
    // down.
    EXPECT_EQ(g_permilles, (std::vector<int>{0, 333, 666}));

    source.Begin();
    SFileMem cancelled;
    // The callback refuses the first report, when the count has been written but no block yet. The
    // result is 0 although 4 bytes are in the target, so a 0 does not mean an untouched target.
    EXPECT_EQ(cancelled.Zip(&source, -1, 99), 0);
    EXPECT_EQ(cancelled.GetSize(), 4) << "the block count stays written";
    packed.Begin();
    SFileMem none;
    EXPECT_EQ(packed.Unzip(&none, 99), 0);
    EXPECT_EQ(packed.Unzip(nullptr, 0), 0);
    EXPECT_GT(written, 0);
}

// Damages one field of a valid two-block stream at a time and expects the failure result 0. Only
// the result is checked here, since blocks before the damage may already have been written.
TEST(BlockStream, UnzipRefusesDamagedFields)
{
    std::string good = Zipped(MixedBytes(150000, 9));  // two blocks
    // Offset 8 is the packed length of the first block, after the count at 0 and the raw length at
    // 4. Its data starts at 12, so the second header lies at 12 plus this length.
    uint32_t firstPacked = U32At(good, 8);
    size_t second = 4 + 8 + firstPacked;

    struct Case {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases;
    // Adds a case with one 32-bit word replaced. It works on a copy, so the damages do not add up.
    auto with = [&](const char* what, size_t offset, uint32_t value) {
        std::string bytes = good;
        PutU32At(bytes, offset, value);
        cases.push_back({what, bytes});
    };
    with("raw length above 100,000", 4, 100001);
    with("raw length 0", 4, 0);
    // The block still unpacks to 100,000 bytes, one more than its header now admits.
    with("raw length one short", 4, 99999);
    with("compressed length beyond the data", 8, static_cast<uint32_t>(good.size()));
    with("compressed length beyond the buffer", 8, 110013);
    // As a signed 32-bit number this value would be -1, so a signed comparison against an upper
    // limit alone would let it through.
    with("compressed length 2^32 - 1", 8, 0xFFFFFFFFu);
    // The second block holds 50,000 bytes, so here the header promises one byte more than the data
    // gives.
    with("second block's raw length changed", second, 50001);
    // The two real blocks are intact; the failure comes from looking for a third header behind the
    // end.
    with("block count one more", 0, 3);
    with("block count 2^32 - 1", 0, 0xFFFFFFFFu);
    std::string flipped = good;
    // Byte 20 is the ninth byte of the first block's zlib data, which starts at 12.
    flipped[20] ^= 0x55;
    cases.push_back({"zlib data changed", flipped});
    cases.push_back({"truncated in a block", good.substr(0, good.size() - 10)});
    // The second header is cut after its raw length and one byte of its packed length.
    cases.push_back({"truncated in a header", good.substr(0, second + 5)});
    cases.push_back({"only part of the count", good.substr(0, 3)});

    for (const Case& c : cases) {
        SFileMem out;
        EXPECT_EQ(UnzipInto(c.bytes, out), 0) << c.what;
    }
}

TEST(BlockStream, MutationsNeverCrashOrOverrun)
{
    // Seeded random damage to valid BlockStreams: every result is either the
    // failure result or a prefix of the original bytes that the damage did
    // not touch (a smaller block count), never a crash or a hang.
    const std::string originals[] = {MixedBytes(1, 1), MixedBytes(5000, 2), MixedBytes(210000, 3)};
    // The fixed seed makes a failing round repeatable. The draws depend on each other, so adding
    // or removing one changes all the later mutations.
    std::mt19937 random(20261216);
    int failures = 0, successes = 0;
    for (const std::string& raw : originals) {
        std::string packed = Zipped(raw);
        for (int round = 0; round < 1500; ++round) {
            std::string bytes = packed;
            int kind = random() % 4;
            if (kind == 0) {
                int flips = 1 + random() % 4;
                for (int f = 0; f < flips; ++f)
                    bytes[random() % bytes.size()] ^= static_cast<char>(1 + random() % 255);
            } else if (kind == 1) {
                // The new size is at most one below the old, so this kind always shortens, down to
                // nothing at times.
                bytes.resize(random() % bytes.size());
            } else if (kind == 2) {
                // A length field or the count: any of the 32-bit words at the
                // start of a header gets a random or nearby value.
                size_t offset = 0;
                std::vector<size_t> fields = {0};
                // Collects the offsets of the length words by following the headers. The copy is
                // still undamaged at this point, so the packed lengths lead from block to block.
                // The first header is at 4, which is why offset 0 is treated apart; 210,000 raw
                // bytes make three blocks and so seven fields.
                while (offset + 4 + 8 <= bytes.size() && fields.size() < 16) {
                    size_t header = offset == 0 ? 4 : offset;
                    fields.push_back(header);
                    fields.push_back(header + 4);
                    offset = header + 8 + U32At(bytes, header + 4);
                    if (offset >= bytes.size())
                        break;
                }
                size_t field = fields[random() % fields.size()];
                uint32_t old = U32At(bytes, field);
                // Either any 32-bit value or the old one moved by -3 to +3. The sum is unsigned
                // and wraps: a block count of 1 moved by -3 becomes 0xFFFFFFFE. A move of 0 leaves
                // the stream valid.
                uint32_t value = random() % 2 ? static_cast<uint32_t>(random())
                                              : old + static_cast<int>(random() % 7) - 3;
                PutU32At(bytes, field, value);
            } else {
                // Inserts one to nine copies of one byte in front of an existing byte, which
                // shifts all that follows and makes the later headers misaligned.
                bytes.insert(random() % bytes.size(), 1 + random() % 9, static_cast<char>(random()));
            }
            SFileMem out;
            int result = UnzipInto(bytes, out);
            // Every 50th round repeats the same input on disk streams, which must give the same
            // result and the same output, even the partial output of a failure.
            if (round % 50 == 0) {
                // The disk path reads through its buffers instead of in place.
                std::unique_ptr<SFile> disk = MakeStream(false, bytes, "mutated.bin");
                std::unique_ptr<SFile> diskOut = MakeStream(false, "", "mutated-out.bin");
                ASSERT_EQ(disk->Unzip(diskOut.get(), 0), result) << "round " << round;
                ASSERT_EQ(Content(*diskOut), Content(out)) << "round " << round;
            }
            // After a failure the output may hold whole blocks from before the damage, so its
            // content is not compared with the original.
            if (result == 0) {
                ++failures;
                continue;
            }
            ++successes;
            std::string got = Content(out);
            ASSERT_EQ(static_cast<int>(got.size()), result) << "round " << round;
            ASSERT_LE(got.size(), raw.size()) << "round " << round;
            // A result above 0 must be backed by original bytes from the start on; a lowered block
            // count may shorten them but never alter them.
            ASSERT_EQ(got, raw.substr(0, got.size())) << "round " << round;
        }
    }
    // Three originals with 1500 rounds each make 4500 results, so more than two thirds of them
    // have to be failures.
    EXPECT_GT(failures, 3000);
    EXPECT_GT(successes, 0) << "some mutations miss the data (a byte past the last block)";
}

// Encrypt followed by Decrypt from the same position must restore the data. The scrambler works in
// blocks of 1000 bytes, so the 1500-byte key is longer than a block, start 999 lies just before a
// multiple of 1000, and start 2599 leaves a single byte to change.
TEST(Scrambler, RoundTripForAnyKeyAndStart)
{
    std::string data = MixedBytes(2600, 11);
    for (int keyLength : {1, 32, 1500}) {
        std::string key = MixedBytes(keyLength, keyLength);
        for (int start : {0, 1, 999, 2599}) {
            for (bool memory : {true, false}) {
                std::unique_ptr<SFile> f = MakeStream(memory, data, "scramble.bin");
                std::unique_ptr<SFile> k = MakeStream(true, key);
                k->Seek(keyLength / 2);  // a key stream is read from its start
                f->Seek(start);
                EXPECT_TRUE(f->Encrypt(k.get(), -1, nullptr, 0));
                EXPECT_TRUE(f->IsEnd());
                std::string scrambled = Content(*f);
                EXPECT_EQ(scrambled.substr(0, start), data.substr(0, start));
                // A difference is asked for only when the whole data is scrambled. From 2599 one
                // byte is changed, and a key byte of 0 would leave it as it was.
                if (start == 0) {
                    EXPECT_NE(scrambled, data) << "key " << keyLength << " start " << start;
                }
                // Encrypt ended at the end of the stream, so Decrypt needs the position set back
                // to where the scrambling began. The key stream needs no such step.
                f->Seek(start);
                EXPECT_TRUE(f->Decrypt(k.get(), -1, nullptr, 0));
                EXPECT_EQ(Content(*f), data)
                    << KindName(memory) << " key " << keyLength << " start " << start;
            }
        }
    }
}

// Checks each byte against the formula: data plus key byte i % 32, modulo 256. Since 1000 is no
// multiple of 32, a key restarted with each 1000-byte block would show at byte 1000: the data
// there is 13000 % 256 = 200, the key byte is key[8] = 208, and 408 - 256 = 152 is wanted.
TEST(Scrambler, KeyRunsOnOverBlocks)
{
    std::string data(2500, '\0');
    for (int i = 0; i < 2500; ++i)
        data[i] = static_cast<char>(i * 13);
    std::string key(32, '\0');
    for (int i = 0; i < 32; ++i)
        key[i] = static_cast<char>(200 + i);
    SFileMem f, k, target;
    f.SetData(data.data(), 2500);
    k.SetData(key.data(), 32);
    // Moves the target's position to 3; the scrambled bytes are written from there, hence the 3 +
    // i below.
    target.Write("pre");
    EXPECT_TRUE(f.Encrypt(&k, -1, &target, 0));
    std::string got = Content(target);
    ASSERT_EQ(got.size(), 2503u);
    for (int i = 0; i < 2500; ++i) {
        unsigned char want = static_cast<unsigned char>(data[i] + key[i % 32]);
        ASSERT_EQ(static_cast<unsigned char>(got[3 + i]), want) << "byte " << i;
    }
    EXPECT_EQ(Content(f), data) << "with a target the source stays as it is";
}

TEST(Scrambler, RangesAndRefusals)
{
    SFileMem f, emptyKey, key;
    f.SetData("abcdef", 6);
    key.SetData("\x01", 1);
    emptyKey.New(0);

    EXPECT_TRUE(f.Encrypt(&emptyKey, -1, nullptr, 0));
    EXPECT_EQ(Content(f), "abcdef") << "an empty key changes nothing";

    f.Seek(4);
    // From position 4 only "ef" is left of the 100 bytes asked for, and a key byte of 1 turns it
    // into "fg".
    EXPECT_TRUE(f.Encrypt(&key, 100, nullptr, 0));
    EXPECT_EQ(Content(f), "abcdfg") << "n beyond the end stops at the end";
    EXPECT_TRUE(f.Encrypt(&key, -1, nullptr, 0)) << "at the end: true, nothing changed";
    EXPECT_EQ(Content(f), "abcdfg");
    f.Seek(1);
    // Takes 1 from the two bytes at positions 1 and 2, so "bc" becomes "ab", and the position ends
    // behind them at 3.
    EXPECT_TRUE(f.Decrypt(&key, 2, nullptr, 0));
    EXPECT_EQ(Content(f), "aabdfg");
    EXPECT_EQ(f.GetPosition(), 3);

    // A null key is refused, unlike the empty key above, which succeeds without a change.
    EXPECT_FALSE(f.Encrypt(nullptr, -1, nullptr, 0));
    SFileMem closed;
    EXPECT_FALSE(closed.Encrypt(&key, -1, nullptr, 0));
}

namespace {

// Lets the first report (0) pass and refuses the next, so exactly one block gets done.
bool CancelSecondBlock(int permille, int)
{
    return permille == 0;
}

}  // namespace

// With 2500 bytes the second report is 400 and cancels. The first 1000 bytes are already changed
// in place and are not rolled back, so a caller that gets false holds partly scrambled data.
TEST(Scrambler, CancelLeavesPartialWork)
{
    std::string data(2500, 'a');
    SFileMem f, key;
    f.SetData(data.data(), 2500);
    key.SetData("\x01", 1);
    f.encryptProgress = CancelSecondBlock;
    EXPECT_FALSE(f.Encrypt(&key, -1, nullptr, 0));
    EXPECT_EQ(Content(f), std::string(1000, 'b') + std::string(1500, 'a'));
}

// Runs all four pairings of memory and disk, since the target may have to be overwritten, extended
// or left alone in part.
TEST(BlockStream, UnzipIntoExistingContent)
{
    std::string raw = MixedBytes(150000, 21);
    std::string packed = Zipped(raw);
    for (bool sourceMemory : {true, false}) {
        for (bool targetMemory : {true, false}) {
            std::string what = std::string(KindName(sourceMemory)) + " to " + KindName(targetMemory);
            std::unique_ptr<SFile> source = MakeStream(sourceMemory, packed, "unzip-src.bin");
            // Overwrites from position 10 and runs past the old end.
            std::unique_ptr<SFile> target = MakeStream(targetMemory, std::string(20000, 'k'), "unzip-dst.bin");
            target->Seek(10);
            EXPECT_EQ(source->Unzip(target.get(), 0), 150000) << what;
            EXPECT_EQ(target->GetPosition(), 150010) << what;
            EXPECT_EQ(Content(*target), std::string(10, 'k') + raw) << what;

            // Ends inside the old content: the rest stays.
            std::unique_ptr<SFile> big = MakeStream(targetMemory, std::string(200000, 'k'), "unzip-big.bin");
            // The first Unzip consumed the packed data, so the source is rewound for the second
            // target.
            source->Begin();
            big->Seek(5);
            EXPECT_EQ(source->Unzip(big.get(), 0), 150000) << what;
            EXPECT_EQ(Content(*big), std::string(5, 'k') + raw + std::string(200000 - 150005, 'k')) << what;

            // A damaged second block: the first stays written, nothing more.
            std::string damaged = packed;
            // A zlib stream ends with a 4-byte Adler-32 checksum, and the third byte from the end
            // belongs to it. The second block thus inflates fully and fails only at the last
            // check, so its bytes must not reach the target before that.
            damaged[damaged.size() - 3] ^= 0x40;
            std::unique_ptr<SFile> bad = MakeStream(sourceMemory, damaged, "unzip-bad.bin");
            std::unique_ptr<SFile> partial = MakeStream(targetMemory, "ab", "unzip-part.bin");
            partial->SeekEnd();
            EXPECT_EQ(bad->Unzip(partial.get(), 0), 0) << what;
            EXPECT_EQ(Content(*partial), "ab" + raw.substr(0, 100000)) << what;
        }
    }
    SFileMem self;
    self.SetData(packed.data(), static_cast<int>(packed.size()));
    EXPECT_EQ(self.Unzip(&self, 0), 0) << "a stream is not its own target";
}
