// The receiver of the window data channel, built into every SWnd's
// pre-handler, and the three sender functions.
#include "SWnd.h"
#include "WindowChannel.h"

#include <cstring>

namespace {

// Room for n data bytes rounded up to whole groups, plus one zero group that
// keeps a text sent without its NUL terminated inside the block.
size_t ChannelDataRoom(int length)
{
    return static_cast<size_t>(length) - static_cast<size_t>(length % 4) + 4;
}

}  // namespace

bool SendChannelValue(HWND window, WPARAM code, LPARAM value)
{
    if (!window)
        return false;
    SendMessageA(window, SWM_CHANNEL_VALUE, code, value);
    return true;
}

bool SendChannelData(HWND window, WPARAM code, const void* data, int length, LPARAM endValue)
{
    if (!window || length < 0 || (length > 0 && !data))
        return false;
    LRESULT handle = SendMessageA(window, SWM_CHANNEL_BEGIN, code, length);
    if (handle == 0)
        return false;
    const BYTE* bytes = static_cast<const BYTE*>(data);
    for (int at = 0; at < length; at += 4) {
        DWORD group = 0;
        for (int i = 0; i < 4; i++)
            group = (group << 8) | (at + i < length ? bytes[at + i] : 0);
        SendMessageA(window, SWM_CHANNEL_GROUP, static_cast<WPARAM>(handle), static_cast<LPARAM>(group));
    }
    SendMessageA(window, SWM_CHANNEL_END, static_cast<WPARAM>(handle), endValue);
    return true;
}

bool SendChannelText(const char* text, HWND window, WPARAM code, LPARAM endValue)
{
    if (!text)
        text = "";
    size_t length = strlen(text) + 1;
    if (length > static_cast<size_t>(kChannelMaxLength))
        return false;
    return SendChannelData(window, code, text, static_cast<int>(length), endValue);
}

int ChannelBlockLength(const void* block)
{
    int32_t length;
    memcpy(&length, block, sizeof(length));
    return length;
}

int64_t ChannelBlockEndValue(const void* block)
{
    int64_t value;
    memcpy(&value, static_cast<const BYTE*>(block) + 4, sizeof(value));
    return value;
}

const BYTE* ChannelBlockData(const void* block)
{
    return static_cast<const BYTE*>(block) + kChannelHeader;
}

// ---------------------------------------------------------------- receiver

bool SWnd::PreChannel(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (msg == SWM_CHANNEL_BEGIN) {
        // The length travels in a pointer-sized parameter from a sender we do
        // not trust: anything but 1 .. 64 MB is refused.
        *result = 0;
        if (lParam <= 0 || lParam > kChannelMaxLength)
            return false;
        int length = static_cast<int>(lParam);
        size_t size = kChannelHeader + ChannelDataRoom(length);
        BYTE* block = static_cast<BYTE*>(calloc(size, 1));
        if (!block)
            return false;
        int32_t length32 = length;
        memcpy(block, &length32, sizeof(length32));
        int slot = 0;
        while (slot < m_channelBlocks.GetCount() &&
               (m_channelBlocks.Get(slot) || m_channelPositions.Get(slot)))
            slot++;
        if (slot == m_channelBlocks.GetCount()) {
            m_channelBlocks.Add(nullptr);
            m_channelLengths.Add(0);
            m_channelPositions.Add(0);
            m_channelCodes.Add(0);
        }
        m_channelBlocks.Set(slot, block);
        m_channelLengths.Set(slot, length);
        m_channelPositions.Set(slot, kChannelHeader);
        m_channelCodes.Set(slot, wParam);
        *result = slot + 1;
        return false;
    }
    INT_PTR slot = static_cast<INT_PTR>(wParam) - 1;
    if (slot < 0 || slot >= m_channelBlocks.GetCount() || !m_channelBlocks.Get(static_cast<int>(slot)))
        return true;
    int index = static_cast<int>(slot);
    BYTE* block = m_channelBlocks.Get(index);
    if (msg == SWM_CHANNEL_GROUP) {
        // Groups past the announced length are dropped: a lying sender never
        // writes outside the block, and the final zero group stays zero.
        int position = m_channelPositions.Get(index);
        int end = kChannelHeader + m_channelLengths.Get(index);
        if (position >= end)
            return true;
        DWORD group = static_cast<DWORD>(lParam);
        for (int i = 0; i < 4; i++)
            block[position + i] = static_cast<BYTE>(group >> (24 - 8 * i));
        // Bytes of the last group beyond the length are zero by definition.
        for (int at = end; at < position + 4; at++)
            block[at] = 0;
        m_channelPositions.Set(index, position + 4);
        return true;
    }
    m_channelBlocks.Set(index, nullptr);
    int64_t value = static_cast<int64_t>(lParam);
    memcpy(block + 4, &value, sizeof(value));
    WPARAM code = m_channelCodes.Get(index);
    SendMessage(SWM_CHANNEL_BLOCK, code, reinterpret_cast<LPARAM>(block));
    m_channelLengths.Set(index, 0);
    m_channelPositions.Set(index, 0);
    m_channelCodes.Set(index, 0);
    free(block);
    return true;
}

void SWnd::FreeChannelSlots()
{
    for (int i = 0; i < m_channelBlocks.GetCount(); i++)
        free(m_channelBlocks.Get(i));
    m_channelBlocks.Resize(0, false);
    m_channelLengths.Resize(0, false);
    m_channelPositions.Resize(0, false);
    m_channelCodes.Resize(0, false);
}
