// SExternCtrl: the window in which a plug-in module draws one of its
// controls. It carries the module's class and file names and the control's
// properties, which the module receives as one block of NUL-ended texts.
#pragma once

#include <vector>

#include "SStringArray.h"
#include "SWnd.h"

class SExternCtrl : public SWnd {
public:
    SExternCtrl();
    ~SExternCtrl() override;

    bool Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id);

    void SetModuleClass(const char* name) { m_moduleClass = name; }
    const SString& GetModuleClass() const { return m_moduleClass; }
    void SetModuleFile(const char* path) { m_moduleFile = path; }
    const SString& GetModuleFile() const { return m_moduleFile; }
    // Replaces the value of a property of that name, or appends the property.
    void SetProperty(const char* name, const char* value);
    void ClearProperties();
    const SStringArray& GetPropertyNames() const { return m_propertyNames; }
    const SStringArray& GetPropertyValues() const { return m_propertyValues; }
    // Each property's name, NUL, value, NUL in list order, then one more NUL.
    std::vector<char> GetPropertiesBlock() const;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    SString m_moduleClass;
    SString m_moduleFile;
    SStringArray m_propertyNames;
    SStringArray m_propertyValues;
};
