/*
 * Turns calls into rich edit messages. Content moves through two callbacks whose cookie is an
 * SFile: loading feeds the control from a copy in memory, while saving writes straight to the
 * caller's stream. The editing methods build on each other: a cut is a copy followed by a delete,
 * and both delete and paste end in ReplaceSel, so they share its undo behaviour. Formats are
 * exchanged through a CHARFORMATA whose mask names the properties that count.
 */
#include "SRichEditCtrl.h"

#include <richedit.h>
#include <cstring>

#include "ClipboardText.h"
#include "ControlSupport.h"
#include "FontFunctions.h"
#include "SdkStartup.h"
#include "SEditCtrl.h"
#include "SFile.h"
#include "SFileMem.h"
#include "SFilePath.h"
#include "SFileSave.h"

namespace {

// Past any text: the control puts such a position at the end.
const int kTextEnd = 0x0FFFFFFF;
// A rich edit control sends none of these notifications until its event mask asks for them.
const DWORD kEventMask = ENM_CHANGE | ENM_SCROLL | ENM_KEYEVENTS | ENM_MOUSEEVENTS;
const DWORD kEffectsMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;

DWORD CALLBACK ReadFromStream(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* got)
{
    int read = reinterpret_cast<SFile*>(cookie)->ReadBytes(reinterpret_cast<char*>(buffer), count);
    *got = read > 0 ? read : 0;
    // Zero bytes together with a zero return tells the control that the data has ended, so a
    // failed read also ends the transfer here.
    return 0;
}

// A short write stops the transfer with an error, so a failed save is seen.
DWORD CALLBACK WriteToStream(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* written)
{
    int wrote = reinterpret_cast<SFile*>(cookie)->WriteBytes(reinterpret_cast<const char*>(buffer), count);
    *written = wrote > 0 ? wrote : 0;
    // A non-zero return makes the control stop and leaves an error in dwError, which Save tests.
    return wrote == count ? 0 : 1;
}

}  // namespace

SRichEditCtrl::SRichEditCtrl()
{
    m_controlType = SCT_RICHEDIT;
}

SRichEditCtrl::~SRichEditCtrl()
{
    Destroy();
}

bool SRichEditCtrl::Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id)
{
    // The library registers the window class, so it must be loaded before the window is created.
    if (!LoadRichEditLibrary())
        return false;
    return CreateControl(this, "RichEdit20A", text, style | ES_MULTILINE, exStyle, rect, parent, id);
}

bool SRichEditCtrl::Clear()
{
    SetText("");
    return true;
}

// The source is read whole before the control sees it: a stream that fails
// half-way would otherwise leave the old text gone and half a new one.
bool SRichEditCtrl::Load(SFile* stream, bool rtf)
{
    if (!stream || !stream->IsOpen())
        return false;
    // Zero is a valid size: the read is skipped and the control ends up empty.
    int remaining = stream->GetRemainingSize();
    if (remaining < 0)
        return false;
    SFileMem memory;
    memory.New(remaining);
    if (remaining > 0 && stream->ReadBytes(memory.GetData(), remaining) != remaining)
        return false;
    memory.Begin();
    SetText("");
    EDITSTREAM transfer = {reinterpret_cast<DWORD_PTR>(&memory), 0, ReadFromStream};
    SendMessage(EM_STREAMIN, rtf ? SF_RTF : SF_TEXT, reinterpret_cast<LPARAM>(&transfer));
    return true;
}

bool SRichEditCtrl::LoadPath(const char* path, bool rtf)
{
    SFilePath file;
    if (!path || !file.Open(path, false, false, true, true))
        return false;
    return Load(&file, rtf);
}

bool SRichEditCtrl::SavePath(const char* path, bool rtf)
{
    if (!path)
        return false;
    SFileSave out(path);
    if (!out.IsOpen() || !Save(&out, rtf))
        return false;
    // Reached only after Save has reported every write as complete.
    return out.Commit();
}

bool SRichEditCtrl::Save(SFile* stream, bool rtf)
{
    if (!stream)
        return false;
    EDITSTREAM transfer = {reinterpret_cast<DWORD_PTR>(stream), 0, WriteToStream};
    SendMessage(EM_STREAMOUT, rtf ? SF_RTF : SF_TEXT, reinterpret_cast<LPARAM>(&transfer));
    return transfer.dwError == 0;
}

void SRichEditCtrl::SetSel(int start, int count)
{
    if (start < 0)
        start = kTextEnd;
    // EM_SETSEL takes an end position, not a length: start 3 with count 4 sends 3 and 7. kTextEnd
    // lies far below the largest int, so adding an ordinary count to it does not overflow.
    SendMessage(EM_SETSEL, start, count < 0 ? -1 : start + count);
}

void SRichEditCtrl::SelectAll()
{
    SendMessage(EM_SETSEL, 0, -1);
}

void SRichEditCtrl::GetSelRange(int* start, int* end) const
{
    CHARRANGE range = {0, 0};
    SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    *start = range.cpMin;
    *end = range.cpMax;
}

void SRichEditCtrl::CancelSel()
{
    int start, end;
    GetSelRange(&start, &end);
    if (start < 0)
        start = kTextEnd;
    // Equal ends leave no selection, only the caret at the old start.
    SendMessage(EM_SETSEL, start, start);
}

int SRichEditCtrl::GetSelStart() const
{
    int start, end;
    GetSelRange(&start, &end);
    return start;
}

int SRichEditCtrl::GetSelLength() const
{
    int start, end;
    GetSelRange(&start, &end);
    return end - start;
}

// The request names the buffer's size, NUL included, so the control never
// writes past it whatever its line breaks become.
SString SRichEditCtrl::GetSelText() const
{
    int start, end;
    GetSelRange(&start, &end);
    SString text;
    if (end <= start)
        return text;
    // Positions count characters, and a character may take two bytes in the ANSI code page. Ten
    // selected characters therefore ask for 21 bytes, the NUL included.
    int size = (end - start) * 2 + 1;
    text.Resize(size, false);
    GETTEXTEX request = {};
    request.cb = static_cast<DWORD>(size);
    request.flags = GT_SELECTION;
    request.codepage = CP_ACP;
    LRESULT got = SendMessage(EM_GETTEXTEX, reinterpret_cast<WPARAM>(&request),
                              reinterpret_cast<LPARAM>(text.GetBuffer()));
    // The count returned leaves out the NUL, so a usable answer lies between 1 and size - 1.
    // Anything else gives an empty string.
    text.Resize(got > 0 && got < size ? static_cast<int>(got) : 0, true);
    return text;
}

void SRichEditCtrl::ReplaceSel(const char* text)
{
    // TRUE makes the replacement undoable, which covers cut and paste as well.
    SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text ? text : ""));
}

bool SRichEditCtrl::CopySel()
{
    if (GetSelLength() <= 0)
        return false;
    return PutClipboardText(GetSelText().GetBuffer());
}

bool SRichEditCtrl::CutSel()
{
    // The selection is deleted only after the copy reported success, so a clipboard that cannot be
    // filled costs no text.
    if (!CopySel())
        return false;
    DeleteSel();
    return true;
}

void SRichEditCtrl::PasteSel()
{
    ReplaceSel(GetClipboardText().GetBuffer());
}

void SRichEditCtrl::Undo()
{
    SendMessage(EM_UNDO, 0, 0);
}

void SRichEditCtrl::Redo()
{
    SendMessage(EM_REDO, 0, 0);
}

bool SRichEditCtrl::SetSelFormat(const char* face, int effects, double size, COLORREF color)
{
    CHARFORMATA format = {};
    format.cbSize = sizeof(format);
    if (face && *face) {
        format.dwMask |= CFM_FACE;
        // strncpy adds no NUL to a name that fills the space, but the structure was zeroed and its
        // last byte is left alone.
        strncpy(format.szFaceName, face, LF_FACESIZE - 1);
    }
    if (size >= 0) {
        format.dwMask |= CFM_SIZE;
        // The height is in twips, a twentieth of a point: 10.5 points become 210.
        format.yHeight = static_cast<LONG>(size * 20);
    }
    if (effects != -1) {
        // All four bits go into the mask, so an effect missing from the argument is switched off:
        // effects 1 sets bold and clears italic, underline and strike-out.
        format.dwMask |= kEffectsMask;
        format.dwEffects = effects & (CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT);
    }
    if (color != SDK_COLOR_NONE) {
        format.dwMask |= CFM_COLOR;
        format.crTextColor = color;
    }
    // With an empty mask the message would change nothing, so the caller is told false without
    // sending it.
    if (format.dwMask == 0)
        return false;
    return SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format)) != 0;
}

void SRichEditCtrl::GetSelFormat(LOGFONTA* font, COLORREF* color) const
{
    CHARFORMATA format = {};
    format.cbSize = sizeof(format);
    format.dwMask = CFM_FACE | CFM_SIZE | CFM_COLOR | kEffectsMask;
    SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    format.szFaceName[LF_FACESIZE - 1] = 0;
    if (color)
        *color = format.crTextColor;
    // The low four bits are bold, italic, underline and strike-out, the same values SetSelFormat
    // takes. The height goes back from twips to points: 210 gives 10.5.
    MakeLogFont(static_cast<int>(format.dwEffects & 0xF), font, format.szFaceName, format.yHeight / 20.0);
}

LRESULT SRichEditCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_CREATED:
        SendMessage(EM_SETEVENTMASK, 0, kEventMask);
        break;
    case WM_PRINTCLIENT:
        PrintEditContent(this, reinterpret_cast<HDC>(wParam));
        break;
    // Not forwarded to the parent, but still passed to the base class below.
    case WM_LBUTTONDOWN:
        break;
    default:
        ForwardMouseMessage(this, SCM_RICHEDIT, msg, lParam);
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}
