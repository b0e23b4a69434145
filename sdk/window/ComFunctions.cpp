/*
 * Lists the ActiveX controls registered with COM's component category manager and looks up
 * dispatch ids by member name. The listing first gathers one record per control, then sorts the
 * records if names are wanted and copies them out, so the same index means the same control in
 * each list. It needs COM initialized on the calling thread; a failing COM call shows up as an
 * empty result or 0, not as an error.
 */
#include "ComFunctions.h"

#include <comcat.h>

#include <algorithm>
#include <vector>

namespace {

// {40FC6ED4-2438-11CF-A3DB-080036F12502}
const CATID kControlCategory = {0x40FC6ED4, 0x2438, 0x11CF, {0xA3, 0xDB, 0x08, 0x00, 0x36, 0xF1, 0x25, 0x02}};

struct ControlRecord {
    SString idText;
    GUID id;
    SString name;
};

// StringFromIID allocates the text with COM's allocator, hence CoTaskMemFree once it has been
// assigned.
SString ClassIdText(const GUID& id)
{
    LPOLESTR text = nullptr;
    SString result;
    if (SUCCEEDED(StringFromIID(id, &text))) {
        result = text;
        CoTaskMemFree(text);
    }
    return result;
}

// Empty when no user type name is registered for the class; such controls sort before the named
// ones.
SString DisplayName(const GUID& id)
{
    LPOLESTR text = nullptr;
    SString result;
    if (SUCCEEDED(OleRegGetUserType(id, USERCLASSTYPE_FULL, &text)) && text) {
        result = text;
        CoTaskMemFree(text);
    }
    return result;
}

std::vector<ControlRecord> EnumerateControls()
{
    std::vector<ControlRecord> found;
    ICatInformation* catalog = nullptr;
    if (FAILED(CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER,
                                IID_ICatInformation, reinterpret_cast<void**>(&catalog))))
        return found;
    CATID wanted = kControlCategory;
    IEnumCLSID* classes = nullptr;
    if (SUCCEEDED(catalog->EnumClassesOfCategories(1, &wanted, 0, nullptr, &classes)) && classes) {
        CLSID id;
        ULONG fetched = 0;
        while (classes->Next(1, &id, &fetched) == S_OK && fetched == 1)
            found.push_back({ClassIdText(id), id, DisplayName(id)});
        classes->Release();
    }
    catalog->Release();
    return found;
}

}  // namespace

int ListActiveXControls(SStringArray* classIdTexts, SArray<GUID>* classIds, SStringArray* names)
{
    if (classIdTexts)
        classIdTexts->Free();
    if (classIds)
        classIds->Free();
    if (names)
        names->Free();
    std::vector<ControlRecord> found = EnumerateControls();
    if (names) {
        // The stable sort keeps controls with equal names in the order COM reported them.
        std::stable_sort(found.begin(), found.end(), [](const ControlRecord& a, const ControlRecord& b) {
            return _stricmp(a.name.GetBuffer(), b.name.GetBuffer()) < 0;
        });
    }
    for (const ControlRecord& record : found) {
        if (classIdTexts)
            classIdTexts->Add(record.idText.GetBuffer());
        if (classIds)
            classIds->Add(record.id);
        if (names)
            names->Add(record.name.GetBuffer());
    }
    return int(found.size());
}

DISPID GetDispatchId(IDispatch* object, const char* memberName)
{
    if (!object || !memberName)
        return 0;
    SString name(memberName);
    wchar_t* wide = name.ToWide();
    LPOLESTR names[1] = {wide};
    DISPID id = 0;
    // E_OUTOFMEMORY stands in for a failed conversion, so the object is not asked about a null
    // name and the answer is 0, as for an unknown member.
    HRESULT result = wide ? object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_SYSTEM_DEFAULT, &id)
                          : E_OUTOFMEMORY;
    delete[] wide;
    return FAILED(result) ? 0 : id;
}
