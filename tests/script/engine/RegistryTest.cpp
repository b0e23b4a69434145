// The class registry: the fixed order of the built-in classes, lookups and
// the refusals of AddDefinition.
#include <gtest/gtest.h>

#include "BuiltinClasses.h"
#include "EngineTestSupport.h"
#include "SStringArray.h"

using namespace enginetest;

namespace {

// Position, name, the three letters of the type code, category, control
// index and creatability of every built-in class, as the stored-program
// format fixes them. Position 0 is of origin 1, every other of origin 2.
struct ExpectedClass {
    // Has to equal the row's index in kExpected: the order test compares by row index, and CodeOf
    // picks the origin from this field.
    int position;
    const char* name;
    // Exactly three characters, since CodeOf reads all three. A shorter code is padded with a
    // space, as in "AR " for Array.
    const char* letters;
    int category;
    // -1 marks a class without a control index. Dialog has 0, and every class above 0 is expected
    // to have Control as its base class. Control itself has -1.
    int controlIndex;
    bool creatable;
};

// The row order is the registration order, so a new row in the middle shifts every position after
// it. The release build registers only the first 94 rows, which is why the classes from Dx on must
// stay last. Control indexes run from 0 to 34 without a repeat but do not follow the positions:
// MediaPlayer at 46 has 18, ImageEditor at 91 has 12.
const ExpectedClass kExpected[] = {
    {0, "Global",        "GLB", 0, -1, false},
    {1, "Void",          "VOI", 0, -1, true},
    {2, "Clipboard",     "CLP", 1, -1, true},
    {3, "Registry",      "REG", 1, -1, true},
    {4, "System",        "SYS", 1, -1, true},
    {5, "AppCom",        "COM", 2, -1, true},
    {6, "Keyboard",      "KEY", 2, -1, true},
    {7, "Menu",          "MNU", 2, -1, true},
    {8, "Mouse",         "MOU", 2, -1, true},
    {9, "Pointer",       "PTR", 0, -1, true},
    {10, "Printer",       "PRI", 7, -1, true},
    {11, "Selector",      "SEL", 2, -1, true},
    {12, "Thread",        "THD", 2, -1, true},
    {13, "Timer",         "TIM", 2, -1, true},
    {14, "TrayIcon",      "TRA", 2, -1, true},
    {15, "UndoRedo",      "UND", 2, -1, true},
    {16, "Color",         "CLR", 3, -1, true},
    {17, "Float",         "FLT", 3, -1, true},
    {18, "Integer",       "INT", 3, -1, true},
    {19, "Money",         "MON", 3, -1, true},
    {20, "Path",          "PTH", 3, -1, true},
    {21, "String",        "STR", 3, -1, true},
    {22, "UniString",     "UNI", 3, -1, true},
    {23, "Table",         "TBL", 3, -1, true},
    {24, "Value",         "VAL", 3, -1, true},
    {25, "Array",         "AR ", 4, -1, true},
    {26, "FloatArray",    "ARF", 4, -1, true},
    {27, "IntegerArray",  "ARI", 4, -1, true},
    {28, "StringArray",   "ARS", 4, -1, true},
    {29, "Math",          "MTH", 5, -1, true},
    {30, "Point",         "PT1", 5, -1, true},
    {31, "Rectangle",     "RC1", 5, -1, true},
    {32, "Size",          "SZ1", 5, -1, true},
    {33, "Rectangle2D",   "RC2", 5, -1, true},
    {34, "Triangle2D",    "TR2", 5, -1, true},
    {35, "Triangle3D",    "TR3", 5, -1, true},
    {36, "Vector2D",      "VE2", 5, -1, true},
    {37, "Vector3D",      "VE3", 5, -1, true},
    {38, "Disk",          "DSK", 6, -1, true},
    {39, "File",          "FIL", 6, -1, true},
    {40, "Ini",           "INI", 6, -1, true},
    {41, "Xml",           "XML", 6, -1, true},
    {42, "Cursor",        "CUR", 2, -1, true},
    {43, "Font",          "FNT", 7, -1, true},
    {44, "Image",         "IMG", 7, -1, true},
    {45, "ImageList",     "ILS", 7, -1, true},
    {46, "MediaPlayer",   "WMP", 10, 18, true},
    {47, "Paint",         "PNT", 7, -1, true},
    {48, "Splash",        "SPL", 7, -1, true},
    {49, "Wave",          "WAV", 7, -1, true},
    {50, "HttpServer",    "HTP", 8, -1, true},
    {51, "MailMsg",       "MA1", 8, -1, true},
    {52, "MailPop",       "MA2", 8, -1, true},
    {53, "MailSmtp",      "MA3", 8, -1, true},
    {54, "Network",       "NET", 8, -1, true},
    {55, "Socket",        "SCK", 8, -1, true},
    {56, "SocketServer",  "SRV", 8, -1, true},
    {57, "SocketClient",  "CLT", 8, -1, true},
    {58, "Dialog",        "DLG", 2, 0, true},
    {59, "Control",       "CTR", 10, -1, false},
    {60, "Binary",        "BIN", 10, 1, true},
    {61, "Browser",       "BRW", 10, 2, true},
    {62, "Button",        "BTN", 10, 3, true},
    {63, "Check",         "CHK", 10, 4, true},
    {64, "Versetta",      "VRS", 10, 5, true},
    {65, "Combo",         "CBX", 10, 6, true},
    {66, "Edit",          "EDT", 10, 7, true},
    {67, "ExList",        "ELI", 10, 8, true},
    {68, "Flash",         "SWF", 10, 9, true},
    {69, "Group",         "GRP", 10, 10, true},
    {70, "Gui",           "GUI", 10, 11, true},
    {71, "Label",         "LAB", 10, 13, true},
    {72, "Lcd",           "LCD", 10, 14, true},
    {73, "Level",         "LVL", 10, 15, true},
    {74, "List",          "LIS", 10, 16, true},
    {75, "Media",         "MED", 10, 17, true},
    {76, "Panel",         "PNL", 10, 19, true},
    {77, "Progress",      "PRG", 10, 20, true},
    {78, "Property",      "PRT", 10, 21, true},
    {79, "Radio",         "RAD", 10, 22, true},
    {80, "RichEdit",      "RED", 10, 23, true},
    {81, "Scroll",        "SCR", 10, 24, true},
    {82, "Slider",        "SLD", 10, 25, true},
    {83, "Splitter",      "SPT", 10, 26, true},
    {84, "Spread",        "SPR", 10, 27, true},
    {85, "Static",        "STC", 10, 28, true},
    {86, "Tab",           "TAB", 10, 29, true},
    {87, "TabDoc",        "TDC", 10, 30, true},
    {88, "ToolBar",       "TOB", 10, 31, true},
    {89, "Tree",          "TRE", 10, 32, true},
    {90, "Window",        "WND", 10, 34, true},
    {91, "ImageEditor",   "ED1", 11, 12, true},
    {92, "WaveEditor",    "ED2", 11, 33, true},
    {93, "Dll",           "DLL", 12, -1, true},
    {94, "Dx",            "3DX", 9, -1, true},
    {95, "DxCamera",      "3CA", 9, -1, false},
    {96, "DxEntity",      "3EN", 9, -1, false},
    {97, "DxBlob",        "3BB", 9, -1, false},
    {98, "DxTexture",     "3TX", 9, -1, false},
    {99, "DxSprite",      "3SP", 9, -1, false},
    {100, "DxText",        "3TT", 9, -1, false},
    {101, "DxParticle",    "3PA", 9, -1, false},
    {102, "DxTrigger",     "3TR", 9, -1, false},
    {103, "DxState",       "3ST", 9, -1, true},
};

// Packs the origin into the top byte and the letters into the three below, first letter highest.
// Integer at position 18 has origin 2 and the letters INT, 49 4E 54 in hexadecimal, which gives
// 0x02494E54; Global gives 0x01474C42. The casts through unsigned char keep a character above 0x7F
// from spreading its sign over the origin byte.
ClassTypeCode CodeOf(const ExpectedClass& expected)
{
    ClassTypeCode origin = expected.position == 0 ? 1 : 2;
    return (origin << 24) | ((ClassTypeCode)(unsigned char)expected.letters[0] << 16) |
           ((ClassTypeCode)(unsigned char)expected.letters[1] << 8) |
           (ClassTypeCode)(unsigned char)expected.letters[2];
}

using RegistryTest = EngineTest;

}  // namespace

TEST_F(RegistryTest, BuiltinClassesFollowTheFixedOrder)
{
    const int total = (int)(sizeof(kExpected) / sizeof(kExpected[0]));
    // Catches a row lost from or added to the table before the counts below are compared with it.
    ASSERT_EQ(104, total);
    // The IDE's set (the diagnostic build), runtime.exe's (the release one).
#if MIVOKA_DIAGNOSTIC
    const int registered = 104;
#else
    // Rows 0 to 93, ending with Dll; the ten classes from Dx to DxState are left out.
    const int registered = 94;
#endif
    // Fatal on purpose: the loop below reads both the registry and the table up to this count.
    ASSERT_EQ(registered, app->GetDefinitionCount());
    for (int i = 0; i < registered; i++) {
        const ExpectedClass& want = kExpected[i];
        PObjectDefinition* got = app->GetDefinition(i);
        ASSERT_NE(nullptr, got) << "position " << i;
        EXPECT_STREQ(want.name, got->GetName().GetBuffer()) << "position " << i;
        EXPECT_EQ(CodeOf(want), got->GetTypeCode()) << want.name;
        EXPECT_EQ(want.category, got->GetCategory()) << want.name;
        EXPECT_EQ(want.controlIndex, got->GetControlIndex()) << want.name;
        EXPECT_EQ(want.creatable, got->IsCreatable()) << want.name;
        // The test is > 0 and not >= 0 because Dialog, with index 0, has no base class, just like
        // the classes with -1.
        const char* base = want.controlIndex > 0 ? "Control" : "";
        EXPECT_STREQ(base, got->GetBaseName().GetBuffer()) << want.name;
    }
#if !MIVOKA_DIAGNOSTIC
    // Dx is row 94, the first one past the release set, so finding it would mean that the set had
    // grown.
    EXPECT_EQ(nullptr, app->FindDefinitionByName("Dx"));
#endif
}

// Sorts the classes into three groups. Void and Pointer have no constants and no factory, although
// the table lists them as creatable. Global has no ID constant. Every other class holds ID as its
// first constant, with its own type code as the value, and refuses to give it up.
TEST_F(RegistryTest, IdConstantAndPseudoClasses)
{
    for (int i = 0; i < app->GetDefinitionCount(); i++) {
        PObjectDefinition* cls = app->GetDefinition(i);
        const char* name = cls->GetName().GetBuffer();
        if (cls->IsVoid() || cls->IsPointer()) {
            EXPECT_EQ(0, cls->GetConstantCount()) << name;
            EXPECT_EQ(nullptr, cls->GetFactory()) << name;
            EXPECT_EQ(-1, cls->GetControlIndex()) << name;
            continue;
        }
        if (cls->IsGlobal()) {
            EXPECT_EQ(nullptr, cls->FindConstant("ID"));
            continue;
        }
        ASSERT_GE(cls->GetConstantCount(), 1) << name;
        EXPECT_EQ("ID", cls->GetConstantName(0)) << name;
        // The type code is widened to 64 bits to match what GetInteger returns for the constant.
        EXPECT_EQ((int64_t)cls->GetTypeCode(), cls->GetConstant(0)->GetInteger()) << name;
        EXPECT_FALSE(cls->RemoveConstant("ID")) << name;
    }
    // The shortcut getters must return the very objects in the registry, not equal copies, so
    // pointers are compared. The positions are those of the table above.
    EXPECT_EQ(app->GetDefinition(1), app->GetVoidDefinition());
    EXPECT_EQ(app->GetDefinition(9), app->GetPointerDefinition());
    EXPECT_EQ(app->GetDefinition(0), app->GetGlobalDefinition());
    EXPECT_EQ(app->GetDefinition(18), app->GetIntegerDefinition());
    EXPECT_EQ(app->GetDefinition(17), app->GetFloatDefinition());
    EXPECT_EQ(app->GetDefinition(21), app->GetStringDefinition());
    EXPECT_EQ(app->GetDefinition(22), app->GetUniStringDefinition());
    EXPECT_EQ(app->GetDefinition(24), app->GetValueDefinition());
}

TEST_F(RegistryTest, SourceClassCodesCollideModulo255)
{
    // The values fit a low byte of index % 255 beneath a next byte of index / 256. Index 254 gives
    // FE, 255 wraps to 0 while the next byte is still 0, and so repeats the code of index 0; 256
    // gives 0101.
    struct { int index; ClassTypeCode code; } cases[] = {
        {0, 0x03000000}, {1, 0x03000001}, {254, 0x030000FE}, {255, 0x03000000}, {256, 0x03000101},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.code, SourceClassTypeCode(c.index)) << "index " << c.index;

    // Each definition isolates one rule: clash has a free name but the code of first, and named
    // has the free number 3 but the name of a built-in class.
    PObjectDefinition* first = new PObjectDefinition(app, SourceClassTypeCode(0), "First", "");
    PObjectDefinition* clash = new PObjectDefinition(app, SourceClassTypeCode(255), "Other", "");
    PObjectDefinition* named = new PObjectDefinition(app, SourceClassTypeCode(3), "String", "");
    const int before = app->GetDefinitionCount();
    EXPECT_EQ(first, app->AddDefinition(first));
    EXPECT_EQ(nullptr, app->AddDefinition(clash)) << "same code as position 0";
    EXPECT_EQ(nullptr, app->AddDefinition(named)) << "name of a built-in class";
    EXPECT_EQ(before + 1, app->GetDefinitionCount());
    EXPECT_EQ(1, app->GetSourceClassCount());
    // A refused definition still belongs to the caller and is deleted here. The accepted one is
    // left to the registry.
    delete clash;
    delete named;
}

// The values that stand for nothing must find nothing. This matters most for -1, which many
// registered classes carry as their control index: a plain comparison would return the first of
// them.
TEST_F(RegistryTest, Lookups)
{
    EXPECT_EQ(nullptr, app->FindDefinitionByName(""));
    EXPECT_EQ(nullptr, app->FindDefinitionByTypeCode(0));
    EXPECT_EQ(nullptr, app->FindDefinitionByControlIndex(-1));
    EXPECT_EQ(app->FindDefinitionByName("Button"), app->FindDefinitionByControlIndex(3));
    EXPECT_EQ(app->FindDefinitionByName("Dialog"), app->FindDefinitionByControlIndex(0));
    EXPECT_EQ(21, app->IndexOfName("String"));
    EXPECT_EQ(-1, app->IndexOfName("string")) << "names are case-sensitive";
    EXPECT_EQ(18, app->IndexOfTypeCode(TYPE_INTEGER));
    EXPECT_EQ(ORIGIN_GLOBAL, app->GetDefinitionOrigin(0));
    EXPECT_EQ(CATEGORY_VALUES, app->GetDefinitionCategory(21));
    EXPECT_TRUE(app->IsClassName("Timer"));
    EXPECT_FALSE(app->IsFreeName("Timer"));
    EXPECT_FALSE(app->IsFreeName("if")) << "a keyword";
    EXPECT_TRUE(app->IsFreeName("counter"));
    // The same word without the underscore is free, so it is the trailing underscore that rules
    // this name out.
    EXPECT_FALSE(app->IsFreeName("counter_"));
}

// The argument is the name to continue from: an empty string starts the walk, and a registered
// name gives the next greater one. The order is alphabetical, not by position, so Binary at 60
// follows Array at 25. An unknown name returns null, exactly as the end of the walk does.
TEST_F(RegistryTest, NextClassByName)
{
    PObjectDefinition* first = app->GetNextClassByName("");
    ASSERT_NE(nullptr, first);
    EXPECT_STREQ("AppCom", first->GetName().GetBuffer());
    PObjectDefinition* next = app->GetNextClassByName("Array");
    ASSERT_NE(nullptr, next);
    EXPECT_STREQ("Binary", next->GetName().GetBuffer());
    EXPECT_EQ(nullptr, app->GetNextClassByName("Aardvark")) << "not a registered name";
    EXPECT_EQ(nullptr, app->GetNextClassByName("Xml")) << "the greatest name";

    // Walking from the start visits every class once.
    int count = 0;
    // Each step searches again from the name just returned, so the walk keeps no state between
    // calls. A class skipped would make the count fall short of the registry's.
    for (PObjectDefinition* cls = app->GetNextClassByName(""); cls;
         cls = app->GetNextClassByName(cls->GetName().GetBuffer()))
        count++;
    EXPECT_EQ(app->GetDefinitionCount(), count);
}

// The origin fills the top byte and numbers are counted for each origin apart. Source numbers
// start at 0, so three classes leave 3 free; with no module class added, the first free module
// number is 1, not 0.
TEST_F(RegistryTest, FreeTypeCodeSkipsTakenNumbers)
{
    AddSourceClass("One");    // number 0
    AddSourceClass("Two");    // number 1
    AddSourceClass("Three");  // number 2
    EXPECT_EQ(0x03000003u, app->GetFreeTypeCode(ORIGIN_SOURCE));
    EXPECT_EQ(0x04000001u, app->GetFreeTypeCode(ORIGIN_MODULE));
}

// The registry keeps direct pointers to some definitions. Removing a definition must clear its
// pointer too, or the getter would go on returning a class that is no longer registered.
// NewInteger depends on that getter's class and returns null without it.
TEST_F(RegistryTest, RemoveDefinitionClearsItsCache)
{
    int index = app->IndexOfTypeCode(TYPE_INTEGER);
    app->RemoveDefinition(index);
    EXPECT_EQ(nullptr, app->GetIntegerDefinition());
    EXPECT_EQ(nullptr, app->NewInteger());
    EXPECT_EQ(-1, app->IndexOfName("Integer"));

    // Adding a definition with this type code is enough to fill the application getter; no further
    // call announces it.
    PObjectDefinition* main = new PObjectDefinition(app, TYPE_APPLICATION, "Application", "");
    EXPECT_EQ(main, app->AddDefinition(main));
    EXPECT_EQ(main, app->GetApplicationDefinition());
    EXPECT_EQ(main, app->GetMainDefinition());
    // Turns only the choice of the main class: Application stays registered, but a module looks
    // for another name, which is not there.
    app->SetModule(true);
    EXPECT_EQ(nullptr, app->GetMainDefinition()) << "a module's main class is PokApplication";
    // The index is looked up at the moment of removal, because the earlier removal of Integer
    // changed the list that indexes refer to.
    app->RemoveDefinition(app->IndexOfName("Application"));
    EXPECT_EQ(nullptr, app->GetApplicationDefinition());
}

// Circle derives from Shape, and the queries see that link from both sides. The origin filter
// keeps the built-in classes out, so the counts are exact, and names come in the order the classes
// were added, not alphabetically.
TEST_F(RegistryTest, ListingsAndUse)
{
    PObjectDefinition* base = AddSourceClass("Shape");
    PObjectDefinition* derived = AddSourceClass("Circle", "Shape");
    SStringArray names;
    EXPECT_EQ(2, app->ListClassNames(&names, ORIGIN_SOURCE));
    EXPECT_EQ("Shape", names.Get(0));
    EXPECT_EQ("Circle", names.Get(1));

    SArray<PObjectDefinition*> classes;
    // Only Shape counts as a root, as Circle names a base class.
    EXPECT_EQ(1, app->GetRootClasses(&classes, ORIGIN_SOURCE));
    EXPECT_EQ(base, classes.Get(0));
    // Emptied between the two queries, so that Get(0) below can only be a result of the second
    // one.
    classes.RemoveAll();
    EXPECT_EQ(1, app->GetDerivedClasses(&classes, base));
    EXPECT_EQ(derived, classes.Get(0));

    // Being the base of another class is already a use, even with no member of that type. Circle
    // has no class below it and is unused, and code 0 stands for no class at all.
    EXPECT_TRUE(app->IsTypeUsed(base->GetTypeCode())) << "base class of Circle";
    EXPECT_FALSE(app->IsTypeUsed(derived->GetTypeCode()));
    EXPECT_FALSE(app->IsTypeUsed(0));
}
