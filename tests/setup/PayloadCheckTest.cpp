// The payload check against setups from an independent writer of the
// layout: every kind of damage and every refused path form is caught before
// anything is written, the names become safe path parts, and seeded damage
// to a sound setup is either refused or installs inside the destination.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>
#include <wctype.h>

#include "ByteMutation.h"
#include "SetupInstall.h"
#include "SetupPaths.h"
#include "SetupPayload.h"
#include "SetupTestFiles.h"
#include "TestPaths.h"

using namespace setuptest;

namespace {

// The fault starts as FAULT_FILE, so a file that cannot be opened is reported as such and not as
// sound.
struct Checked {
    SetupFault fault = FAULT_FILE;
    SetupPayload payload;
};

// The file is closed again before returning. The payload stays usable, but it holds no open file:
// a test that goes on to install has to open the same setup again and pass both.
Checked Check(const std::string& path)
{
    Checked checked;
    HANDLE file = OpenForCheck(path);
    if (file == INVALID_HANDLE_VALUE)
        return checked;
    checked.fault = CheckSetupPayload(file, &checked.payload);
    CloseHandle(file);
    return checked;
}

// All three folders lie under root and end with a backslash, so targets formed from them stay out
// of the real user's folders.
SetupUserFolders FoldersUnder(const std::string& root)
{
    SetupUserFolders folders;
    wcscpy(folders.programFiles, Wide(root + "Program Files\\").c_str());
    wcscpy(folders.programs, Wide(root + "Programs\\").c_str());
    wcscpy(folders.desktop, Wide(root + "Desktop\\").c_str());
    return folders;
}

}  // namespace

TEST(PayloadCheckTest, RefusesEveryDamageWithItsReason)
{
    struct Case {
        const char* file;
        SetupFault fault;
    };
    // Some texts are repaired and others refused: an author or name with separators is still
    // sound, while a folder text that escapes or is absolute is FAULT_NAMES. In a setup with the
    // check record, a flipped tag is expected to fail on the offset and not on the sum, while a
    // moved offset fails on the sum.
    const Case cases[] = {
        {"valid", SETUP_SOUND},
        {"bare_stub", FAULT_OFFSET},
        {"offset_past_end", FAULT_OFFSET},
        {"offset_in_image", FAULT_OFFSET},
        {"offset_at_field", FAULT_OFFSET},
        {"not_an_image", FAULT_IMAGE},
        {"too_short", FAULT_FILE},
        {"text_without_nul", FAULT_TEXT},
        {"name_over_limit", FAULT_TEXT},
        {"version_over_limit", FAULT_TEXT},
        {"author_over_limit", FAULT_TEXT},
        {"copyright_over_limit", FAULT_TEXT},
        {"program_over_limit", FAULT_TEXT},
        {"folder_over_limit", FAULT_TEXT},
        {"count_huge", FAULT_COUNT},
        {"count_missing", FAULT_COUNT},
        {"size_past_end", FAULT_SIZE},
        {"cut_last_file", FAULT_SIZE},
        {"trailing_bytes", FAULT_END},
        {"path_over_limit", FAULT_TEXT},
        {"program_missing", FAULT_PROGRAM},
        {"program_escapes", FAULT_PROGRAM},
        {"no_files", FAULT_PROGRAM},
        {"name_dot", FAULT_NAMES},
        {"name_dots", FAULT_NAMES},
        {"name_empty", FAULT_NAMES},
        {"name_device", FAULT_NAMES},
        {"program_empty", FAULT_NAMES},
        {"folder_escapes", FAULT_NAMES},
        {"folder_absolute", FAULT_NAMES},
        {"author_escapes", SETUP_SOUND},
        {"author_empty", SETUP_SOUND},
        {"name_with_separators", SETUP_SOUND},
        {"folder_set", SETUP_SOUND},
        {"checked_valid", SETUP_SOUND},
        {"checked_program_flipped", FAULT_SUM},
        {"checked_name_flipped", FAULT_SUM},
        {"checked_sum_flipped", FAULT_SUM},
        {"checked_tag_flipped", FAULT_OFFSET},
        {"checked_offset_moved", FAULT_SUM},
        {"checked_cut", FAULT_CUT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Check(CaseFile(c.file)).fault, c.fault) << c.file;
}

// The writer's list of refused relative paths (make_setups.py), one setup
// each: a sound setup with one more file under that path.
TEST(PayloadCheckTest, RefusesEveryPathThatIsNotPlainNames)
{
    // Has to match the number of path setups the writer makes: 31 means path_00 to path_30, and
    // path_31 must not exist.
    const int kRefusedPaths = 31;
    for (int i = 0; i < kRefusedPaths; i++) {
        char name[16];
        snprintf(name, sizeof name, "path_%02d", i);
        // Without this, a setup that was not generated would show up only as FAULT_FILE from
        // Check.
        ASSERT_NE(GetFileAttributesA(CaseFile(name).c_str()), INVALID_FILE_ATTRIBUTES) << name;
        EXPECT_EQ(Check(CaseFile(name)).fault, FAULT_PATH) << name;
    }
    char past[16];
    snprintf(past, sizeof past, "path_%02d", kRefusedPaths);
    EXPECT_EQ(GetFileAttributesA(CaseFile(past).c_str()), INVALID_FILE_ATTRIBUTES)
        << "the writer has more refused paths than this test knows";
}

TEST(PayloadCheckTest, ReadsTheTextsAndFormsTheFoldersFromSafeNameParts)
{
    struct Case {
        const char* file;
        const char* destination;   // below the root
        const char* startMenu;
    };
    // Separators turn into underscores, as in a_b_c, and an empty author drops its folder level. A
    // folder set in the setup changes the destination to Acme\Demo, but the Start menu folder
    // still follows the author, Tester\Demo.
    const Case cases[] = {
        {"valid", "Program Files\\Tester\\Demo\\", "Programs\\Tester\\Demo\\"},
        {"author_escapes", "Program Files\\.._.._Startup\\Demo\\",
         "Programs\\.._.._Startup\\Demo\\"},
        {"author_empty", "Program Files\\Demo\\", "Programs\\Demo\\"},
        {"name_with_separators", "Program Files\\Tester\\a_b_c\\", "Programs\\Tester\\a_b_c\\"},
        {"folder_set", "Program Files\\Acme\\Demo\\", "Programs\\Tester\\Demo\\"},
    };
    std::string root = "C:\\root\\";
    for (const Case& c : cases) {
        Checked checked = Check(CaseFile(c.file));
        ASSERT_EQ(checked.fault, SETUP_SOUND) << c.file;
        SetupTargets targets;
        // Has to stop the test on failure, because the lines below read the targets it fills.
        ASSERT_TRUE(FormSetupTargets(checked.payload, FoldersUnder(root), &targets)) << c.file;
        EXPECT_EQ(Narrow(targets.destination), root + c.destination) << c.file;
        EXPECT_EQ(Narrow(targets.startMenuFolder), root + c.startMenu) << c.file;
        EXPECT_EQ(Narrow(targets.desktopFolder), root + "Desktop\\") << c.file;
    }
    Checked valid = Check(CaseFile("valid"));
    EXPECT_STREQ(valid.payload.texts[SETUP_NAME], "Demo");
    EXPECT_STREQ(valid.payload.texts[SETUP_VERSION], "1.0");
    EXPECT_STREQ(valid.payload.texts[SETUP_COPYRIGHT], "(c) Tester & co");
    EXPECT_STREQ(valid.payload.texts[SETUP_PROGRAM], "demo.exe");
    EXPECT_EQ(valid.payload.fileCount, 2u);
    EXPECT_TRUE(valid.payload.startMenu && valid.payload.desktop);
}

TEST(PayloadCheckTest, DestinationsMustBeFullAndJoinedPathsStayInside)
{
    struct Case {
        const wchar_t* typed;
        const wchar_t* normalised;   // null: refused
    };
    const Case cases[] = {
        {L"C:\\Apps", L"C:\\Apps\\"},
        {L"C:\\Apps\\", L"C:\\Apps\\"},
        {L"C:\\Apps\\x\\..\\y", L"C:\\Apps\\y\\"},
        {L"\\\\server\\share\\apps", L"\\\\server\\share\\apps\\"},
        {L"", nullptr},
        {L"Apps", nullptr},
        {L"\\Apps", nullptr},
        {L"C:Apps", nullptr},
        {L"\\\\server", nullptr},
        {L"\\\\?\\C:\\Apps", nullptr},
    };
    for (const Case& c : cases) {
        wchar_t folder[MAX_PATH];
        bool ok = NormaliseFolder(c.typed, folder, MAX_PATH);
        EXPECT_EQ(ok, c.normalised != nullptr) << Narrow(c.typed);
        // Both conditions are needed: without the second, a folder accepted by mistake would build
        // a wstring from a null pointer.
        if (ok && c.normalised) {
            EXPECT_EQ(std::wstring(folder), c.normalised) << Narrow(c.typed);
        }
    }
    wchar_t joined[MAX_PATH];
    EXPECT_TRUE(JoinInsideFolder(L"C:\\Apps\\", L"a\\b.txt", joined, MAX_PATH));
    EXPECT_FALSE(JoinInsideFolder(L"C:\\Apps\\", L"..\\b.txt", joined, MAX_PATH));
    // The result would be C:\Apps2\b.txt, which begins with "C:\Apps" but not with "C:\Apps\". A
    // comparison that left out the trailing backslash would let it through.
    EXPECT_FALSE(JoinInsideFolder(L"C:\\Apps\\", L"..\\Apps2\\b.txt", joined, MAX_PATH));
    // The path limit: 259 characters fit, 260 do not.
    EXPECT_TRUE(JoinInsideFolder(L"C:\\Apps\\", std::wstring(251, L'n').c_str(), joined, MAX_PATH));
    // The folder has 8 characters, so 251 more make 259, which with the terminating null fill
    // MAX_PATH exactly. One more no longer fits.
    EXPECT_FALSE(JoinInsideFolder(L"C:\\Apps\\", std::wstring(252, L'n').c_str(), joined, MAX_PATH));
}

namespace {

// Puts all calls into one string, so a single comparison covers their number, order, percentages
// and labels.
class RecordedProgress : public SetupProgress {
public:
    void ShowProgress(int percent, const wchar_t* label) override
    {
        steps += std::to_string(percent) + " " + Narrow(label) + "; ";
    }
    std::string steps;
};

// Lets FormSetupTargets fill everything first and then overwrites three fields; in the other order
// it would replace them again. The destination has to end with a backslash and fit the target's
// buffer, since wcscpy does not check the length.
SetupTargets TargetsWithoutShortcuts(const SetupPayload& payload, const std::string& root,
                                     const std::string& destination)
{
    SetupTargets targets;
    FormSetupTargets(payload, FoldersUnder(root), &targets);
    targets.startMenuFolder[0] = 0;
    targets.desktopFolder[0] = 0;
    wcscpy(targets.destination, Wide(destination).c_str());
    return targets;
}

}  // namespace

TEST(PayloadCheckTest, InstallsASoundSetupInProcess)
{
    std::string root = FreshFolder(testpaths::TempDir() + "inprocess");
    Checked checked = Check(CaseFile("valid"));
    ASSERT_EQ(checked.fault, SETUP_SOUND);
    SetupTargets targets = TargetsWithoutShortcuts(checked.payload, root, root + "dest\\");
    // Check has closed its own handle, so the same setup is opened again: the payload describes
    // the files, and this handle supplies their bytes.
    HANDLE file = OpenForCheck(CaseFile("valid"));
    wchar_t failure[MAX_PATH + 64];
    RecordedProgress progress;
    EXPECT_TRUE(InstallSetup(file, checked.payload, targets, &progress, failure, MAX_PATH + 64))
        << Narrow(failure);
    CloseHandle(file);
    // Progress counts files, not bytes: the second of two files starts at 50, although demo.exe
    // holds 15 of the 20 bytes.
    EXPECT_EQ(progress.steps, "0 Copying demo.exe...; 50 Copying data\\readme.txt...; 100 Done.; ");
    EXPECT_EQ(ReadAll(root + "dest\\demo.exe"), "MZ demo program");
    EXPECT_EQ(ReadAll(root + "dest\\data\\readme.txt"), "hello");
}

// Every joined path is checked before the first file is written: a
// destination too long for the second file writes not even the first.
TEST(PayloadCheckTest, ADestinationTooLongForOneFileWritesNothing)
{
    std::string root = FreshFolder(testpaths::TempDir() + "toolong");
    Checked checked = Check(CaseFile("valid"));
    ASSERT_EQ(checked.fault, SETUP_SOUND);
    // demo.exe fits the path limit, data\readme.txt does not.
    std::string destination = root + std::string(259 - root.size() - 9, 'd') + "\\";
    // The destination is 251 characters long: root and the letters d make 250, plus the backslash.
    // With demo.exe (8) that is 259, which fits; with data\readme.txt (15) it is 266, which does
    // not.
    SetupTargets targets = TargetsWithoutShortcuts(checked.payload, root, destination);
    HANDLE file = OpenForCheck(CaseFile("valid"));
    wchar_t failure[MAX_PATH + 64];
    // The progress pointer may be null, in which case nothing is reported.
    EXPECT_FALSE(InstallSetup(file, checked.payload, targets, nullptr, failure, MAX_PATH + 64));
    CloseHandle(file);
    EXPECT_EQ(Narrow(failure), "Setup failed: cannot write data\\readme.txt");
    // An empty tree means that not even the destination folder was made.
    EXPECT_TRUE(ListTree(root).empty());
}

// The setup shrinks after the check (only possible where it was opened
// with write sharing, which the stub does not allow): the installation fails
// on the short read instead of writing a shorter file as if nothing happened.
TEST(PayloadCheckTest, ASetupThatShrinksAfterTheCheckFailsOnTheShortRead)
{
    std::string root = FreshFolder(testpaths::TempDir() + "shortread");
    std::string setup = root + "setup.exe";
    // The test cuts the file, so it works on a copy and leaves the generated setup as it is for
    // other tests.
    ASSERT_TRUE(WriteAll(setup, ReadAll(CaseFile("install"))));   // big.bin last
    HANDLE file = CreateFileA(setup.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    SetupPayload payload;
    // The check has to run on the whole file: its payload then still gives the full size of the
    // last file after the cut.
    ASSERT_EQ(CheckSetupPayload(file, &payload), SETUP_SOUND);
    // The first handle is still open for reading, so this one has to share reading, or the open
    // would fail.
    HANDLE writer = CreateFileA(setup.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    LARGE_INTEGER cut;
    // The last file has to be longer than 1000 bytes for the cut to land inside it and leave the
    // files before it whole.
    cut.QuadPart = LONGLONG(payload.filesEnd - 1000);   // inside the last file's bytes
    SetFilePointerEx(writer, cut, nullptr, FILE_BEGIN);
    SetEndOfFile(writer);
    CloseHandle(writer);
    SetupTargets targets = TargetsWithoutShortcuts(payload, root, root + "dest\\");
    wchar_t failure[MAX_PATH + 64];
    EXPECT_FALSE(InstallSetup(file, payload, targets, nullptr, failure, MAX_PATH + 64));
    CloseHandle(file);
    EXPECT_EQ(Narrow(failure), "Setup failed: cannot read the setup file");
    // Files written before the failure stay.
    EXPECT_EQ(ReadAll(root + "dest\\demo.exe"), "MZ demo program");
}

// Seeded damage to the payload of a sound setup: the check refuses it, or
// the installation writes only inside the destination (and links into the
// two shortcut folders). Never a crash.
TEST(PayloadCheckTest, DamagedPayloadsAreRefusedOrStayInsideTheDestination)
{
    std::string valid = ReadAll(CaseFile("valid"));
    ASSERT_GT(valid.size(), 8u);
    uint32_t offset = 0;
    // The last four bytes of a setup give the position where its payload starts. They are copied
    // out because they need not be aligned for a uint32_t.
    memcpy(&offset, valid.data() + valid.size() - 4, 4);
    ASSERT_LT(offset, valid.size());
    std::string stub = valid.substr(0, offset);
    // The body runs to the end of the file, so the damage can hit the offset field as well. The
    // stub in front stays unchanged.
    std::string body = valid.substr(offset);
    std::string outer = FreshFolder(testpaths::TempDir() + "mutations");
    std::string root = outer + "root\\";
    int sound = 0;
    for (uint32_t seed = 1; seed <= 400; seed++) {
        // Each round has its own generator, so the seed named in a failure is enough to repeat
        // that damage without the rounds before it.
        MutationRandom random(seed);
        std::string damaged = stub + MutateBytes(body, random);
        // Emptied for each seed, so that whatever is listed below was written in this round.
        FreshFolder(root);
        // The setup lies beside root, not in it, and so does not appear among the installed files.
        std::string path = outer + "setup.exe";
        ASSERT_TRUE(WriteAll(path, damaged));
        HANDLE file = OpenForCheck(path);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        SetupPayload payload;
        if (CheckSetupPayload(file, &payload) == SETUP_SOUND) {
            sound++;
            SetupTargets targets;
            if (FormSetupTargets(payload, FoldersUnder(root), &targets)) {
                // Only the destination is replaced. The shortcut folders stay as formed under
                // root, which is why links are allowed for below.
                wcscpy(targets.destination, Wide(root + "dest\\").c_str());
                wchar_t failure[MAX_PATH + 64];
                // The result is ignored: a damaged setup may fail to install, and what counts is
                // where it wrote.
                InstallSetup(file, payload, targets, nullptr, failure, MAX_PATH + 64);
            }
        }
        CloseHandle(file);
        for (const std::string& entry : ListTree(root)) {
            // rfind with position 0 tests for a prefix, and folders are listed with a closing
            // slash. So dest\data\readme.txt passes by its prefix, Programs/ as a folder and a
            // .lnk file by its ending, while any other file outside dest fails.
            bool inside = entry.rfind("dest\\", 0) == 0 || entry == "dest/" ||
                          (entry.size() > 4 && entry.compare(entry.size() - 4, 4, ".lnk") == 0) ||
                          entry.back() == '/';
            EXPECT_TRUE(inside) << "seed " << seed << " wrote " << entry;
        }
        // The listing of root cannot show a file that was written above it, so the folder around
        // it is checked too. Only the setup and entries whose names begin with "root" may be
        // there.
        std::vector<std::string> outside = ListTree(outer);
        for (const std::string& entry : outside)
            EXPECT_TRUE(entry == "setup.exe" || entry.rfind("root", 0) == 0)
                << "seed " << seed << " wrote " << entry;
    }
    EXPECT_GT(sound, 0) << "no damaged setup got through to the installation";
}

// Every name Windows opens as a device, in each form a setup could carry
// it, is refused as a file or folder name; near misses stay plain names.
TEST(PayloadCheckTest, DeviceNamesAreRefusedInEveryForm)
{
    std::vector<std::wstring> devices = {L"CON", L"NUL", L"AUX", L"PRN"};
    const wchar_t* const ports[] = {L"COM", L"LPT"};
    // The last three are the superscript digits 1, 2 and 3, which Windows also accepts as port
    // numbers. With 12 digits for each of two ports and the four plain names, the list has 28
    // devices.
    const wchar_t digits[] = {L'1', L'2', L'3', L'4', L'5', L'6', L'7', L'8', L'9',
                              0x00B9, 0x00B2, 0x00B3};
    for (const wchar_t* port : ports) {
        for (wchar_t digit : digits)
            devices.push_back(std::wstring(port) + digit);
    }
    for (const std::wstring& device : devices) {
        std::wstring lower = device;
        for (wchar_t& c : lower)
            c = towlower(c);
        // Windows looks at the part before the first dot and ignores case and trailing spaces, so
        // "con.log" and "CON .txt" still mean the device.
        const std::wstring forms[] = {device, device + L".txt", lower, lower + L".log",
                                      device + L".", device + L" ", device + L" .txt",
                                      device + L".tar.gz"};
        for (const std::wstring& form : forms) {
            EXPECT_FALSE(IsPlainName(form.c_str(), int(form.size()))) << Narrow(form);
            // One device name is enough to refuse a path, even below an ordinary folder.
            std::wstring inFolder = L"data\\" + form;
            EXPECT_FALSE(IsPlainRelativePath(inFolder.c_str())) << Narrow(inFolder);
        }
    }
    // A port takes exactly one digit from 1 to 9 or one of the three superscripts, so COM0, COM10
    // and a superscript 4 are ordinary names. So are longer words that merely contain a device
    // name, such as CONX and xCON.
    const std::wstring plain[] = {L"COM0", L"COM10", L"LPT", L"CONX", L"COM" L"\u00B9" L"0",
                                  L"COM" L"\u2074", L"LPT" L"\u00B9x.txt", L"NULL.txt", L"xCON"};
    for (const std::wstring& name : plain)
        EXPECT_TRUE(IsPlainName(name.c_str(), int(name.size()))) << Narrow(name);
}

namespace {

// A file that cannot be written is reported as sound, so that the loops below, which expect a
// refusal, fail instead of counting it as one.
SetupFault CheckBytes(const std::string& path, const std::string& bytes)
{
    if (!WriteAll(path, bytes))
        return SETUP_SOUND;
    return Check(path).fault;
}

}  // namespace

// A setup with the check record: every single flipped byte behind the
// stub's image (record, texts, files, offset) and every cut is refused, a
// cut that leaves the record as cut short; the sound one installs.
TEST(PayloadCheckTest, EveryFlippedByteAndEveryCutOfACheckedSetupIsRefused)
{
    std::string valid = ReadAll(CaseFile("checked_valid"));
    std::string stub = ReadAll(CaseFile("bare_stub"));
    ASSERT_GT(stub.size(), 4u);
    // The bare stub ends with its own four-byte offset field, and the image is everything before
    // that.
    size_t imageEnd = stub.size() - 4;
    // The sound setup has to hold more than the record and the closing offset, so that there are
    // texts and files to damage.
    ASSERT_GT(valid.size(), imageEnd + kSetupCheckRecord + 4);
    std::string path = FreshFolder(testpaths::TempDir() + "flips") + "setup.exe";
    for (size_t at = imageEnd; at < valid.size(); at++) {
        // Flips the lowest and the highest bit of each byte in turn, each time on a new copy of
        // the sound setup.
        for (unsigned char mask : {0x01, 0x80}) {
            std::string damaged = valid;
            damaged[at] = char(damaged[at] ^ mask);
            SetupFault fault = CheckBytes(path, damaged);
            EXPECT_NE(fault, SETUP_SOUND) << "byte " << at << " mask " << int(mask);
            // Every fault met here also needs a text to show to the user.
            EXPECT_STRNE(DescribeSetupFault(fault), L"") << "byte " << at;
        }
    }
    // The cuts run from the bare image to a single missing byte.
    for (size_t length = imageEnd; length < valid.size(); length++) {
        SetupFault fault = CheckBytes(path, valid.substr(0, length));
        EXPECT_NE(fault, SETUP_SOUND) << "cut to " << length;
        // Only a file that still has the complete record can be recognised as cut short. For
        // shorter ones any refusal will do.
        if (length >= imageEnd + kSetupCheckRecord) {
            EXPECT_EQ(fault, FAULT_CUT) << "cut to " << length;
        }
    }
    // The undamaged bytes go through the same path last, which shows that the refusals above came
    // from the damage.
    EXPECT_EQ(CheckBytes(path, valid), SETUP_SOUND);
}

// Expects the same two files with the same contents as the setup without the record, so the record
// must not shift where the files are read from.
TEST(PayloadCheckTest, ACheckedSetupInstallsAsBefore)
{
    std::string root = FreshFolder(testpaths::TempDir() + "checked");
    Checked checked = Check(CaseFile("checked_valid"));
    ASSERT_EQ(checked.fault, SETUP_SOUND);
    EXPECT_STREQ(checked.payload.texts[SETUP_NAME], "Demo");
    SetupTargets targets = TargetsWithoutShortcuts(checked.payload, root, root + "dest\\");
    HANDLE file = OpenForCheck(CaseFile("checked_valid"));
    wchar_t failure[MAX_PATH + 64];
    EXPECT_TRUE(InstallSetup(file, checked.payload, targets, nullptr, failure, MAX_PATH + 64))
        << Narrow(failure);
    CloseHandle(file);
    EXPECT_EQ(ReadAll(root + "dest\\demo.exe"), "MZ demo program");
    EXPECT_EQ(ReadAll(root + "dest\\data\\readme.txt"), "hello");
}
