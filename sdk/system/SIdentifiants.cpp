/*
 * Turns two constant tables of number and name pairs into the parallel lists of SIdentifiants. The
 * constructor runs each table through Fill once, and GetSdkIdentifiants hands out one const
 * instance, so its users share the same lists.
 */
#include "SIdentifiants.h"

namespace {

struct NamedNumber {
    int number;
    const char* name;
};

// Cursors 3 (the hand), 14 and 15 are not offered by name.
const NamedNumber kCursors[] = {
    {0, "Arrow"},     {1, "AppStarting"}, {2, "Cross"},    {4, "Help"},
    {5, "IBeam"},     {6, "No"},          {7, "SizeAll"},  {8, "SizeNESW"},
    {9, "SizeNS"},    {10, "SizeNWSE"},   {11, "SizeWE"},  {12, "UpArrow"},
    {13, "Wait"},     {16, "Dropper"},    {17, "Fill"},    {18, "HandMove"},
    {19, "Pen"},      {20, "Zoom"},
};

// Not in number order, and 25 has no entry: a position in the lists is not the colour number.
// Position 0 holds 21, "3DDkShadow".
const NamedNumber kColors[] = {
    {21, "3DDkShadow"},
    {15, "3DFace"},
    {20, "3DHighLight"},
    {22, "3DLight"},
    {16, "3DShadow"},
    {10, "ActiveBorder"},
    {2, "ActiveCaption"},
    {12, "AppWorkspace"},
    {1, "Background"},
    {18, "BtnText"},
    {9, "CaptionText"},
    {27, "GradientActiveCaption"},
    {28, "GradientInactiveCaption"},
    {17, "GrayText"},
    {13, "HighLight"},
    {14, "HighLightText"},
    {26, "HotLight"},
    {11, "InactiveBorder"},
    {3, "InactiveCaption"},
    {19, "InactiveCaptionText"},
    {24, "InfoBk"},
    {23, "InfoText"},
    {4, "Menu"},
    {29, "MenuHiLight"},
    {30, "MenuBar"},
    {7, "MenuText"},
    {0, "ScrollBar"},
    {5, "Window"},
    {6, "WindowFrame"},
    {8, "WindowText"},
};

// N comes from the table itself, so a new row needs no count changed. Number and name are added in
// the same pass, which keeps both lists in step.
template <size_t N>
void Fill(const NamedNumber (&table)[N], SArray<int>& numbers, SStringArray& names)
{
    for (const NamedNumber& entry : table) {
        numbers.Add(entry.number);
        names.Add(entry.name);
    }
}

}  // namespace

SIdentifiants::SIdentifiants()
{
    Fill(kCursors, cursorNumbers, cursorNames);
    Fill(kColors, colorNumbers, colorNames);
}

SIdentifiants::~SIdentifiants() {}

const SIdentifiants& GetSdkIdentifiants()
{
    // Lives until the program ends, so callers may keep the reference until then.
    static const SIdentifiants shared;
    return shared;
}
