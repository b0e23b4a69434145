// SWaveEditor: a waveform editor for one sound. It draws one lane per
// channel, places a caret and selects a frame range and a channel with the
// mouse and the keys, plays the sound, and cuts, copies, pastes, deletes,
// mutes, amplifies and reverses the selection, showing a progress bar over
// the waveform while an edit runs (Escape held cancels it).
//
// An edit works on a copy of the sound that takes the sound's place only
// when the edit succeeded: a failed or cancelled edit leaves every byte as
// it was. Every editor of the process shares one clipboard, a temporary
// file whose data remembers the format it was copied from; a paste into a
// sound of another format is refused.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "SArray.h"
#include "SMenu.h"
#include "SWave.h"
#include "SWnd.h"

class SFile;
class SLevelCtrl;

class SWaveEditor : public SWnd {
public:
    // The editor's sound: each tick of a playing sound redraws the editor.
    class _SWave : public SWave {
    public:
        explicit _SWave(SWaveEditor* editor) : m_editor(editor) {}
        void OnPlaying() override;
        void OnEnd() override;

    private:
        SWaveEditor* m_editor;
    };

    enum MenuId {
        MENU_CUT = 1000, MENU_COPY, MENU_PASTE, MENU_PLAY, MENU_PAUSE, MENU_STOP, MENU_DELETE, MENU_REPEAT
    };
    // A mouse button on the editor, to its parent: wParam the editor,
    // lParam a MouseEventRecord.
    static constexpr UINT NOTIFY_BUTTON = 0x8D16;
    static constexpr DWORD kCommandKeys = 62;  // cut, copy, paste, delete, select all
    static constexpr int kProgressHeight = 16;
    static constexpr uint32_t kMinFrequency = 100;
    static constexpr uint32_t kMaxFrequency = 200000;
    static constexpr uint32_t kWheelStep = 500;

    SWaveEditor();
    ~SWaveEditor() override;

    bool Create(DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id);

    // ------------------------------------------------------------ the sound
    bool New(int channels);
    bool LoadFile(SFile* stream);
    bool SaveFile(SFile* stream);
    void Close();
    void Clear();
    SWave* GetSound() { return &m_sound; }
    bool HasSound() const { return m_sound.IsLoaded(); }
    // The level meter that follows playback; null unlinks it.
    void SetLevelControl(SLevelCtrl* meter);

    // ------------------------------------------------------------ selection
    void SetSelection(uint32_t start, uint32_t count);
    void SelectAll();
    uint32_t GetSelStart() const { return m_selStart; }
    uint32_t GetSelCount() const { return m_selCount; }
    void SetChannel(int channel);
    int GetChannel() const { return m_channel; }
    void ToggleMute(int channel);
    const SArray<int>& GetMutedChannels() const { return m_mutedChannels; }

    // ------------------------------------------------------------ playback
    void Play();
    void Stop();
    void SetRepeat(bool on);
    bool IsRepeat() const { return m_repeat; }
    void EnableMenu(bool on) { m_menuEnabled = on; }

    // ------------------------------------------------------------ edits
    bool DeleteSelection();
    bool MuteSelection();
    bool CopySelection();
    bool CutSelection();
    bool PasteSelection();
    bool ReverseSelection();
    bool AmplifySelection(double ratio);
    void Refresh(bool notify);

    // ------------------------------------------------------------ colours
    // SDK_COLOR_NONE keeps a colour.
    void SetLineColors(COLORREF centre, COLORREF caret, COLORREF play);
    void SetBackColors(COLORREF back, COLORREF inactive);
    void SetWaveColors(COLORREF wave, COLORREF muted);
    void SetProgressColors(COLORREF remainder, COLORREF right, COLORREF left);
    COLORREF GetBackgroundColor() const { return m_colors[COLOR_BACK]; }

    // ------------------------------------------------------------ geometry
    uint32_t XToFrame(int x) const;
    // -1 without a sound or past n (the length when n is UINT32_MAX).
    int FrameToX(uint32_t frame, uint32_t n = UINT32_MAX) const;

    void OnCut() override;
    void OnCopy() override;
    void OnPaste() override;
    void OnDelete() override;
    void OnSelectAll() override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    enum ColorSlot {
        COLOR_BACK, COLOR_INACTIVE, COLOR_REMAINDER, COLOR_GRADIENT_RIGHT, COLOR_GRADIENT_LEFT, COLOR_CENTRE,
        COLOR_WAVE, COLOR_MUTED, COLOR_CARET, COLOR_PLAY, COLOR_COUNT
    };
    enum EditKind { EDIT_DELETE, EDIT_MUTE, EDIT_CUT, EDIT_PASTE, EDIT_REVERSE, EDIT_AMPLIFY };

    uint32_t Length() const;
    void DefaultColors();
    void SetColor(int slot, COLORREF color);
    void RenewGdiObjects();
    void DeleteGdiObjects();
    void BuildMenu();
    void OnMenuCommand(int id);

    void RebuildPicture();
    void DrawChannel(HDC dc, int channel, const RECT& lane);
    void Paint(HDC dc);
    bool BandRect(RECT* band) const;

    bool RunEdit(EditKind kind, double ratio);
    bool ApplyEdit(SWave* work, EditKind kind, double ratio);
    void BeginEdit();
    void EndEdit();
    static bool EditProgress(int percent, void* user);
    void DrawProgress(int percent);

    void OnLeftDown(int x);
    void OnRightDown(int x, int y);
    void OnKeyDown(int key);
    void OnWheel(int delta);
    uint32_t KeyStep() const;

    SMenu m_menu;
    HBITMAP m_picture;
    HBITMAP m_snapshot;
    COLORREF m_colors[COLOR_COUNT];
    HBRUSH m_backBrush;
    HBRUSH m_inactiveBrush;
    HBRUSH m_remainderBrush;
    HPEN m_centrePen;
    HPEN m_wavePen;
    HPEN m_mutedPen;
    HPEN m_caretPen;
    HPEN m_playPen;
    bool m_menuEnabled;
    bool m_repeat;
    mutable _SWave m_sound;
    int m_channel;
    uint32_t m_selStart;
    uint32_t m_selCount;
    uint32_t m_editLength;
    SArray<int> m_mutedChannels;
    SLevelCtrl* m_levelMeter;
};
