/*
 * Holds a control's properties in two string lists kept in step: the value at an index belongs to
 * the name at the same index. SetProperty and ClearProperties change both lists together, and
 * GetPropertiesBlock walks them in that order. The window itself only gets a white background and
 * paints it when asked to print its client area.
 */
#include "SExternCtrl.h"

#include "ControlSupport.h"

SExternCtrl::SExternCtrl()
{
    m_controlType = SCT_EXTERN;
}

SExternCtrl::~SExternCtrl()
{
    Destroy();
}

bool SExternCtrl::Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id)
{
    return CreateChildWithText(text, ControlStyle(style), exStyle, rect, parent, id);
}

void SExternCtrl::SetProperty(const char* name, const char* value)
{
    for (int i = 0; i < m_propertyNames.GetCount(); i++) {
        if (m_propertyNames.Get(i) == name) {
            m_propertyValues.GetBuffer()[i]->Assign(value ? value : "");
            return;
        }
    }
    m_propertyNames.Add(name);
    m_propertyValues.Add(value);
}

void SExternCtrl::ClearProperties()
{
    m_propertyNames.Free();
    m_propertyValues.Free();
}

// With a = 1 and b = 2 the block is a, 0, 1, 0, b, 0, 2, 0, 0: nine bytes. Without properties it
// is a single NUL.
std::vector<char> SExternCtrl::GetPropertiesBlock() const
{
    std::vector<char> block;
    for (int i = 0; i < m_propertyNames.GetCount(); i++) {
        SString name = m_propertyNames.Get(i), value = m_propertyValues.Get(i);
        block.insert(block.end(), name.GetBuffer(), name.GetBuffer() + name.GetLength());
        block.push_back(0);
        block.insert(block.end(), value.GetBuffer(), value.GetBuffer() + value.GetLength());
        block.push_back(0);
    }
    block.push_back(0);
    return block;
}

LRESULT SExternCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == SWM_CREATED)
        SetBackColor(0xFFFFFF);
    else if (msg == WM_PRINTCLIENT)
        PaintBackground(reinterpret_cast<HDC>(wParam), reinterpret_cast<HDC>(wParam));
    return SWnd::OnMessage(msg, wParam, lParam);
}
