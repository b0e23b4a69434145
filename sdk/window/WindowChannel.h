// The window data channel: a value or a block of bytes sent to any SDK
// window, also in another process, with nothing but sent messages carrying
// integers. The receiving window assembles a block and gets it as
// SWM_CHANNEL_BLOCK with a pointer to this layout (little-endian):
//   offset 0  length n (signed 32-bit)
//   offset 4  end value (64-bit, sign-extended)
//   offset 12 zero
//   offset 16 the n data bytes, then zero bytes up to the next 4-byte group
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

// Blocks longer than this are refused by the receiver.
const int kChannelMaxLength = 64 * 1024 * 1024;
const int kChannelHeader = 16;

// Any window on the desktop can open transfers on an SDK window, and the
// messages do not tell who sent them. So a receiving window takes at most
// maxOpen transfers at once, all transfers of the process hold at most
// maxMemory bytes (a block grows as its data arrives, and a begin whose
// block could not fit is refused), and a transfer without a message for
// idleMilliseconds is dropped with its memory.
struct ChannelLimits {
    int maxOpen;
    size_t maxMemory;
    DWORD idleMilliseconds;
};
const int kChannelMaxOpen = 8;
const size_t kChannelMaxMemory = 256 * 1024 * 1024;
const DWORD kChannelIdleLimit = 10000;

// Replaces the limits of the process (tests shorten them); answers the
// former ones.
ChannelLimits SetChannelLimits(const ChannelLimits& limits);
// The bytes held by the blocks of all transfers in progress.
size_t ChannelMemoryInUse();

bool SendChannelValue(HWND window, WPARAM code, LPARAM value);
bool SendChannelData(HWND window, WPARAM code, const void* data, int length, LPARAM endValue);
bool SendChannelText(const char* text, HWND window, WPARAM code, LPARAM endValue);

// Readers of a delivered block.
int ChannelBlockLength(const void* block);
int64_t ChannelBlockEndValue(const void* block);
const BYTE* ChannelBlockData(const void* block);
