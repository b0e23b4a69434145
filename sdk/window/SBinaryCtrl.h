// SBinaryCtrl: a read-only hex viewer. It keeps its own copy of the data in
// a temporary file and reads from it only the lines in view, 16 bytes a
// line (offset, hexadecimal bytes, printable characters) in a fixed-pitch
// font; it scrolls with the window's scroll bars and the mouse wheel.
#pragma once

#include <vector>

#include "SFilePath.h"
#include "SWnd.h"

class SBinaryCtrl : public SWnd {
public:
    static constexpr int kBytesPerLine = 16;
    // Offset (8), two spaces, 16 bytes of three characters plus the gap
    // after the ninth, two spaces, 16 characters.
    static constexpr int kLineLength = 77;

    SBinaryCtrl();
    ~SBinaryCtrl() override;

    // Copies the stream from its position to its end; false for no stream
    // or when the copy cannot be made.
    bool LoadFile(SFile* stream);
    // Writes the whole copy at the stream's position; false without a copy
    // or when the stream does not take all of it.
    bool SaveFile(SFile* stream);

    int GetLineCount() const { return m_lineCount; }
    int GetCharWidth() const { return m_charWidth; }
    int GetLineHeight() const { return m_lineHeight; }
    HFONT GetViewFont() const { return m_viewFont; }

    // The text of one line of 16 bytes (kLineLength characters).
    static SString FormatLine(int lineIndex, const unsigned char* bytes);

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void SetUpScrolling(bool reset);
    void ReloadView();
    void Paint(HDC dc);

    HFONT m_viewFont;
    int m_charWidth;
    int m_lineHeight;
    SFilePath m_copy;
    int m_lineCount;
    std::vector<unsigned char> m_view;
    int m_viewFirstLine;  // the line the view buffer was read from
    int m_viewLines;      // whole lines actually read into it
};
