// Signatures, key files, the package trailer and the arguments' checks.
#include <gtest/gtest.h>

#include <cstring>

#include "ByteMutation.h"
#include "SFileMem.h"
#include "SFileVersion.h"
#include "SProcessModules.h"
#include "UpdateArguments.h"
#include "UpdateKey.h"
#include "UpdatePackage.h"
#include "UpdateTestFiles.h"

using namespace updatetest;

namespace {

// The folder must already hold python.key, python.private and python.bin, which the tests read and
// do not make. The final backslash lets callers append a name directly.
std::string PythonDir()
{
    return testpaths::TempDir() + "python\\";
}

// The caller owns the returned file and must delete it. Begin goes back to the start, since
// writing leaves the position at the end.
SFileMem* MemoryOf(const std::string& bytes)
{
    SFileMem* file = new SFileMem;
    file->New(0);
    file->WriteData(bytes.data(), int(bytes.size()));
    file->Begin();
    return file;
}

// Checks the bytes through a real file, as VerifyPackageFile takes a path; every call overwrites
// the same verify.bin. The version is handed out only on success, so after a refusal the caller's
// string is unchanged.
bool VerifyBytes(const std::string& bytes, const unsigned char* key, std::string* version = nullptr)
{
    std::string path = testpaths::TempDir() + "verify.bin";
    WriteAll(path, bytes);
    SString signedVersion;
    bool ok = VerifyPackageFile(path.c_str(), key, &signedVersion);
    if (ok && version)
        *version = signedVersion.GetBuffer();
    return ok;
}

}  // namespace

TEST(Signature, SignsAndRefusesChangedDigestKeyOrSignature)
{
    KeyPair key, other;
    ASSERT_TRUE(key.Make());
    ASSERT_TRUE(other.Make());
    unsigned char digest[32];
    SSignature hash;
    ASSERT_TRUE(hash.Begin());
    ASSERT_TRUE(hash.Add("abc", 3));
    ASSERT_TRUE(hash.Finish(digest));
    // The well-known digest of "abc".
    EXPECT_EQ(digest[0], 0xba);
    EXPECT_EQ(digest[31], 0xad);
    unsigned char signature[64];
    ASSERT_TRUE(SSignature::Sign(key.secret, digest, signature));
    // Signing needs the whole 96-byte secret and verifying only its first 64 bytes, the public
    // key, so one array serves both.
    EXPECT_TRUE(SSignature::Verify(key.secret, digest, signature));
    EXPECT_FALSE(SSignature::Verify(other.secret, digest, signature));
    unsigned char changed[64];
    memcpy(changed, signature, 64);
    // Byte 40 lies in the second 32 bytes of the signature, so a change in the later half has to
    // count too.
    changed[40] ^= 1;
    EXPECT_FALSE(SSignature::Verify(key.secret, digest, changed));
    // The digest is changed in place, so this comes last; the signature is the untouched one that
    // passed above.
    digest[5] ^= 0x80;
    EXPECT_FALSE(SSignature::Verify(key.secret, digest, signature));
}

TEST(Signature, PythonSignedPackageVerifiesAndItsKeysRead)
{
    unsigned char publicKey[64];
    unsigned char secret[96];
    ASSERT_TRUE(ReadPublicKeyFile((PythonDir() + "python.key").c_str(), publicKey));
    ASSERT_TRUE(ReadPrivateKeyFile((PythonDir() + "python.private").c_str(), secret));
    // Shows the layout the other tests rely on: the 96-byte private form begins with the 64 bytes
    // of the public key.
    EXPECT_EQ(memcmp(publicKey, secret, 64), 0);
    std::string package = ReadAll(PythonDir() + "python.bin");
    std::string version;
    EXPECT_TRUE(VerifyBytes(package, publicKey, &version));
    EXPECT_EQ(version, "9.1");
    std::string flipped = package;
    flipped[10] ^= 1;
    EXPECT_FALSE(VerifyBytes(flipped, publicKey));
    // The version is signed too: "9.2" in place of "9.1" fails.
    std::string otherVersion = package;
    // After the version come its 4-byte length and 72 more bytes, 76 in all, so the last character
    // of "9.1" is 77 bytes from the end.
    otherVersion[package.size() - 77] = '2';
    EXPECT_FALSE(VerifyBytes(otherVersion, publicKey));
}

TEST(KeyFile, AcceptsOnlyTheExactLine)
{
    KeyPair key;
    ASSERT_TRUE(key.Make());
    std::string good = key.PublicText();
    // Large enough for both forms: a public key fills 64 bytes and a private one all 96.
    unsigned char parsed[96];
    EXPECT_TRUE(ParsePublicKeyText(good.data(), good.size(), parsed));
    EXPECT_EQ(memcmp(parsed, key.secret, 64), 0);
    // Removes the CR LF at the end and leaves 141 characters: a head of 13 and 128 hex digits. The
    // line break is optional, so this still parses.
    std::string noBreak = good.substr(0, good.size() - 2);
    EXPECT_TRUE(ParsePublicKeyText(noBreak.data(), noBreak.size(), parsed));
    // Most rows are one small step from a valid line, so a parser that is lax in length, head,
    // digits or line breaks would accept one of them.
    const std::string bad[] = {
        "",
        "MVKUPD1 P256 ",
        good.substr(0, good.size() - 3),                 // one digit short
        noBreak + "0",                                   // one digit more
        noBreak + "\r\n\r\n",                            // two breaks
        "mvkupd1 p256 " + noBreak.substr(13),            // wrong head
        "MVKUPD1 P256 " + std::string(127, 'A') + "G",   // not a digit
        " " + good,
        key.PrivateText(),                               // a signing key is no public key
    };
    for (const std::string& text : bad)
        EXPECT_FALSE(ParsePublicKeyText(text.data(), text.size(), parsed)) << text;
    std::string secret = key.PrivateText();
    EXPECT_TRUE(ParsePrivateKeyText(secret.data(), secret.size(), parsed));
    EXPECT_EQ(memcmp(parsed, key.secret, 96), 0);
    // The refusal works both ways: a public line cannot pass for a signing key either.
    EXPECT_FALSE(ParsePrivateKeyText(good.data(), good.size(), parsed));
}

TEST(KeyFile, SeededMutationsPassOnlyAsWellFormedLines)
{
    KeyPair key;
    ASSERT_TRUE(key.Make());
    std::string good = key.PublicText();
    // Nearly all of these characters occur in a valid line, so mutations stay close to the format
    // and test its edges. The sizeof less one leaves out the final null.
    const char special[] = "0fF \r\nMVKUPD1P256";
    // The seed fixes the mutation and is printed on failure, so a failing case can be repeated
    // alone.
    for (uint32_t seed = 1; seed <= 3000; ++seed) {
        MutationRandom random(seed);
        std::string text = Mutate(good, random, special, int(sizeof special - 1));
        unsigned char parsed[64];
        // A refusal is a fine outcome for a mutated line; only texts that pass are examined
        // further.
        if (!ParsePublicKeyText(text.data(), text.size(), parsed))
            continue;
        // What passes is still one well-formed line: the head, 128 hex
        // digits and at most a line break.
        std::string line = text;
        // The line feed goes first because it is the last character of CR LF. At most one of each
        // is removed, so a second break would stay and fail the length check.
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // 13 characters of head and 128 digits make 141. The digit search starts at index 13 for
        // the same reason, and it allows both cases.
        EXPECT_EQ(line.size(), 141u) << seed;
        EXPECT_EQ(line.compare(0, 13, "MVKUPD1 P256 "), 0) << seed;
        EXPECT_EQ(line.find_first_not_of("0123456789abcdefABCDEF", 13), std::string::npos) << seed;
    }
}

TEST(Trailer, MissingOrMalformedTrailersAreRefused)
{
    KeyPair key;
    ASSERT_TRUE(key.Make());
    std::string package = RawPackage({{"a.txt", "alpha"}});
    std::string good = Signed(package, "1.3", key);
    EXPECT_TRUE(VerifyBytes(good, key.secret));
    EXPECT_FALSE(VerifyBytes(package, key.secret));              // no trailer
    // The trailer is whole here, but the package bytes it signs have lost their first one.
    EXPECT_FALSE(VerifyBytes(good.substr(1), key.secret));       // cut at the front
    EXPECT_FALSE(VerifyBytes(good.substr(0, good.size() - 1), key.secret));
    EXPECT_FALSE(VerifyBytes(Signed(package, "", key), key.secret));
    // These packages are signed with the right key, so the version text itself must cause the
    // refusal. The longest valid one, 65535.65535.65535.65535, has 23 characters; this has 24.
    EXPECT_FALSE(VerifyBytes(Signed(package, std::string(24, '1'), key), key.secret));
    EXPECT_FALSE(VerifyBytes("MVKSIG1", key.secret));
    // The signed "1.3" read as the package plus "1." and the version "3":
    // the moved boundary changes the signed length.
    std::string relabelled = package + "1.3";
    // The length drops from 3 to 1, so the version reads as "3" and "1." falls to the package. The
    // last 72 bytes are copied from the good file, so every byte but the length field is as
    // signed.
    PutU32(&relabelled, 1);
    relabelled += good.substr(good.size() - 72);
    EXPECT_FALSE(VerifyBytes(relabelled, key.secret));
    std::string huge = good;
    // Counted from the end, 72 bytes follow the 4-byte length, so its first byte is at 76. The
    // length now points far beyond the three characters present.
    huge[good.size() - 76] = char(0xFF);   // the version length
    EXPECT_FALSE(VerifyBytes(huge, key.secret));
}

TEST(Trailer, SeededMutationsNeverVerify)
{
    KeyPair key;
    ASSERT_TRUE(key.Make());
    std::string good = Signed(RawPackage({{"a.txt", "alpha"}, {"b\\c.txt", "gamma"}}), "2.0", key);
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        MutationRandom random(seed);
        std::string bytes = MutateBytes(good, random);
        // A mutation may give back the original bytes, which would rightly verify, so that seed is
        // skipped. This happens before the file is allocated.
        if (bytes == good)
            continue;
        SFileMem* file = MemoryOf(bytes);
        PackageTrailer trailer;
        unsigned char digest[32];
        // The order matters: the digest needs the trailer that was read, and the signature check
        // needs both. The first failure stops the chain, so nothing unset is used.
        bool verified = ReadPackageTrailer(file, &trailer) && DigestPackage(file, trailer, digest) &&
                        SSignature::Verify(key.secret, digest, trailer.signature);
        EXPECT_FALSE(verified) << seed;
        // Reached for a failed seed too, since EXPECT does not return from the test.
        delete file;
    }
}

TEST(Version, TextsAndComparison)
{
    uint16_t v[4];
    // One to four parts are allowed, and 65535 is the most a 16-bit part can hold.
    const char* good[] = {"1", "2.1", "0.1.1.14", "65535.65535.65535.65535"};
    for (const char* text : good)
        EXPECT_TRUE(ParseVersionText(text, v)) << text;
    // "000001" is refused although its value would fit, so the number of digits is limited as well
    // as the value.
    const char* bad[] = {"", ".", "1.", ".1", "1..2", "1.2.3.4.5", "65536", "000001", "1 ", "-1", "1.a"};
    for (const char* text : bad)
        EXPECT_FALSE(ParseVersionText(text, v)) << text;
    uint16_t a[4], b[4];
    ParseVersionText("1.2", a);
    ParseVersionText("1.2.0.0", b);
    EXPECT_EQ(CompareVersions(a, b), 0);
    ParseVersionText("1.10", b);
    // Parts compare as numbers: 10 is more than 2, where a comparison of texts would put "1.10"
    // before "1.2".
    EXPECT_EQ(CompareVersions(a, b), -1);
    EXPECT_EQ(CompareVersions(b, a), 1);
    ASSERT_TRUE(GetFileVersionNumbers(UPDATE_VICTIM, v));
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], 2);
    // A text file has no version resource, so the call must report failure.
    EXPECT_FALSE(GetFileVersionNumbers((PythonDir() + "python.key").c_str(), v));
}

TEST(Arguments, EachIsCheckedBeforeAnythingRuns)
{
    std::string folder = FreshFolder("args");
    WriteAll(folder + "prog.exe", "x");
    WriteAll(folder + "prog.txt", "x");
    std::string outside = testpaths::TempDir() + "outside.exe";
    // The file really exists, so the cases that name it are refused for its place and not because
    // it is missing.
    WriteAll(outside, "x");
    std::string good[4] = {"1234", "http://127.0.0.1:8/p.bin", folder, folder + "prog.exe"};
    struct Case {
        int index;
        std::string value;
    } cases[] = {
        {0, ""}, {0, "12a"}, {0, "-1"}, {0, "12345678901234567890"}, {0, "9999999999999999999"},
        {1, "ftp://127.0.0.1/p.bin"}, {1, "file:///c:/p.bin"}, {1, "http://"}, {1, "http://a b/p"},
        {1, "http://a/p\"q"}, {1, "http://a/p%00.bin"}, {1, "http://a/\x01"}, {1, folder + "p.bin"},
        {2, "relative\\folder"}, {2, folder + "missing\\"}, {2, ""},
        {3, folder + "prog.txt"}, {3, folder + "none.exe"}, {3, outside}, {3, "prog.exe"},
        {3, folder + "..\\outside.exe"},
    };
    UpdateArguments checked;
    SString reason;
    SStringArray list;
    for (const std::string& value : good)
        list.Add(value.c_str());
    // The unchanged four must pass first; otherwise the refusals below would prove nothing about
    // the replaced value.
    ASSERT_TRUE(CheckUpdateArguments(list, &checked, &reason)) << reason.GetBuffer();
    EXPECT_EQ(checked.size, 1234);
    // The folder's final backslash goes; the quoted form kept it.
    EXPECT_EQ(std::string(checked.folder.GetBuffer()) + "\\", folder);
    for (const Case& c : cases) {
        SStringArray bad;
        for (int i = 0; i < 4; ++i)
            bad.Add((i == c.index ? c.value : good[i]).c_str());
        EXPECT_FALSE(CheckUpdateArguments(bad, &checked, &reason)) << c.index << " " << c.value;
    }
    SStringArray three;
    for (int i = 0; i < 3; ++i)
        three.Add(good[i].c_str());
    EXPECT_FALSE(CheckUpdateArguments(three, &checked, &reason));
    // The largest 64-bit signed value is still a valid size, so the limit lies exactly there.
    EXPECT_TRUE(ParsePackageSize("9223372036854775807", &checked.size));
}

TEST(Processes, CountsThisProgramWhateverTheCase)
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    // At least one, not exactly one, as another copy of the program may be running.
    EXPECT_GE(GetModuleProcessCount(path), 1) << path;
    std::string lower(path);
    // The cast matters because tolower is undefined for negative values, which a plain char can
    // hold for letters beyond ASCII.
    for (char& c : lower)
        c = char(tolower(static_cast<unsigned char>(c)));
    EXPECT_GE(GetModuleProcessCount(lower.c_str()), 1) << lower;
    EXPECT_EQ(GetModuleProcessCount((std::string(path) + ".none").c_str()), 0);
    EXPECT_EQ(GetModuleProcessCount(""), 0);
    EXPECT_TRUE(WaitUntilModuleUnloaded((std::string(path) + ".none").c_str(), 1000, 100));
    DWORD start = GetTickCount();
    // This program is running during the whole wait, so the call can only end by its 600 ms limit.
    EXPECT_FALSE(WaitUntilModuleUnloaded(path, 600, 200));
    // 550 and not 600, because GetTickCount advances in steps of about 10 to 16 ms and may show a
    // little less than the time waited.
    EXPECT_GE(GetTickCount() - start, 550u);
}
