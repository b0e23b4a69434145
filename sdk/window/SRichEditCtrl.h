// SRichEditCtrl: the rich edit control ("RichEdit20A", its library loaded by
// the first control made): its content loaded from and saved to SDK streams
// as plain text or RTF, selection editing through the clipboard, character formats
// of the selection, and mouse records to the parent.
//   SCM_RICHEDIT      mouse event (every button message but the left
//                     button-down, and the SDK clicks; direct call)
//   SCM_RICHEDIT + 1  text changed (made by the parent's relay)
#pragma once

#include "SWnd.h"

class SFile;

class SRichEditCtrl : public SWnd {
public:
    SRichEditCtrl();
    ~SRichEditCtrl() override;

    bool Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id);

    bool Clear();
    // Replaces the content with the stream's, read from its position to its
    // end; false, the content kept, when the stream cannot be read whole.
    bool Load(SFile* stream, bool rtf);
    // Writes the content at the stream's position; false when a write fails.
    bool Save(SFile* stream, bool rtf);
    // Loads the file at path; false, the content kept, when it cannot be read.
    bool LoadPath(const char* path, bool rtf);
    // Replaces the file at path only once the whole content reached the disk.
    bool SavePath(const char* path, bool rtf);

    // A negative start means the end of the text, a negative count up to it.
    void SetSel(int start, int count);
    void SelectAll();
    void CancelSel();
    int GetSelStart() const;
    int GetSelLength() const;
    SString GetSelText() const;
    void ReplaceSel(const char* text);
    void DeleteSel() { ReplaceSel(""); }
    // With nothing selected the clipboard is left alone (false).
    bool CopySel();
    bool CutSel();
    void PasteSel();
    void Undo();
    void Redo();

    // Effects: 1 bold, 2 italic, 4 underline, 8 strike-out, -1 unchanged;
    // an empty face, a negative size and SDK_COLOR_NONE leave theirs alone.
    // False when nothing is to change or the control refuses.
    bool SetSelFormat(const char* face, int effects, double size, COLORREF color);
    // The face, size (as MakeLogFont gives it for the screen) and effects,
    // and the text colour when color is given.
    void GetSelFormat(LOGFONTA* font, COLORREF* color = nullptr) const;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void GetSelRange(int* start, int* end) const;
};
