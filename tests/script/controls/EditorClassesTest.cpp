// ImageEditor and WaveEditor through the engine: the fixture program makes
// both on a dialog; the tests run their members over tables of edge cases
// and load and save sounds through paths and files.
#include <windows.h>

#include <stdio.h>

#include <string>

#include "ClassProgramFixture.h"
#include "RealInput.h"

using scripthost::Text;

namespace {

// Writes the low byte first, as WAVE files need. Negative samples come out in two's complement:
// -1000 is 0xFC18 and is stored as 18 FC.
void Put16(std::string* out, int v)
{
    out->push_back(char(v & 0xFF));
    out->push_back(char((v >> 8) & 0xFF));
}

// Also low byte first: 44100 is 0xAC44 and is stored as 44 AC 00 00.
void Put32(std::string* out, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        out->push_back(char((v >> (8 * i)) & 0xFF));
}

// A 16-bit stereo RIFF WAVE file of the given frames.
bool WriteWave(const std::string& path, uint32_t frames)
{
    // The samples are collected first because their size has to be written in the header before
    // them.
    std::string data;
    for (uint32_t f = 0; f < frames; f++) {
        // The left channel climbs from -1000 to 999 every 2000 frames, and the right one is its
        // mirror image. The channels thus differ, and the peak stays far below the 16-bit limit.
        Put16(&data, int(f % 2000) - 1000);
        Put16(&data, 1000 - int(f % 2000));
    }
    std::string file = "RIFF";
    // The RIFF size leaves out the first 8 bytes of the file: 4 for "WAVE", 24 for the format
    // chunk and 8 for the data header make 36. For 1000 frames it is 36 + 4000 = 4036.
    Put32(&file, uint32_t(36 + data.size()));
    file += "WAVEfmt ";
    // The length of the format chunk's body. The fields must follow in this order: format 1 for
    // PCM, channels, frames per second, bytes per second, bytes per frame, bits per sample.
    Put32(&file, 16);
    Put16(&file, 1);
    Put16(&file, 2);
    Put32(&file, 44100);
    Put32(&file, 44100 * 4);
    Put16(&file, 4);
    Put16(&file, 16);
    file += "data";
    Put32(&file, uint32_t(data.size()));
    file += data;
    FILE* out = fopen(path.c_str(), "wb");
    if (!out)
        return false;
    bool ok = fwrite(file.data(), 1, file.size(), out) == file.size();
    // fclose stands on the left so that the file is closed even after a short write. Its own
    // result counts too, because buffered data may fail to reach the disk only then.
    return fclose(out) == 0 && ok;
}

class EditorClassesTest : public classprogram::ClassProgramTest {
protected:
    EditorClassesTest() : ClassProgramTest("editors") {}

    void SetUp() override
    {
        // The base starts the program first; the options are cleared afterwards, so missing
        // arguments answer quietly unless a test asks for the checks.
        ClassProgramTest::SetUp();
        host.SetOptions(0);
        wave = testpaths::TempDir() + "editors-1000.wav";
        ASSERT_TRUE(WriteWave(wave, 1000));
    }
    void TearDown() override
    {
        DeleteFileA(wave.c_str());
        ClassProgramTest::TearDown();
    }

    std::string wave;
};

TEST_F(EditorClassesTest, ImageEditorMakesItsWindowOnce)
{
    HWND image = Handle(1);
    ASSERT_TRUE(IsWindow(image));
    // Filled with "x" so that a buffer nobody wrote to cannot pass as an empty caption.
    char caption[64] = "x";
    GetWindowTextA(image, caption, sizeof caption);
    EXPECT_STREQ(caption, "") << "the caption argument is not shown";
    EXPECT_EQ(Answer("ImageCases"), "01 0 11")
        << "a second Create keeps the window and writes no result; Destroy twice is harmless";
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(EditorClassesTest, WaveEditorMembersTable)
{
    struct Case {
        const char* function;
        std::string want;
    };
    // Each function receives the file of 1000 frames that SetUp wrote, and numbers such as the
    // last 0,1000 depend on that length. A change of the frame count means new expected texts.
    const Case cases[] = {
        {"NewCases", "00 10 00,0"},
        {"SelCases", "11000 100,50 900,100 1000,100 0,0 0,1000"},
        {"EditCases", "0 1950 100,0 1950 200,30"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Answer(c.function, {Text(wave.c_str())}), c.want) << c.function;
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(EditorClassesTest, WaveEditorLoadsAndSavesThroughPathsAndFiles)
{
    std::string junk = testpaths::TempDir() + "editors-junk.wav";
    std::string saved = testpaths::TempDir() + "editors-saved.wav";
    FILE* out = fopen(junk.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    // Begins with the RIFF tag like a real sound but has no valid chunks after it, so looking at
    // the first four bytes is not enough to reject it.
    fputs("RIFF this is no wave", out);
    fclose(out);
    EXPECT_EQ(Answer("PathCases", {Text(wave.c_str()), Text(junk.c_str()), Text(saved.c_str())}),
              "01000 01000 1 11000 11000 00 0")
        << "failed loads keep the sound; a saved sound loads back whole";
    DeleteFileA(junk.c_str());
    DeleteFileA(saved.c_str());
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(EditorClassesTest, ALeftClickOnTheWaveEditorFiresItsButtons)
{
    // SelCases is run here to give the editor a sound. Only its first group of results matters;
    // the table test checks the whole text.
    ASSERT_EQ(Answer("SelCases", {Text(wave.c_str())}).substr(0, 5), "11000");
    HWND editor = Handle(2);
    RECT box;
    GetWindowRect(editor, &box);
    // The click goes through the system's input, so the editor's top-level window is brought to
    // the front first.
    SetForegroundWindow(GetAncestor(editor, GA_ROOT));
    Answer("ClearLog");
    // Press and release go in together: the editor follows a held button
    // without handling messages, so the release must not wait for them.
    realinput::Pump(GetDoubleClickTime() + 50);
    // The wait above is longer than the double-click time, so this press cannot pair with an
    // earlier click. The pointer is moved and the move handled before the button goes down.
    SetCursorPos((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    realinput::Pump(50);
    INPUT click[2] = {};
    click[0].type = click[1].type = INPUT_MOUSE;
    click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    // One call puts both events into the input stream together, with no other input between them.
    SendInput(2, click, sizeof(INPUT));
    realinput::Pump(300);
    std::string log = Answer("Log");
    // Searches for each entry instead of comparing the whole log, so their order and other entries
    // do not matter.
    EXPECT_NE(log.find("button:9;"), std::string::npos) << log;
    EXPECT_NE(log.find("button:33;"), std::string::npos) << log;
    EXPECT_NE(log.find("button:17;"), std::string::npos) << log;
}

TEST_F(EditorClassesTest, MissingArgumentsDoNothingWithTheChecksOff)
{
    // The options are off since SetUp, so each call answers 0 and the error count stays at zero.
    for (const char* function : {"LoadClosedFile", "SaveClosedFile", "MissingResource", "NoWindow"})
        EXPECT_EQ(0, Number(function)) << function;
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

#if MIVOKA_DIAGNOSTIC
TEST_F(EditorClassesTest, MissingArgumentsAreReportedWhenAsked)
{
    struct Case {
        const char* function;
        int code;
    };
    // The same four functions that answer a quiet 0 above; here each one has to end in its own
    // error code.
    const Case cases[] = {
        {"LoadClosedFile", 3022}, {"SaveClosedFile", 3022}, {"MissingResource", 3021}, {"NoWindow", 3013},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.code, ErrorOfCall(c.function)) << c.function;
}
#endif

}  // namespace
