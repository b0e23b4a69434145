// The mesh package: the writer's bytes against a golden file, the reader's
// search rules, a corpus of damaged packages and seeded mutations of a
// package whose bytes end at an unreadable page.
#include <windows.h>

#include <chrono>
#include <cstring>
#include <string>

#include "ByteMutation.h"
#include "DxFixture.h"
#include "MeshFixtures.h"
#include "SDxMesh.h"
#include "SFilePath.h"
#include "SImage.h"
#include "SStringArray.h"
#include "TestPaths.h"

namespace {

// Checks mesh packages in both directions: bytes written by SaveMeshPackage are compared with a
// stored file, and packages composed by MakePackage are split, searched and loaded. A package must
// split successfully before its view may be searched, and the view points into the caller's bytes.
// Damaged input is placed against an unreadable page so that an overrun stops the test at the
// faulty read. The last test feeds seeded mutations to the reader and, for a share of them, to a
// mesh on a real device.
std::string ReadWhole(const std::string& path)
{
    std::string bytes;
    // Binary mode keeps line ends and zero bytes as stored, which the byte comparison depends on.
    FILE* f = fopen(path.c_str(), "rb");
    // A missing file and an empty one both give an empty string, so callers that need the file
    // must check for that.
    if (!f)
        return bytes;
    char chunk[4096];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.append(chunk, got);
    fclose(f);
    return bytes;
}

void WriteWhole(const std::string& path, const std::string& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

std::string CubeX()
{
    return ReadWhole(testpaths::DataDir() + "cube.x");
}

// The path ends in a backslash so that callers can append a name directly. Results of the
// directory calls are ignored because the folders may remain from an earlier run.
std::string Folder()
{
    std::string folder = testpaths::TempDir() + "meshpackage\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    CreateDirectoryA((folder + "sub").c_str(), nullptr);
    return folder;
}

// Bytes in a block whose next page cannot be read: a read past the end
// faults at once.
class GuardedBytes {
public:
    GuardedBytes()
    {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        page = info.dwPageSize;
    }
    ~GuardedBytes() { Free(); }
    // Puts the bytes so that the last one touches the guard page. Each call frees the previous
    // block, so pointers from an earlier Place become invalid. Returns null when no memory is
    // available.
    const char* Place(const std::string& bytes)
    {
        Free();
        // Rounds up to whole pages and adds one for the guard. With 4096-byte pages, 5000 bytes
        // need 2 + 1 pages and start at offset 8192 - 5000 = 3192.
        size_t pages = (bytes.size() + page - 1) / page + 1;
        base = static_cast<char*>(VirtualAlloc(nullptr, pages * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        if (!base)
            return nullptr;
        DWORD old = 0;
        VirtualProtect(base + (pages - 1) * page, page, PAGE_NOACCESS, &old);
        char* start = base + (pages - 1) * page - bytes.size();
        memcpy(start, bytes.data(), bytes.size());
        return start;
    }

private:
    // Clearing base lets both Place and the destructor call this with nothing held. MEM_RELEASE
    // requires a size of 0.
    void Free()
    {
        if (base)
            VirtualFree(base, 0, MEM_RELEASE);
        base = nullptr;
    }
    size_t page = 4096;
    char* base = nullptr;
};

// Encodes a 4 by 4 picture of one 0xRRGGBB colour in memory; 0x8B4513 becomes red 139, green 69,
// blue 19. An empty string reports failure.
std::string SolidPng(uint32_t color)
{
    SImage image;
    if (!image.Create(4, 4, PixelFormat24bppRGB))
        return std::string();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            image.GetBitmap()->SetPixel(x, y, Gdiplus::Color(255, (color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF));
    SFileMem stream;
    if (!image.Save(&stream, IMAGE_PNG, 0))
        return std::string();
    return std::string(stream.GetData(), size_t(stream.GetSize()));
}

// False means either that the package did not split or that the name was not found; found is then
// left unchanged. On success the bytes are copied out, since data points into package.
bool Finds(const std::string& package, const char* name, std::string* found = nullptr)
{
    DxMeshPackageView view;
    if (!DxSplitMeshPackage(package.data(), package.size(), &view))
        return false;
    const char* data = nullptr;
    size_t size = 0;
    if (!DxFindMeshTexture(view, name, &data, &size))
        return false;
    if (found)
        found->assign(data, size);
    return true;
}

}  // namespace

TEST(DxMeshPackage, WriterMatchesGoldenFile)
{
    std::string folder = Folder();
    // The length is given because the text contains a zero byte: 10 characters and 4 further bytes
    // make 14.
    WriteWhole(folder + "wood.png", std::string("wood bytes\0\1\2\xff", 14));
    WriteWhole(folder + "empty.png", "");
    WriteWhole(folder + "sub\\Second.BMP", "second");
    // Removes a leftover from an earlier run so that the listed path really has no file.
    DeleteFileA((folder + "missing.png").c_str());
    SStringArray paths;
    paths.Add((folder + "wood.png").c_str());
    paths.Add((folder + "missing.png").c_str());
    paths.Add((folder + "empty.png").c_str());
    paths.Add((folder + "sub\\Second.BMP").c_str());
    std::string x = testpaths::DataDir() + "cube.x";
    SFileMem out;
    // Four bytes already in the stream show that the package is added behind them; the comparison
    // below skips them.
    out.Write("keep");
    ASSERT_TRUE(SDx::SaveMeshPackage(&out, x.c_str(), &paths));
    std::string got(out.GetData() + 4, size_t(out.GetSize() - 4));
    std::string golden = ReadWhole(testpaths::DataDir() + "cube_package.golden");
    // Without this, an absent golden file would look like an ordinary mismatch.
    ASSERT_FALSE(golden.empty());
    EXPECT_TRUE(got == golden) << "got " << got.size() << " bytes, golden " << golden.size();
    EXPECT_EQ(std::string(out.GetData(), 4), "keep") << "written at the stream's position";

    // T is 28 + the .x size, and the first entry starts there.
    std::string cube = CubeX();
    // Reads four bytes, lowest first. The uint8_t casts stop a byte of 0x80 or more from being
    // sign-extended, and the last byte is widened before its shift by 24 to avoid signed overflow.
    uint32_t t = uint8_t(got[24]) | uint8_t(got[25]) << 8 | uint8_t(got[26]) << 16 | uint32_t(uint8_t(got[27])) << 24;
    EXPECT_EQ(t, 28 + cube.size());
    // The entry's 4-byte size comes before its name, hence t + 4. The name is stored without its
    // folder, and the ninth byte compared is its terminator.
    EXPECT_EQ(got.compare(t + 4, 9, std::string("wood.png\0", 9)), 0);
    EXPECT_EQ(got.substr(got.size() - 4), std::string(4, '\0'));

    // No texture list: the .x file and the end mark.
    SFileMem bare;
    ASSERT_TRUE(SDx::SaveMeshPackage(&bare, x.c_str(), nullptr));
    EXPECT_EQ(size_t(bare.GetSize()), 28 + cube.size() + 4);
}

TEST(DxMeshPackage, WriterFailures)
{
    std::string x = testpaths::DataDir() + "cube.x";
    SFileMem out;
    EXPECT_FALSE(SDx::SaveMeshPackage(nullptr, x.c_str(), nullptr));
    EXPECT_FALSE(SDx::SaveMeshPackage(&out, (Folder() + "no such.x").c_str(), nullptr));
    EXPECT_EQ(out.GetSize(), 0) << "nothing written without the .x file";
    // A disk that takes no byte.
    SFilePath full;
    // Opening has to succeed here, so that the failure below comes from writing.
    ASSERT_TRUE(full.Open("Z:\\dev\\full", true, false, false, false));
    EXPECT_FALSE(SDx::SaveMeshPackage(&full, x.c_str(), nullptr));
}

TEST(DxMeshPackage, ReaderSearchRules)
{
    std::string x = CubeX();
    std::string package = meshtest::MakePackage(x, {{"wood.png", "W"}, {"other.png", "OO"}});
    std::string found;
    EXPECT_TRUE(Finds(package, "WOOD.PNG", &found));
    EXPECT_EQ(found, "W");
    EXPECT_TRUE(Finds(package, "Other.png", &found));
    EXPECT_EQ(found, "OO");
    // The whole name is compared, ignoring case: neither an added folder nor a shortened name
    // matches.
    EXPECT_FALSE(Finds(package, "tex\\wood.png"));
    EXPECT_FALSE(Finds(package, "wood"));
    // A 0 size ends the list: what follows it is never found.
    EXPECT_FALSE(Finds(meshtest::MakePackage(x, {{"a.png", ""}, {"b.png", "B"}}), "b.png"));
    // The first of two equal names wins.
    EXPECT_TRUE(Finds(meshtest::MakePackage(x, {{"a.png", "1"}, {"A.PNG", "2"}}), "a.png", &found));
    EXPECT_EQ(found, "1");

    DxMeshPackageView view;
    ASSERT_TRUE(DxSplitMeshPackage(package.data(), package.size(), &view));
    EXPECT_EQ(view.xSize, x.size());
    EXPECT_EQ(std::string(view.xData, view.xSize), x);
    // A plain .x file has no texture part.
    ASSERT_TRUE(DxSplitMeshPackage(x.data(), x.size(), &view));
    // A null textures pointer is how callers recognise a plain .x file, whose text then spans all
    // the bytes.
    EXPECT_EQ(view.textures, nullptr);
    EXPECT_EQ(view.xSize, x.size());
}

TEST(DxMeshPackage, DamagedPackagesCorpus)
{
    std::string x = CubeX();
    std::string good = meshtest::MakePackage(x, {{"wood.png", "WOOD"}});
    // Copies the good package and overwrites bytes 24 to 27, lowest byte first, leaving everything
    // else intact.
    auto withT = [&](uint32_t t) {
        std::string s = good;
        for (int i = 0; i < 4; ++i)
            s[size_t(24 + i)] = char(t >> (8 * i));
        return s;
    };
    std::string pastEnd = meshtest::MakePackage(x, {{"wood.png", "WOOD"}});
    // Four of the six bytes are the end mark, so the entry still claims 4 bytes while only "WO"
    // remains.
    pastEnd.resize(pastEnd.size() - 6);  // the end mark and two texture bytes
    std::string noNul = meshtest::MakePackage(x, {});
    noNul.resize(noNul.size() - 4);
    // Replaces the end mark with a size of 4 and eight name characters, 12 bytes in all; a search
    // for the terminator must stop at the end of the data.
    noNul += std::string("\x04\0\0\0wood.png", 12);
    std::string signatureOnly = good.substr(0, 24) + "abc";
    const struct {
        std::string bytes;
        bool splits;
        const char* what;
    } cases[] = {
        {withT(27), false, "T below the header"},
        {withT(0), false, "T of 0"},
        {withT(uint32_t(good.size() + 1)), false, "T beyond the data"},
        {withT(0xFFFFFFFFu), false, "T of 4 GiB"},
        {withT(uint32_t(good.size())), true, "T at the very end: no texture part left"},
        {pastEnd, true, "an entry past the end"},
        {noNul, true, "a name without its 0 byte"},
        {signatureOnly, true, "27 bytes starting with the signature: a plain .x file"},
    };
    for (const auto& c : cases) {
        GuardedBytes guard;
        const char* bytes = guard.Place(c.bytes);
        ASSERT_NE(bytes, nullptr);
        DxMeshPackageView view;
        EXPECT_EQ(DxSplitMeshPackage(bytes, c.bytes.size(), &view), c.splits) << c.what;
        const char* data = nullptr;
        size_t size = 0;
        // The && keeps the search away from a view that a failed split did not fill. No case may
        // yield the texture, even where splitting succeeds.
        EXPECT_FALSE(c.splits && DxFindMeshTexture(view, "wood.png", &data, &size)) << c.what;
    }
}

TEST_F(DxTest, DamagedPackagesLoadFalseOrCleanly)
{
    SDx* engine = MakeEngine();
    ASSERT_NE(engine, nullptr);
    SDxMesh* mesh = engine->GetDefaultLayer()->NewMesh();
    std::string x = CubeX();
    std::string good = meshtest::MakePackage(x, {{"wood.png", SolidPng(0x8B4513)}});
    GuardedBytes guard;
    // The undamaged package loads with its texture.
    const char* bytes = guard.Place(good);
    ASSERT_TRUE(mesh->LoadBytes(bytes, good.size()));
    ASSERT_NE(mesh->GetOwnedTexture(0), nullptr);
    EXPECT_EQ(engine->GetTextureCount(), 1);
    // The 27-byte stream that begins with the signature goes to D3DX as
    // text, which refuses it.
    std::string signatureOnly = good.substr(0, 24) + "abc";
    // Placing new bytes frees the old block, so a mesh still reading from the earlier package
    // would fault here.
    bytes = guard.Place(signatureOnly);
    EXPECT_FALSE(mesh->LoadBytes(bytes, signatureOnly.size()));
    // A failed load also drops what the previous load had put in the mesh, including its texture.
    EXPECT_EQ(mesh->GetMesh(), nullptr);
    EXPECT_EQ(engine->GetTextureCount(), 0);

    const uint32_t kLoadEvery = 4;
    auto started = std::chrono::steady_clock::now();
    int loaded = 0, textured = 0;
    for (uint32_t seed = 1; seed <= 2000; ++seed) {
        // Each seed has its own generator, so the seed in a failure message is enough to repeat
        // that mutation alone.
        MutationRandom random(seed);
        std::string damaged = MutateBytes(good, random);
        if (damaged.empty())
            continue;
        bytes = guard.Place(damaged);
        ASSERT_NE(bytes, nullptr);
        // The package reader sees every mutation; D3DX's parser (7 to 15 ms
        // a load here) every kLoadEvery-th.
        DxMeshPackageView view;
        const char* data = nullptr;
        size_t size = 0;
        if (DxSplitMeshPackage(bytes, damaged.size(), &view) && DxFindMeshTexture(view, "wood.png", &data, &size)) {
            // Compares the size with the bytes remaining after data; adding size to the pointer
            // instead could overflow for a huge damaged size.
            ASSERT_TRUE(data >= bytes && size <= damaged.size() - size_t(data - bytes)) << "seed " << seed;
        }
        if (seed % kLoadEvery != 0)
            continue;
        bool ok = mesh->LoadBytes(bytes, damaged.size());
        // A refused load must leave an empty mesh, no texture in the engine and a zero box,
        // whatever the preceding round had loaded.
        if (!ok) {
            ASSERT_EQ(mesh->GetMesh(), nullptr) << "seed " << seed;
            ASSERT_EQ(engine->GetTextureCount(), 0) << "seed " << seed;
            ASSERT_EQ(mesh->GetBox().max, D3DXVECTOR3(0, 0, 0)) << "seed " << seed;
            continue;
        }
        loaded++;
        int owned = 0;
        for (int i = 0; i < mesh->GetMaterialCount(); ++i)
            owned += mesh->GetOwnedTexture(i) ? 1 : 0;
        textured += owned > 0 ? 1 : 0;
        // The engine may hold exactly the textures this mesh owns; a higher count would mean one
        // leaked from this or an earlier load.
        ASSERT_EQ(engine->GetTextureCount(), owned) << "seed " << seed;
    }
    mesh->Clear();
    EXPECT_EQ(engine->GetTextureCount(), 0);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Alone the 500 loads take 3 to 8 s, on two cores beside the other
    // tests up to 29 s; a load spinning on a damaged count takes minutes.
    EXPECT_LT(seconds, 60.0);
    // Both counters must move, or the mutations would have exercised only the refusal path.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(textured, 0);
    printf("mutations: %d loaded, %d textured, %.1f s\n", loaded, textured, seconds);
}
