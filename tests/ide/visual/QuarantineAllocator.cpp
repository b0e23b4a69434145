// The test program's allocator: a freed block is filled with a poison
// pattern and kept from reuse for a while, so that a use after free reads
// garbage or crashes at once instead of passing unnoticed (mingw has no
// address sanitizer). Only this test program links it.
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

struct Header
{
    size_t size;
    size_t magic;
};

const size_t kMagic = 0x51A7A5E5u;
const size_t kQuarantineBytes = 64u * 1024 * 1024;
const size_t kQuarantineSlots = 1u << 16;

Header* g_slots[kQuarantineSlots];
size_t g_next = 0;
size_t g_bytes = 0;

void* Allocate(size_t size)
{
    Header* header = static_cast<Header*>(malloc(sizeof(Header) + (size ? size : 1)));
    if (!header)
        abort();  // a failed allocation ends the program
    header->size = size;
    header->magic = kMagic;
    return header + 1;
}

void Release(void* block)
{
    if (!block)
        return;
    Header* header = static_cast<Header*>(block) - 1;
    if (header->magic != kMagic)
        abort();  // a double free or a block that is not ours
    header->magic = 0;
    memset(block, 0xDD, header->size);
    // The slot's previous tenant leaves the quarantine, and so do older
    // blocks while the quarantine is over its size.
    Header* old = g_slots[g_next];
    if (old) {
        g_bytes -= old->size;
        free(old);
    }
    g_slots[g_next] = header;
    g_bytes += header->size;
    g_next = (g_next + 1) % kQuarantineSlots;
    while (g_bytes > kQuarantineBytes && g_slots[g_next]) {
        g_bytes -= g_slots[g_next]->size;
        free(g_slots[g_next]);
        g_slots[g_next] = nullptr;
        g_next = (g_next + 1) % kQuarantineSlots;
    }
}

}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, size_t) noexcept { Release(block); }
void operator delete[](void* block, size_t) noexcept { Release(block); }
