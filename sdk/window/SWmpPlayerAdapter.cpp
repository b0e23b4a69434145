// The real player behind SMediaPlayerCtrl: the system's media player
// control, made and attached through the one create-and-attach function of
// the hosted controls, its events turned into messages posted to the
// control's window.
#include "SMediaPlayerAdapter.h"

#include <wmp.h>

#include "SOcxHost.h"
#include "SUniString.h"

namespace {

// {6BF52A52-394A-11D3-B153-00C04F79FAA6}
const CLSID kPlayerClassId = {0x6BF52A52, 0x394A, 0x11D3, {0xB1, 0x53, 0x00, 0xC0, 0x4F, 0x79, 0xFA, 0xA6}};
// {6C497D62-8919-413C-82DB-E935FB3EC584}
const IID kPlayer4Id = {0x6C497D62, 0x8919, 0x413C, {0x82, 0xDB, 0xE9, 0x35, 0xFB, 0x3E, 0xC5, 0x84}};
// {6BF52A51-394A-11D3-B153-00C04F79FAA6}
const IID kPlayerEventsId = {0x6BF52A51, 0x394A, 0x11D3, {0xB1, 0x53, 0x00, 0xC0, 0x4F, 0x79, 0xFA, 0xA6}};
// Dispatch ids in the player's event interface; OnInvoke acts on these two and answers S_OK to the
// rest without doing anything.
const DISPID kPlayStateChange = 5101;
const DISPID kBuffering = 5402;

// Takes the pointer by reference and clears it, so releasing twice does no harm. Null is accepted,
// which lets a method release all its pointers at the end whichever step failed.
template <class T>
void ReleaseOf(T*& object)
{
    if (object)
        object->Release();
    object = nullptr;
}

// A BSTR for as long as the call that takes it.
class WideText {
public:
    explicit WideText(const char* text)
    {
        SUniString wide(text ? text : "");
        // Null text becomes an empty BSTR. SysAllocString answers null when memory runs out, which
        // is why SetUrl checks Get() first.
        m_text = SysAllocString(wide.GetBuffer() ? wide.GetBuffer() : L"");
    }
    ~WideText() { SysFreeString(m_text); }
    BSTR Get() const { return m_text; }

private:
    BSTR m_text;
};

// Forwards player events with PostMessageA, which does not wait: the window handles them later
// from its queue, not inside the player's callback. After OnDetach the window is null and further
// events are dropped.
class PlayerEvents : public SOcxEvents {
public:
    explicit PlayerEvents(HWND window) : SOcxEvents(kPlayerEventsId), m_window(window) {}

    void OnDetach() override { m_window = nullptr; }

protected:
    HRESULT OnInvoke(DISPID id, DISPPARAMS* params) override
    {
        if (!m_window)
            return S_OK;
        if (id == kPlayStateChange) {
            const VARIANT* state = OcxEventArgument(params, 1, 0, VT_I4);
            // A null argument means the event did not carry the expected value; nothing is posted
            // then.
            if (state)
                PostMessageA(m_window, SMP_PLAY_STATE, (WPARAM)state->lVal, 0);
        } else if (id == kBuffering) {
            const VARIANT* start = OcxEventArgument(params, 1, 0, VT_BOOL);
            // The flag is turned round on its way: the start of buffering posts 0, its end posts
            // 1.
            if (start)
                PostMessageA(m_window, SMP_BUFFERING, start->boolVal ? 0 : 1, 0);
        }
        return S_OK;
    }

private:
    HWND m_window;
};

// Holds the player, its controls and settings interfaces, and the event connection. Most methods
// use these pointers unchecked, so an adapter may be used only after Attach has succeeded;
// CreateRealPlayer hands out no other.
class WmpPlayerAdapter : public SMediaPlayerAdapter {
public:
    WmpPlayerAdapter() : m_player(nullptr), m_controls(nullptr), m_settings(nullptr) {}

    ~WmpPlayerAdapter() override
    {
        // Events are cut off first, so that state changes caused by close() are not posted to the
        // window. The player itself goes last, and may be null when Attach failed early.
        m_events.Disconnect();
        ReleaseOf(m_settings);
        ReleaseOf(m_controls);
        if (m_player)
            m_player->close();
        ReleaseOf(m_player);
    }

    bool Attach(HWND window)
    {
        void* made = nullptr;
        if (CreateOcxControl(kPlayerClassId, kPlayer4Id, window, &made) != S_OK || !made)
            return false;
        m_player = static_cast<IWMPPlayer4*>(made);
        m_player->put_stretchToFit(VARIANT_TRUE);
        PlayerEvents* sink = new PlayerEvents(window);
        bool connected = m_events.Connect(m_player, kPlayerEventsId, sink);
        // Gives up the creator's reference whether or not Connect succeeded; the sink must not be
        // touched here afterwards.
        sink->Release();
        if (!connected)
            return false;
        // Both interfaces are required because later calls use them without a check. On failure
        // whatever was obtained stays in the members for the destructor to release.
        return m_player->get_controls(&m_controls) == S_OK && m_controls &&
               m_player->get_settings(&m_settings) == S_OK && m_settings;
    }

    bool SetUrl(const char* url) override
    {
        // Must come before put_URL: with autoStart on, the player would begin playing as soon as
        // it gets the address.
        m_settings->put_autoStart(VARIANT_FALSE);
        WideText text(url);
        return text.Get() && m_player->put_URL(text.Get()) == S_OK;
    }

    // Makes the first playlist item of a CD drive the current media. Each step runs only while ok
    // holds, and the releases at the end cover every exit. A zero letter means the first drive;
    // 'D' is looked up as "D:".
    bool OpenDrive(char letter) override
    {
        IWMPCdromCollection* drives = nullptr;
        IWMPCdrom* drive = nullptr;
        IWMPPlaylist* list = nullptr;
        IWMPMedia* item = nullptr;
        long count = 0;
        bool ok = m_player->get_cdromCollection(&drives) == S_OK && drives &&
                  drives->get_count(&count) == S_OK && count > 0;
        if (ok && letter) {
            char name[3] = {letter, ':', 0};
            WideText specifier(name);
            ok = drives->getByDriveSpecifier(specifier.Get(), &drive) == S_OK && drive;
        } else if (ok) {
            ok = drives->Item(0, &drive) == S_OK && drive;
        }
        // count is used again, now for the items of the playlist: a drive with an empty playlist
        // fails here.
        ok = ok && drive->get_Playlist(&list) == S_OK && list && list->get_count(&count) == S_OK &&
             count > 0 && list->get_Item(0, &item) == S_OK && item;
        if (ok) {
            m_settings->put_autoStart(VARIANT_FALSE);
            ok = m_player->put_currentMedia(item) == S_OK;
        }
        if (ok) {
            // Starts and stops the item once at volume 0 so that nothing is heard. The volume must
            // be read before it is muted, to be put back afterwards. The results of these calls do
            // not change ok.
            int volume = GetVolume();
            SetVolume(0);
            m_controls->play();
            m_controls->pause();
            m_controls->stop();
            SetVolume(volume);
        }
        ReleaseOf(item);
        ReleaseOf(list);
        ReleaseOf(drive);
        ReleaseOf(drives);
        return ok;
    }

    // Only S_OK counts as success; another success code such as S_FALSE answers false.
    bool Play() override { return m_controls->play() == S_OK; }
    bool Pause() override { return m_controls->pause() == S_OK; }
    bool Stop() override { return m_controls->stop() == S_OK; }
    void Close() override { m_player->close(); }

    bool GetOpenState(int* state) override
    {
        WMPOpenState open = wmposUndefined;
        // On failure *state is left as the caller had it.
        if (m_player->get_openState(&open) != S_OK)
            return false;
        *state = (int)open;
        return true;
    }

    double GetDuration() override
    {
        IWMPMedia* media = nullptr;
        double seconds = 0.0;
        // Without current media, or when the duration cannot be read, the answer stays 0.0.
        if (m_player->get_currentMedia(&media) == S_OK && media)
            media->get_duration(&seconds);
        ReleaseOf(media);
        return seconds;
    }

    double GetPosition() override
    {
        double seconds = 0.0;
        m_controls->get_currentPosition(&seconds);
        return seconds;
    }

    void SetPosition(double seconds) override { m_controls->put_currentPosition(seconds); }

    int GetVolume() override
    {
        long volume = 0;
        m_settings->get_volume(&volume);
        return (int)volume;
    }

    void SetVolume(int volume) override { m_settings->put_volume(volume); }

    double GetRate() override
    {
        double rate = 0.0;
        m_settings->get_rate(&rate);
        return rate;
    }

    void SetRate(double rate) override { m_settings->put_rate(rate); }

    bool GetVideoSize(int* width, int* height) override
    {
        IWMPMedia* media = nullptr;
        long w = 0;
        long h = 0;
        // The result tells only whether there is current media, not whether it has a picture.
        // Width and height are written in either case, as 0 when they could not be read.
        bool ok = m_player->get_currentMedia(&media) == S_OK && media;
        if (ok) {
            media->get_imageSourceWidth(&w);
            media->get_imageSourceHeight(&h);
        }
        ReleaseOf(media);
        *width = (int)w;
        *height = (int)h;
        return ok;
    }

    SString GetUiMode() override
    {
        BSTR mode = nullptr;
        SString text;
        // The mode names are plain ASCII words.
        if (m_player->get_uiMode(&mode) == S_OK && mode) {
            for (const wchar_t* c = mode; *c; ++c)
                text += (char)(*c < 128 ? *c : '?');
        }
        // The string returned by get_uiMode belongs to the caller. SysFreeString accepts null, so
        // the failed case needs no branch.
        SysFreeString(mode);
        return text;
    }

    void SetUiMode(const char* mode) override
    {
        WideText text(mode);
        m_player->put_uiMode(text.Get());
    }

    bool IsMenuEnabled() override
    {
        VARIANT_BOOL on = VARIANT_FALSE;
        // A failed query reads as off, the same as a disabled menu.
        return m_player->get_enableContextMenu(&on) == S_OK && on;
    }

    // VARIANT_TRUE is -1, not 1, so a bool is translated explicitly before it goes to the player.
    void EnableMenu(bool on) override { m_player->put_enableContextMenu(on ? VARIANT_TRUE : VARIANT_FALSE); }
    void EnableErrorDialogs(bool on) override
    {
        m_settings->put_enableErrorDialogs(on ? VARIANT_TRUE : VARIANT_FALSE);
    }

    bool IsFullScreen() override
    {
        VARIANT_BOOL on = VARIANT_FALSE;
        return m_player->get_fullScreen(&on) == S_OK && on;
    }

    void SetFullScreen(bool on) override { m_player->put_fullScreen(on ? VARIANT_TRUE : VARIANT_FALSE); }

    bool HasDvd() override
    {
        IWMPDVD* dvd = nullptr;
        // Asks only whether the player hands out its DVD interface; no disc is looked for here.
        bool has = m_player->get_dvd(&dvd) == S_OK && dvd;
        ReleaseOf(dvd);
        return has;
    }

    bool GoDvdMenu(bool top) override
    {
        IWMPDVD* dvd = nullptr;
        bool ok = m_player->get_dvd(&dvd) == S_OK && dvd;
        if (ok)
            ok = (top ? dvd->topMenu() : dvd->titleMenu()) == S_OK;
        ReleaseOf(dvd);
        return ok;
    }

private:
    IWMPPlayer4* m_player;
    IWMPControls* m_controls;
    IWMPSettings* m_settings;
    SOcxConnection m_events;
};

// The caller owns the adapter. A half-attached one is deleted here, its destructor releasing what
// Attach had obtained.
SMediaPlayerAdapter* CreateRealPlayer(HWND window)
{
    WmpPlayerAdapter* player = new WmpPlayerAdapter();
    if (player->Attach(window))
        return player;
    delete player;
    return nullptr;
}

// Starts as the real player and is never null, since SetMediaPlayerFactory turns null back into
// CreateRealPlayer; the call through it needs no check.
SMediaPlayerFactory g_factory = CreateRealPlayer;

}  // namespace

// Affects only adapters made later; existing ones stay as they are.
void SetMediaPlayerFactory(SMediaPlayerFactory factory)
{
    g_factory = factory ? factory : CreateRealPlayer;
}

// May answer null, as CreateRealPlayer does when the control cannot be created or attached.
SMediaPlayerAdapter* CreateMediaPlayerAdapter(HWND window)
{
    return g_factory(window);
}
