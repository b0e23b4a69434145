// The script class "Cursor": one mouse cursor over the SDK's SCursor, a
// numbered shape or one made from a picture, that windows and controls show.
#pragma once

#include "PValueClass.h"
#include "SCursor.h"

class SFile;

class PObjCursor : public PValueClass<PObjCursor> {
public:
    explicit PObjCursor(PObjectDefinition* definition) : PValueClass(definition) {}
    ~PObjCursor() override;

    static void DefineConstants(PObjectDefinition* definition);

    SCursor& GetCursor() { return m_cursor; }
    // Drops the cursor; windows that show an own cursor return to the
    // default one first.
    void Drop();
    bool New(int kind);
    // False with the current cursor kept when the stream holds no picture.
    bool LoadStream(SFile* stream);

private:
    SCursor m_cursor;
};

template <>
const PValueClass<PObjCursor>::Table PValueClass<PObjCursor>::kTable;
