// ide_pictures: makes the pictures the IDE and its programs carry, from the
// PNG files of the Tango icon set (public domain; Debian's package
// tango-icon-theme puts it in /usr/share/icons/Tango), composed and scaled,
// and, where the set has nothing that fits (control kinds, member kinds,
// keywords, the programs' own icons), drawn in the set's palette and
// shading. The IDE embeds the output folder's files; rerun this after
// changing a picture and commit what it wrote. The build needs neither this
// program nor the set.
//
//   ide_pictures <set folder> <output folder>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "IdeDrawings.h"
#include "IdePictureTable.h"
#include "PictureFiles.h"
#include "SDisk.h"
#include "SImage.h"
#include "SdkStartup.h"

namespace {

std::string g_set;
std::string g_missing;

// A picture of the set at one of its sizes ("actions/edit-copy"), scaled
// when the size differs. A missing file is remembered and gives an empty
// picture.
PictureCanvas FromSet(const char* name, int size, int setSize = 0)
{
    int from = setSize ? setSize : size;
    std::string path = g_set + "\\" + std::to_string(from) + "x" + std::to_string(from) + "\\" + name + ".png";
    PictureCanvas picture;
    if (!picture.Load(path.c_str())) {
        g_missing += path + "\n";
        return PictureCanvas(size, size);
    }
    return picture.Width() == size ? picture : picture.Scaled(size, size);
}

// A picture at a size the set lacks: from the next larger one, or scaled up
// from its largest.
PictureCanvas FromSetScaled(const char* name, int size)
{
    return FromSet(name, size, size <= 16 ? 16 : (size <= 24 ? 24 : 32));
}

PictureCanvas With(PictureCanvas base, const PictureCanvas& mark, int x, int y)
{
    base.Over(mark, x, y);
    return base;
}

// ---------------------------------------------------------------- 150-196

struct SetPicture {
    int id;
    const char* name;
};

const SetPicture kCommandPictures[] = {
    {152, "actions/edit-copy"},
    {153, "actions/edit-cut"},             {154, "actions/document-new"},
    {155, "actions/document-open"},        {156, "actions/edit-paste"},
    {158, "actions/document-save"},        {159, "mimetypes/application-x-executable"},
    {161, "actions/edit-undo"},            {162, "actions/edit-delete"},
    {163, "apps/help-browser"},            {164, "actions/document-print"},
    {165, "status/dialog-information"},    {166, "actions/edit-find"},
    {167, "categories/preferences-system"}, {168, "apps/system-installer"},
    {169, "actions/edit-find-replace"},    {170, "actions/go-jump"},
    {172, "actions/document-properties"},  {174, "actions/system-log-out"},
    {175, "actions/view-refresh"},         {176, "status/dialog-warning"},
    {177, "status/dialog-error"},          {178, "actions/format-justify-left"},
    {179, "actions/format-indent-more"},   {181, "emblems/emblem-photos"},
    {182, "mimetypes/image-x-generic"},    {183, "apps/internet-mail"},
    {184, "actions/go-home"},              {185, "actions/go-previous"},
    {186, "actions/go-next"},              {187, "emblems/emblem-favorite"},
    {188, "actions/media-record"},         {189, "actions/media-skip-forward"},
    {194, "apps/internet-group-chat"},     {195, "mimetypes/video-x-generic"},
    {196, "actions/media-playback-stop"},
};

PictureCanvas CommandPicture(int id)
{
    for (const SetPicture& picture : kCommandPictures) {
        if (picture.id == id)
            return FromSet(picture.name, 16);
    }
    switch (id) {
    case 150:  // test: run the program
        return With(PictureCanvas(16, 16), drawings::PlayBadge(13), 2, 1);
    case 151:  // build: a package being made
        return With(FromSet("mimetypes/package-x-generic", 16), drawings::ArrowBadge(8, true), 0, 0);
    case 157: {  // save project: the disk over a folder
        PictureCanvas c = FromSet("places/folder", 16);
        c.Over(FromSet("actions/document-save", 16).Scaled(11, 11), 5, 5);
        return c;
    }
    case 160: {  // save all: two disks
        PictureCanvas c(16, 16);
        c.Over(FromSet("actions/document-save", 16).Scaled(11, 11), 0, 0);
        c.Over(FromSet("actions/document-save", 16).Scaled(11, 11), 5, 5);
        return c;
    }
    case 171:  // build and run
        return With(FromSet("mimetypes/package-x-generic", 16), drawings::PlayBadge(9), 7, 7);
    case 173:  // import
        return With(FromSet("mimetypes/text-x-generic", 16), drawings::ArrowBadge(9, true), 7, 6);
    case 180:
        return drawings::Separator();
    case 190:
    case 191:
    case 192:
        return drawings::Step(id - 190);
    case 193:
        return drawings::DebugWatch();
    default:
        return PictureCanvas(16, 16);
    }
}

// ---------------------------------------------------------------- strips

// Control kinds the set has a picture for; the others are drawn.
PictureCanvas ControlKindPicture(int kind)
{
    const SetPicture kKinds[] = {
        {2, "apps/internet-web-browser"},   {5, "mimetypes/text-x-script"},
        {12, "categories/applications-graphics"}, {17, "mimetypes/image-x-generic"},
        {18, "devices/multimedia-player"},  {23, "mimetypes/x-office-document"},
        {27, "mimetypes/x-office-spreadsheet"}, {30, "actions/tab-new"},
        {34, "actions/window-new"},
    };
    for (const SetPicture& picture : kKinds) {
        if (picture.id == kind)
            return FromSet(picture.name, 16);
    }
    return drawings::ControlKind(kind);
}

std::vector<PictureCanvas> StripTiles(int id, int tiles)
{
    std::vector<PictureCanvas> out;
    for (int i = 0; i < tiles; i++) {
        switch (id) {
        case 221:
            out.push_back(i == 0 ? drawings::Pointer(16) : ControlKindPicture(i));
            break;
        case 222:
            out.push_back(drawings::Alignment(i));
            break;
        case 223:
            out.push_back(drawings::Order(i));
            break;
        case 224:
            out.push_back(drawings::Misc(i));
            break;
        case 225: {  // the source editor's own group: find, replace, go to, print
            const char* names[] = {"actions/edit-find", "actions/edit-find-replace", "actions/go-jump",
                                   "actions/document-print"};
            out.push_back(FromSet(names[i], 16));
            break;
        }
        case 226: {  // Code: comment, uncomment, indent, colours, auto indent, syntax, list
            const char* names[] = {nullptr, nullptr, "actions/format-indent-more", "apps/preferences-desktop-theme",
                                   "actions/format-justify-fill"};
            out.push_back(i >= 2 && i <= 4 ? FromSet(names[i], 16) : drawings::CodeButton(i));
            break;
        }
        case 227:  // image editor: default, select, zoom, dropper, square pen
            out.push_back(i == 2 ? FromSet("actions/system-search", 16) : drawings::ImageTool(i));
            break;
        case 228: {  // General: export references, export code, purge
            const char* names[] = {"mimetypes/text-html", "mimetypes/text-x-script", "places/user-trash"};
            out.push_back(i == 0 ? FromSet(names[0], 16)
                                 : (i == 1 ? With(FromSet(names[1], 16), FromSet("mimetypes/text-html", 16).Scaled(9, 9), 7, 7)
                                           : FromSet(names[2], 16)));
            break;
        }
        case 229:  // Classes: create a class
            out.push_back(With(drawings::ClassCube(16, Tango::kSky), drawings::PlusBadge(8), 8, 8));
            break;
        case 230: {  // Member Items: object, connection, constant, function, event
            PictureCanvas base = i == 0 ? drawings::ClassCube(16, Tango::kOrange)
                                        : (i == 1 ? drawings::Connection(16) : drawings::Member(i == 2 ? 241 : (i == 3 ? 243 : 245), 16));
            out.push_back(With(base, drawings::PlusBadge(8), 8, 8));
            break;
        }
        case 231: {  // Local Items: object, connection
            PictureCanvas base = i == 0 ? drawings::ClassCube(16, Tango::kChameleon) : drawings::Connection(16);
            if (i == 1)
                base.Over(drawings::ClassCube(8, Tango::kChameleon), 0, 0);
            out.push_back(With(base, drawings::PlusBadge(8), 8, 8));
            break;
        }
        default:
            out.push_back(PictureCanvas(16, 16));
            break;
        }
    }
    return out;
}

// ---------------------------------------------------------------- classes and the tree

// The class categories 0 to 13 (Global, System, Services, Values, Arrays,
// Math, Files, Media, Network, Direct3D, Controls, Editors, External,
// declared in the source).
const char* const kCategoryPictures[14] = {
    "categories/applications-system", "devices/computer",
    "categories/preferences-desktop", "apps/accessories-character-map",
    "mimetypes/x-office-spreadsheet", "apps/accessories-calculator",
    "devices/media-floppy", "devices/camera-video",
    "places/network-workgroup", "categories/applications-games",
    "apps/preferences-system-windows", "apps/accessories-text-editor",
    nullptr, "apps/system-users",
};

PictureCanvas CategoryPicture(int category, int size)
{
    if (category == 12)
        return drawings::Puzzle(size);
    return FromSet(kCategoryPictures[category], size);
}

PictureCanvas ClassPicture(int id)
{
    if (id <= 293)
        return CategoryPicture(id - 280, 32);
    if (id == 294)
        return drawings::IdTag(32);
    return FromSet("mimetypes/package-x-generic", 32);
}

// The files of the thirteen resource kinds in the project tree.
PictureCanvas ResourceFilePicture(int kind)
{
    switch (kind) {
    case 0:
        return drawings::IdTag(16);
    case 1:
        return FromSet("mimetypes/text-x-script", 16);
    case 2:
        return FromSet("actions/window-new", 16);
    case 3:
        return drawings::MenuFile(16);
    case 4:
        return drawings::ToolBarFile(16);
    case 5:
        return FromSet("mimetypes/image-x-generic", 16);
    case 6:
        return FromSet("emblems/emblem-photos", 16);
    case 7:
        return FromSet("mimetypes/audio-x-generic", 16);
    case 8:
        return FromSet("status/audio-volume-high", 16);
    case 9:
        return FromSet("mimetypes/x-office-spreadsheet-template", 16);
    case 10:
        return FromSet("mimetypes/text-x-generic", 16);
    case 11:
        return drawings::BinaryFile(16);
    default:
        return FromSet("emblems/emblem-system", 16);
    }
}

PictureCanvas TreePicture(int id)
{
    if (id == 300)
        return FromSet("places/folder", 16);
    if (id == 301)
        return FromSet("categories/applications-development", 16);
    if (id <= 314)
        return ResourceFilePicture(id - 302);
    if (id >= 325)
        return CategoryPicture(id - 325, 16);
    switch (id) {
    case 316:
        return drawings::ClassCube(16, Tango::kSky);
    case 317:
        return drawings::DialogWindow(16);
    case 318:
        return drawings::Member(241, 16);
    default: {
        // 319 to 324: function, event and message handler, each followed by
        // its faded "no statement" variant.
        const int members[] = {243, 245, 246};
        PictureCanvas picture = drawings::Member(members[(id - 319) / 2], 16);
        if ((id - 319) % 2 == 1)
            picture.Fade();
        return picture;
    }
    }
}

// ---------------------------------------------------------------- the rest

PictureCanvas OtherPicture(int id)
{
    switch (id) {
    case 114:
        return drawings::Logo();
    case 115:
        return drawings::Splash();
    case 116:
        return drawings::Balloon();
    case 118:
        return drawings::Puzzle(48);
    case 197:
        return FromSet("mimetypes/x-office-document", 32);
    case 250:
        return drawings::Skin();
    case 259:
        return FromSetScaled("places/folder", 48);
    case 260:
        return FromSet("apps/help-browser", 24);
    case 266:
    case 267:
    case 268:
        return drawings::Category(id);
    default:
        break;
    }
    if (id >= 134 && id <= 136) {
        // The reference pages' marks: method, event, constant, left in a
        // 32 x 16 picture as the pages' other marks are.
        const int members[] = {243, 245, 241};
        PictureCanvas picture(32, 16);
        picture.Over(drawings::Member(members[id - 134], 16), 0, 0);
        return picture;
    }
    if (id >= 241 && id <= 247)
        return drawings::Member(id, 16);
    if (id >= 255 && id <= 265)
        return drawings::Keyword(id);
    return PictureCanvas();
}

PictureCanvas MakePicture(const IdePicture& entry)
{
    if (entry.tiles > 1 || (entry.id >= 221 && entry.id <= 231))
        return PictureCanvas::Strip(StripTiles(entry.id, entry.tiles));
    if (entry.id >= 150 && entry.id <= 196)
        return CommandPicture(entry.id);
    if (entry.id >= 280 && entry.id <= 295)
        return ClassPicture(entry.id);
    if (entry.id >= 300 && entry.id <= 338)
        return TreePicture(entry.id);
    return OtherPicture(entry.id);
}

bool WritePictures(const std::string& folder)
{
    for (int i = 0; i < IdePictureCount(); i++) {
        const IdePicture& entry = *IdePictureAt(i);
        PictureCanvas picture = MakePicture(entry);
        picture.RoundCorners(entry.tiles > 1 ? 16 : entry.width);
        if (picture.Width() != entry.width || picture.Height() != entry.height) {
            printf("picture %d came out %d x %d\n", entry.id, picture.Width(), picture.Height());
            return false;
        }
        std::string path = folder + "\\" + std::to_string(entry.id) + "." + entry.extension;
        bool saved = false;
        if (strcmp(entry.extension, "gif") == 0)
            saved = SaveGif(path.c_str(), picture);
        else if (strcmp(entry.extension, "bmp") == 0)
            saved = SaveBitmap(path.c_str(), picture);
        else
            saved = SavePicture(path.c_str(), picture, IMAGE_PNG);
        if (!saved) {
            printf("%s could not be written\n", path.c_str());
            return false;
        }
    }
    return true;
}

PictureCanvas IconPicture(const char* file, int size)
{
    if (strcmp(file, "107.ico") == 0 || strcmp(file, "108.ico") == 0)
        return drawings::IdeIcon(size);
    if (strstr(file, "versetta"))
        return drawings::EditorIcon(size);
    if (strstr(file, "update"))
        return drawings::UpdateIcon(size);
    if (strstr(file, "setupstub"))
        return drawings::SetupIcon(size);
    // The default program icon; the test run shows it too, as the program
    // it runs will once built.
    return drawings::ProgramIcon(size);
}

bool WriteIcons(const std::string& folder)
{
    for (const IdeIcon& icon : kIdeIcons) {
        std::vector<PictureCanvas> images;
        for (int size : icon.sizes) {
            if (size == 0)
                continue;
            images.push_back(IconPicture(icon.file, size));
            images.back().RoundCorners(size);
        }
        std::string path = folder + "\\" + icon.file;
        for (char& c : path)
            c = c == '/' ? '\\' : c;
        if (!SaveIcon(path.c_str(), images)) {
            printf("%s could not be written\n", path.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        printf("usage: ide_pictures <set folder> <output folder>\n");
        return 3;
    }
    InitSdk(GetModuleHandleA(nullptr), SW_HIDE, false, false, false);
    g_set = argv[1];
    std::string folder = argv[2];
    SDisk disk;
    disk.CreateFolder((folder + "\\icons").c_str());
    bool ok = WritePictures(folder) && WriteIcons(folder);
    UninitSdk();
    if (!g_missing.empty()) {
        printf("the icon set lacks:\n%s", g_missing.c_str());
        return 1;
    }
    printf(ok ? "pictures written\n" : "a picture could not be written\n");
    return ok ? 0 : 1;
}
