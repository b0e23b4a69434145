// SLevelMeter: what a sound needs of a level meter to drive it (the SDK's
// level meter control gives it). Kept this small so that a sound does not
// depend on the drawn control, and so that tests can record the calls.
#pragma once

class SLevelMeter {
public:
    // A count of 0 or less means 1.
    virtual void SetChannelCount(int count) = 0;
    // channel -1: every meter.
    virtual void SetLevel(int channel, int value, bool redraw) = 0;
    virtual int GetMinValue() const = 0;
    virtual int GetMaxValue() const = 0;

protected:
    ~SLevelMeter() {}
};
