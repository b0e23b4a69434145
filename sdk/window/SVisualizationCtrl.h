// SVisualizationCtrl: a small level display. It holds n level bytes and 16
// further bytes per level, and paints the first 16 levels as red bars 5
// pixels wide standing on the line y = 255 over white. Mouse buttons and the
// SDK's clicks go to the parent as SCM_VISUALIZATION mouse records.
#pragma once

#include <cstdint>
#include <memory>

#include "SWnd.h"

class SVisualizationCtrl : public SWnd {
public:
    // The further data is 16 bytes a level: past this count its size
    // would not fit a 32-bit count.
    static constexpr int kMaxLevels = 1048576;
    static constexpr int kDataPerLevel = 16;
    static constexpr int kDrawnLevels = 16;

    SVisualizationCtrl();
    ~SVisualizationCtrl() override;

    bool Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id);

    // Copies n levels and their further data (a negative n counts as 0),
    // keeping the buffers when n is the current count, and repaints at once.
    // False, with the data kept, for n past kMaxLevels or a missing buffer.
    bool SetData(int n, const uint8_t* levels, const uint8_t* data);
    int GetCount() const { return m_count; }
    const uint8_t* GetLevels() const { return m_levels.get(); }
    const uint8_t* GetData() const { return m_data.get(); }

protected:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint(HDC dc);

    int m_count = 0;
    std::unique_ptr<uint8_t[]> m_levels;
    std::unique_ptr<uint8_t[]> m_data;
};
