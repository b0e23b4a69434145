// The script class "WaveEditor": the SDK's waveform editor on a dialog. The
// script loads, makes, saves, selects, deletes and silences ranges of its
// sound; the user edits it in the control. Its mouse buttons reach the
// dialog as records; its own window fires focus and mouse moves.
#pragma once

#include "PControlClass.h"
#include "PControlWindow.h"
#include "SWaveEditor.h"

class PObjWaveEditor : public PControlClass<PObjWaveEditor> {
public:
    enum { CLOSE, CREATE, DELETE_SEL, DESTROY, GET_SEL, GET_SEL_LENGTH, LOAD_FILE, LOAD_PATH, LOAD_RESOURCE,
           MUTE_SEL, NEW, SAVE_FILE, SAVE_PATH, SET_ALL_SEL, SET_LEVEL_CONTROL, SET_SEL, ON_BUTTON, ON_FOCUS,
           ON_MOUSE_ENTER, ON_MOUSE_EXIT, ON_MOUSE_MOVE, MEMBER_COUNT };

    class _PWaveEditor : public PControlWindow<SWaveEditor> {
    public:
        _PWaveEditor();
    };

    explicit PObjWaveEditor(PObjectDefinition* definition) : PControlClass(definition) {}

    SWaveEditor& Ctrl() const { return *static_cast<SWaveEditor*>(GetWindow()); }
};

template <>
const PControlClass<PObjWaveEditor>::Table PControlClass<PObjWaveEditor>::kTable;
