// The install mode's work against the HTTP peer on 127.0.0.1: each failure
// leaves the installation as it was and no temporary file behind.
#include <gtest/gtest.h>

#include <thread>

#include "NetworkPeers.h"
#include "UpdateInstall.h"
#include "UpdateKey.h"
#include "UpdateTestFiles.h"

using namespace updatetest;

namespace {

// One peer serves the whole suite: SetUpTestSuite starts it before the first test and
// TearDownTestSuite deletes it after the last, so the pointer is valid only between those two
// calls.
netpeers::HttpPeer* g_peer = nullptr;

// SetUp makes two new key pairs for every test and writes the public half of key to keyPath again.
// A test may therefore overwrite or delete that file without harming the next one.
class InstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        g_peer = new netpeers::HttpPeer;
        ASSERT_TRUE(g_peer->Start());
    }
    static void TearDownTestSuite()
    {
        delete g_peer;
        g_peer = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(key.Make());
        // The second pair is never written to keyPath, so a package signed with it is well formed
        // but comes from a signer the installation does not accept.
        ASSERT_TRUE(other.Make());
        keyPath = testpaths::TempDir() + "install.key";
        ASSERT_TRUE(WriteAll(keyPath, key.PublicText()));
    }

    // An installation: the program (version 1.2.0.0) and two files.
    std::string Installation(const std::string& name)
    {
        std::string folder = FreshFolder(name);
        // EXPECT is used because an ASSERT returns without a value, which does not compile in a
        // function returning a string.
        EXPECT_TRUE(CopyFileA(UPDATE_VICTIM, (folder + "victim.exe").c_str(), FALSE));
        WriteAll(folder + "a.txt", "old a");
        WriteAll(folder + "sub\\b.txt", "old b");
        return folder;
    }

    // Two of the entries replace files that Installation wrote, and c\d.txt is new in a new
    // folder, so an install has to cover both replacing and creating.
    std::string Package(const std::string& version, const KeyPair& signer)
    {
        return Signed(RawPackage({{"a.txt", "new a"}, {"sub\\b.txt", "new b"}, {"c\\d.txt", "new d"}}), version,
                      signer);
    }

    // Builds the arguments as the install mode would get them, runs one install to its end and
    // hands back both the result and the temporary path, which the callers check for leftovers.
    int Run(const std::string& folder, const std::string& url, int64_t size, SStringArray* failed,
            std::string* temporary)
    {
        UpdateArguments arguments;
        arguments.size = size;
        arguments.url = url.c_str();
        // The folder ends in a backslash, which is cut off here; the program path below still
        // needs it as the separator.
        arguments.folder = folder.substr(0, folder.size() - 1).c_str();
        arguments.program = (folder + "victim.exe").c_str();
        UpdateInstall install(arguments, keyPath.c_str());
        // Progress reaches the installer only through this override: each call is passed on to
        // OnChunk and its return value goes back to the network unchanged.
        struct Network : SNetwork {
            UpdateInstall* install;
            int OnDownloadProgress(int64_t total, int64_t received, int chunkLength, const char*, SFile*,
                               const char*) override
            {
                return install->OnChunk(total, received, chunkLength);
            }
        } network;
        // Must be set before Run, since the override uses the pointer as soon as the download
        // reports progress.
        network.install = &install;
        int result = install.Run(&network, failed);
        *temporary = install.GetTemporaryPath().GetBuffer();
        return result;
    }

    // Publishes the bytes under a name and returns the matching /file/ address. Names differ from
    // test to test because the peer is shared.
    std::string Serve(const std::string& name, const std::string& bytes)
    {
        EXPECT_TRUE(g_peer->Put(name, bytes));
        return g_peer->Url("/file/" + name);
    }

    KeyPair key;
    KeyPair other;
    std::string keyPath;
};

bool WaitFor(const std::string& path, DWORD ms)
{
    DWORD start = GetTickCount();
    while (!Exists(path)) {
        // The unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to
        // 0x10 it gives 0x20, so 32 ms.
        if (GetTickCount() - start > ms)
            return false;
        Sleep(50);
    }
    return true;
}

}  // namespace

TEST_F(InstallTest, InstallsAndRestartsTheProgram)
{
    std::string folder = Installation("install_ok");
    std::string package = Package("1.3", key);
    std::string url = Serve("ok.bin", package);
    SStringArray failed;
    std::string temporary;
    EXPECT_EQ(Run(folder, url, int64_t(package.size()), &failed, &temporary), UpdateInstall::kInstalled);
    EXPECT_EQ(failed.GetCount(), 0);
    // The path must have been set and its file must be gone; without the first check an empty path
    // could pass for a cleaned up one.
    EXPECT_FALSE(temporary.empty());
    EXPECT_FALSE(Exists(temporary));
    EXPECT_EQ(ReadAll(folder + "a.txt"), "new a");
    EXPECT_EQ(ReadAll(folder + "sub\\b.txt"), "new b");
    EXPECT_EQ(ReadAll(folder + "c\\d.txt"), "new d");
    // Neither the installation nor the package holds restarted.txt, so its appearance shows that
    // the program ran. That happens in another process, hence the polling for up to ten seconds.
    EXPECT_TRUE(WaitFor(folder + "restarted.txt", 10000));
}

TEST_F(InstallTest, PythonSignedPackageInstalls)
{
    std::string folder = Installation("install_python");
    std::string python = testpaths::TempDir() + "python\\";
    // Replaces the key written by SetUp, because this package was signed with the Python key;
    // FALSE allows the overwrite.
    ASSERT_TRUE(CopyFileA((python + "python.key").c_str(), keyPath.c_str(), FALSE));
    std::string package = ReadAll(python + "python.bin");
    std::string url = Serve("python.bin", package);
    SStringArray failed;
    std::string temporary;
    EXPECT_EQ(Run(folder, url, int64_t(package.size()), &failed, &temporary), UpdateInstall::kInstalled);
    EXPECT_EQ(ReadAll(folder + "hello.txt"), "hello from python\r\n");
    EXPECT_EQ(ReadAll(folder + "sub\\deep.txt").size(), 768u);
}

TEST_F(InstallTest, EveryFailureLeavesTheInstallationUnchanged)
{
    std::string good = Package("1.3", key);
    std::string flipped = good;
    // One bit changes and the length does not, so the size check cannot be what catches this case.
    flipped[20] ^= 0x10;
    // The size is what the caller claims, not always what is served. All versions here have three
    // characters, so good.size() also fits the packages signed as 1.1 and 1.2. The trailer cut off
    // takes 79 bytes: 3 for the version, 4 for its length and 72 after that. Version 1.2 counts as
    // equal to the program's 1.2.0.0.
    struct Case {
        const char* what;
        std::string url;
        int64_t size;
        int result;
    } cases[] = {
        {"404", g_peer->Url("/status/404"), 17, UpdateInstall::kFailed},
        {"500", g_peer->Url("/status/500"), 17, UpdateInstall::kFailed},
        {"cut body", g_peer->Url("/cut/4000/1000"), 4000, UpdateInstall::kFailed},
        {"size + 1", Serve("plus.bin", good), int64_t(good.size()) + 1, UpdateInstall::kFailed},
        {"size - 1", Serve("minus.bin", good), int64_t(good.size()) - 1, UpdateInstall::kFailed},
        {"flipped byte", Serve("flipped.bin", flipped), int64_t(flipped.size()), UpdateInstall::kFailed},
        {"other key", Serve("other.bin", Package("1.3", other)), int64_t(good.size()), UpdateInstall::kFailed},
        {"no trailer", Serve("plain.bin", good.substr(0, good.size() - 79)), int64_t(good.size()) - 79,
         UpdateInstall::kFailed},
        {"equal version", Serve("equal.bin", Package("1.2", key)), int64_t(good.size()), UpdateInstall::kFailed},
        {"older version", Serve("older.bin", Package("1.1", key)), int64_t(good.size()), UpdateInstall::kFailed},
        {"no server", "http://127.0.0.1:1/x.bin", 10, UpdateInstall::kFailed},
        {"far larger", g_peer->Url("/nolength/3000000"), 2000, UpdateInstall::kFailed},
    };
    for (const Case& c : cases) {
        std::string folder = Installation("install_fail");
        // Taken after the folder is rebuilt for this case, so a change made by one case cannot
        // hide in the next one's comparison.
        std::map<std::string, std::string> before = Tree(folder);
        SStringArray failed;
        std::string temporary;
        EXPECT_EQ(Run(folder, c.url, c.size, &failed, &temporary), c.result) << c.what;
        EXPECT_GE(failed.GetCount(), 1) << c.what;
        EXPECT_EQ(Tree(folder), before) << c.what;
        // A run may fail before it has a temporary path, so an empty one passes as well.
        EXPECT_TRUE(temporary.empty() || !Exists(temporary)) << c.what;
    }
}

TEST_F(InstallTest, MissingKeyAndLockedFileAreRefused)
{
    std::string package = Package("1.3", key);
    std::string url = Serve("locked.bin", package);
    std::string folder = Installation("install_nokey");
    std::map<std::string, std::string> before = Tree(folder);
    DeleteFileA(keyPath.c_str());
    SStringArray failed;
    std::string temporary;
    EXPECT_EQ(Run(folder, url, int64_t(package.size()), &failed, &temporary), UpdateInstall::kRefused);
    ASSERT_EQ(failed.GetCount(), 1);
    EXPECT_STREQ(failed.Get(0).GetBuffer(), "No update key is installed.");
    EXPECT_EQ(Tree(folder), before);
    // The head is right but one byte in hex stands where 64 are needed, so the file exists and
    // still gives no key.
    WriteAll(keyPath, "MVKUPD1 P256 00\r\n");
    EXPECT_EQ(Run(folder, url, int64_t(package.size()), &failed, &temporary), UpdateInstall::kRefused);

    WriteAll(keyPath, key.PublicText());
    // Sharing is for reading only: Tree can still read b.txt, but nobody can write, replace or
    // delete it while the handle is open.
    HANDLE held = CreateFileA((folder + "sub\\b.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // A new list, because failed still holds the messages of the refused runs above.
    SStringArray lockedFailed;
    int result = Run(folder, url, int64_t(package.size()), &lockedFailed, &temporary);
    CloseHandle(held);
    EXPECT_EQ(result, UpdateInstall::kFailed);
    // The whole tree is compared, so any file replaced before the locked one was met must have
    // been put back.
    EXPECT_EQ(Tree(folder), before);
    EXPECT_FALSE(Exists(temporary));
    bool listed = false;
    // The position in the list is not fixed, so all entries are searched, ignoring case as Windows
    // paths do.
    for (int i = 0; i < lockedFailed.GetCount(); ++i)
        listed = listed || _stricmp(lockedFailed.Get(i).GetBuffer(), (folder + "sub\\b.txt").c_str()) == 0;
    EXPECT_TRUE(listed);
}

TEST_F(InstallTest, CancelDuringSlowDownloadChangesNothing)
{
    std::string folder = Installation("install_cancel");
    std::map<std::string, std::string> before = Tree(folder);
    UpdateArguments arguments;
    arguments.size = 400 * 1024;
    arguments.url = g_peer->Url("/slow/409600/50").c_str();
    arguments.folder = folder.substr(0, folder.size() - 1).c_str();
    arguments.program = (folder + "victim.exe").c_str();
    UpdateInstall install(arguments, keyPath.c_str());
    // The fixture's Run blocks and keeps its installer to itself; here the test needs the
    // installer in hand to cancel it, so the forwarding is set up again.
    struct Network : SNetwork {
        UpdateInstall* install;
        int OnDownloadProgress(int64_t total, int64_t received, int chunkLength, const char*, SFile*,
                               const char*) override
        {
            return install->OnChunk(total, received, chunkLength);
        }
    } network;
    network.install = &install;
    int result = -1;
    SStringArray failed;
    // Run blocks until the install ends, so it gets its own thread. Until the join only EXPECT may
    // be used: an ASSERT would return and destroy a joinable thread, which terminates the program.
    std::thread worker([&] { result = install.Run(&network, &failed); });
    DWORD start = GetTickCount();
    // Cancelling waits until at least 2048 of the 409600 bytes have come, so the download is truly
    // under way; ten seconds bound the wait.
    while (install.GetReceived() < 2048 && GetTickCount() - start < 10000)
        Sleep(20);
    EXPECT_EQ(install.GetTotal(), 409600);
    install.Cancel();
    DWORD cancelled = GetTickCount();
    worker.join();
    // The join returns when Run does, so this measures how fast a cancel takes effect. The result
    // is read only after the join, when the worker no longer writes it.
    EXPECT_LT(GetTickCount() - cancelled, 3000u);
    EXPECT_EQ(result, UpdateInstall::kCancelled);
    EXPECT_EQ(Tree(folder), before);
    EXPECT_FALSE(Exists(install.GetTemporaryPath().GetBuffer()));
}
