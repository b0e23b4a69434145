/*
 * Exercises the INI reader and editor on text in memory, on disk files and on streams. The exact
 * text, line breaks included, is compared after each change, because an edit must leave the other
 * lines as they were. In disk mode a change reaches the file within the call itself, so the tests
 * read the file straight afterwards without a separate save. Scratch files live in the test temp
 * directory and may remain from an earlier run, so tests that need a fresh file delete it first.
 */
#include "SIni.h"

#include "SFileMem.h"
#include "SFilePath.h"
#include "TestPaths.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

std::string Str(const SString& s)
{
    return s.GetBuffer() ? std::string(s.GetBuffer(), s.GetLength()) : "";
}

std::string TextOf(SIni& ini)
{
    SFileMem out;
    EXPECT_TRUE(ini.SaveFile(&out));
    // An empty stream may give a null pointer, which must not be passed to std::string, so ""
    // stands in for it.
    return std::string(out.GetData() ? out.GetData() : "", out.GetSize());
}

std::string ReadFile(const std::string& path)
{
    SFileMem mem;
    // The marker keeps a file that cannot be read apart from an empty one when texts are compared.
    if (!mem.LoadPath(path.c_str())) return "<unreadable>";
    return std::string(mem.GetData(), mem.GetSize());
}

std::string Scratch(const char* name)
{
    return testpaths::TempDir() + name;
}

}  // namespace

// Lookups on a fixed text: which lines count as headers and keys.
TEST(SIni, Lookups)
{
    const char* text =
        "top=0\r\n"
        "[Main]\r\n"
        "Key=1\r\n"
        "  spaced = 2  \r\n"
        "noequals\r\n"
        "empty=\r\n"
        "dup=first\r\n"
        "dup=second\r\n"
        " [Indented]\r\n"
        "hidden=3\r\n"
        "[main]\r\n"
        "other=4\r\n"
        "[]\r\n"
        "=5\r\n"
        "[Last]\r\n"
        "tail=6";
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // Blanks at both ends of a line are dropped before it is split at '='. The line "  spaced = 2
    // " therefore has the key "spaced " and the value " 2", and asking for "spaced" finds nothing.
    const Case cases[] = {
        {"main", "key", "1"},          // both compared without case
        {"MAIN", "KEY", "1"},
        {"Main", "spaced ", " 2"},     // blanks around '=' belong to key and value
        {"Main", "spaced", ""},
        {"Main", "empty", ""},
        {"Main", "dup", "first"},      // the first key wins
        {"Main", "other", ""},         // the first matching section wins
        {"Main", "hidden", ""},        // a trimmed header ends the section...
        {"Indented", "hidden", ""},    // ...but is not found as a section
        {"Main", "noequals", ""},
        {"", "", "5"},
        {"Last", "tail", "6"},         // last line without a line break
        {"Missing", "top", ""},
    };
    SIni ini;
    ASSERT_TRUE(ini.SetText(text));
    for (const Case& c : cases) {
        EXPECT_EQ(Str(ini.GetString(c.section, c.key)), c.value)
            << "[" << (c.section ? c.section : "(null)") << "] " << (c.key ? c.key : "(null)");
    }

    SFileMem mem;
    mem.SetData(text, int(strlen(text)));
    // The offsets count bytes from the start of the text. "top=0" with its CR LF takes 7, so
    // [Main] starts at 7; its 8 bytes and the 7 of the Key line put the next line at 22.
    EXPECT_EQ(SIni::FindSection(&mem, "main"), 7);
    // The offset is that of the line, leading blanks included, not of the key's first letter.
    EXPECT_EQ(SIni::FindKey(&mem, "Main", "spaced "), 22);
    EXPECT_EQ(SIni::FindKey(&mem, "Main", "spaced"), -1);
    EXPECT_EQ(SIni::FindSection(&mem, "Indented"), -1);
    EXPECT_EQ(SIni::FindSection(nullptr, "Main"), -1);
}

// Only CR LF ends a line. Here the whole text is a single line that starts with '[' but does not
// end with ']', so it is no header and the section is not found.
TEST(SIni, LfOnlyTextIsOneLine)
{
    SIni ini;
    ini.SetText("[Main]\nKey=1\n");
    EXPECT_EQ(Str(ini.GetString("Main", "Key")), "");
    SFileMem mem;
    mem.SetData("[Main]\nKey=1\n", 13);
    EXPECT_EQ(SIni::FindSection(&mem, "Main"), -1);
}

// Every change, with the text before and after.
TEST(SIni, Changes)
{
    enum Op { SET, REMOVE_SECTION, CLEAR_SECTION, REMOVE_KEY };
    struct Case {
        const char* name;
        const char* before;
        Op op;
        const char* section;
        const char* key;
        const char* value;
        bool want;
        const char* after;
    };
    // A new section is set off by one blank line, whether or not the text ended with a line break;
    // in an empty text nothing goes before it. Replacing a key writes the key as the caller
    // spelled it, so "   Key = old  " becomes "key =new". Clearing a middle section leaves one CR
    // LF of its body, seen as a blank line, while the last section is cleared to the end of the
    // text.
    const Case cases[] = {
        {"new section after a text without a final line break", "a=1", SET, "S", "k", "v",
         true, "a=1\r\n\r\n[S]\r\nk=v\r\n"},
        {"new section after a final CR LF", "a=1\r\n", SET, "S", "k", "v", true,
         "a=1\r\n\r\n[S]\r\nk=v\r\n"},
        {"new section in an empty text", "", SET, "S", "k", "", true, "[S]\r\nk=\r\n"},
        {"new key goes directly under the header", "[S]\r\nold=1\r\n", SET, "s", "new", "2",
         true, "[S]\r\nnew=2\r\nold=1\r\n"},
        {"new key under a header that ends the text", "[S]", SET, "S", "k", "v", true,
         "[S]\r\nk=v\r\n"},
        {"replacing a key rewrites its whole line only",
         "[S]\r\nx=0\r\n   Key = old  \r\ny=9\r\n", SET, "S", "key ", "new", true,
         "[S]\r\nx=0\r\nkey =new\r\ny=9\r\n"},
        {"replacing the last line without a break", "[S]\r\nk=1", SET, "S", "k", "22", true,
         "[S]\r\nk=22"},
        {"remove a key with leading blanks", "[S]\r\na=1\r\n  k=2\r\nb=3\r\n", REMOVE_KEY, "S",
         "k", nullptr, true, "[S]\r\na=1\r\nb=3\r\n"},
        {"remove a missing key", "[S]\r\na=1\r\n", REMOVE_KEY, "S", "k", nullptr, false,
         "[S]\r\na=1\r\n"},
        {"remove a key of another section", "[S]\r\n[T]\r\nk=1\r\n", REMOVE_KEY, "S", "k",
         nullptr, false, "[S]\r\n[T]\r\nk=1\r\n"},
        {"remove a middle section", "[A]\r\na=1\r\n[B]\r\nb=2\r\n[C]\r\nc=3\r\n",
         REMOVE_SECTION, "b", nullptr, nullptr, true, "[A]\r\na=1\r\n[C]\r\nc=3\r\n"},
        {"remove the last section", "[A]\r\na=1\r\n[B]\r\nb=2", REMOVE_SECTION, "B", nullptr,
         nullptr, true, "[A]\r\na=1\r\n"},
        {"remove a missing section", "[A]\r\n", REMOVE_SECTION, "B", nullptr, nullptr, false,
         "[A]\r\n"},
        {"clear a middle section keeps the last CR LF", "[A]\r\na=1\r\nb=2\r\n[B]\r\n",
         CLEAR_SECTION, "A", nullptr, nullptr, true, "[A]\r\n\r\n[B]\r\n"},
        {"clear the last section", "[A]\r\na=1\r\n[B]\r\nb=2\r\n", CLEAR_SECTION, "B", nullptr,
         nullptr, true, "[A]\r\na=1\r\n[B]\r\n"},
        {"clear a section with no lines", "[A]\r\n[B]\r\n", CLEAR_SECTION, "A", nullptr, nullptr,
         true, "[A]\r\n[B]\r\n"},
        {"clear a missing section", "[A]\r\n", CLEAR_SECTION, "B", nullptr, nullptr, false,
         "[A]\r\n"},
    };
    for (const Case& c : cases) {
        SIni ini;
        ini.SetText(c.before);
        bool got = false;
        switch (c.op) {
        case SET: got = ini.SetString(c.section, c.key, c.value); break;
        case REMOVE_SECTION: got = ini.RemoveSection(c.section); break;
        case CLEAR_SECTION: got = ini.ClearSection(c.section); break;
        case REMOVE_KEY: got = ini.RemoveKey(c.section, c.key); break;
        }
        EXPECT_EQ(got, c.want) << c.name;
        // The text is compared after refused changes too, where it must equal the text before.
        EXPECT_EQ(TextOf(ini), c.after) << c.name;
    }
}

// Odd values written and read back, in memory and through a disk file.
TEST(SIni, RoundTripsOnDiskAndInMemory)
{
    // The leading blank must survive: only the ends of the line are trimmed, and in the file this
    // blank stands after the '='.
    std::string longValue(300, 'x');
    longValue[0] = ' ';
    struct Entry {
        const char* section;
        const char* key;
        std::string value;
    };
    const Entry entries[] = {
        {"Empty", "nothing", ""},
        {"Long", "text", longValue + "y"},
        {"Odd", "symbols", "a=b;c [d] #e"},
        {"Odd", "key with blanks", "value"},
        {"", "unnamed", "section"},
    };
    std::string path = Scratch("roundtrip.ini");
    // A file left from an earlier run would let the open without creation succeed, so it is
    // removed first.
    DeleteFileA(path.c_str());

    SIni disk, mem;
    EXPECT_FALSE(disk.OpenPath(false, path.c_str()));
    // With true as the first argument a missing file is created; with false, as above, opening it
    // fails.
    ASSERT_TRUE(disk.OpenPath(true, path.c_str()));
    ASSERT_TRUE(mem.CreateInMemory());
    for (const Entry& e : entries) {
        ASSERT_TRUE(disk.SetString(e.section, e.key, e.value.c_str())) << e.key;
        ASSERT_TRUE(mem.SetString(e.section, e.key, e.value.c_str())) << e.key;
    }
    // Changes overwrite; a value shrinks and grows.
    ASSERT_TRUE(disk.SetString("Long", "text", "short"));
    ASSERT_TRUE(disk.SetString("Long", "text", longValue.c_str()));
    ASSERT_TRUE(mem.SetString("Long", "text", longValue.c_str()));

    // A second object opens the file, so the values come from what was written and not from
    // anything the first object holds.
    SIni reread;
    ASSERT_TRUE(reread.OpenPath(false, path.c_str()));
    for (const Entry& e : entries) {
        // The key "text" was overwritten after the loop, so its entry in the table no longer holds
        // the expected value.
        std::string want = std::string(e.key) == "text" ? longValue : e.value;
        EXPECT_EQ(Str(reread.GetString(e.section, e.key)), want) << e.key;
        EXPECT_EQ(Str(mem.GetString(e.section, e.key)), want) << e.key;
    }
    EXPECT_EQ(ReadFile(path), TextOf(mem));
    EXPECT_EQ(Str(reread.GetString("Missing", "text")), "");

    // Saving the memory text elsewhere and loading it from a stream again.
    std::string copy = Scratch("roundtrip-copy.ini");
    ASSERT_TRUE(mem.SaveAs(copy.c_str()));
    EXPECT_EQ(ReadFile(copy), TextOf(mem));
    SFilePath stream(copy.c_str(), false, false, true);
    ASSERT_TRUE(stream.IsOpen());
    SIni loaded;
    ASSERT_TRUE(loaded.LoadFile(&stream));
    // Only the first '=' separates key and value, and ';', '[' and '#' inside a value are plain
    // characters.
    EXPECT_EQ(Str(loaded.GetString("Odd", "symbols")), "a=b;c [d] #e");
}

// An object that was never opened answers reads with an empty text and refuses changes and saves.
TEST(SIni, ClosedAndMissingFiles)
{
    SIni ini;
    EXPECT_EQ(ini.GetMode(), SIni::CLOSED);
    EXPECT_EQ(Str(ini.GetString("S", "k")), "");
    EXPECT_FALSE(ini.SetString("S", "k", "v"));
    EXPECT_FALSE(ini.SaveAs(Scratch("closed.ini").c_str()));
    SFileMem out;
    EXPECT_FALSE(ini.SaveFile(&out));
    EXPECT_FALSE(ini.LoadFile(nullptr));

    // A file that disappears after opening: reads are empty, changes fail.
    std::string path = Scratch("vanishing.ini");
    ASSERT_TRUE(ini.OpenPath(true, path.c_str()));
    ASSERT_TRUE(ini.SetString("S", "k", "v"));
    ASSERT_TRUE(DeleteFileA(path.c_str()));
    // The file is read again for each lookup, so the value set just before is gone along with it.
    // The changes below fail instead of creating the file anew.
    EXPECT_EQ(Str(ini.GetString("S", "k")), "");
    EXPECT_FALSE(ini.SetString("S", "k", "w"));
    EXPECT_FALSE(ini.RemoveSection("S"));

    // Creating covers the file only; a missing folder makes the open fail.
    EXPECT_FALSE(ini.OpenPath(true, Scratch("no-such-folder\\x.ini").c_str()));
}

// A save that cannot replace the file reports false and leaves the old file
// whole, with no scratch file left beside it.
TEST(SIni, FailedSaveKeepsTheOldFile)
{
    // A folder of its own lets the count at the end see nothing but this test's files.
    std::string folder = Scratch("readonly-ini\\");
    CreateDirectoryA(folder.c_str(), nullptr);
    std::string path = folder + "locked.ini";
    // DeleteFileA refuses a read-only file, and an interrupted run may have left one, so the
    // attribute is cleared first.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(path.c_str());
    SIni ini;
    ASSERT_TRUE(ini.OpenPath(true, path.c_str()));
    ASSERT_TRUE(ini.SetString("S", "k", "old"));
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));

    // The read-only attribute blocks the replacement. The file must still hold the old value in
    // full, not a shortened or half-written text.
    EXPECT_FALSE(ini.SetString("S", "k", "new"));
    EXPECT_EQ(ReadFile(path), "[S]\r\nk=old\r\n");
    SIni other;
    other.SetText("[T]\r\n");
    EXPECT_FALSE(other.SaveAs(path.c_str()));
    EXPECT_EQ(ReadFile(path), "[S]\r\nk=old\r\n");

    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    int files = 0;
    if (search != INVALID_HANDLE_VALUE) {
        do {
            // The "*" pattern also returns the "." and ".." entries, which are directories and
            // must not be counted.
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++files;
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    // The one file is locked.ini itself. If the search fails the count stays 0, so this check
    // fails as well.
    EXPECT_EQ(files, 1);
    // Makes the file writable again so that the temp directory can be cleaned up.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}
