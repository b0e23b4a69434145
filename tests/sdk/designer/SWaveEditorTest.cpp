// The wave editor on a 16-bit stereo sound the test makes: the selection
// rules, a chain of edits saved and compared with the same edits done on
// plain arrays here, Escape held during an edit, the shared clipboard and
// its format check, and the keys.
#include <gtest/gtest.h>
#include <windows.h>

#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "RealInput.h"
#include "RecordingWnd.h"
#include "SFileMem.h"
#include "SWaveEditor.h"
#include "SdkFixture.h"

namespace {

// One frame of the model: the samples of every channel.
typedef std::vector<int16_t> Frame;

// Builds a predictable sound: the sample at frame f, channel c is (f * 37 + c * 1001) % 30001 -
// 15000. Frame 0 in stereo is -15000, -13999 and frame 1 is -14963, -13962. Values stay within
// -15000..15000, so a gain of 1.5 reaches at most 22500 in size and still fits 16 bits.
// Neighbouring frames differ, so an edit that lands one frame off shows up in a comparison.
std::vector<Frame> Pattern(uint32_t frames, int channels)
{
    std::vector<Frame> all(frames, Frame(size_t(channels)));
    for (uint32_t f = 0; f < frames; f++)
        for (int c = 0; c < channels; c++)
            all[f][size_t(c)] = int16_t(int((f * 37 + uint32_t(c) * 1001) % 30001) - 15000);
    return all;
}

// Appends the low byte first, the byte order of RIFF, whatever the order of the machine.
void Put32(std::vector<uint8_t>* out, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        out->push_back(uint8_t(v >> (8 * i)));
}

// Takes an int so that header fields and signed samples share it. A negative sample comes out in
// two's complement: -2 becomes FE FF.
void Put16(std::vector<uint8_t>* out, int v)
{
    out->push_back(uint8_t(v));
    out->push_back(uint8_t(v >> 8));
}

// Lays the model out as a data chunk does, all channels of frame 0, then all of frame 1, so the
// result can be compared byte for byte with SavedSamples.
std::vector<uint8_t> Samples(const std::vector<Frame>& frames)
{
    std::vector<uint8_t> data;
    for (const Frame& frame : frames)
        for (int16_t s : frame)
            Put16(&data, s);
    return data;
}

// A plain RIFF WAVE file of 44,100 Hz 16-bit PCM.
std::vector<uint8_t> WaveFile(const std::vector<Frame>& frames, int channels)
{
    std::vector<uint8_t> data = Samples(frames);
    std::vector<uint8_t> file;
    file.insert(file.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the fmt chunk and 8
    // for the data chunk header make 36. For 1000 stereo frames the samples take 4000 bytes and
    // the field holds 4036.
    Put32(&file, uint32_t(36 + data.size()));
    file.insert(file.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(&file, 16);
    Put16(&file, 1);
    Put16(&file, channels);
    Put32(&file, 44100);
    // Bytes per second, then bytes per frame: 176400 and 4 for stereo. Both must agree with the
    // channel count and the 16 bits written below.
    Put32(&file, 44100u * 2u * uint32_t(channels));
    Put16(&file, 2 * channels);
    Put16(&file, 16);
    file.insert(file.end(), {'d', 'a', 't', 'a'});
    Put32(&file, uint32_t(data.size()));
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

// The stream is a local, so the editor has to hold its own samples once LoadFile returns. Begin
// comes after the write so that loading reads from the first byte.
bool LoadInto(SWaveEditor* editor, const std::vector<Frame>& frames, int channels)
{
    std::vector<uint8_t> file = WaveFile(frames, channels);
    SFileMem stream;
    stream.WriteData(file.data(), int(file.size()));
    stream.Begin();
    return editor->LoadFile(&stream);
}

// The data chunk of what the editor saves.
std::vector<uint8_t> SavedSamples(SWaveEditor* editor)
{
    // Returns an empty vector when the save fails or no data chunk turns up, which cannot equal
    // the samples of a model that has frames.
    SFileMem out;
    if (!editor->SaveFile(&out))
        return {};
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(out.GetData());
    int size = out.GetSize();
    // Starts behind the 12 bytes of RIFF, size and WAVE and steps from chunk to chunk, so other
    // chunks may stand before the data. It ends when fewer than 8 bytes, a chunk header, are left.
    for (int at = 12; at + 8 <= size;) {
        // The top byte is widened to unsigned before the shift, since shifting it as an int could
        // run into the sign bit.
        uint32_t length = bytes[at + 4] | (bytes[at + 5] << 8) | (bytes[at + 6] << 16) | (uint32_t(bytes[at + 7]) << 24);
        if (memcmp(bytes + at, "data", 4) == 0)
            return std::vector<uint8_t>(bytes + at + 8, bytes + at + 8 + length);
        at += 8 + int(length);
    }
    return {};
}

// Fills in the scan code beside the virtual key, so the event carries both as one from a keyboard
// does.
INPUT Key(WORD vk, bool up)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = WORD(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

// SendInput feeds the system's input queue, not a given window, so the editor must have the focus
// before this is called. The events go in as one batch, which keeps other input from slipping
// between them. Pumping afterwards lets the window handle the keys before the caller checks the
// result.
void SendKeys(std::vector<INPUT> inputs)
{
    SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
    realinput::Pump(120);
}

class SWaveEditorTest : public SdkTest {
protected:
    // The parent is made first because the editor is its child. Notifications are switched on for
    // the tests that count SWM_NOTIFY_PARENT, and the parent is brought to the foreground because
    // SendInput keys go to the foreground window's thread.
    void SetUp() override
    {
        SdkTest::SetUp();
        ASSERT_TRUE(parent.CreatePopup(40, 40, 520, 260, nullptr, WS_POPUP | WS_VISIBLE));
        RECT box = {0, 0, 500, 240};
        ASSERT_TRUE(editor.Create(WS_VISIBLE, 0, &box, parent.GetHandle(), 100));
        editor.SetNotifyParent(true);
        SetForegroundWindow(parent.GetHandle());
    }
    void TearDown() override
    {
        editor.Destroy();
        parent.Destroy();
        SdkTest::TearDown();
    }

    RecordingWnd parent;
    SWaveEditor editor;
};

TEST_F(SWaveEditorTest, SetSelectionKeepsWithinTheSound)
{
    ASSERT_TRUE(LoadInto(&editor, Pattern(1000, 2), 2));
    struct Case {
        uint32_t start, count;
        uint32_t wantStart, wantCount;
    };
    // Each case starts from the one before: a start past the end keeps the count.
    const Case cases[] = {
        {100, 50, 100, 50},     {900, 500, 900, 100},         {1200, 5, 1000, 100},
        {1000, 0, 1000, 0},     {0, 1000, 0, 1000},           {999, 0xFFFFFFFFu, 999, 1},
        {0xFFFFFFFFu, 3, 1000, 1},
    };
    // The order of the cases matters. {1200, 5} moves the start to 1000 but keeps the count of 100
    // left by {900, 500}, and the last case keeps the 1 left by the case before it. With 999 and
    // 0xFFFFFFFF a plain 32-bit start + count would wrap to 998, so the expected count of 1 also
    // covers overflow.
    for (const Case& c : cases) {
        editor.SetSelection(c.start, c.count);
        EXPECT_EQ(editor.GetSelStart(), c.wantStart) << c.start << "," << c.count;
        EXPECT_EQ(editor.GetSelCount(), c.wantCount) << c.start << "," << c.count;
    }
    EXPECT_EQ(editor.XToFrame(0), 0u);
    EXPECT_EQ(editor.XToFrame(editor.GetClientWidth()), 1000u);
    EXPECT_EQ(editor.FrameToX(1000), editor.GetClientWidth());
    EXPECT_EQ(editor.FrameToX(1001), -1);

    // This editor never gets a window, so both its width and its length would be zero divisors.
    SWaveEditor empty;
    EXPECT_EQ(empty.XToFrame(50), 0u) << "no sound, no window: no division";
    EXPECT_EQ(empty.FrameToX(0), -1);
    EXPECT_TRUE(empty.New(2));
    EXPECT_EQ(empty.FrameToX(0), 0) << "a sound of length 0";
    // A refused channel count also drops the sound New(2) had made, unlike a failed LoadFile,
    // which keeps the old one.
    EXPECT_FALSE(empty.New(3));
    EXPECT_FALSE(empty.HasSound());
}

// The same edits on the model and on the editor; the saved data must match
// after each.
TEST_F(SWaveEditorTest, EditsSaveTheBytesTheModelPredicts)
{
    std::vector<Frame> model = Pattern(1000, 2);
    ASSERT_TRUE(LoadInto(&editor, model, 2));
    int notes = parent.Count(SWM_NOTIFY_PARENT);

    editor.SetSelection(100, 50);
    ASSERT_TRUE(editor.DeleteSelection());
    // From here on the model has 950 frames, and later positions count in the shortened sound.
    // Each edit must be mirrored in the same order or all following comparisons fail.
    model.erase(model.begin() + 100, model.begin() + 150);
    EXPECT_EQ(editor.GetSelStart(), 100u);
    EXPECT_EQ(editor.GetSelCount(), 0u);
    EXPECT_TRUE(SavedSamples(&editor) == Samples(model)) << "delete";

    editor.SetChannel(1);
    editor.SetSelection(200, 60);
    ASSERT_TRUE(editor.MuteSelection());
    for (int f = 200; f < 260; f++)
        model[size_t(f)][1] = 0;
    EXPECT_TRUE(SavedSamples(&editor) == Samples(model)) << "mute of channel 1";

    // -1 selects all channels again. Without it the gain would reach only channel 1, while the
    // model scales both.
    editor.SetChannel(-1);
    editor.SetSelection(300, 100);
    ASSERT_TRUE(editor.AmplifySelection(1.5));
    // The cast drops the fraction toward zero: -14963 * 1.5 is -22444.5 and becomes -22444.
    // Rounding to nearest or downward could differ by one and fail the byte comparison.
    for (int f = 300; f < 400; f++)
        for (int16_t& s : model[size_t(f)])
            s = int16_t(int64_t(1.5 * double(s)));
    EXPECT_TRUE(SavedSamples(&editor) == Samples(model)) << "amplify 1.5";

    editor.SetSelection(10, 10);
    ASSERT_TRUE(editor.CopySelection());
    editor.SetSelection(500, 0);
    ASSERT_TRUE(editor.PasteSelection());
    // The frames are copied out first because vector::insert may not take a range from the vector
    // it inserts into.
    std::vector<Frame> copied(model.begin() + 10, model.begin() + 20);
    model.insert(model.begin() + 500, copied.begin(), copied.end());
    EXPECT_EQ(editor.GetSelStart(), 500u);
    EXPECT_EQ(editor.GetSelCount(), 10u) << "the pasted frames are selected";
    EXPECT_TRUE(SavedSamples(&editor) == Samples(model)) << "paste";

    editor.SetSelection(600, 100);
    editor.SetFocus();
    SendKeys({Key(VK_CONTROL, false), Key('R', false), Key('R', true), Key(VK_CONTROL, true)});
    // Whole frames change places, so each sample stays in its own channel. Reversing the raw
    // samples would swap left and right.
    std::reverse(model.begin() + 600, model.begin() + 700);
    EXPECT_TRUE(SavedSamples(&editor) == Samples(model)) << "Ctrl+R reverses the frames";
    EXPECT_GT(parent.Count(SWM_NOTIFY_PARENT), notes) << "Ctrl+R tells the parent";
    EXPECT_EQ(editor.GetSound()->GetLength(), uint32_t(model.size()));

    editor.SetSelection(5, 0);
    EXPECT_FALSE(editor.DeleteSelection()) << "nothing selected";
    EXPECT_FALSE(editor.AmplifySelection(2)) << "nothing selected";
    EXPECT_TRUE(SavedSamples(&editor) == Samples(model));
}

// Escape is held by a helper thread that keeps sending it down, as a held
// key repeats, for as long as the edits run.
TEST_F(SWaveEditorTest, EscapeHeldDuringAnEditLeavesTheSoundAsItWas)
{
    std::vector<Frame> model = Pattern(400000, 2);
    ASSERT_TRUE(LoadInto(&editor, model, 2));
    std::vector<uint8_t> before = SavedSamples(&editor);
    std::atomic<bool> holding(true);
    // The thread uses holding by reference and must be joined before the test returns. That is why
    // the edits' results are kept in bools and checked only after the join: a failing ASSERT in
    // between would return with a joinable std::thread, whose destructor ends the program.
    std::thread holder([&] {
        while (holding) {
            INPUT down = Key(VK_ESCAPE, false);
            SendInput(1, &down, sizeof down);
            Sleep(1);
        }
        // The key state is system-wide, so without this release Escape would still count as down
        // in the edit at the end and in later tests.
        INPUT up = Key(VK_ESCAPE, true);
        SendInput(1, &up, sizeof up);
    });
    // Gives the helper time to get Escape down before the first edit starts.
    realinput::Pump(100);
    editor.SelectAll();
    bool amplified = editor.AmplifySelection(1.5);
    editor.SetSelection(1000, 5000);
    bool deleted = editor.DeleteSelection();
    holding = false;
    holder.join();
    // Works off the Escape messages still queued, so that they do not reach the edit that is
    // expected to succeed.
    realinput::Pump(200);
    EXPECT_FALSE(amplified);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(editor.GetSound()->GetLength(), 400000u);
    EXPECT_EQ(editor.GetSelCount(), 5000u) << "the selection stays too";
    EXPECT_TRUE(SavedSamples(&editor) == before) << "not one byte changed";
    EXPECT_TRUE(editor.AmplifySelection(1.5)) << "once Escape is up the same edit runs";
    EXPECT_FALSE(SavedSamples(&editor) == before);
}

TEST_F(SWaveEditorTest, TheClipboardIsSharedAndKeepsItsFormat)
{
    RECT box = {0, 0, 200, 100};
    SWaveEditor mono;
    ASSERT_TRUE(mono.Create(WS_VISIBLE, 0, &box, parent.GetHandle(), 101));
    ASSERT_TRUE(LoadInto(&mono, Pattern(100, 1), 1));
    std::vector<Frame> stereo = Pattern(200, 2);
    ASSERT_TRUE(LoadInto(&editor, stereo, 2));
    std::vector<uint8_t> before = SavedSamples(&editor);

    mono.SetSelection(0, 20);
    ASSERT_TRUE(mono.CopySelection());
    editor.SetSelection(50, 0);
    EXPECT_FALSE(editor.PasteSelection()) << "mono frames into a stereo sound";
    EXPECT_TRUE(SavedSamples(&editor) == before);

    // One channel of the stereo sound takes mono data.
    editor.SetChannel(0);
    // Nothing is copied again, so this also shows that the refused paste left the clipboard alone.
    // The 20 frames lengthen the whole sound, from 200 to 220, though only one channel takes the
    // data.
    ASSERT_TRUE(editor.PasteSelection());
    EXPECT_EQ(editor.GetSound()->GetLength(), 220u);
    EXPECT_EQ(editor.GetSelCount(), 20u);

    editor.SetChannel(-1);
    editor.SetSelection(0, 10);
    ASSERT_TRUE(editor.CopySelection());
    SWaveEditor other;
    ASSERT_TRUE(other.Create(WS_VISIBLE, 0, &box, parent.GetHandle(), 102));
    ASSERT_TRUE(LoadInto(&other, Pattern(30, 2), 2));
    // Frame 30 is the end of the sound, so the 10 frames are appended and make 40.
    other.SetSelection(30, 0);
    ASSERT_TRUE(other.PasteSelection()) << "another editor pastes what this one copied";
    EXPECT_EQ(other.GetSound()->GetLength(), 40u);
    mono.Destroy();
    other.Destroy();
}

TEST_F(SWaveEditorTest, KeysChooseChannelsAndMoveTheCaret)
{
    ASSERT_TRUE(LoadInto(&editor, Pattern(5000, 2), 2));
    editor.SetFocus();
    // Keypad digits count channels from 1 and GetChannel from 0, so keypad 2 gives channel 1.
    SendKeys({Key(VK_NUMPAD2, false), Key(VK_NUMPAD2, true)});
    EXPECT_EQ(editor.GetChannel(), 1);
    SendKeys({Key(VK_NUMPAD2, false), Key(VK_NUMPAD2, true)});
    EXPECT_EQ(editor.GetChannel(), -1) << "the selected channel again: all channels";
    SendKeys({Key(VK_CONTROL, false), Key(VK_NUMPAD2, false), Key(VK_NUMPAD2, true), Key(VK_CONTROL, true)});
    ASSERT_EQ(editor.GetMutedChannels().GetCount(), 1);
    EXPECT_EQ(editor.GetMutedChannels().Get(0), 1);
    SendKeys({Key(VK_CONTROL, false), Key(VK_NUMPAD0, false), Key(VK_NUMPAD0, true), Key(VK_CONTROL, true)});
    EXPECT_EQ(editor.GetMutedChannels().GetCount(), 0) << "Ctrl+keypad 0 empties the muted list";
    SendKeys({Key(VK_UP, false), Key(VK_UP, true)});
    EXPECT_EQ(editor.GetChannel(), 1) << "up from all channels: the last";
    SendKeys({Key(VK_DOWN, false), Key(VK_DOWN, true)});
    EXPECT_EQ(editor.GetChannel(), -1) << "down after the last: all channels";

    // One arrow key moves by the frames under one pixel, rounded down. The client area is at most
    // 500 wide, so the step is at least 10 and Shift+Left from frame 3 has to stop at 0, leaving
    // frames 0 to 2 selected.
    uint32_t step = 5000 / uint32_t(editor.GetClientWidth());
    editor.SetSelection(3, 0);
    SendKeys({Key(VK_SHIFT, false), Key(VK_LEFT, false), Key(VK_LEFT, true), Key(VK_SHIFT, true)});
    EXPECT_EQ(editor.GetSelStart(), 0u) << "Shift+Left stops at frame 0";
    EXPECT_EQ(editor.GetSelCount(), 3u);
    SendKeys({Key(VK_END, false), Key(VK_END, true)});
    EXPECT_EQ(editor.GetSelStart(), 5000u);
    SendKeys({Key(VK_LEFT, false), Key(VK_LEFT, true)});
    EXPECT_EQ(editor.GetSelStart(), 5000u - step);
    SendKeys({Key(VK_HOME, false), Key(VK_HOME, true)});
    EXPECT_EQ(editor.GetSelStart(), 0u);
    // The window's command keys read the modifier as it is now: held across the key.
    SendKeys({Key(VK_CONTROL, false)});
    SendKeys({Key('A', false), Key('A', true)});
    SendKeys({Key(VK_CONTROL, true)});
    EXPECT_EQ(editor.GetSelCount(), 5000u) << "Ctrl+A selects all";

    // No sound device here: the wheel has no buffer to speed up and does nothing.
    int notes = parent.Count(SWM_NOTIFY_PARENT);
    // One wheel notch in the high word, with no keys or buttons in the low word.
    editor.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(parent.Count(SWM_NOTIFY_PARENT), notes);
    editor.Play();
    editor.Stop();
}

TEST_F(SWaveEditorTest, AFailedLoadKeepsTheSound)
{
    ASSERT_TRUE(LoadInto(&editor, Pattern(300, 2), 2));
    SFileMem junk;
    // The RIFF and WAVE marks are right, so the load must fail further in: "not " stands where a
    // chunk name belongs, and the four bytes after it give a length far beyond the 22 bytes here.
    junk.WriteData("RIFF....WAVEnot a wave", 22);
    junk.Begin();
    EXPECT_FALSE(editor.LoadFile(&junk));
    EXPECT_FALSE(editor.LoadFile(nullptr));
    EXPECT_EQ(editor.GetSound()->GetLength(), 300u);
}

TEST_F(SWaveEditorTest, ButtonsReachTheParent)
{
    class Parent : public RecordingWnd {
    public:
        LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
        {
            // The code is copied out while the message is being handled, so the test does not need
            // the record afterwards.
            if (msg == SWaveEditor::NOTIFY_BUTTON && lParam)
                codes.push_back(reinterpret_cast<const MouseEventRecord*>(lParam)->code);
            return RecordingWnd::OnMessage(msg, wParam, lParam);
        }
        std::vector<int> codes;
    } owner;
    ASSERT_TRUE(owner.CreatePopup(40, 320, 300, 120, nullptr, WS_POPUP | WS_VISIBLE));
    SWaveEditor child;
    RECT box = {0, 0, 280, 100};
    ASSERT_TRUE(child.Create(WS_VISIBLE, 0, &box, owner.GetHandle(), 1));
    child.EnableMenu(false);
    // SendMessage returns only after the child has handled the press, so no pumping is needed
    // before the codes are checked.
    child.SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(10, 10));
    ASSERT_FALSE(owner.codes.empty());
    EXPECT_EQ(owner.codes.back(), 12) << "a right press without menu still tells the parent";
    child.Destroy();
    owner.Destroy();
}

}  // namespace
