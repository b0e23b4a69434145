// A dialog file with the five editor kinds, each with its file from the
// resources, built live under the test display: what each editor loaded is
// read back, the wave editor's level link is checked, and a picture of the
// dialog is kept with the test output.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "ControlFactory.h"
#include "DesignerFiles.h"
#include "DialogBuilder.h"
#include "MemoryPackage.h"
#include "SFileMem.h"
#include "SImage.h"
#include "SImageEditor.h"
#include "SLevelCtrl.h"
#include "SPropertyCtrl.h"
#include "SSpreadCtrl.h"
#include "SVersettaCtrl.h"
#include "SWaveEditor.h"
#include "SdkStartup.h"
#include "TestPaths.h"

namespace {

// Builds the PNG in memory. The colour follows the running index, and with an even width the odd
// indexes fall in the odd columns, so 24 x 16 gives vertical stripes with 192 orange pixels. An
// odd width would turn them into a checkerboard. A failed encode gives an empty string, which
// would be stored as an empty file.
std::string PictureFile(int width, int height)
{
    SImage image;
    std::vector<Gdiplus::ARGB> pixels(size_t(width) * height);
    for (int i = 0; i < width * height; i++)
        pixels[size_t(i)] = 0xFF000000 | (i % 2 ? 0xFF8000u : 0x2040C0u);
    SFileMem out;
    if (!image.SetPixels(width, height, pixels.data()) || !image.Save(&out, IMAGE_PNG, 0))
        return "";
    // The length is passed along because PNG data contains zero bytes, at which a plain C string
    // would end.
    return std::string(out.GetData(), size_t(out.GetSize()));
}

// Low byte first, as RIFF files want it. Negative samples work too: -10000 is 0xD8F0 in 16 bits
// and goes out as F0 D8.
void Put16(std::string* out, int v)
{
    out->push_back(char(v & 0xFF));
    out->push_back(char((v >> 8) & 0xFF));
}

void Put32(std::string* out, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        out->push_back(char((v >> (8 * i)) & 0xFF));
}

// A mono 16-bit sine-ish saw of the given frames.
std::string WaveFile(uint32_t frames)
{
    std::string data;
    // The ramp climbs from -10000 to 9600 in steps of 400 and starts again after 50 frames, which
    // is 441 Hz at 22050 frames per second.
    for (uint32_t f = 0; f < frames; f++)
        Put16(&data, int(f * 400 % 20000) - 10000);
    std::string file = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36. Two seconds of sound hold 88200 data bytes, so 88236 is written
    // here.
    Put32(&file, uint32_t(36 + data.size()));
    file += "WAVEfmt ";
    Put32(&file, 16);
    Put16(&file, 1);
    Put16(&file, 1);
    Put32(&file, 22050);
    // Bytes per second, 22050 frames of 2 bytes. It must agree with the rate above and the block
    // size below.
    Put32(&file, 44100);
    Put16(&file, 2);
    Put16(&file, 16);
    file += "data";
    Put32(&file, uint32_t(data.size()));
    return file + data;
}

// Four rows, "r0" to "r3", each with the square of its number beside it. The cells are set through
// "0" and "1", not through the field names "a" and "b".
std::string TableFile()
{
    STable table;
    table.InsertField("a", -1);
    table.InsertField("b", -1);
    for (int row = 0; row < 4; row++) {
        table.InsertItem(-1);
        table.Set("0", row, ("r" + std::to_string(row)).c_str());
        table.Set("1", row, std::to_string(row * row).c_str());
    }
    SFileMem bytes;
    table.SaveFile(&bytes, true, true, 0);
    return std::string(bytes.GetData(), size_t(bytes.GetSize()));
}

// Runs the message loop for about the given time, and at least once even for 0, so that posted and
// timed work of the windows gets done before a test looks at them.
void Pump(int milliseconds)
{
    DWORD end = GetTickCount() + DWORD(milliseconds);
    do {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(5);
    } while (int(end - GetTickCount()) > 0);
}

// The window as it shows on the screen.
bool CaptureWindow(SWnd* window, SImage* picture)
{
    // The pixels come from the screen, so anything lying over the window ends up in the picture as
    // well.
    RECT area;
    return window->GetScreenRect(&area) && picture->LoadScreen(&area);
}

int CountColor(SImage* picture, COLORREF color)
{
    int count = 0;
    for (int y = 0; y < picture->GetHeight(); y++)
        for (int x = 0; x < picture->GetWidth(); x++) {
            // A COLORREF keeps red in its low byte and a GDI+ pixel keeps blue there, so the pixel
            // is converted before the comparison. The match is exact: blended or smoothed pixels
            // don't count.
            Gdiplus::ARGB c = 0;
            if (picture->GetPixel(x, y, &c) && ColorToRgb(c) == color)
                count++;
        }
    return count;
}

class EditorDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        InstallDialogBuilder();
        package.Put("notes.src", "first line\r\nsecond line\r\nthird line\r\n");
        package.Put("picture.png", PictureFile(24, 16));
        package.Put("tone.wav", WaveFile(22050 * 2));
        package.Put("numbers.table", TableFile());
    }
    void TearDown() override
    {
        // The builder is taken out while the SDK is still up, the reverse of the order in SetUp.
        SetDialogBuilder(nullptr);
        UninitSdk();
    }

    static std::string DialogText(int levelLink)
    {
        // The number ends up in the wave editor's section, which stands before the level's. A link
        // to 6 therefore names a control that comes later in the file.
        std::string link = "WAVEEDITOR_LEVEL=" + std::to_string(levelLink);
        return Lines({"MIVOKA DIALOG 1.0.0.0", "", "[DIALOG]", "POSITION=0 0 640 420", "STYLE=WS_VISIBLE WS_CAPTION ",
                      "CAPTION=Editors", "",
                      "[VERSETTA]", "ID=1", "POSITION=10 10 300 120", "STYLE=WS_VISIBLE ", "VERSETTA_FILE=notes.src", "",
                      "[IMAGEEDITOR]", "ID=2", "POSITION=320 10 150 120", "STYLE=WS_VISIBLE ",
                      "IMAGEEDITOR_FILE=picture.png", "",
                      "[PROPERTY]", "ID=3", "POSITION=480 10 150 120", "STYLE=WS_VISIBLE ", "",
                      "[SPREAD]", "ID=4", "POSITION=10 140 300 150", "STYLE=WS_VISIBLE ",
                      "SPREAD_FILE=numbers.table", "",
                      "[WAVEEDITOR]", "ID=5", "POSITION=320 140 260 150", "STYLE=WS_VISIBLE ",
                      "WAVEEDITOR_FILE=tone.wav", "WAVEEDITOR_POPUPMENU=1", link.c_str(), "",
                      "[LEVEL]", "ID=6", "POSITION=590 140 40 150", "STYLE=WS_VISIBLE ", "",
                      "[LABEL]", "ID=7", "POSITION=10 300 100 20", "STYLE=WS_VISIBLE ", "CAPTION=label", ""});
    }

    bool Build(SDialog& dialog, const std::string& text)
    {
        SFileMem memory;
        memory.SetData(text.data(), int(text.size()));
        return BuildDialog(&package, 0, &memory, &dialog, nullptr, true, nullptr, nullptr, nullptr, nullptr, false);
    }

    MemoryPackage package;
};

TEST_F(EditorDialogTest, TheFiveEditorsLoadTheirFiles)
{
    SDialog dialog;
    ASSERT_TRUE(Build(dialog, DialogText(6)));
    SWnd* windows[6];
    // In the order of the identifiers 1 to 6. The casts further down rely on this check, which is
    // why a wrong type ends the test at once.
    const int types[] = {SCT_VERSETTA, SCT_IMAGEEDITOR, SCT_PROPERTY, SCT_SPREAD, SCT_WAVEEDITOR, SCT_LEVEL};
    for (int id = 1; id <= 6; id++) {
        windows[id - 1] = dialog.GetControlById(id);
        ASSERT_NE(windows[id - 1], nullptr) << id;
        ASSERT_EQ(windows[id - 1]->GetControlType(), types[id - 1]) << id;
    }
    // The text ends with a line break, so an empty fourth line may or may not be counted.
    EXPECT_GE(static_cast<SVersettaCtrl*>(windows[0])->GetLineCount(), 3) << "the source's lines";
    SImage* picture = static_cast<SImageEditor*>(windows[1])->GetImage();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetWidth(), 24);
    EXPECT_EQ(picture->GetHeight(), 16);
    SSpreadCtrl* spread = static_cast<SSpreadCtrl*>(windows[3]);
    EXPECT_EQ(spread->GetColumnCount(), 2);
    EXPECT_EQ(spread->GetRowCount(), 4);
    // The column comes first: column 1 of row 3 holds 3 * 3.
    EXPECT_STREQ(spread->GetCellValue(1, 3).GetBuffer(), "9");
    SWaveEditor* wave = static_cast<SWaveEditor*>(windows[4]);
    ASSERT_TRUE(wave->HasSound());
    // The length is in frames, 2 seconds of 22050. It equals the byte rate in the file header just
    // by chance.
    EXPECT_EQ(wave->GetSound()->GetLength(), 44100u);
    EXPECT_EQ(wave->GetSound()->GetChannelCount(), 1);
    // The way through SLevelCtrl lets the compiler adjust the address to the meter part of the
    // control. A direct cast from the window pointer would not express that.
    EXPECT_EQ(wave->GetSound()->GetLevelControl(), static_cast<SLevelMeter*>(static_cast<SLevelCtrl*>(windows[5])))
        << "WAVEEDITOR_LEVEL links the meter";
    EXPECT_EQ(static_cast<SLevelCtrl*>(windows[5])->GetChannelCount(), 1) << "the meter has the sound's channels";

    wave->SetSelection(11025, 22050);
    // At zoom 4 the picture takes 96 x 64 pixels and fits into the 150 x 120 editor, so no stripe
    // is cut off.
    static_cast<SImageEditor*>(windows[1])->SetZoom(4);
    // The capture reads the screen, so the dialog has to be in front, painted at once by the
    // redraw, and given time to settle before the shot.
    SetForegroundWindow(dialog.GetHandle());
    dialog.Redraw(RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump(300);
    SImage shot;
    ASSERT_TRUE(CaptureWindow(&dialog, &shot));
    // 24 x 16 pixels, half of them orange, at zoom 4: 3,072 orange screen pixels.
    EXPECT_GT(CountColor(&shot, RGB(0xFF, 0x80, 0x00)), 2500) << "the picture shows zoomed in its editor";
    SFileMem png;
    std::string path = testpaths::TempDir() + "editor-dialog.png";
    ASSERT_TRUE(shot.Save(&png, IMAGE_PNG, 0));
    EXPECT_TRUE(png.SavePath(path.c_str())) << path;
    printf("dialog picture: %s\n", path.c_str());
    dialog.Destroy();
}

TEST_F(EditorDialogTest, ALevelLinkNeedsALevelControl)
{
    // Identifier 7 exists but is a label. Taking it for a meter without a look at its type would
    // leave the sound with a bad pointer, so the link has to stay null while the dialog still
    // builds.
    for (int link : {7, 99, 0}) {
        SDialog dialog;
        ASSERT_TRUE(Build(dialog, DialogText(link))) << link;
        SWaveEditor* wave = static_cast<SWaveEditor*>(dialog.GetControlById(5));
        ASSERT_NE(wave, nullptr);
        EXPECT_EQ(wave->GetSound()->GetLevelControl(), nullptr) << "a label, no control, no link: " << link;
        dialog.Destroy();
    }
}

TEST_F(EditorDialogTest, APreviewSpreadsheetShowsThreeByThreeEmptyCells)
{
    SDialogEditor document;
    ASSERT_TRUE(LoadText(document, DialogText(6)));
    SWnd host;
    RECT area = {0, 0, 400, 300};
    ASSERT_TRUE(host.CreateFrameWindow("host", &area, nullptr, 0, false));
    SDialogEditor::_SCtrl* record = document.FindControlById(4);
    ASSERT_NE(record, nullptr);
    // The record is changed after loading, so the control is created from a spreadsheet record
    // that names no file.
    record->SetProperty("SPREAD_FILE", "");
    SWnd* preview = CreateControl(&package, nullptr, host.GetHandle(), record, false);
    ASSERT_NE(preview, nullptr);
    SSpreadCtrl* spread = static_cast<SSpreadCtrl*>(preview);
    EXPECT_EQ(spread->GetColumnCount(), 3);
    EXPECT_EQ(spread->GetRowCount(), 3);
    for (int row = 0; row < 3; row++)
        for (int column = 0; column < 3; column++)
            EXPECT_TRUE(spread->GetCellValue(column, row).IsEmpty()) << column << "," << row;
    // The child goes before the window that hosts it.
    delete preview;
    host.Destroy();
}

}  // namespace
