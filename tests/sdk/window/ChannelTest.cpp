// The window data channel between two windows: texts, values and blocks,
// refused lengths, and senders that lie about their length.
#include "RecordingWnd.h"
#include "SdkFixture.h"
#include "WindowChannel.h"

#include <string>

namespace {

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
    for (int length = 1; length <= 9; length++) {
        receiver.blocks.clear();
        ASSERT_TRUE(SendChannelData(receiver.GetHandle(), 5, bytes, length, 1234));
        ASSERT_EQ(receiver.blocks.size(), 1u) << "length " << length;
        const Block& block = receiver.blocks[0];
        EXPECT_EQ(block.length, length);
        EXPECT_EQ(block.endValue, 1234);
        EXPECT_EQ(block.data.substr(0, static_cast<size_t>(length)), std::string(bytes, static_cast<size_t>(length)));
        EXPECT_EQ(block.data.find_first_not_of('\0', static_cast<size_t>(length)), std::string::npos)
            << "zero after the data, length " << length;
    }
}

TEST_F(ChannelTest, RefusedLengths)
{
    Receiver receiver;
    ASSERT_TRUE(receiver.CreatePopup());
    HWND wnd = receiver.GetHandle();
    const LPARAM refused[] = {0, -1, -4096, kChannelMaxLength + 1, static_cast<LPARAM>(0x7FFFFFFF)};
    for (LPARAM length : refused)
        EXPECT_EQ(Send(wnd, SWM_CHANNEL_BEGIN, 1, length), 0) << "length " << length;
    EXPECT_EQ(receiver.Count(SWM_CHANNEL_BEGIN), 0) << "the begin never reaches OnMessage";
    EXPECT_FALSE(SendChannelData(wnd, 1, "", 0, 0));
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
    for (int i = 0; i < 4; i++)
        Send(wnd, SWM_CHANNEL_GROUP, static_cast<WPARAM>(handle), 0x78787878);
    Send(wnd, SWM_CHANNEL_GROUP, 7, 0x41414141);  // no such transfer
    Send(wnd, SWM_CHANNEL_END, 7, 0);
    Send(wnd, SWM_CHANNEL_END, static_cast<WPARAM>(handle), 0);
    ASSERT_EQ(receiver.blocks.size(), 1u);
    EXPECT_EQ(receiver.blocks[0].data, std::string("xxxxx\0\0\0", 8))
        << "groups past the length are dropped and the text stays terminated";
    Send(wnd, SWM_CHANNEL_END, static_cast<WPARAM>(handle), 0);
    EXPECT_EQ(receiver.blocks.size(), 1u) << "an ended transfer ends once";
}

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

    EXPECT_EQ(Send(wnd, SWM_CHANNEL_BEGIN, 1, 4), 1) << "slots are reused lowest first";
    EXPECT_EQ(Send(wnd, SWM_CHANNEL_BEGIN, 1, 4), 2) << "slot 1 is still taken by the abandoned transfer";
    // The destructor frees the two open blocks.
}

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
