// The pictures the IDE carries, by resource number: their size, how many
// 16 x 16 tiles a strip holds, the file kind in ide/shell/pictures and the
// list whose pictures must all look different (pictures of one list stand
// side by side in one menu, bar or tree). The generator draws from this
// table and the pictures' test checks the committed files against it.
#pragma once

struct IdePicture {
    int id;
    int width;   // of the whole picture; a strip is tiles x 16 wide
    int height;
    int tiles;   // 16 x 16 tiles of a strip, 1 for a single picture
    const char* extension;
    int list;    // pictures of one list differ; 0 for a picture of its own
};

// Lists: the menu, tool-bar and alert pictures; the member kinds; the class
// pictures; the project tree; the instruction editor's keyword pictures and
// its category buttons. A strip's tiles are a list of their own.
enum IdePictureList {
    LIST_NONE = 0,
    LIST_COMMANDS = 1,
    LIST_MEMBERS = 2,
    LIST_CLASSES = 3,
    LIST_TREE = 4,
    LIST_KEYWORDS = 5,
    LIST_CATEGORIES = 6,
};

namespace ide_picture_table {

const IdePicture kPictures[] = {
    // 150-196: menu, tool-bar and alert pictures.
    {150, 16, 16, 1, "png", LIST_COMMANDS}, {151, 16, 16, 1, "png", LIST_COMMANDS},
    {152, 16, 16, 1, "png", LIST_COMMANDS}, {153, 16, 16, 1, "png", LIST_COMMANDS},
    {154, 16, 16, 1, "png", LIST_COMMANDS}, {155, 16, 16, 1, "png", LIST_COMMANDS},
    {156, 16, 16, 1, "png", LIST_COMMANDS}, {157, 16, 16, 1, "png", LIST_COMMANDS},
    {158, 16, 16, 1, "png", LIST_COMMANDS}, {159, 16, 16, 1, "png", LIST_COMMANDS},
    {160, 16, 16, 1, "png", LIST_COMMANDS}, {161, 16, 16, 1, "png", LIST_COMMANDS},
    {162, 16, 16, 1, "png", LIST_COMMANDS}, {163, 16, 16, 1, "png", LIST_COMMANDS},
    {164, 16, 16, 1, "png", LIST_COMMANDS}, {165, 16, 16, 1, "png", LIST_COMMANDS},
    {166, 16, 16, 1, "png", LIST_COMMANDS}, {167, 16, 16, 1, "png", LIST_COMMANDS},
    {168, 16, 16, 1, "png", LIST_COMMANDS}, {169, 16, 16, 1, "png", LIST_COMMANDS},
    {170, 16, 16, 1, "png", LIST_COMMANDS}, {171, 16, 16, 1, "png", LIST_COMMANDS},
    {172, 16, 16, 1, "png", LIST_COMMANDS}, {173, 16, 16, 1, "png", LIST_COMMANDS},
    {174, 16, 16, 1, "png", LIST_COMMANDS}, {175, 16, 16, 1, "png", LIST_COMMANDS},
    {176, 16, 16, 1, "png", LIST_COMMANDS}, {177, 16, 16, 1, "png", LIST_COMMANDS},
    {178, 16, 16, 1, "png", LIST_COMMANDS}, {179, 16, 16, 1, "png", LIST_COMMANDS},
    {180, 16, 16, 1, "png", LIST_COMMANDS}, {181, 16, 16, 1, "png", LIST_COMMANDS},
    {182, 16, 16, 1, "png", LIST_COMMANDS}, {183, 16, 16, 1, "png", LIST_COMMANDS},
    {184, 16, 16, 1, "png", LIST_COMMANDS}, {185, 16, 16, 1, "png", LIST_COMMANDS},
    {186, 16, 16, 1, "png", LIST_COMMANDS}, {187, 16, 16, 1, "png", LIST_COMMANDS},
    {188, 16, 16, 1, "png", LIST_COMMANDS}, {189, 16, 16, 1, "png", LIST_COMMANDS},
    {190, 16, 16, 1, "png", LIST_COMMANDS}, {191, 16, 16, 1, "png", LIST_COMMANDS},
    {192, 16, 16, 1, "png", LIST_COMMANDS}, {193, 16, 16, 1, "png", LIST_COMMANDS},
    {194, 16, 16, 1, "png", LIST_COMMANDS}, {195, 16, 16, 1, "png", LIST_COMMANDS},
    {196, 16, 16, 1, "png", LIST_COMMANDS},
    // The dialog designer's toolbox groups, the source editor's and the
    // image editor's panels, the visual code command panel.
    {221, 36 * 16, 16, 36, "png", LIST_NONE}, {222, 14 * 16, 16, 14, "png", LIST_NONE},
    {223, 4 * 16, 16, 4, "png", LIST_NONE}, {224, 3 * 16, 16, 3, "png", LIST_NONE},
    {225, 4 * 16, 16, 4, "png", LIST_NONE}, {226, 7 * 16, 16, 7, "png", LIST_NONE},
    {227, 5 * 16, 16, 5, "png", LIST_NONE}, {228, 3 * 16, 16, 3, "png", LIST_NONE},
    {229, 16, 16, 1, "png", LIST_NONE}, {230, 5 * 16, 16, 5, "png", LIST_NONE},
    {231, 2 * 16, 16, 2, "png", LIST_NONE},
    // Member kinds: own and inherited constant and method, event, message
    // handler, resource file.
    {241, 16, 16, 1, "png", LIST_MEMBERS}, {242, 16, 16, 1, "png", LIST_MEMBERS},
    {243, 16, 16, 1, "png", LIST_MEMBERS}, {244, 16, 16, 1, "png", LIST_MEMBERS},
    {245, 16, 16, 1, "png", LIST_MEMBERS}, {246, 16, 16, 1, "png", LIST_MEMBERS},
    {247, 16, 16, 1, "png", LIST_MEMBERS},
    // The instruction editor: keyword pictures (24 x 24), the help button,
    // the category buttons (48 x 48; 259 is also the new-project family).
    {255, 24, 24, 1, "png", LIST_KEYWORDS}, {256, 24, 24, 1, "png", LIST_KEYWORDS},
    {257, 24, 24, 1, "png", LIST_KEYWORDS}, {258, 24, 24, 1, "png", LIST_KEYWORDS},
    {259, 48, 48, 1, "png", LIST_CATEGORIES}, {260, 24, 24, 1, "png", LIST_NONE},
    {261, 24, 24, 1, "png", LIST_KEYWORDS}, {262, 24, 24, 1, "png", LIST_KEYWORDS},
    {263, 24, 24, 1, "png", LIST_KEYWORDS}, {264, 24, 24, 1, "png", LIST_KEYWORDS},
    {265, 24, 24, 1, "png", LIST_KEYWORDS}, {266, 48, 48, 1, "png", LIST_CATEGORIES},
    {267, 48, 48, 1, "png", LIST_CATEGORIES}, {268, 48, 48, 1, "png", LIST_CATEGORIES},
    // Class categories 0-13, an identifier, a resource kind.
    {280, 32, 32, 1, "png", LIST_CLASSES}, {281, 32, 32, 1, "png", LIST_CLASSES},
    {282, 32, 32, 1, "png", LIST_CLASSES}, {283, 32, 32, 1, "png", LIST_CLASSES},
    {284, 32, 32, 1, "png", LIST_CLASSES}, {285, 32, 32, 1, "png", LIST_CLASSES},
    {286, 32, 32, 1, "png", LIST_CLASSES}, {287, 32, 32, 1, "png", LIST_CLASSES},
    {288, 32, 32, 1, "png", LIST_CLASSES}, {289, 32, 32, 1, "png", LIST_CLASSES},
    {290, 32, 32, 1, "png", LIST_CLASSES}, {291, 32, 32, 1, "png", LIST_CLASSES},
    {292, 32, 32, 1, "png", LIST_CLASSES}, {293, 32, 32, 1, "png", LIST_CLASSES},
    {294, 32, 32, 1, "png", LIST_CLASSES}, {295, 32, 32, 1, "png", LIST_CLASSES},
    // The project tree (bitmaps): kind node, Visual Code node, the files of
    // the thirteen resource kinds, then the visual code items.
    {300, 16, 16, 1, "bmp", LIST_TREE}, {301, 16, 16, 1, "bmp", LIST_TREE},
    {302, 16, 16, 1, "bmp", LIST_TREE}, {303, 16, 16, 1, "bmp", LIST_TREE},
    {304, 16, 16, 1, "bmp", LIST_TREE}, {305, 16, 16, 1, "bmp", LIST_TREE},
    {306, 16, 16, 1, "bmp", LIST_TREE}, {307, 16, 16, 1, "bmp", LIST_TREE},
    {308, 16, 16, 1, "bmp", LIST_TREE}, {309, 16, 16, 1, "bmp", LIST_TREE},
    {310, 16, 16, 1, "bmp", LIST_TREE}, {311, 16, 16, 1, "bmp", LIST_TREE},
    {312, 16, 16, 1, "bmp", LIST_TREE}, {313, 16, 16, 1, "bmp", LIST_TREE},
    {314, 16, 16, 1, "bmp", LIST_TREE}, {316, 16, 16, 1, "bmp", LIST_TREE},
    {317, 16, 16, 1, "bmp", LIST_TREE}, {318, 16, 16, 1, "bmp", LIST_TREE},
    {319, 16, 16, 1, "bmp", LIST_TREE}, {320, 16, 16, 1, "bmp", LIST_TREE},
    {321, 16, 16, 1, "bmp", LIST_TREE}, {322, 16, 16, 1, "bmp", LIST_TREE},
    {323, 16, 16, 1, "bmp", LIST_TREE}, {324, 16, 16, 1, "bmp", LIST_TREE},
    {325, 16, 16, 1, "bmp", LIST_TREE}, {326, 16, 16, 1, "bmp", LIST_TREE},
    {327, 16, 16, 1, "bmp", LIST_TREE}, {328, 16, 16, 1, "bmp", LIST_TREE},
    {329, 16, 16, 1, "bmp", LIST_TREE}, {330, 16, 16, 1, "bmp", LIST_TREE},
    {331, 16, 16, 1, "bmp", LIST_TREE}, {332, 16, 16, 1, "bmp", LIST_TREE},
    {333, 16, 16, 1, "bmp", LIST_TREE}, {334, 16, 16, 1, "bmp", LIST_TREE},
    {335, 16, 16, 1, "bmp", LIST_TREE}, {336, 16, 16, 1, "bmp", LIST_TREE},
    {337, 16, 16, 1, "bmp", LIST_TREE}, {338, 16, 16, 1, "bmp", LIST_TREE},
    // The new-project template, the about box's logo, the start-up picture,
    // the error balloon, the plug-in control stand-in, the skin.
    {197, 32, 32, 1, "png", LIST_NONE}, {114, 64, 64, 1, "png", LIST_NONE},
    {115, 480, 300, 1, "png", LIST_NONE}, {116, 420, 120, 1, "png", LIST_NONE},
    {118, 48, 48, 1, "png", LIST_NONE}, {250, 64, 64, 1, "png", LIST_NONE},
    // The reference pages' member marks (methods, events, constants).
    {134, 32, 16, 1, "gif", LIST_NONE}, {135, 32, 16, 1, "gif", LIST_NONE},
    {136, 32, 16, 1, "gif", LIST_NONE},
};

}  // namespace ide_picture_table

inline int IdePictureCount()
{
    return int(sizeof ide_picture_table::kPictures / sizeof ide_picture_table::kPictures[0]);
}

inline const IdePicture* IdePictureAt(int index)
{
    return index >= 0 && index < IdePictureCount() ? &ide_picture_table::kPictures[index] : nullptr;
}

// The icons: file name in ide/shell/pictures, each holding 16, 32 and 48
// pixel images with alpha; the setup stub's has a 24 pixel one too (its
// icon group holds four images).
struct IdeIcon {
    const char* file;
    const char* program;
    int sizes[4];  // 0: none
};

const IdeIcon kIdeIcons[] = {
    {"107.ico", "the IDE, large", {16, 32, 48}},
    {"108.ico", "the IDE, small", {16, 32, 48}},
    {"117.ico", "a built program without an icon of its own", {16, 32, 48}},
    {"icons/versetta.ico", "Versetta", {16, 32, 48}},
    {"icons/update.ico", "Update", {16, 32, 48}},
    {"icons/debug.ico", "Debug, the test run", {16, 32, 48}},
    {"icons/setupstub.ico", "the setup stub", {16, 24, 32, 48}},
};
