// SWaveEditor: the sound, the selection, playback and the edits. Drawing,
// mouse, keys and menu are in SWaveEditorView.cpp.
#include "SWaveEditor.h"

#include "SFilePath.h"
#include "SLevelCtrl.h"

namespace {

// The clipboard of every wave editor of the process, with the shape of the
// data it holds: a paste needs the same shape.
struct WaveClipboard {
    int users = 0;
    // Stays null when the temporary file could not be opened; copy, cut and paste then all refuse.
    SFilePath* file = nullptr;
    int channels = 0;  // of the copied data: 1 for one channel of a sound
    int bits = 0;
    uint32_t rate = 0;
};

WaveClipboard g_clipboard;

// Forgets the shape and cuts the file to zero bytes, which is what PasteSelection tests to tell
// that there is nothing to paste. It also works without a file, as when the last editor has just
// deleted it.
void EmptyWaveClipboard()
{
    g_clipboard.channels = 0;
    g_clipboard.bits = 0;
    g_clipboard.rate = 0;
    if (g_clipboard.file) {
        g_clipboard.file->SetSize(0);
        g_clipboard.file->Seek(0);
    }
}

// The shape a copy from (or a paste into) the sound's selection has.
void SelectionShape(SWave* sound, int channel, int* channels, int* bits, uint32_t* rate)
{
    *channels = channel >= 0 ? 1 : sound->GetChannelCount();
    *bits = sound->GetFormatBits();
    *rate = sound->GetFormatHertz();
}

}  // namespace

void SWaveEditor::_SWave::OnPlaying()
{
    m_editor->Redraw();
}

void SWaveEditor::_SWave::OnEnd()
{
    // One more redraw at the end lets Paint drop the play line once the sound reports neither
    // playing nor paused.
    m_editor->Redraw();
}

SWaveEditor::SWaveEditor()
    : m_picture(nullptr),
      m_snapshot(nullptr),
      m_backBrush(nullptr),
      m_inactiveBrush(nullptr),
      m_remainderBrush(nullptr),
      m_centrePen(nullptr),
      m_wavePen(nullptr),
      m_mutedPen(nullptr),
      m_caretPen(nullptr),
      m_playPen(nullptr),
      m_menuEnabled(true),
      m_repeat(false),
      m_sound(this),
      m_channel(-1),
      m_selStart(0),
      m_selCount(0),
      m_editLength(0),
      m_levelMeter(nullptr)
{
    m_controlType = SCT_WAVEEDITOR;
    // The first editor of the process opens the shared file and the last one to go deletes it, so
    // a copy survives as long as at least one editor exists.
    if (g_clipboard.users++ == 0) {
        g_clipboard.file = new SFilePath;
        if (!g_clipboard.file->OpenTemp()) {
            delete g_clipboard.file;
            g_clipboard.file = nullptr;
        }
    }
    // Comes after the initialisers, because renewing the pens and brushes first deletes every
    // non-null handle.
    DefaultColors();
}

SWaveEditor::~SWaveEditor()
{
    // The window goes first: WM_DESTROY ends in Clear, which makes new brushes and pens, so the
    // GDI objects can be freed only afterwards.
    Destroy();
    m_sound.Reset();
    DeleteGdiObjects();
    if (m_picture)
        DeleteObject(m_picture);
    if (m_snapshot)
        DeleteObject(m_snapshot);
    if (--g_clipboard.users == 0) {
        delete g_clipboard.file;
        g_clipboard.file = nullptr;
        EmptyWaveClipboard();
    }
    m_menu.Destroy();
}

bool SWaveEditor::Create(DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id)
{
    return CreateChild(style, exStyle, rect, parent, id);
}

uint32_t SWaveEditor::Length() const
{
    return m_sound.IsLoaded() ? m_sound.GetLength() : 0;
}

// ---------------------------------------------------------------- the sound

bool SWaveEditor::New(int channels)
{
    // Unlike LoadFile, this drops the old sound before the new one exists, so a failure leaves the
    // editor empty.
    Close();
    if (!m_sound.New(channels, 44100))
        return false;
    m_sound.SetLoop(m_repeat);
    RebuildPicture();
    Redraw();
    return true;
}

bool SWaveEditor::LoadFile(SFile* stream)
{
    if (!stream)
        return false;
    // A stream that does not load keeps the sound shown.
    SWave loaded;
    if (!loaded.Load(stream, false))
        return false;
    // Close resets the channel, the selection and the mute list, which belong to the old sound. It
    // runs only once the stream has loaded.
    Close();
    if (!m_sound.SwapContent(loaded))
        return false;
    m_sound.SetLoop(m_repeat);
    RebuildPicture();
    Redraw();
    return true;
}

bool SWaveEditor::SaveFile(SFile* stream)
{
    return stream && m_sound.Save(stream, true, 0);
}

void SWaveEditor::Close()
{
    if (!m_sound.IsLoaded())
        return;
    m_sound.Reset();
    m_channel = -1;
    m_selStart = 0;
    m_selCount = 0;
    m_mutedChannels.RemoveAll();
    RebuildPicture();
    Redraw();
}

void SWaveEditor::Clear()
{
    // Close returns early without a sound, so the fields are reset again below for that case. The
    // colours go back to their defaults too, and since OnMessage calls Clear on creation, custom
    // colours have to be set after the window exists.
    Close();
    DefaultColors();
    m_channel = -1;
    m_selStart = 0;
    m_selCount = 0;
    m_mutedChannels.RemoveAll();
}

void SWaveEditor::SetLevelControl(SLevelCtrl* meter)
{
    m_levelMeter = meter;
    // The meter's window handle is read at this moment, so the meter needs its window before it is
    // linked.
    m_sound.SetLevelControl(meter, meter ? meter->GetHandle() : nullptr);
}

// ---------------------------------------------------------------- selection

void SWaveEditor::SetSelection(uint32_t start, uint32_t count)
{
    uint32_t length = Length();
    if (start > length) {
        m_selStart = length;
        return;
    }
    m_selStart = start;
    // The sum is made in 64 bits so that a large count cannot wrap around. With a length of 1000,
    // start 900 and count 500 give a count of 100.
    m_selCount = uint64_t(start) + count > length ? length - start : count;
}

void SWaveEditor::SelectAll()
{
    SetSelection(0, Length());
}

void SWaveEditor::SetChannel(int channel)
{
    // A channel outside the sound becomes -1, which stands for all channels. The picture is
    // rebuilt because the lanes of unselected channels have another background.
    m_channel = channel >= 0 && channel < m_sound.GetChannelCount() ? channel : -1;
    RebuildPicture();
    Redraw();
}

void SWaveEditor::ToggleMute(int channel)
{
    if (!m_sound.IsLoaded())
        return;
    // An index outside the sound, such as -1, unmutes every channel; Ctrl with numpad 0 relies on
    // this.
    if (channel < 0 || channel >= m_sound.GetChannelCount()) {
        m_mutedChannels.RemoveAll();
    } else {
        int at = m_mutedChannels.Find(channel);
        if (at >= 0)
            m_mutedChannels.Remove(at);
        else
            m_mutedChannels.Add(channel);
    }
    RebuildPicture();
    Redraw();
}

// ---------------------------------------------------------------- playback

void SWaveEditor::Play()
{
    if (!m_sound.IsLoaded())
        return;
    // The editor keeps muted channels in the order they were toggled, but the sound gets them in
    // ascending order: toggling 3 and then 1 gives 1, 3. The list is filled before RebuildBuffer
    // so that it is in place when the buffer is made.
    SArray<int>& muted = m_sound.MutedChannels();
    muted.RemoveAll();
    for (int i = 0; i < m_mutedChannels.GetCount(); i++) {
        int channel = m_mutedChannels.Get(i);
        int at = 0;
        while (at < muted.GetCount() && muted.Get(at) < channel)
            at++;
        muted.Insert(channel, at);
    }
    m_sound.RebuildBuffer();
    if (m_selCount)
        m_sound.Play(m_selStart, m_selStart + m_selCount);
    else
        m_sound.Play(m_selStart, 0);
}

void SWaveEditor::Stop()
{
    if (m_sound.IsLoaded())
        m_sound.Stop();
}

void SWaveEditor::SetRepeat(bool on)
{
    m_repeat = on;
    m_sound.SetLoop(on);
}

// ---------------------------------------------------------------- edits

bool SWaveEditor::DeleteSelection()
{
    if (m_selCount == 0 || !RunEdit(EDIT_DELETE, 0))
        return false;
    // The selected frames are gone, so only a caret remains where they began.
    SetSelection(m_selStart, 0);
    return true;
}

bool SWaveEditor::MuteSelection()
{
    return m_selCount != 0 && RunEdit(EDIT_MUTE, 0);
}

// A copy changes nothing of the sound: it runs on the sound itself.
bool SWaveEditor::CopySelection()
{
    if (m_selCount == 0 || !m_sound.IsLoaded() || !g_clipboard.file)
        return false;
    // The clipboard is emptied before anything is written, so a failed or cancelled copy leaves it
    // empty and not with the old data.
    EmptyWaveClipboard();
    if (!m_sound.FxSelect(m_channel, m_selStart, m_selCount, EditProgress, this))
        return false;
    BeginEdit();
    bool done = m_sound.FxCopy(g_clipboard.file) && g_clipboard.file->Flush();
    EndEdit();
    if (!done) {
        EmptyWaveClipboard();
        return false;
    }
    // The shape is recorded only after the data is written and flushed, so it describes a complete
    // copy.
    SelectionShape(&m_sound, m_channel, &g_clipboard.channels, &g_clipboard.bits, &g_clipboard.rate);
    return true;
}

bool SWaveEditor::CutSelection()
{
    if (m_selCount == 0 || !RunEdit(EDIT_CUT, 0))
        return false;
    SetSelection(m_selStart, 0);
    return true;
}

bool SWaveEditor::PasteSelection()
{
    if (!g_clipboard.file || g_clipboard.file->GetSize() <= 0 || !m_sound.IsLoaded())
        return false;
    int channels, bits;
    uint32_t rate;
    SelectionShape(&m_sound, m_channel, &channels, &bits, &rate);
    // Channel count, bits and rate must all match. One channel copied from a stereo sound can be
    // pasted into one selected channel, but not into both at once.
    if (channels != g_clipboard.channels || bits != g_clipboard.bits || rate != g_clipboard.rate)
        return false;
    if (!RunEdit(EDIT_PASTE, 0))
        return false;
    // Turns the clipboard's bytes into frames to select what was pasted. In 16-bit stereo, 4000
    // bytes over a 4-byte frame are 1000 frames; with one channel selected, 2000 bytes over 2 are
    // also 1000. SetSelection must follow the edit, as it trims to the new length.
    int unit = m_channel >= 0 ? bits / 8 : m_sound.GetFormatFrameSize();
    SetSelection(m_selStart, unit > 0 ? uint32_t(g_clipboard.file->GetSize()) / unit : 0);
    return true;
}

bool SWaveEditor::ReverseSelection()
{
    // There is no test for an empty selection here, unlike in the other edits; a count of zero is
    // passed on to FxSelect as it is.
    if (!RunEdit(EDIT_REVERSE, 0))
        return false;
    RebuildPicture();
    Redraw();
    return true;
}

bool SWaveEditor::AmplifySelection(double ratio)
{
    if (m_selCount == 0 || !RunEdit(EDIT_AMPLIFY, ratio))
        return false;
    RebuildPicture();
    Redraw();
    return true;
}

bool SWaveEditor::ApplyEdit(SWave* work, EditKind kind, double ratio)
{
    switch (kind) {
    case EDIT_DELETE:
        return work->FxDelete();
    case EDIT_MUTE:
        return work->FxMute();
    case EDIT_CUT: {
        // The clipboard is written while the edit runs on the copy of the sound. A cut that fails
        // or is cancelled therefore keeps the sound but leaves the clipboard empty.
        EmptyWaveClipboard();
        if (!g_clipboard.file || !work->FxCut(g_clipboard.file) || !g_clipboard.file->Flush()) {
            EmptyWaveClipboard();
            return false;
        }
        SelectionShape(work, m_channel, &g_clipboard.channels, &g_clipboard.bits, &g_clipboard.rate);
        return true;
    }
    case EDIT_PASTE:
        return work->FxPaste(g_clipboard.file);
    case EDIT_REVERSE:
        return work->FxReverse();
    case EDIT_AMPLIFY:
        return work->FxAmplify(ratio);
    }
    return false;
}

// The edit runs on a copy, which replaces the sound's data only when the
// edit reports success; a refusal, a failure or a cancel keeps the sound.
bool SWaveEditor::RunEdit(EditKind kind, double ratio)
{
    if (!m_sound.IsLoaded())
        return false;
    uint32_t length = Length();
    // The selection is checked against the present length, in 64 bits, before any copy is made.
    if (m_selStart > length || uint64_t(m_selStart) + m_selCount > length)
        return false;
    BeginEdit();
    SWave work;
    bool done = work.CopyFrom(m_sound) &&
                work.FxSelect(m_channel, m_selStart, m_selCount, EditProgress, this) &&
                ApplyEdit(&work, kind, ratio);
    EndEdit();
    if (done)
        done = m_sound.SwapContent(work);
    // The data now comes from the work copy, so the editor's own repeat setting is applied again.
    if (done)
        m_sound.SetLoop(m_repeat);
    // Needed after a failure as well: DrawProgress has painted the progress bar into m_picture.
    RebuildPicture();
    Redraw();
    return done;
}

// The edit handles no messages: Escape is read as the keyboard has it now.
bool SWaveEditor::EditProgress(int percent, void* user)
{
    // The high bit means that the key is down at this moment. Returning false asks the running
    // edit to stop, and RunEdit then discards the copy.
    if (GetAsyncKeyState(VK_ESCAPE) & 0x8000)
        return false;
    static_cast<SWaveEditor*>(user)->DrawProgress(percent);
    return true;
}

void SWaveEditor::Refresh(bool notify)
{
    // The parent is told only when the sound changed, which is why OnCopy passes false.
    if (notify)
        NotifyParent(0);
    RebuildPicture();
    Redraw();
}

// ---------------------------------------------------------------- command keys

void SWaveEditor::OnCut()
{
    if (CutSelection())
        Refresh(true);
}

void SWaveEditor::OnCopy()
{
    if (CopySelection())
        Refresh(false);
}

void SWaveEditor::OnPaste()
{
    if (PasteSelection())
        Refresh(true);
}

void SWaveEditor::OnDelete()
{
    if (DeleteSelection())
        Refresh(true);
}

void SWaveEditor::OnSelectAll()
{
    SelectAll();
    Redraw();
}

// ---------------------------------------------------------------- geometry

uint32_t SWaveEditor::XToFrame(int x) const
{
    int width = GetClientWidth();
    if (!m_sound.IsLoaded() || width <= 0 || x <= 0)
        return 0;
    // The product needs 64 bits. In a window 800 pixels wide showing 44100 frames, x = 400 gives
    // frame 22050; an x beyond the right edge gives the length.
    uint64_t frame = uint64_t(x) * Length() / uint64_t(width);
    return frame > Length() ? Length() : uint32_t(frame);
}

int SWaveEditor::FrameToX(uint32_t frame, uint32_t n) const
{
    if (!m_sound.IsLoaded())
        return -1;
    if (n == UINT32_MAX)
        n = Length();
    if (frame > n)
        return -1;
    if (n == 0)
        return 0;
    // The reverse of XToFrame: frame 22050 of 44100 at a width of 800 gives 400. A frame equal to
    // n gives the full width, one pixel past the last column, which suits the exclusive right edge
    // of a band.
    return int(uint64_t(frame) * uint64_t(GetClientWidth()) / n);
}
