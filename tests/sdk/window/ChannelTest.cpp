// The window data channel between two windows: texts, values and blocks,
// refused lengths, and senders that lie about their length.
#include "ByteMutation.h"
#include "RecordingWnd.h"
#include "SdkFixture.h"
#include "WindowChannel.h"

#include <psapi.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Receiver fills these from real messages and the seeded test builds them from its model. Both use
// brace lists, so the order of the members matters.
struct Block {
    WPARAM code;
    int length;
    int64_t endValue;
    std::string data;  // the whole data area, up to the final zero group
};

// Keeps a copy of every block it receives: the block lives only during the send.
struct Receiver : RecordingWnd {
    std::vector<Block> blocks;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == SWM_CHANNEL_BLOCK) {
            const void* block = reinterpret_cast<const void*>(lParam);
            int length = ChannelBlockLength(block);
            // Rounds down to whole groups of four and adds one more, so at least one zero byte
            // follows the data. Length 4 gives 8, length 5 gives 8 and length 9 gives 12.
            size_t room = static_cast<size_t>(length - length % 4 + 4);
            blocks.push_back({wParam, length, ChannelBlockEndValue(block),
                              std::string(reinterpret_cast<const char*>(ChannelBlockData(block)), room)});
        }
        return RecordingWnd::OnMessage(msg, wParam, lParam);
    }
};

LRESULT Send(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return SendMessageA(wnd, msg, wParam, lParam);
}

// The worker writes sent just before it returns, and the tests read it after waiting for the
// thread.
struct ThreadArgs {
    HWND target;
    bool sent;
};

DWORD WINAPI SendFromThread(void* param)
{
    ThreadArgs* args = static_cast<ThreadArgs*>(param);
    args->sent = SendChannelText("from another thread", args->target, 77, 5);
    return 0;
}

}  // namespace

using ChannelTest = SdkTest;

// Checks the wire form as well as the delivered block. "abc" travels with its terminator, so the
// length is 4 and exactly one group is sent; the data area then holds that group and a zero group,
// 8 bytes in all.
TEST_F(ChannelTest, TextAndValueArrive)
{
    Receiver receiver;
    ASSERT_TRUE(receiver.CreatePopup());
    ASSERT_TRUE(SendChannelText("abc", receiver.GetHandle(), 17, -1));
    ASSERT_EQ(receiver.blocks.size(), 1u);
    const Block& text = receiver.blocks[0];
    EXPECT_EQ(text.code, 17u);
    EXPECT_EQ(text.length, 4);
    EXPECT_EQ(text.endValue, -1) << "sign-extended";
    EXPECT_EQ(text.data, std::string("abc\0\0\0\0\0", 8));
    const SeenMessage* group = receiver.Last(SWM_CHANNEL_GROUP);
    ASSERT_NE(group, nullptr);
    // The cast keeps the low 32 bits, so the comparison does not depend on how the group was
    // widened to LPARAM. The bytes 'a', 'b', 'c' and 0 read as 0x61, 0x62, 0x63 and 0x00 from the
    // top down.
    EXPECT_EQ(static_cast<DWORD>(group->lParam), 0x61626300u) << "first byte most significant";

    ASSERT_TRUE(SendChannelValue(receiver.GetHandle(), 3, 99));
    const SeenMessage* value = receiver.Last(SWM_CHANNEL_VALUE);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->wParam, 3u);
    EXPECT_EQ(value->lParam, 99);
    EXPECT_FALSE(SendChannelValue(nullptr, 3, 99));
    EXPECT_FALSE(SendChannelText("x", nullptr, 1, 0));
}

TEST_F(ChannelTest, BlocksOfEveryRemainder)
{
    Receiver receiver;
    ASSERT_TRUE(receiver.CreatePopup());
    const char bytes[] = "\x01\x02\x03\x04\x05\x06\x07\x08\x09";
    // Lengths 1 to 9 meet each remainder of division by four at least twice, with both a partial
    // and a full last group.
    for (int length = 1; length <= 9; length++) {
        receiver.blocks.clear();
        ASSERT_TRUE(SendChannelData(receiver.GetHandle(), 5, bytes, length, 1234));
        ASSERT_EQ(receiver.blocks.size(), 1u) << "length " << length;
        const Block& block = receiver.blocks[0];
        EXPECT_EQ(block.length, length);
        EXPECT_EQ(block.endValue, 1234);
        EXPECT_EQ(block.data.substr(0, static_cast<size_t>(length)), std::string(bytes, static_cast<size_t>(length)));
        // Searches from the end of the data to the end of the copied room. For length 9 that is
        // bytes 9 to 11 of 12, and npos means they are all zero.
        EXPECT_EQ(block.data.find_first_not_of('\0', static_cast<size_t>(length)), std::string::npos)
            << "zero after the data, length " << length;
    }
}

TEST_F(ChannelTest, RefusedLengths)
{
    Receiver receiver;
    ASSERT_TRUE(receiver.CreatePopup());
    HWND wnd = receiver.GetHandle();
    // Covers zero, negative values, the first length above the maximum and the largest positive
    // int. Zero can serve as the refusal answer because accepted transfers are numbered from 1.
    const LPARAM refused[] = {0, -1, -4096, kChannelMaxLength + 1, static_cast<LPARAM>(0x7FFFFFFF)};
    for (LPARAM length : refused)
        EXPECT_EQ(Send(wnd, SWM_CHANNEL_BEGIN, 1, length), 0) << "length " << length;
    EXPECT_EQ(receiver.Count(SWM_CHANNEL_BEGIN), 0) << "the begin never reaches OnMessage";
    EXPECT_FALSE(SendChannelData(wnd, 1, "", 0, 0));
    // Had a refused begin used up a slot, this answer would be 2 or more.
    EXPECT_EQ(Send(wnd, SWM_CHANNEL_BEGIN, 1, 1), 1) << "the first slot is still free";
}

TEST_F(ChannelTest, LyingSenderStaysInsideTheBlock)
{
    Receiver receiver;
    ASSERT_TRUE(receiver.CreatePopup());
    HWND wnd = receiver.GetHandle();
    // Announces 5 bytes, then sends four groups of 'x' and no terminator.
    LRESULT handle = Send(wnd, SWM_CHANNEL_BEGIN, 8, 5);
    ASSERT_EQ(handle, 1);
    // Sixteen bytes arrive for five announced. The first group fills four, only one byte of the
    // second is kept, and the last three bytes of the 8-byte data area must still be zero.
    for (int i = 0; i < 4; i++)
        Send(wnd, SWM_CHANNEL_GROUP, static_cast<WPARAM>(handle), 0x78787878);
    // Handle 7 was never given out, so its group and its end must neither deliver a block nor
    // disturb the open transfer.
    Send(wnd, SWM_CHANNEL_GROUP, 7, 0x41414141);  // no such transfer
    Send(wnd, SWM_CHANNEL_END, 7, 0);
    Send(wnd, SWM_CHANNEL_END, static_cast<WPARAM>(handle), 0);
    ASSERT_EQ(receiver.blocks.size(), 1u);
    EXPECT_EQ(receiver.blocks[0].data, std::string("xxxxx\0\0\0", 8))
        << "groups past the length are dropped and the text stays terminated";
    Send(wnd, SWM_CHANNEL_END, static_cast<WPARAM>(handle), 0);
    EXPECT_EQ(receiver.blocks.size(), 1u) << "an ended transfer ends once";
}

// Two transfers to one window are kept apart by the handle that begin returns. Blocks are
// delivered in the order of their ends, not of their begins, so code 2 comes first here.
TEST_F(ChannelTest, InterleavedAndAbandonedTransfers)
{
    Receiver receiver;
    ASSERT_TRUE(receiver.CreatePopup());
    HWND wnd = receiver.GetHandle();
    LRESULT first = Send(wnd, SWM_CHANNEL_BEGIN, 1, 4);
    LRESULT second = Send(wnd, SWM_CHANNEL_BEGIN, 2, 4);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    Send(wnd, SWM_CHANNEL_GROUP, static_cast<WPARAM>(second), 0x42424242);
    Send(wnd, SWM_CHANNEL_GROUP, static_cast<WPARAM>(first), 0x41414141);
    Send(wnd, SWM_CHANNEL_END, static_cast<WPARAM>(second), 0);
    Send(wnd, SWM_CHANNEL_END, static_cast<WPARAM>(first), 0);
    ASSERT_EQ(receiver.blocks.size(), 2u);
    EXPECT_EQ(receiver.blocks[0].code, 2u);
    EXPECT_EQ(receiver.blocks[0].data.substr(0, 4), "BBBB");
    EXPECT_EQ(receiver.blocks[1].data.substr(0, 4), "AAAA");

    // Both earlier transfers have ended, so their slots are free and numbering starts at 1 again.
    // This transfer is left open on purpose, which pushes the next begin to slot 2.
    EXPECT_EQ(Send(wnd, SWM_CHANNEL_BEGIN, 1, 4), 1) << "slots are reused lowest first";
    EXPECT_EQ(Send(wnd, SWM_CHANNEL_BEGIN, 1, 4), 2) << "slot 1 is still taken by the abandoned transfer";
    // The destructor frees the two open blocks.
}

// SendMessage from another thread blocks the sender until the thread that owns the window handles
// the message. The test must therefore keep pumping while it waits, or both threads would stand
// still.
TEST_F(ChannelTest, FromAnotherThread)
{
    Receiver receiver;
    ASSERT_TRUE(receiver.CreatePopup());
    ThreadArgs args = {receiver.GetHandle(), false};
    HANDLE thread = CreateThread(nullptr, 0, SendFromThread, &args, 0, nullptr);
    // Cross-thread sends are handled while this thread waits for messages.
    while (MsgWaitForMultipleObjects(1, &thread, FALSE, 5000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1)
        Pump();
    CloseHandle(thread);
    EXPECT_TRUE(args.sent);
    ASSERT_EQ(receiver.blocks.size(), 1u);
    EXPECT_STREQ(receiver.blocks[0].data.c_str(), "from another thread");
}

// ---------------------------------------------------------------- limits

namespace {

// Shortened limits for one test, the former ones back afterwards.
class ScopedChannelLimits {
public:
    // SetChannelLimits returns the limits it replaces, and those are what the destructor puts
    // back. Declare this before the receiver: locals are destroyed in reverse order, so the window
    // is then gone before the limits change back.
    ScopedChannelLimits(int maxOpen, size_t maxMemory, DWORD idle)
        : m_previous(SetChannelLimits({maxOpen, maxMemory, idle}))
    {
    }
    ~ScopedChannelLimits() { SetChannelLimits(m_previous); }

private:
    ChannelLimits m_previous;
};

// The process's committed private memory.
size_t CommittedBytes()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters)))
        return 0;
    return counters.PagefileUsage;
}

// A second sender: opens transfers of 64 MB and abandons them after a few
// groups each, as a careless or hostile program would.
struct Flood {
    HWND target;
    int begins;
    int groupsEach;
    std::vector<LRESULT> answers;
};

DWORD WINAPI FloodFromThread(void* param)
{
    Flood* flood = static_cast<Flood*>(param);
    for (int i = 0; i < flood->begins; i++) {
        LRESULT handle = SendMessageA(flood->target, SWM_CHANNEL_BEGIN, 9, kChannelMaxLength);
        flood->answers.push_back(handle);
        // A refused begin has no handle to send groups to, so the loop is skipped for it.
        for (int g = 0; handle && g < flood->groupsEach; g++)
            SendMessageA(flood->target, SWM_CHANNEL_GROUP, static_cast<WPARAM>(handle), 0x46464646);
    }
    return 0;
}

// Runs the routine on a second thread and pumps this thread's messages meanwhile, because the
// routine's sends cannot return until the windows here have handled them. The 30 second timeout
// starts afresh after each batch of input.
void RunThread(LPTHREAD_START_ROUTINE routine, void* param)
{
    HANDLE thread = CreateThread(nullptr, 0, routine, param, 0, nullptr);
    while (MsgWaitForMultipleObjects(1, &thread, FALSE, 30000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1)
        SdkTest::Pump();
    CloseHandle(thread);
}

// Keeps handling messages for the given time instead of sleeping. The unsigned difference stays
// right when the tick counter wraps, and the 20 ms wait bounds how long a quiet queue delays the
// next look at the clock.
void PumpFor(DWORD milliseconds)
{
    DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        SdkTest::Pump();
    }
}

}  // namespace

TEST_F(ChannelTest, AFloodOfBeginsIsBoundedAndDroppedWhenIdle)
{
    // Four open transfers and 1500 ms of idle time. The flood and the checks after it count on the
    // four still being open, so they have to finish within the idle limit.
    ScopedChannelLimits limits(4, kChannelMaxMemory, 1500);
    Receiver receiver;
    ASSERT_TRUE(receiver.CreatePopup());
    size_t before = CommittedBytes();

    // 200 begins with 100 groups for each accepted one. Each group carries four bytes, which is
    // where the 400 bytes per block come from.
    Flood flood = {receiver.GetHandle(), 200, 100, {}};
    RunThread(FloodFromThread, &flood);
    ASSERT_EQ(flood.answers.size(), 200u);
    int accepted = 0;
    for (LRESULT answer : flood.answers)
        accepted += answer ? 1 : 0;
    EXPECT_EQ(accepted, 4) << "the begins beyond the open transfers allowed are answered 0";
    // The first four begins get handles 1 to 4 in order, so the 196 refusals all come after them.
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(flood.answers[size_t(i)], i + 1);
    // Four blocks of 400 bytes so far, in pages: not four of 64 MB.
    EXPECT_GT(ChannelMemoryInUse(), 0u);
    EXPECT_LE(ChannelMemoryInUse(), 4u * 8192u);
    size_t after = CommittedBytes();
    EXPECT_LT(after - before, kChannelMaxMemory / 4) << "committed before " << before << ", after " << after;
    EXPECT_FALSE(SendChannelText("too soon", receiver.GetHandle(), 1, 0)) << "the window is still full";

    // Waits a full second past the 1500 ms limit, so a drop that comes a little late still counts.
    PumpFor(2500);
    EXPECT_EQ(ChannelMemoryInUse(), 0u) << "abandoned transfers are freed after the idle limit";
    EXPECT_TRUE(receiver.blocks.empty());
    ThreadArgs args = {receiver.GetHandle(), false};
    RunThread(SendFromThread, &args);
    EXPECT_TRUE(args.sent);
    ASSERT_EQ(receiver.blocks.size(), 1u);
    EXPECT_STREQ(receiver.blocks[0].data.c_str(), "from another thread");
    // The four abandoned transfers never sent an end and the refused text never got that far, so
    // the single end belongs to the text from the second thread.
    EXPECT_EQ(receiver.Count(SWM_CHANNEL_END), 1) << "only the last transfer ended";
}

TEST_F(ChannelTest, MemoryOfAllTransfersIsCapped)
{
    // 64 KB holds one block of 40000 bytes but not two, which would need 80000.
    const size_t cap = 64 * 1024;
    ScopedChannelLimits limits(8, cap, 60000);
    Receiver receiver;
    ASSERT_TRUE(receiver.CreatePopup());
    HWND wnd = receiver.GetHandle();
    std::string big(40000, 'a');
    // The letters repeat every 26 bytes while groups carry 4, so a lost, doubled or swapped group
    // changes the text that arrives.
    for (size_t i = 0; i < big.size(); i++)
        big[i] = char('a' + i % 26);

    // The data area also needs its final zero group, so a length equal to the cap is already too
    // much.
    EXPECT_EQ(Send(wnd, SWM_CHANNEL_BEGIN, 1, static_cast<LPARAM>(cap)), 0) << "a block that can never fit";
    // Two transfers that fit one at a time: the one whose block would grow
    // past the cap is dropped, the other arrives whole.
    LRESULT first = Send(wnd, SWM_CHANNEL_BEGIN, 1, 40000);
    LRESULT second = Send(wnd, SWM_CHANNEL_BEGIN, 2, 40000);
    ASSERT_EQ(first, 1);
    ASSERT_EQ(second, 2);
    // The first transfer is sent in full, then the second grows until the cap stops it. Its
    // remaining groups go to a handle that is no longer open and must have no effect.
    for (LRESULT handle : {first, second}) {
        for (size_t at = 0; at < big.size(); at += 4) {
            // Packs four characters with the first in the top byte, the order the channel expects:
            // "abcd" becomes 0x61626364. The size of 40000 is a multiple of four, so at + 3 stays
            // inside the string.
            DWORD group = DWORD(BYTE(big[at])) << 24 | DWORD(BYTE(big[at + 1])) << 16 |
                          DWORD(BYTE(big[at + 2])) << 8 | DWORD(BYTE(big[at + 3]));
            Send(wnd, SWM_CHANNEL_GROUP, static_cast<WPARAM>(handle), static_cast<LPARAM>(group));
            ASSERT_LE(ChannelMemoryInUse(), cap);
        }
    }
    EXPECT_EQ(Send(wnd, SWM_CHANNEL_BEGIN, 3, 40000), 0) << "no room left for another block";
    // The second transfer was dropped, so its end delivers nothing and the only block is the one
    // with code 1.
    Send(wnd, SWM_CHANNEL_END, static_cast<WPARAM>(second), 0);
    Send(wnd, SWM_CHANNEL_END, static_cast<WPARAM>(first), 0);
    ASSERT_EQ(receiver.blocks.size(), 1u);
    EXPECT_EQ(receiver.blocks[0].code, 1u);
    EXPECT_EQ(receiver.blocks[0].data.substr(0, big.size()), big);
    EXPECT_EQ(ChannelMemoryInUse(), 0u);
    EXPECT_TRUE(SendChannelData(wnd, 4, big.data(), 40000, 7)) << "room again";
    EXPECT_EQ(receiver.blocks.size(), 2u);
}

// Seeded sequences of begin, group and end messages with odd handles,
// lengths and values: every block delivered holds exactly what a model of
// the transfers expects, and nothing stays held once the window is gone.
TEST_F(ChannelTest, SeededMessageSequencesDeliverWhatTheModelExpects)
{
    // What the test expects of one open transfer. The entry is made when a begin is accepted,
    // collects bytes from groups and leaves the map when its end is sent.
    struct Model {
        WPARAM code;
        int length;
        std::string bytes;
    };
    // Short lengths with different remainders are mixed with the maximum and with lengths that
    // must be refused. An index into this table is drawn for each begin.
    const LPARAM lengths[] = {1, 2, 3, 4, 5, 7, 8, 13, 0, -1, -5, kChannelMaxLength, kChannelMaxLength + 1,
                              static_cast<LPARAM>(0x80000000u)};
    // The fixed seed makes each run send the same sequence, so a failing round can be repeated.
    MutationRandom random(62106);
    for (int round = 0; round < 12 && !HasFailure(); round++) {
        Receiver receiver;
        ASSERT_TRUE(receiver.CreatePopup());
        HWND wnd = receiver.GetHandle();
        std::map<LRESULT, Model> open;
        std::vector<Block> expected;
        for (int step = 0; step < 300; step++) {
            // Of ten values, two begin a transfer, seven send a group and one ends a transfer.
            // Groups outnumber ends, so many transfers fill up before they are delivered.
            int kind = random.Below(10);
            // Handles are drawn without looking at what is open, so many groups and ends name no
            // transfer and must be ignored. Zero is among them and never matches, since it is
            // never stored.
            WPARAM handle = static_cast<WPARAM>(random.Below(12));
            if (kind < 2) {
                LPARAM length = lengths[random.Below(int(sizeof lengths / sizeof lengths[0]))];
                WPARAM code = static_cast<WPARAM>(random.Next());
                LRESULT answer = Send(wnd, SWM_CHANNEL_BEGIN, code, length);
                // The model takes the window's answer as given. It checks what is delivered, not
                // whether a begin should have been accepted.
                if (answer)
                    open[answer] = {code, int(length), ""};
            } else if (kind < 9) {
                DWORD group = random.Next();
                Send(wnd, SWM_CHANNEL_GROUP, handle, static_cast<LPARAM>(group));
                auto it = open.find(static_cast<LRESULT>(handle));
                // Whole groups are added until the length is reached, so the model may run up to
                // three bytes over; the cut to m.length below removes them. Length 5 collects 8
                // bytes and keeps 5.
                if (it != open.end() && int(it->second.bytes.size()) < it->second.length)
                    for (int i = 0; i < 4; i++)
                        it->second.bytes += char(group >> (24 - 8 * i));
            } else {
                // Goes through int32_t so that a value with its top bit set is sign-extended to
                // LPARAM, matching the 64-bit end value of the block.
                LPARAM value = static_cast<LPARAM>(static_cast<int32_t>(random.Next()));
                Send(wnd, SWM_CHANNEL_END, handle, value);
                auto it = open.find(static_cast<LRESULT>(handle));
                if (it != open.end()) {
                    const Model& m = it->second;
                    // A transfer ended early still has its announced length, with zeros for the
                    // bytes that never came. Length 13 after one group gives 4 bytes of data and
                    // 12 zeros, 16 in all.
                    size_t room = size_t(m.length - m.length % 4 + 4);
                    std::string data = m.bytes.substr(0, size_t(m.length));
                    data.resize(room, '\0');
                    expected.push_back({m.code, m.length, value, data});
                    open.erase(it);
                }
            }
        }
        // An assertion, because the loop below indexes both lists by the expected count.
        ASSERT_EQ(receiver.blocks.size(), expected.size()) << "round " << round;
        for (size_t i = 0; i < expected.size(); i++) {
            EXPECT_EQ(receiver.blocks[i].code, expected[i].code) << "round " << round << " block " << i;
            EXPECT_EQ(receiver.blocks[i].length, expected[i].length) << "round " << round << " block " << i;
            EXPECT_EQ(receiver.blocks[i].endValue, expected[i].endValue) << "round " << round;
            EXPECT_EQ(receiver.blocks[i].data, expected[i].data) << "round " << round << " block " << i;
        }
        EXPECT_LE(int(open.size()), kChannelMaxOpen) << "round " << round;
    }
    // The receiver is local to a round, so all windows are destroyed by now, including those with
    // transfers still open.
    EXPECT_EQ(ChannelMemoryInUse(), 0u) << "destroyed windows free their open transfers";
}
