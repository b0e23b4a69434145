/*
 * Registers the dialog, window and control classes with the script engine by handing one constant
 * table to AddBuiltinClasses. A row ties a class's fixed position and type code to its factory,
 * its member table with the count and, for five classes, a function that defines constants; the
 * other rows pass null there. Member tables and counts come from each class's static GetMembers
 * and GetMemberCount while the table is initialised, so a member added to a class needs no edit
 * here. AddControlClasses is the only way in from outside, as the table itself is private to this
 * source.
 */
#include "ControlClassRows.h"

#include "BuiltinClasses.h"
#include "PObjBinary.h"
#include "PObjBrowser.h"
#include "PObjButton.h"
#include "PObjCheck.h"
#include "PObjCombo.h"
#include "PObjControl.h"
#include "PObjDialog.h"
#include "PObjEdit.h"
#include "PObjExList.h"
#include "PObjFlash.h"
#include "PObjGroup.h"
#include "PObjGui.h"
#include "PObjImageEditor.h"
#include "PObjLabel.h"
#include "PObjLcd.h"
#include "PObjLevel.h"
#include "PObjList.h"
#include "PObjMedia.h"
#include "PObjMediaPlayer.h"
#include "PObjPanel.h"
#include "PObjProgress.h"
#include "PObjProperty.h"
#include "PObjRadio.h"
#include "PObjRichEdit.h"
#include "PObjScroll.h"
#include "PObjSlider.h"
#include "PObjSplash.h"
#include "PObjSplitter.h"
#include "PObjSpread.h"
#include "PObjStatic.h"
#include "PObjTab.h"
#include "PObjTabDoc.h"
#include "PObjToolBar.h"
#include "PObjTrayIcon.h"
#include "PObjTree.h"
#include "PObjVersetta.h"
#include "PObjWaveEditor.h"
#include "PObjWindow.h"

namespace {

// position, name, type code, category, control index, creatable, pseudo
// class, factory, constants, member table. Positions and codes are part of
// the stored-program format: never change one.
const PBuiltinClass kRows[] = {
    { 14, "TrayIcon",     0x02545241,  2, -1, true , false, PObjTrayIcon::NewInstance, nullptr, PObjTrayIcon::GetMembers(), PObjTrayIcon::GetMemberCount()},  // TRA
    { 46, "MediaPlayer",  0x02574D50, 10, 18, true , false, PObjMediaPlayer::NewInstance, nullptr, PObjMediaPlayer::GetMembers(), PObjMediaPlayer::GetMemberCount()},  // WMP
    { 48, "Splash",       0x0253504C,  7, -1, true , false, PObjSplash::NewInstance, PObjSplash::DefineConstants, PObjSplash::GetMembers(), PObjSplash::GetMemberCount()},  // SPL
    { 58, "Dialog",       0x02444C47,  2,  0, true , false, PObjDialog::NewInstance, nullptr, PObjDialog::GetMembers(), PObjDialog::GetMemberCount()},  // DLG
    { 59, "Control",      0x02435452, 10, -1, false, false, PObjControl::NewInstance, nullptr, PObjControl::GetMembers(), PObjControl::GetMemberCount()},  // CTR
    { 60, "Binary",       0x0242494E, 10,  1, true , false, PObjBinary::NewInstance, nullptr, PObjBinary::GetMembers(), PObjBinary::GetMemberCount()},  // BIN
    { 61, "Browser",      0x02425257, 10,  2, true , false, PObjBrowser::NewInstance, nullptr, PObjBrowser::GetMembers(), PObjBrowser::GetMemberCount()},  // BRW
    { 62, "Button",       0x0242544E, 10,  3, true , false, PObjButton::NewInstance, nullptr, PObjButton::GetMembers(), PObjButton::GetMemberCount()},  // BTN
    { 63, "Check",        0x0243484B, 10,  4, true , false, PObjCheck::NewInstance, PObjCheck::DefineConstants, PObjCheck::GetMembers(), PObjCheck::GetMemberCount()},  // CHK
    { 64, "Versetta",     0x02565253, 10,  5, true , false, PObjVersetta::NewInstance, nullptr, PObjVersetta::GetMembers(), PObjVersetta::GetMemberCount()},  // VRS
    { 65, "Combo",        0x02434258, 10,  6, true , false, PObjCombo::NewInstance, nullptr, PObjCombo::GetMembers(), PObjCombo::GetMemberCount()},  // CBX
    { 66, "Edit",         0x02454454, 10,  7, true , false, PObjEdit::NewInstance, nullptr, PObjEdit::GetMembers(), PObjEdit::GetMemberCount()},  // EDT
    { 67, "ExList",       0x02454C49, 10,  8, true , false, PObjExList::NewInstance, PObjExList::DefineConstants, PObjExList::GetMembers(), PObjExList::GetMemberCount()},  // ELI
    { 68, "Flash",        0x02535746, 10,  9, true , false, PObjFlash::NewInstance, nullptr, PObjFlash::GetMembers(), PObjFlash::GetMemberCount()},  // SWF
    { 69, "Group",        0x02475250, 10, 10, true , false, PObjGroup::NewInstance, nullptr, PObjGroup::GetMembers(), PObjGroup::GetMemberCount()},  // GRP
    { 70, "Gui",          0x02475549, 10, 11, true , false, PObjGui::NewInstance, PObjGui::DefineConstants, PObjGui::GetMembers(), PObjGui::GetMemberCount()},  // GUI
    { 71, "Label",        0x024C4142, 10, 13, true , false, PObjLabel::NewInstance, nullptr, PObjLabel::GetMembers(), PObjLabel::GetMemberCount()},  // LAB
    { 72, "Lcd",          0x024C4344, 10, 14, true , false, PObjLcd::NewInstance, nullptr, PObjLcd::GetMembers(), PObjLcd::GetMemberCount()},  // LCD
    { 73, "Level",        0x024C564C, 10, 15, true , false, PObjLevel::NewInstance, nullptr, PObjLevel::GetMembers(), PObjLevel::GetMemberCount()},  // LVL
    { 74, "List",         0x024C4953, 10, 16, true , false, PObjList::NewInstance, nullptr, PObjList::GetMembers(), PObjList::GetMemberCount()},  // LIS
    { 75, "Media",        0x024D4544, 10, 17, true , false, PObjMedia::NewInstance, nullptr, PObjMedia::GetMembers(), PObjMedia::GetMemberCount()},  // MED
    { 76, "Panel",        0x02504E4C, 10, 19, true , false, PObjPanel::NewInstance, nullptr, PObjPanel::GetMembers(), PObjPanel::GetMemberCount()},  // PNL
    { 77, "Progress",     0x02505247, 10, 20, true , false, PObjProgress::NewInstance, nullptr, PObjProgress::GetMembers(), PObjProgress::GetMemberCount()},  // PRG
    { 78, "Property",     0x02505254, 10, 21, true , false, PObjProperty::NewInstance, PObjProperty::DefineConstants, PObjProperty::GetMembers(), PObjProperty::GetMemberCount()},  // PRT
    { 79, "Radio",        0x02524144, 10, 22, true , false, PObjRadio::NewInstance, nullptr, PObjRadio::GetMembers(), PObjRadio::GetMemberCount()},  // RAD
    { 80, "RichEdit",     0x02524544, 10, 23, true , false, PObjRichEdit::NewInstance, nullptr, PObjRichEdit::GetMembers(), PObjRichEdit::GetMemberCount()},  // RED
    { 81, "Scroll",       0x02534352, 10, 24, true , false, PObjScroll::NewInstance, nullptr, PObjScroll::GetMembers(), PObjScroll::GetMemberCount()},  // SCR
    { 82, "Slider",       0x02534C44, 10, 25, true , false, PObjSlider::NewInstance, nullptr, PObjSlider::GetMembers(), PObjSlider::GetMemberCount()},  // SLD
    { 83, "Splitter",     0x02535054, 10, 26, true , false, PObjSplitter::NewInstance, nullptr, PObjSplitter::GetMembers(), PObjSplitter::GetMemberCount()},  // SPT
    { 84, "Spread",       0x02535052, 10, 27, true , false, PObjSpread::NewInstance, nullptr, PObjSpread::GetMembers(), PObjSpread::GetMemberCount()},  // SPR
    { 85, "Static",       0x02535443, 10, 28, true , false, PObjStatic::NewInstance, nullptr, PObjStatic::GetMembers(), PObjStatic::GetMemberCount()},  // STC
    { 86, "Tab",          0x02544142, 10, 29, true , false, PObjTab::NewInstance, nullptr, PObjTab::GetMembers(), PObjTab::GetMemberCount()},  // TAB
    { 87, "TabDoc",       0x02544443, 10, 30, true , false, PObjTabDoc::NewInstance, nullptr, PObjTabDoc::GetMembers(), PObjTabDoc::GetMemberCount()},  // TDC
    { 88, "ToolBar",      0x02544F42, 10, 31, true , false, PObjToolBar::NewInstance, nullptr, PObjToolBar::GetMembers(), PObjToolBar::GetMemberCount()},  // TOB
    { 89, "Tree",         0x02545245, 10, 32, true , false, PObjTree::NewInstance, nullptr, PObjTree::GetMembers(), PObjTree::GetMemberCount()},  // TRE
    { 90, "Window",       0x02574E44, 10, 34, true , false, PObjWindow::NewInstance, nullptr, PObjWindow::GetMembers(), PObjWindow::GetMemberCount()},  // WND
    { 91, "ImageEditor",  0x02454431, 11, 12, true , false, PObjImageEditor::NewInstance, nullptr, PObjImageEditor::GetMembers(), PObjImageEditor::GetMemberCount()},  // ED1
    { 92, "WaveEditor",   0x02454432, 11, 33, true , false, PObjWaveEditor::NewInstance, nullptr, PObjWaveEditor::GetMembers(), PObjWaveEditor::GetMemberCount()},  // ED2
};

}  // namespace

// A new class needs a position, type code and control index of its own. The rows hold positions
// 14, 46, 48 and the unbroken run 58 to 92; a number absent here is not thereby free, since
// AddBuiltinClasses accepts other tables too. Control indexes 0 to 34 are each used once, and -1
// stands in the rows of TrayIcon, Splash and Control. Control is the one row that is not
// creatable, though it still names a factory. TYPE_CONTROL, TYPE_BUTTON, TYPE_WINDOW and
// TYPE_TOOLBAR in ControlClassSupport.h repeat codes from this table and must stay equal to them.
void AddControlClasses()
{
    // The count is taken from the array's size, 38 rows at present, so an added row is registered
    // without a second edit. A type code is the byte 02 followed by the three ASCII letters of the
    // tag behind its row: Button's 0x0242544E is 02, then 42 54 4E for B, T, N. The tag need not
    // follow the name, as Flash has SWF. Because function calls supply part of kRows, it may be
    // filled only during program start-up; call this from the main function onwards, not from a
    // static initialiser elsewhere, which could run before the rows are set.
    AddBuiltinClasses(kRows, (int)(sizeof(kRows) / sizeof(kRows[0])));
}
