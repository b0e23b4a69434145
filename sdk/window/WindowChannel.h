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

#include <cstdint>

// Blocks longer than this are refused by the receiver.
const int kChannelMaxLength = 64 * 1024 * 1024;
const int kChannelHeader = 16;

bool SendChannelValue(HWND window, WPARAM code, LPARAM value);
bool SendChannelData(HWND window, WPARAM code, const void* data, int length, LPARAM endValue);
bool SendChannelText(const char* text, HWND window, WPARAM code, LPARAM endValue);

// Readers of a delivered block.
int ChannelBlockLength(const void* block);
int64_t ChannelBlockEndValue(const void* block);
const BYTE* ChannelBlockData(const void* block);
