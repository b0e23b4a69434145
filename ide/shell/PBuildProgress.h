// What a build reports while it works: a line of text and a percentage.
// The busy box shows them; a silent build passes none.
#pragma once

class PBuildProgress {
public:
    virtual ~PBuildProgress() = default;
    virtual void SetText(const char* text) = 0;
    // Percent 0..100; more is taken as 100.
    virtual void SetProgress(int percent) = 0;
};
