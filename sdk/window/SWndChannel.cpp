// The receiver of the window data channel, built into every SWnd's
// pre-handler, and the three sender functions.
#include "SWnd.h"
#include "WindowChannel.h"

#include <atomic>
#include <cstdlib>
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

namespace {

// Any window on the desktop may open transfers: these bound what all of them
// can make the process hold.
ChannelLimits g_limits = {kChannelMaxOpen, kChannelMaxMemory, kChannelIdleLimit};
std::atomic<size_t> g_channelMemory(0);

// The bytes of the block for the announced length: the header, the data
// rounded up to whole groups and one zero group.
size_t ChannelBlockSize(int length)
{
    return kChannelHeader + ChannelDataRoom(length);
}

bool ReserveChannelMemory(size_t bytes)
{
    size_t used = g_channelMemory.fetch_add(bytes) + bytes;
    if (used <= g_limits.maxMemory && used >= bytes)
        return true;
    g_channelMemory.fetch_sub(bytes);
    return false;
}

void ReleaseChannelMemory(size_t bytes)
{
    g_channelMemory.fetch_sub(bytes);
}

// Blocks grow by doubling, from one page, up to their announced size.
size_t NextCapacity(size_t capacity, size_t needed, size_t full)
{
    size_t next = capacity < 4096 ? 4096 : capacity * 2;
    if (next < needed)
        next = needed;
    return next < full ? next : full;
}

const UINT_PTR kChannelTimerId = SWM_CHANNEL_BEGIN;

}  // namespace

ChannelLimits SetChannelLimits(const ChannelLimits& limits)
{
    ChannelLimits previous = g_limits;
    g_limits = limits;
    return previous;
}

size_t ChannelMemoryInUse()
{
    return g_channelMemory.load();
}

bool SWnd::PreChannel(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (msg == SWM_CHANNEL_BEGIN) {
        BeginChannelTransfer(wParam, lParam, result);
        return false;
    }
    INT_PTR slot = static_cast<INT_PTR>(wParam) - 1;
    if (slot < 0 || slot >= m_channelTransfers.GetCount() ||
        m_channelTransfers.Get(static_cast<int>(slot)).position == 0)
        return true;
    if (msg == SWM_CHANNEL_GROUP)
        AddChannelGroup(static_cast<int>(slot), static_cast<DWORD>(lParam));
    else
        EndChannelTransfer(static_cast<int>(slot), lParam);
    return true;
}

int SWnd::OpenChannelTransfers() const
{
    int open = 0;
    for (int i = 0; i < m_channelTransfers.GetCount(); i++)
        open += m_channelTransfers.Get(i).position != 0 ? 1 : 0;
    return open;
}

void SWnd::BeginChannelTransfer(WPARAM code, LPARAM length, LRESULT* result)
{
    // The length travels in a pointer-sized parameter from a sender we do
    // not trust: anything but 1 .. 64 MB is refused, and so is a transfer
    // beyond the open ones allowed or one whose block could not fit in the
    // memory left. Nothing is allocated until data arrives.
    *result = 0;
    if (length <= 0 || length > kChannelMaxLength)
        return;
    if (OpenChannelTransfers() >= g_limits.maxOpen)
        return;
    size_t used = g_channelMemory.load();
    if (used > g_limits.maxMemory || ChannelBlockSize(static_cast<int>(length)) > g_limits.maxMemory - used)
        return;
    int slot = 0;
    while (slot < m_channelTransfers.GetCount() && m_channelTransfers.Get(slot).position != 0)
        slot++;
    if (slot == m_channelTransfers.GetCount())
        m_channelTransfers.Add(ChannelTransfer());
    ChannelTransfer& transfer = m_channelTransfers.Get(slot);
    transfer.block = nullptr;
    transfer.capacity = 0;
    transfer.length = static_cast<int>(length);
    transfer.position = kChannelHeader;
    transfer.code = code;
    transfer.lastTick = GetTickCount();
    // A transfer whose sender stops (or whose window is gone) is dropped
    // after the idle limit; the timer runs while transfers are open and is
    // started only by the first, so that new begins cannot put it off.
    if (OpenChannelTransfers() == 1) {
        UINT period = g_limits.idleMilliseconds / 4;
        SetTimer(period < 10 ? 10 : period, kChannelTimerId, ChannelTimer);
    }
    *result = slot + 1;
}

void SWnd::AddChannelGroup(int slot, DWORD group)
{
    ChannelTransfer& transfer = m_channelTransfers.Get(slot);
    transfer.lastTick = GetTickCount();
    // Groups past the announced length are dropped: a lying sender never
    // writes outside the block, and the final zero group stays zero.
    int position = transfer.position;
    int end = kChannelHeader + transfer.length;
    if (position >= end)
        return;
    size_t needed = static_cast<size_t>(position) + 4;
    if (needed > transfer.capacity) {
        size_t capacity = NextCapacity(transfer.capacity, needed, ChannelBlockSize(transfer.length));
        if (!ReserveChannelMemory(capacity - transfer.capacity)) {
            DropChannelTransfer(slot);
            return;
        }
        BYTE* grown = static_cast<BYTE*>(realloc(transfer.block, capacity));
        if (!grown)
            abort();
        transfer.block = grown;
        transfer.capacity = capacity;
    }
    BYTE* block = transfer.block;
    for (int i = 0; i < 4; i++)
        block[position + i] = static_cast<BYTE>(group >> (24 - 8 * i));
    // Bytes of the last group beyond the length are zero by definition.
    for (int at = end; at < position + 4; at++)
        block[at] = 0;
    transfer.position = position + 4;
}

void SWnd::EndChannelTransfer(int slot, LPARAM value)
{
    // The slot is freed before the block is delivered: the handler may
    // begin new transfers on this window.
    ChannelTransfer transfer = m_channelTransfers.Get(slot);
    ChannelTransfer& stored = m_channelTransfers.Get(slot);
    stored.block = nullptr;
    stored.capacity = 0;
    stored.length = 0;
    stored.position = 0;
    stored.code = 0;
    size_t full = ChannelBlockSize(transfer.length);
    if (!ReserveChannelMemory(full - transfer.capacity)) {
        ReleaseChannelMemory(transfer.capacity);
        free(transfer.block);
        return;
    }
    BYTE* block = static_cast<BYTE*>(realloc(transfer.block, full));
    if (!block)
        abort();
    memset(block + transfer.position, 0, full - static_cast<size_t>(transfer.position));
    memset(block, 0, kChannelHeader);
    int32_t length32 = transfer.length;
    memcpy(block, &length32, sizeof(length32));
    int64_t value64 = static_cast<int64_t>(value);
    memcpy(block + 4, &value64, sizeof(value64));
    SendMessage(SWM_CHANNEL_BLOCK, transfer.code, reinterpret_cast<LPARAM>(block));
    free(block);
    ReleaseChannelMemory(full);
    if (m_hwnd && OpenChannelTransfers() == 0)
        KillTimer(kChannelTimerId);
}

void SWnd::DropChannelTransfer(int slot)
{
    ChannelTransfer& transfer = m_channelTransfers.Get(slot);
    free(transfer.block);
    ReleaseChannelMemory(transfer.capacity);
    transfer.block = nullptr;
    transfer.capacity = 0;
    transfer.length = 0;
    transfer.position = 0;
    transfer.code = 0;
    if (m_hwnd && OpenChannelTransfers() == 0)
        KillTimer(kChannelTimerId);
}

void SWnd::DropIdleChannelTransfers()
{
    DWORD now = GetTickCount();
    for (int i = 0; i < m_channelTransfers.GetCount(); i++) {
        const ChannelTransfer& transfer = m_channelTransfers.Get(i);
        if (transfer.position != 0 && now - transfer.lastTick >= g_limits.idleMilliseconds)
            DropChannelTransfer(i);
    }
}

void CALLBACK SWnd::ChannelTimer(HWND window, UINT, UINT_PTR, DWORD)
{
    SWnd* wnd = FromHandle(window);
    if (!wnd) {
        ::KillTimer(window, kChannelTimerId);
        return;
    }
    wnd->DropIdleChannelTransfers();
}

void SWnd::FreeChannelSlots()
{
    for (int i = 0; i < m_channelTransfers.GetCount(); i++) {
        free(m_channelTransfers.Get(i).block);
        ReleaseChannelMemory(m_channelTransfers.Get(i).capacity);
    }
    m_channelTransfers.Resize(0, false);
}
