/*
 * Checks the lookup of a dispatch member by name and the listing of the ActiveX controls
 * registered on this machine. The lookup runs against a small stub object that knows one name and
 * remembers the locale it was asked with. The listing depends on the machine, so its tests compare
 * the returned lists with each other and with the returned count instead of naming controls.
 */
#include <gtest/gtest.h>

#include <cwchar>

#include "ComFunctions.h"

namespace {

// A dispatch object that knows one member, "Play", as identifier 7.
class OneMember : public IDispatch {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override
    {
        *out = this;
        return S_OK;
    }
    // The object lives on the test's stack, so the counts are fixed and Release never deletes it.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override
    {
        // Stored before the name is checked, so a failed lookup records its locale too.
        lastLocale = locale;
        if (!IsEqualIID(iid, IID_NULL) || count != 1 || wcscmp(names[0], L"Play") != 0)
            return DISP_E_UNKNOWNNAME;
        ids[0] = 7;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override
    {
        return E_NOTIMPL;
    }
    LCID lastLocale = 0;
};

TEST(ComFunctions, DispatchIdOfMemberName)
{
    OneMember object;
    EXPECT_EQ(GetDispatchId(&object, "Play"), 7);
    EXPECT_EQ(object.lastLocale, LCID(0x800));
    // An unknown name and a null object both give 0.
    EXPECT_EQ(GetDispatchId(&object, "Stop"), 0);
    EXPECT_EQ(GetDispatchId(nullptr, "Play"), 0);
}

TEST(ComFunctions, ActiveXListsAgreeAndSortByName)
{
    SStringArray ids, names;
    SArray<GUID> guids;
    // A leftover entry shows that the list is emptied before it is filled; otherwise its count
    // would be one too high.
    ids.Add("stale");
    int count = ListActiveXControls(&ids, &guids, &names);
    ASSERT_GE(count, 0);
    EXPECT_EQ(ids.GetCount(), count);
    EXPECT_EQ(guids.GetCount(), count);
    EXPECT_EQ(names.GetCount(), count);
    // Neighbours are compared without regard to case and may be equal. With fewer than two
    // controls the loop does nothing.
    for (int i = 1; i < count; ++i)
        EXPECT_LE(_stricmp(names.Get(i - 1).GetBuffer(), names.Get(i).GetBuffer()), 0) << "at " << i;
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(ids.Get(i).GetAt(0), '{');
    // The GUID and name lists may be left out, and the count stays the same.
    SStringArray only;
    EXPECT_EQ(ListActiveXControls(&only, nullptr, nullptr), count);
}

}  // namespace
