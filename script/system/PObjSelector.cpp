/*
 * Opens choice dialogs for scripts: colours, dates, folders, fonts and files to open or save. The
 * work takes two steps on the object's SSelector. A Choose member, OpenFile or SaveFile runs the
 * dialog and gives its outcome, and the getters then read the choice that the SSelector holds.
 * What a getter gives thus depends on the dialog calls made before it on the same object.
 * SetWindow sets the owner window and belongs before the dialog it is meant for.
 */
#include "PObjSelector.h"

#include <stdint.h>

#include "PObjColor.h"
#include "PObjFont.h"
#include "PObjTimer.h"
#include "SStringParser.h"
#include "SystemClassSupport.h"

namespace {

typedef PObjSelector P;

// Already in the form that SplitFilter reads, and gives one entry, the name with its pattern.
const char kAllFiles[] = "All Files|*.*";
// The initial colour that stands for none.
const uint32_t kNoColor = 0xFF000000u;

const PMemberParam kChooseColor[] = {
    NullParam(TYPE_COLOR, "defColor"), IntParam("full", "false", 0, "bool"),
    IntParam("fullEnabled", "true", 1, "bool"), IntParam("anyColor", "true", 1, "bool"),
};
// The timer may be null, in which case the dialog gets no starting date.
const PMemberParam kChooseDate[] = {NullParam(TYPE_TIMER, "timer")};
const PMemberParam kChooseFolder[] = {
    TextParam(TYPE_STRING, "title", ""), TextParam(TYPE_STRING, "defaultFolder", ""),
    IntParam("hasFiles", "false", 0, "bool"),
};
// The face name and size have no defaults, so a script must always state them; the style alone can
// be left out.
const PMemberParam kChooseFont[] = {
    Param(TYPE_STRING, "defName"), Param(TYPE_INTEGER, "defSize"), IntParam("defStyle", "0", 0),
};
const PMemberParam kTitle[] = {Param(TYPE_STRING, "title")};
const PMemberParam kColor[] = {Param(TYPE_COLOR, "color")};
const PMemberParam kTimer[] = {Param(TYPE_TIMER, "timer")};
const PMemberParam kFont[] = {Param(TYPE_FONT, "font")};
const PMemberParam kPaths[] = {Param(TYPE_STRINGARRAY, "paths")};
const PMemberParam kOpenFile[] = {
    TextParam(TYPE_STRING, "filter", kAllFiles), TextParam(TYPE_STRING, "folder", ""),
    TextParam(TYPE_STRING, "title", ""), IntParam("iDefExt", "0", 0),
    IntParam("multiSelect", "false", 0, "bool"),
};
const PMemberParam kSaveFile[] = {
    TextParam(TYPE_STRING, "filter", kAllFiles), TextParam(TYPE_STRING, "folder", ""),
    TextParam(TYPE_STRING, "title", ""), IntParam("iDefExt", "0", 0),
};
const PMemberParam kDialog[] = {Param(TYPE_DIALOG, "dialog")};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("ChooseColor", TYPE_INTEGER, "bool", kChooseColor),           // 0
    Method("ChooseDate", TYPE_INTEGER, "bool", kChooseDate),             // 1
    Method("ChooseFolder", TYPE_STRING, nullptr, kChooseFolder),         // 2
    Method("ChooseFont", TYPE_INTEGER, "bool", kChooseFont),             // 3
    Method("ChooseSystemColor", TYPE_INTEGER, "bool", kTitle),           // 4
    Method("GetChosenColor", TYPE_INTEGER, "bool", kColor),              // 5
    Method("GetChosenDate", TYPE_VOID, nullptr, kTimer),                 // 6
    Method("GetChosenFolder", TYPE_STRING),                              // 7
    Method("GetChosenFont", TYPE_INTEGER, "bool", kFont),                // 8
    Method("GetChosenFontName", TYPE_STRING),                            // 9
    Method("GetChosenFontSize", TYPE_INTEGER),                           // 10
    Method("GetChosenFontStyle", TYPE_INTEGER),                          // 11
    Method("GetOpenFile", TYPE_STRING),                                  // 12
    Method("GetOpenFileCount", TYPE_INTEGER),                            // 13
    Method("GetOpenFiles", TYPE_INTEGER, nullptr, kPaths),               // 14
    Method("GetSaveFile", TYPE_STRING),                                  // 15
    Method("OpenFile", TYPE_INTEGER, "bool", kOpenFile),                 // 16
    Method("SaveFile", TYPE_INTEGER, "bool", kSaveFile),                 // 17
    Method("SetWindow", TYPE_VOID, nullptr, kDialog),                    // 18
};

const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

const char* Text(const ArgCell* args, int i)
{
    return PObject::GetArgString(args, i);
}

// An empty text leaves the dialog its own default.
const char* TextOrNull(const ArgCell* args, int i)
{
    const char* text = Text(args, i);
    return text && *text ? text : nullptr;
}

bool ReturnText(void** result, const SString& text)
{
    return PObject::ReturnString(result, text.GetBuffer());
}

// Gives null when there is no Timer. ChooseDate accepts that, GetChosenDate reports it.
PObjTimer* TimerArg(const ArgCell* args, int i)
{
    return ArgAs<PObjTimer>(args, i, TYPE_TIMER);
}

// "Name1|Pattern1|Name2|Pattern2" as the entries "Name|Pattern"; a name
// without its pattern is dropped.
void SplitFilter(const char* filter, SStringArray* entries)
{
    SStringParser parser(filter);
    // A negative result means the text could not be split. The list then stays empty and the
    // dialog is still opened.
    if (parser.Parse("|", 0, '"') < 0)
        return;
    // Takes the parts two at a time. "Text|*.txt|All|*.*" has 4 parts and gives "Text|*.txt" and
    // "All|*.*". With 3 parts, as in "Text|*.txt|All", the loop ends at i = 2 because 3 < 3 is
    // false, and "All" is left out.
    for (int i = 0; i + 1 < parser.GetCount(); i += 2) {
        SString entry = parser.Get(i);
        entry += '|';
        entry += parser.Get(i + 1);
        entries->Add(entry.GetBuffer());
    }
}

bool ChooseColor(P& self, ArgCell* args, void** result)
{
    PObjColor* initial = ArgAs<PObjColor>(args, 0, TYPE_COLOR);
    // Without a Color argument the dialog is told that there is no initial colour, instead of
    // being started on black.
    uint32_t start = initial ? initial->ToColorRef() : kNoColor;
    return PObject::ReturnBool(result, self.Selector().ChooseColor(start, PObject::GetArgBool(args, 1),
                                                                   PObject::GetArgBool(args, 2),
                                                                   PObject::GetArgBool(args, 3)));
}

bool ChooseDate(P& self, ArgCell* args, void** result)
{
    PObjTimer* start = TimerArg(args, 0);
    return PObject::ReturnBool(result, self.Selector().ChooseDate(start ? &start->Timer() : nullptr));
}

bool ChooseFolder(P& self, ArgCell* args, void** result)
{
    // The folder is returned directly, and GetChosenFolder can ask for it again later. Empty texts
    // are passed on as they are, not turned into null as in the file dialogs.
    return ReturnText(result, self.Selector().BrowseFolder(Text(args, 0), Text(args, 1), PObject::GetArgBool(args, 2)));
}

bool ChooseFont(P& self, ArgCell* args, void** result)
{
    // Local copies, because ChooseFont takes pointers to its starting values. Whatever it may
    // write there is dropped on return; the script gets the choice through the GetChosenFont
    // members.
    SString name(Text(args, 0));
    int size = ArgInt32(args, 1);
    int style = ArgInt32(args, 2);
    return PObject::ReturnBool(result, self.Selector().ChooseFont(&name, &size, &style));
}

bool ChooseSystemColor(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Selector().ChooseSystemColor(Text(args, 0)));
}

// Only the three low bytes go across: a system colour's code gives its
// index in the red channel, no choice yet gives black.
bool GetChosenColor(P& self, ArgCell* args, void** result)
{
    PObjColor* color = ArgAs<PObjColor>(args, 0, TYPE_COLOR);
    if (!color)
        return MissingObject(&self, 0);
    color->SetColorRef(self.Selector().GetColor() & 0xFFFFFF);
    // True whenever a Color was passed, even if no colour was chosen. Whether the user made a
    // choice is known from the answer of ChooseColor.
    return PObject::ReturnBool(result, true);
}

bool GetChosenDate(P& self, ArgCell* args, void** result)
{
    PObjTimer* timer = TimerArg(args, 0);
    if (!timer)
        return MissingObject(&self, 0);
    const STimer& date = self.Selector().GetDate();
    // Copies the date and time part by part into the script's own Timer object, with the day
    // first, then month and year. The selector's date itself is only read.
    timer->Timer().SetDateTime(date.GetDay(), date.GetMonth(), date.GetYear(), date.GetHour(), date.GetMinute(),
                               date.GetSecond(), date.GetMillisecond());
    return true;
}

bool GetChosenFolder(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Selector().GetFolder());
}

// The chosen face, size in points and style made into the Font as its
// Create member makes it.
bool GetChosenFont(P& self, ArgCell* args, void** result)
{
    PObjFont* font = ArgAs<PObjFont>(args, 0, TYPE_FONT);
    if (!font)
        return MissingObject(&self, 0);
    const SSelector& selector = self.Selector();
    // The answer is that of Create, so it can be false even after the user chose a font.
    return PObject::ReturnBool(result, font->Create(selector.GetFontName().GetBuffer(), selector.GetFontSize(),
                                                    selector.GetFontStyle(), false));
}

bool GetChosenFontName(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Selector().GetFontName());
}

bool GetChosenFontSize(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Selector().GetFontSize());
}

bool GetChosenFontStyle(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Selector().GetFontStyle());
}

bool GetOpenFile(P& self, ArgCell* args, void** result)
{
    // Gives the first file only. After a multiple selection, GetOpenFiles hands over the whole
    // list.
    return ReturnText(result, self.Selector().GetFile(0));
}

bool GetOpenFileCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Selector().GetFileCount());
}

bool GetOpenFiles(P& self, ArgCell* args, void** result)
{
    SStringArray* paths = StringListArg(args, 0);
    if (!paths)
        return MissingObject(&self, 0);
    int count = self.Selector().GetFileCount();
    // The paths are added to the script's array without clearing it first, and the return value
    // counts the added ones: an array of 2 entries that receives 3 files holds 5, and the member
    // returns 3.
    for (int i = 0; i < count; i++)
        paths->Add(self.Selector().GetFile(i).GetBuffer());
    return PObject::ReturnInt(result, count);
}

bool GetSaveFile(P& self, ArgCell* args, void** result)
{
    // Kept apart from the files of OpenFile: this reads the selector's save path, not its file
    // list.
    return ReturnText(result, self.Selector().GetSaveFile());
}

bool OpenFile(P& self, ArgCell* args, void** result)
{
    SStringArray filters;
    // The parsed entries live in this call's own list, so each call starts with a fresh set of
    // filters.
    SplitFilter(Text(args, 0), &filters);
    // Without this flag the Windows open dialog lets the user pick a single file.
    DWORD flags = PObject::GetArgBool(args, 4) ? OFN_ALLOWMULTISELECT : 0;
    return PObject::ReturnBool(result, self.Selector().OpenFile(flags, &filters, TextOrNull(args, 1),
                                                                TextOrNull(args, 2), ArgInt32(args, 3)));
}

bool SaveFile(P& self, ArgCell* args, void** result)
{
    SStringArray filters;
    SplitFilter(Text(args, 0), &filters);
    // There is no flag to choose, as a save dialog names one file. The other arguments keep the
    // positions they have in OpenFile.
    return PObject::ReturnBool(result, self.Selector().SaveFile(0, &filters, TextOrNull(args, 1),
                                                                TextOrNull(args, 2), ArgInt32(args, 3), ""));
}

bool SetWindow(P& self, ArgCell* args, void** result)
{
    // The owner is stored in the selector and so applies to dialogs opened after this call.
    self.Selector().SetOwner(DialogWindowArg(args, 0));
    return true;
}

// Same order as kMembers: index 12 is GetOpenFile and 16 is OpenFile. The shared signature lets a
// swap of two entries compile.
const PMemberFunction<P> kHandlers[] = {
    ChooseColor, ChooseDate, ChooseFolder, ChooseFont, ChooseSystemColor, GetChosenColor,
    GetChosenDate, GetChosenFolder, GetChosenFont, GetChosenFontName, GetChosenFontSize,
    GetChosenFontStyle, GetOpenFile, GetOpenFileCount, GetOpenFiles, GetSaveFile, OpenFile,
    SaveFile, SetWindow,
};

static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per row");

}  // namespace

// The null stands where other classes name their DefineConstants; this class defines no script
// constants.
template <>
const PValueClass<P>::Table PValueClass<P>::kTable = {
    "Selector", 0x0253454C, nullptr, kMembers, kMemberCount, kHandlers,
};

template class PValueClass<P>;
