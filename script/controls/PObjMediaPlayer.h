// The script class "MediaPlayer": plays audio and video files, URLs, audio
// CDs and DVDs through the SDK's media player control, in a dialog or, for
// sound alone, without a window on screen (CreateAudio). Where no player
// can be made Create and CreateAudio answer false and the other members
// their failure values, without waiting.
#pragma once

#include "PControlClass.h"
#include "PControlWindow.h"
#include "SMediaPlayerCtrl.h"

class PObjMediaPlayer : public PControlClass<PObjMediaPlayer> {
public:
    enum { CLOSE, CREATE, CREATE_AUDIO, DESTROY, GET_LENGTH, GET_PATH, GET_POSITION, GET_PROGRESS_VALUE,
           GET_RATE, GET_VIDEO_RECT, GET_VIDEO_SIZE, GET_VOLUME, GO_TITLE_MENU, GO_TOP_MENU, IS_BUTTON_ENABLED,
           IS_DVD, IS_FULL_SCREEN, IS_LOOP, IS_MENU_ENABLED, IS_OPENED, IS_PAUSE, IS_PLAYING, IS_VIDEO,
           OPEN_DRIVE, OPEN_PATH, PAUSE, PLAY, RESUME, SET_FULL_SCREEN, SET_LOOP, SET_POSITION,
           SET_PROGRESS_VALUE, SET_RATE, SET_VOLUME, STOP, ON_BUFFER, ON_BUTTON, ON_END, ON_LOOP, ON_PLAYING,
           MEMBER_COUNT };

    // The player notifications become the owner's events.
    class _PMedia : public PScriptWindow<SMediaPlayerCtrl> {
    public:
        void OnMediaEvent(bool bufferingEnded) override;
        void OnMediaEnded() override;
        void OnMediaLooped() override;
        void OnMediaTimer() override;

    private:
        void Fire(int row, int count, int64_t value = 0);
    };

    explicit PObjMediaPlayer(PObjectDefinition* definition) : PControlClass(definition) {}

    bool Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller) override;

    SMediaPlayerCtrl& Ctrl() const { return *static_cast<SMediaPlayerCtrl*>(GetWindow()); }
};

template <>
const PControlClass<PObjMediaPlayer>::Table PControlClass<PObjMediaPlayer>::kTable;
