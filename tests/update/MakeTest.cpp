// The make mode: the signed package and its descriptor, their refusals,
// the window driven by messages, and a made package installing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "DialogBuilder.h"
#include "NetworkPeers.h"
#include "PWndMake.h"
#include "SFilePath.h"
#include "SMessageBox.h"
#include "SdkMessages.h"
#include "SResource.h"
#include "SelectorFakes.h"
#include "SmallDisk.h"
#include "UpdateInstall.h"
#include "UpdateKey.h"
#include "UpdateMaker.h"
#include "UpdatePackage.h"
#include "UpdateTestFiles.h"

using namespace updatetest;

namespace {

// What one make needs, kept together so that the tests can check the outcome against it. The
// package has no field, since its path follows from the descriptor: made.upd gives made.bin in the
// same folder.
struct MadeFiles {
    std::string folder;
    std::string descriptor;
    std::string secret;
    KeyPair key;
};

// The folder packed: files in subfolders, the updater at the top (left
// out) and one in a subfolder (kept).
void Prepare(MadeFiles* made, const std::string& name)
{
    std::string temp = testpaths::TempDir();
    made->folder = FreshFolder(name);
    WriteAll(made->folder + "Update.exe", "the updater itself");
    WriteAll(made->folder + "victim.exe", ReadAll(UPDATE_VICTIM));
    WriteAll(made->folder + "a.txt", "made a");
    WriteAll(made->folder + "sub\\Update.exe", "not the updater");
    // 250003 bytes, with an ending unlike the rest, so a cut or misplaced tail shows up in a
    // comparison.
    WriteAll(made->folder + "sub\\deeper\\big.bin", std::string(250000, 'q') + "end");
    WriteAll(made->folder + "empty.txt", "");
    ASSERT_TRUE(made->key.Make());
    // The key file lies beside the packed folder, not in it, because a make refuses a key inside
    // the folder.
    made->secret = temp + name + ".private";
    WriteAll(made->secret, made->key.PrivateText());
    made->descriptor = temp + name + ".upd";
    // Files left by an earlier run would make the later existence checks meaningless, so both
    // outputs are removed first.
    DeleteFileA(made->descriptor.c_str());
    DeleteFileA((temp + name + ".bin").c_str());
}

// A global, because the dialog callback is a plain function and has no other way to get at the
// test's data.
std::string g_keyAnswer;

// Puts the key's name into the shared fake just before it answers. The save dialog has read its
// own answer from the same buffer by then, so the two dialogs can give different names.
BOOL WINAPI AnswerKeyFile(OPENFILENAMEA* dialog)
{
    selectorfakes::g_fake.fileBuffer = g_keyAnswer;
    return selectorfakes::FakeFileDialog(dialog);
}

// The descriptor and the key path are defaults that a test may replace afterwards, as the refusal
// cases do.
MakeRequest RequestOf(const MadeFiles& made, const char* version)
{
    MakeRequest request;
    request.version = version;
    request.folder = made.folder.c_str();
    request.descriptor = made.descriptor.c_str();
    request.keyPath = made.secret.c_str();
    return request;
}

}  // namespace

TEST(Make, WritesASignedPackageOfTheFolderAndItsDescriptor)
{
    MadeFiles made;
    Prepare(&made, "made");
    SString error;
    ASSERT_TRUE(MakeUpdateFiles(RequestOf(made, "2.1"), &error)) << error.GetBuffer();
    std::string package = testpaths::TempDir() + "made.bin";
    std::string bytes = ReadAll(package);
    // The descriptor is two lines, the version and the package's size in bytes, each ended by CR
    // LF. A package of 5000 bytes would give "2.1\r\n5000\r\n". The size covers the signature
    // trailer too, as it is that of the finished file.
    EXPECT_EQ(ReadAll(made.descriptor), "2.1\r\n" + std::to_string(bytes.size()) + "\r\n");
    SString version;
    // The first 64 bytes of the secret are the public key, so the same array serves for verifying.
    EXPECT_TRUE(VerifyPackageFile(package.c_str(), made.key.secret, &version));
    EXPECT_STREQ(version.GetBuffer(), "2.1");
    // Python reads it after this program (check_made.py).
    WriteAll(testpaths::TempDir() + "made.key", made.key.PublicText());

    SResource resource;
    // The signed file is opened as it is, so the trailer at its end must not disturb the reading
    // of the package.
    ASSERT_TRUE(resource.OpenPackage(package.c_str(), 0));
    std::string out = FreshFolder("made_out");
    SStringArray failed;
    ASSERT_TRUE(resource.ExtractAll(out.c_str(), &failed));
    std::map<std::string, std::string> expected = Tree(made.folder);
    // Only the top entry is dropped from the expectation; sub\Update.exe has a different key in
    // the map and must be extracted.
    expected.erase("Update.exe");
    EXPECT_EQ(Tree(out), expected);
}

TEST(Make, RefusalsLeaveNoFiles)
{
    MadeFiles made;
    Prepare(&made, "refused");
    std::string temp = testpaths::TempDir();
    std::string package = temp + "refused.bin";
    // Each row spoils one input of a request that is otherwise good. The rows hold only paths:
    // refused.public is written just below, while none.private is never created.
    struct Case {
        const char* what;
        const char* version;
        std::string descriptor;
        std::string key;
    } cases[] = {
        {"bad version", "1.2.3.4.5", made.descriptor, made.secret},
        {"empty version", "", made.descriptor, made.secret},
        {"descriptor inside", "1.0", made.folder + "inside.upd", made.secret},
        {"key inside", "1.0", made.descriptor, made.folder + "a.txt"},
        {"public key as signing key", "1.0", made.descriptor, temp + "refused.public"},
        {"no key", "1.0", made.descriptor, temp + "none.private"},
    };
    WriteAll(temp + "refused.public", made.key.PublicText());
    for (const Case& c : cases) {
        MakeRequest request = RequestOf(made, c.version);
        request.descriptor = c.descriptor.c_str();
        request.keyPath = c.key.c_str();
        SString error;
        EXPECT_FALSE(MakeUpdateFiles(request, &error)) << c.what;
        EXPECT_FALSE(error.IsEmpty()) << c.what;
        // Three places are checked, since the row with the descriptor inside the folder would
        // write there and not to the usual path.
        EXPECT_FALSE(Exists(made.descriptor)) << c.what;
        EXPECT_FALSE(Exists(package)) << c.what;
        EXPECT_FALSE(Exists(made.folder + "inside.upd")) << c.what;
    }
    // A package that cannot be written leaves no descriptor.
    CreateDirectoryA(package.c_str(), nullptr);
    SString error;
    // A directory now has the package's name, so the inputs are all valid and the failure comes
    // from the writing.
    EXPECT_FALSE(MakeUpdateFiles(RequestOf(made, "1.0"), &error));
    EXPECT_FALSE(Exists(made.descriptor));
    // The directory has to go, or it would stand in the way of the package's name in a later run.
    RemoveDirectoryA(package.c_str());

    std::string onlyUpdater = FreshFolder("only_updater");
    WriteAll(onlyUpdater + "Update.exe", "x");
    // The updater at the top is never packed, so a folder with nothing else counts as empty.
    EXPECT_FALSE(CheckMakeInput("1.0", onlyUpdater.c_str(), &error));
    EXPECT_STREQ(error.GetBuffer(), "No files");
    EXPECT_FALSE(CheckMakeInput("1.0", (onlyUpdater + "missing").c_str(), &error));
    EXPECT_STREQ(error.GetBuffer(), "Invalid folder");
    EXPECT_STREQ(PackagePathFor("C:\\x\\release.upd").GetBuffer(), "C:\\x\\release.bin");
    // The dot in the folder x.y is not an extension: the name has none, so .bin is appended, not
    // put in place of everything after the dot.
    EXPECT_STREQ(PackagePathFor("C:\\x.y\\release").GetBuffer(), "C:\\x.y\\release.bin");
}

namespace {

// These two are compared byte for byte and never installed, so the 17 does not have to be the
// length of kOldPackage.
const char kOldDescriptor[] = "1.0\r\n17\r\n";
const char kOldPackage[] = "the previous package";

struct UpdatePair {
    std::string descriptor;
    std::string package;
};

// Writes the previous pair afresh and returns its paths. The pair shares one base name, so a make
// given the descriptor targets exactly this package.
UpdatePair OldPair(const std::string& folder)
{
    UpdatePair pair = {folder + "kept.upd", folder + "kept.bin"};
    // A run that stopped early may have left the descriptor read-only, which would block the write
    // below. If there is no file yet, the call fails and nothing depends on it.
    SetFileAttributesA(pair.descriptor.c_str(), FILE_ATTRIBUTE_NORMAL);
    WriteAll(pair.descriptor, kOldDescriptor);
    WriteAll(pair.package, kOldPackage);
    return pair;
}

}  // namespace

// A make that fails while writing (a full disk in the package or in the
// descriptor, a descriptor that cannot be replaced) leaves the previous
// package and descriptor byte for byte.
TEST(Make, AFailedMakeKeepsThePreviousFiles)
{
    MadeFiles made;
    Prepare(&made, "kept");
    // Random bytes: the package cannot shrink below the free space.
    std::string noise(300000, '\0');
    // A fixed seed gives the same noise, and so the same package content, on every run.
    uint32_t state = 80;
    for (char& c : noise) {
        // The product wraps modulo 2^32, which is defined for unsigned values. The top byte is
        // taken because the low bits of such a generator repeat after short periods.
        state = state * 1103515245u + 12345u;
        c = char(state >> 24);
    }
    WriteAll(made.folder + "noise.bin", noise);
    MakeRequest request = RequestOf(made, "2.0");
    // Returns "made" or the error text, so a failed comparison prints the reason. Only the
    // descriptor is changed in the shared request; the package path follows it.
    auto makeInto = [&](const UpdatePair& pair) {
        request.descriptor = pair.descriptor.c_str();
        SString error;
        bool ok = MakeUpdateFiles(request, &error);
        return ok ? std::string("made") : std::string(error.GetBuffer());
    };
    const std::string failed = "The update files could not be written.";

    UpdatePair readOnly = OldPair(testpaths::TempDir());
    SetFileAttributesA(readOnly.descriptor.c_str(), FILE_ATTRIBUTE_READONLY);
    // The package could be written here and only the descriptor cannot be replaced, so both old
    // files survive only if the package is not left changed on its own.
    EXPECT_EQ(makeInto(readOnly), failed);
    SetFileAttributesA(readOnly.descriptor.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadAll(readOnly.descriptor), kOldDescriptor);
    EXPECT_EQ(ReadAll(readOnly.package), kOldPackage);

    std::string disk = smalldisk::Folder();
    // The skip comes after the read-only part, which needs no small disk and has been checked by
    // now.
    if (disk.empty())
        GTEST_SKIP() << "no small disk (MIVOKA_SMALL_DISK)";
    UpdatePair pair = OldPair(disk);
    // A make with room enough comes first: it shows that the disk can hold the result and gives
    // the package size used below.
    ASSERT_EQ(makeInto(pair), "made");
    // Rounded up to whole 4096-byte pages, as space is used in pages: 310000 bytes become 76
    // pages, or 311296 bytes.
    unsigned long long packagePages = (ReadAll(pair.package).size() + 4095) / 4096 * 4096;
    std::string filler = disk + "filler.bin";
    // With half the pages free the package itself runs out of space. With exactly its pages free
    // the package fits and nothing is left for the descriptor. For 311296 bytes that means 155648
    // and then 311296.
    const unsigned long long leaves[] = {packagePages / 2, packagePages};
    for (unsigned long long leave : leaves) {
        // The old pair must be on the disk before the filler takes the space; it also replaces the
        // large package of the previous make with a short one.
        pair = OldPair(disk);
        ASSERT_TRUE(smalldisk::FillLeaving(filler, leave)) << leave;
        EXPECT_EQ(makeInto(pair), failed) << leave;
        // Freed before the next round, which has to write the old pair again.
        DeleteFileA(filler.c_str());
        EXPECT_EQ(ReadAll(pair.descriptor), kOldDescriptor) << leave;
        EXPECT_EQ(ReadAll(pair.package), kOldPackage) << leave;
    }
    DeleteFileA(pair.descriptor.c_str());
    DeleteFileA(pair.package.c_str());
}

TEST(Make, MadePackageUpdatesAnInstallation)
{
    MadeFiles made;
    Prepare(&made, "made_install");
    SString error;
    ASSERT_TRUE(MakeUpdateFiles(RequestOf(made, "1.5"), &error)) << error.GetBuffer();
    std::string package = ReadAll(testpaths::TempDir() + "made_install.bin");
    netpeers::HttpPeer peer;
    ASSERT_TRUE(peer.Start());
    ASSERT_TRUE(peer.Put("made_install.bin", package));

    std::string folder = FreshFolder("made_target");
    ASSERT_TRUE(CopyFileA(UPDATE_VICTIM, (folder + "victim.exe").c_str(), FALSE));
    WriteAll(folder + "a.txt", "old");
    std::string keyPath = testpaths::TempDir() + "made_install.key";
    WriteAll(keyPath, made.key.PublicText());
    UpdateArguments arguments;
    arguments.size = int64_t(package.size());
    arguments.url = peer.Url("/file/made_install.bin").c_str();
    arguments.folder = folder.substr(0, folder.size() - 1).c_str();
    arguments.program = (folder + "victim.exe").c_str();
    UpdateInstall install(arguments, keyPath.c_str());
    // The plain network is enough, as neither progress nor cancelling is tested here.
    SNetwork network;
    SStringArray failed;
    EXPECT_EQ(install.Run(&network, &failed), UpdateInstall::kInstalled);
    EXPECT_EQ(ReadAll(folder + "a.txt"), "made a");
    EXPECT_EQ(ReadAll(folder + "sub\\deeper\\big.bin"), std::string(250000, 'q') + "end");
    // The target never had an updater, so one found here could only have come out of the package.
    EXPECT_FALSE(Exists(folder + "Update.exe"));
}

TEST(Make, WindowMakesTheFilesFromItsEdits)
{
    MadeFiles made;
    Prepare(&made, "made_window");
    InstallDialogBuilder();
    selectorfakes::Install();
    // A message box would wait for a person: it is recorded instead.
    SetSdkMessageBoxFunction([](HWND, const char*, const char*, UINT) { return IDOK; });
    std::string dialogPath = testpaths::DataDir() + "..\\..\\update\\program\\dialogs\\151.dlg";
    SFilePath dialog;
    ASSERT_TRUE(dialog.Open(dialogPath.c_str(), false, false, true, true));
    PWndMake window;
    ASSERT_TRUE(window.Create(&dialog));
    SWnd* version = window.GetControlByName("EDIT_VERSION");
    SWnd* folder = window.GetControlByName("EDIT_FOLDER");
    SWnd* make = window.GetControlByName("BTN_MAKE");
    ASSERT_TRUE(version && folder && make);
    EXPECT_EQ(std::string(version->GetText().GetBuffer()), "1.0.0.0");
    // SendMessage returns after the edit has handled the text, so it is in place before the button
    // is clicked.
    version->SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("3.0"));
    folder->SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(made.folder.c_str()));
    // The save dialog answers the descriptor, the open dialog the key.
    selectorfakes::g_fake.fileBuffer = made.descriptor + std::string(1, '\0');
    // Zeroed first, so the entries not set below are null.
    SSelectorDialogs dialogs = {};
    dialogs.getSaveFileName = selectorfakes::FakeFileDialog;
    // The key file's name is answered by the open dialog, which comes once
    // the save dialog has taken the descriptor.
    g_keyAnswer = made.secret + std::string(1, '\0');
    dialogs.getOpenFileName = AnswerKeyFile;
    SetSelectorDialogs(&dialogs);
    // The click is handled before SendMessage returns, with both dialogs answered by the fakes, so
    // the files can be checked right away.
    make->SendMessage(BM_CLICK, 0, 0);
    // The fake keeps what the latest dialog showed, which shows that the key dialog came second.
    EXPECT_EQ(selectorfakes::g_fake.seenTitle, "Signing key");
    // The filter contains null characters, so its length is given: 11 + 1 + 5 + 1 + 1 = 19.
    // Without it the string would end after "Signing key".
    EXPECT_EQ(selectorfakes::g_fake.seenFilter, std::string("Signing key\0*.key\0\0", 19));
    EXPECT_STREQ(window.GetLastMessage().GetBuffer(), "");
    std::string bytes = ReadAll(testpaths::TempDir() + "made_window.bin");
    EXPECT_EQ(ReadAll(made.descriptor), "3.0\r\n" + std::to_string(bytes.size()) + "\r\n");

    // A dropped file is no folder: the edit keeps its text.
    SStringArray dropped;
    dropped.Add((made.folder + "a.txt").c_str());
    // The message carries a pointer to the local array; this works because SendMessage does not
    // return before the handler is done.
    window.SendMessage(SWM_FILES_DROPPED, reinterpret_cast<WPARAM>(&dropped), 0);
    EXPECT_STREQ(folder->GetText().GetBuffer(), made.folder.c_str());
    SStringArray droppedFolder;
    droppedFolder.Add((made.folder + "sub\\").c_str());
    window.SendMessage(SWM_FILES_DROPPED, reinterpret_cast<WPARAM>(&droppedFolder), 0);
    EXPECT_STREQ(folder->GetText().GetBuffer(), (made.folder + "sub\\").c_str());
    window.Destroy();
    // The fakes and the message box function outlive this window, so they are taken back before
    // other tests run.
    selectorfakes::Remove();
    SetSdkMessageBoxFunction(nullptr);
    MSG msg;
    // Empties the thread's queue for the tests that follow. A WM_QUIT is removed without being
    // dispatched, so it cannot end a later message loop.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message != WM_QUIT)
            DispatchMessageA(&msg);
    }
}
