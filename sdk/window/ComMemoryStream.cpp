/*
 * Implements IStream over a private copy of a byte block. Read and Seek work on one position,
 * which may lie beyond the data; writing and resizing are refused, and CopyTo and region locking
 * are not offered. Lifetime follows the COM reference count: the factory hands out the first
 * reference and the last Release deletes the object.
 */
#include "ComMemoryStream.h"

#include <cstring>
#include <cstdint>

namespace {

class ComMemoryStream : public IStream {
public:
    ComMemoryStream(const void* bytes, size_t length)
        : references(1), data(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + length),
          position(0)
    {
    }
    virtual ~ComMemoryStream() {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override
    {
        if (!out)
            return E_POINTER;
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IStream) ||
            IsEqualIID(id, IID_ISequentialStream)) {
            *out = static_cast<IStream*>(this);
            // The pointer handed out counts as a reference the caller must release.
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&references)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        LONG left = InterlockedDecrement(&references);
        if (left == 0)
            delete this;
        return ULONG(left);
    }

    HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG count, ULONG* read) override
    {
        // A position past the end leaves 0 available instead of letting the unsigned subtraction
        // wrap. With 10 bytes, position 8 and count 4, two bytes are copied, the position becomes
        // 10 and the answer is S_FALSE.
        ULONGLONG available = position < data.size() ? data.size() - position : 0;
        ULONG n = available < count ? ULONG(available) : count;
        if (n > 0)
            memcpy(buffer, data.data() + position, n);
        position += n;
        if (read)
            *read = n;
        return n == count ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG* written) override
    {
        if (written)
            *written = 0;
        return STG_E_ACCESSDENIED;
    }
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* now) override
    {
        // An unknown origin gives -1 and is refused. The target may pass the end but not go below
        // 0: with 10 bytes, a move of -3 from the end gives 7, while -11 fails and leaves the
        // position as it was.
        LONGLONG base = origin == STREAM_SEEK_SET ? 0
                        : origin == STREAM_SEEK_CUR ? LONGLONG(position)
                        : origin == STREAM_SEEK_END ? LONGLONG(data.size())
                                                    : -1;
        if (base < 0)
            return STG_E_INVALIDFUNCTION;
        LONGLONG target = base + move.QuadPart;
        if (target < 0)
            return STG_E_INVALIDFUNCTION;
        position = ULONGLONG(target);
        if (now)
            now->QuadPart = position;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return STG_E_ACCESSDENIED; }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Revert() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override
    {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override
    {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD) override
    {
        if (!stat)
            return STG_E_INVALIDPOINTER;
        // Zeroing leaves pwcsName null, whatever the flag argument asks, so the caller has no name
        // to free.
        memset(stat, 0, sizeof *stat);
        stat->type = STGTY_STREAM;
        stat->cbSize.QuadPart = data.size();
        stat->grfMode = STGM_READ;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IStream** out) override
    {
        if (!out)
            return E_POINTER;
        // The clone holds its own copy of the bytes and starts at the same position; from then on
        // the two move independently.
        ComMemoryStream* copy = new ComMemoryStream(data.data(), data.size());
        copy->position = position;
        *out = copy;
        return S_OK;
    }

private:
    LONG references;
    std::vector<uint8_t> data;
    ULONGLONG position;
};

}  // namespace

IStream* CreateComMemoryStream(const void* bytes, size_t length)
{
    if (!bytes || length == 0)
        return nullptr;
    return new ComMemoryStream(bytes, length);
}
