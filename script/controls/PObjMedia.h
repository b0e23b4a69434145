// The script class "Media": the SDK's tagged text view as a control. Its
// text is its caption, or the whole of a File, a disk file or a text
// resource; the members switch tags, wrapping, trimming, alignment, margins,
// colours and scrolling, and make the view a button with a check state. Its
// mouse buttons and clicks reach the dialog; its own window fires focus and
// mouse moves.
#pragma once

#include "PControlClass.h"
#include "PControlWindow.h"
#include "SMediaCtrl.h"

class PObjMedia : public PControlClass<PObjMedia> {
public:
    enum { AUTO_SCROLL_TEXT, CREATE, DESTROY, ENABLE_AUTO_SCROLL_LOOPING, ENABLE_BUTTON, ENABLE_TAGS,
           ENABLE_TRIMMING, ENABLE_WRAPPING, GET_ALIGN, GET_BACK_COLOR, GET_BACK_IMAGE_DRAW, GET_BOTTOM_MARGIN,
           GET_CHECK, GET_CLIENT_TEXT_HEIGHT, GET_CLIENT_TEXT_RECT, GET_CLIENT_TEXT_WIDTH, GET_HORZ_ALIGN,
           GET_LEFT_MARGIN, GET_LINE_COUNT, GET_LINE_HEIGHT, GET_LINE_WIDTH, GET_LINK_COLOR, GET_RIGHT_MARGIN,
           GET_SCROLL_X, GET_SCROLL_Y, GET_TEXT_COLOR, GET_TEXT_HEIGHT, GET_TEXT_WIDTH, GET_TOP_MARGIN,
           GET_VERT_ALIGN, IS_BUTTON, IS_TAGS_ENABLED, IS_WRAPPING, LOAD_FILE, LOAD_PATH, LOAD_RESOURCE,
           SCROLL_TEXT, SET_ALIGN, SET_BACK_COLOR, SET_BACK_IMAGE, SET_BACK_IMAGE_DRAW, SET_BUTTON_IMAGES,
           SET_CHECK, SET_CLIENT_TEXT_SIZE, SET_HORZ_ALIGN, SET_LINK_COLOR, SET_MARGINS, SET_TEXT_COLOR,
           SET_TEXT_SCROLL, SET_VERT_ALIGN, TOGGLE_CHECK, ON_BUTTON, ON_CLICK, ON_FOCUS, ON_MOUSE_ENTER,
           ON_MOUSE_EXIT, ON_MOUSE_MOVE, MEMBER_COUNT };

    class _PMediaCtrl : public PControlWindow<SMediaCtrl> {
    public:
        _PMediaCtrl();
    };

    explicit PObjMedia(PObjectDefinition* definition) : PControlClass(definition) {}

    SMediaCtrl& Ctrl() const { return *static_cast<SMediaCtrl*>(GetWindow()); }
};

template <>
const PControlClass<PObjMedia>::Table PControlClass<PObjMedia>::kTable;
