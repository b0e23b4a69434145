// The Printer class through the engine: on metafile pages whose records
// show what was printed, on the machine's own printing (none installed in
// the shared prefix) and, in a prefix with a PostScript printer, into files
// whose pages and glyphs are read back.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

#include "MetafilePrintDevice.h"
#include "ProgramTestSupport.h"
#include "SdkStartup.h"

using namespace scripthost;
using printtest::MetafilePrintDevice;

namespace {

class PrinterProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        ASSERT_TRUE(host.Load(Folder())) << host.Errors();
        ASSERT_TRUE(host.Start()) << host.Errors();
    }

    void TearDown() override
    {
        host.Stop();
        UninitSdk();
    }

    static std::string Folder() { return testpaths::DataDir() + "programs\\printing"; }

    std::string Run(const char* function, std::initializer_list<SValue> args = {})
    {
        SValue got;
        EXPECT_TRUE(host.Call(function, args, &got)) << function << ": " << host.Errors();
        return got.GetString().GetBuffer() ? got.GetString().GetBuffer() : "";
    }

    // A text file of the given lines, in the scratch folder.
    static std::string WriteText(const char* name, int lines, const char* first, const char* last)
    {
        std::string path = testpaths::TempDir() + name;
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < lines; ++i) {
            if (i == 0)
                out << first << "\r\n";
            else if (i == lines - 1)
                out << last << "\r\n";
            else
                out << "line " << i << "\r\n";
        }
        return path;
    }

    ScriptHost host;
};

TEST_F(PrinterProgramTest, EachMemberIsOneWholeJob)
{
    std::string path = WriteText("three.txt", 3, "first", "last");
    {
        MetafilePrintDevice device;
        // Printed, the stream ends, and a stream at its end gives false
        // without asking for a printer.
        EXPECT_EQ(Run("PrintText", {Text(path.c_str())}), "110");
        EXPECT_EQ(device.dialogs, 1);
        EXPECT_EQ(device.ended, 1);
        ASSERT_EQ(device.pages.size(), 1u);
        printtest::PageRecords page = printtest::ReadPage(device.pages[0]);
        ASSERT_EQ(page.texts.size(), 3u);
        EXPECT_EQ(page.texts[0].text, "first");
        EXPECT_EQ(page.texts[2].text, "last");
    }
    {
        MetafilePrintDevice device(printtest::A4At80());
        EXPECT_EQ(Run("PrintPictures"), "11");
        EXPECT_EQ(device.documents, 2);
        EXPECT_EQ(device.ended, 2);
        ASSERT_EQ(device.pages.size(), 2u);
        printtest::PageRecords whole = printtest::ReadPage(device.pages[0]);
        printtest::PageRecords part = printtest::ReadPage(device.pages[1]);
        ASSERT_EQ(whole.pictures.size(), 1u);
        ASSERT_EQ(part.pictures.size(), 1u);
        // A4 at 80 dpi: the text area starts at (68, 68) and is 503 x 777
        // pixels; 10, 20, 50 x 30 mm from it.
        EXPECT_EQ(whole.pictures[0].x, 68);
        EXPECT_EQ(whole.pictures[0].y, 68);
        EXPECT_EQ(whole.pictures[0].width, 503);
        EXPECT_EQ(whole.pictures[0].height, 777);
        EXPECT_EQ(part.pictures[0].x, 99);
        EXPECT_EQ(part.pictures[0].y, 131);
        EXPECT_EQ(part.pictures[0].width, 157);
        EXPECT_EQ(part.pictures[0].height, 94);
    }
    {
        // A cancelled dialog is no error: false, and the stream stays.
        MetafilePrintDevice device;
        device.cancel = true;
        EXPECT_EQ(Run("PrintText", {Text(path.c_str())}), "000");
        EXPECT_EQ(device.documents, 0);
        EXPECT_EQ(Run("PrintPictures"), "00");
    }
    {
        // Without the checks, missing or empty arguments print nothing.
        MetafilePrintDevice device;
        EXPECT_EQ(Run("PrintNothing"), "000000");
        EXPECT_EQ(device.dialogs, 0);
    }
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

// With no printer installed the job fails at once, with no dialog that
// would wait for a user.
TEST_F(PrinterProgramTest, NoPrinterFailsAtOnce)
{
    DWORD size = 0;
    if (GetDefaultPrinterA(nullptr, &size) || GetLastError() == ERROR_INSUFFICIENT_BUFFER)
        GTEST_SKIP() << "this prefix has a printer";
    std::string path = WriteText("one.txt", 1, "only", "only");
    DWORD start = GetTickCount();
    EXPECT_EQ(Run("PrintText", {Text(path.c_str())}), "000");
    EXPECT_EQ(Run("PrintPictures"), "00");
    EXPECT_LT(GetTickCount() - start, 1000u);
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

int CountOf(const std::string& text, const std::string& what)
{
    int count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// Run by print_to_file.sh in a prefix of its own with a PostScript printer
// on FILE: as its default printer; skipped elsewhere.
TEST_F(PrinterProgramTest, PostScriptFiles)
{
    if (!getenv("MIVOKA_PRINT_TO_FILE"))
        GTEST_SKIP() << "needs the prefix with a PostScript printer";
    std::string dir = testpaths::TempDir();
    std::vector<std::string> files = {dir + "text.ps", dir + "picture1.ps", dir + "picture2.ps"};
    for (const std::string& file : files)
        DeleteFileA(file.c_str());
    printtest::PrintToFileDevice device(files);
    std::string path = WriteText("pages.txt", 150, "QUIZ first", "JOKE last");
    EXPECT_EQ(Run("PrintText", {Text(path.c_str())}), "110");
    EXPECT_EQ(Run("PrintPictures"), "11");
    std::string text = ReadAll(files[0]);
    EXPECT_EQ(CountOf(text, "%%Page:"), 3) << "text job";
    EXPECT_GT(CountOf(text, "/Q glyphshow"), 0);
    EXPECT_GT(CountOf(text, "/J glyphshow"), 0);
    EXPECT_GT(CountOf(text, "/K glyphshow"), 0);
    for (int i = 1; i <= 2; ++i)
        EXPECT_EQ(CountOf(ReadAll(files[i]), "%%Page:"), 1) << "picture job " << i;
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

#if MIVOKA_DIAGNOSTIC
TEST_F(PrinterProgramTest, ChecksStopTheProgram)
{
    struct Case {
        int options;
        const char* function;
        int code;
    } cases[] = {
        {2, "CheckNoImage", 3002},    {2, "CheckEmptyImage", 3013},
        {2, "CheckNoRichEdit", 3002}, {2, "CheckRichEditWithoutWindow", 3013},
        {4, "CheckNoFile", 3022},     {4, "CheckClosedFile", 3022},
    };
    MetafilePrintDevice device;
    for (const Case& c : cases) {
        ScriptHost fresh;
        ASSERT_TRUE(fresh.Load(Folder())) << fresh.Errors();
        ASSERT_TRUE(fresh.Start()) << fresh.Errors();
        EXPECT_TRUE(fresh.Call(c.function)) << c.function << " without the check";
        EXPECT_EQ(0, fresh.ErrorCount()) << c.function;
        fresh.App().SetOptions(c.options);
        EXPECT_FALSE(fresh.Call(c.function)) << c.function;
        ASSERT_EQ(1, fresh.ErrorCount()) << c.function << ": " << fresh.Errors();
        EXPECT_EQ(c.code, fresh.ErrorCode(0)) << c.function;
    }
    EXPECT_EQ(device.dialogs, 0);
}
#endif

}  // namespace
