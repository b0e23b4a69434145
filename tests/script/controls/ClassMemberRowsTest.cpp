// The row numbers the control classes name in code (Create, Destroy, the
// window events) against the names in their member tables: a row out of
// place would fire the wrong event or dispatch the wrong member.
#include <gtest/gtest.h>

#include "PObjBinary.h"
#include "PObjCheck.h"
#include "PObjCombo.h"
#include "PObjEdit.h"
#include "PObjExList.h"
#include "PObjRichEdit.h"
#include "PObjTab.h"
#include "PObjGroup.h"
#include "PObjGui.h"
#include "PObjLabel.h"
#include "PObjLcd.h"
#include "PObjImageEditor.h"
#include "PObjLevel.h"
#include "PObjList.h"
#include "PObjMedia.h"
#include "PObjPanel.h"
#include "PObjProgress.h"
#include "PObjProperty.h"
#include "PObjRadio.h"
#include "PObjScroll.h"
#include "PObjSlider.h"
#include "PObjSplitter.h"
#include "PObjSpread.h"
#include "PObjStatic.h"
#include "PObjTabDoc.h"
#include "PObjToolBar.h"
#include "PObjTree.h"
#include "PObjVersetta.h"
#include "PObjWaveEditor.h"
#include "PObjectDefinition.h"

namespace {

// Compares row numbers with the names found at those rows in each control class's static member
// table, without making a window or starting a script. Rows gathers a class's table and its named
// constants into one ClassRows record, and the first test looks up the names through it. The
// second test does the same with row numbers written out as literals, so it also fails when a
// table and its constants move together.
struct ClassRows {
    const char* cls;
    const PMemberRow* rows;
    int count;
    // Indexes into rows, counted from 0. A negative onFocus means that neither onFocus nor
    // onMouseMove is looked up; last is the final row.
    int create, destroy, onFocus, onMouseMove, last;
    const char* lastName;
};

// CREATE, DESTROY and MEMBER_COUNT are read from P, so a class without one of them does not
// compile here. The two event rows are arguments instead, because naming them inside the template
// would demand them of every class, including those that pass -1.
template <class P>
ClassRows Rows(const char* cls, int onFocus, int onMouseMove, const char* lastName)
{
    // The values fill ClassRows in the order of its fields. The row numbers are all plain ints, so
    // two of them swapped would still compile and only show up as wrong names in the test.
    return {cls, P::GetMembers(), P::GetMemberCount(), P::CREATE, P::DESTROY, onFocus, onMouseMove,
            P::MEMBER_COUNT - 1, lastName};
}

TEST(ClassMemberRows, NamedRowsHoldTheirMembers)
{
    // A pair of -1 says only that the focus and mouse rows are not checked, not that the class has
    // no events: TabDoc passes -1 and still has OnButton at row 26 in the test below. The last
    // name is written by hand and must change when a member is added at the end of a table.
    const ClassRows classes[] = {
        Rows<PObjBinary>("Binary", -1, -1, "LoadResource"),
        Rows<PObjCheck>("Check", PObjCheck::ON_FOCUS, PObjCheck::ON_MOUSE_MOVE, "OnSelect"),
        Rows<PObjCombo>("Combo", PObjCombo::ON_FOCUS, PObjCombo::ON_MOUSE_MOVE, "OnSelectItem"),
        Rows<PObjEdit>("Edit", PObjEdit::ON_FOCUS, PObjEdit::ON_MOUSE_MOVE, "OnReturnKey"),
        Rows<PObjGroup>("Group", -1, -1, "SetTextColor"),
        Rows<PObjLabel>("Label", PObjLabel::ON_FOCUS, PObjLabel::ON_MOUSE_MOVE, "OnMouseMove"),
        Rows<PObjList>("List", PObjList::ON_FOCUS, PObjList::ON_MOUSE_MOVE, "OnDbSelectItem"),
        Rows<PObjProgress>("Progress", PObjProgress::ON_FOCUS, PObjProgress::ON_MOUSE_MOVE, "OnMouseMove"),
        Rows<PObjRadio>("Radio", PObjRadio::ON_FOCUS, PObjRadio::ON_MOUSE_MOVE, "OnSelect"),
        Rows<PObjScroll>("Scroll", PObjScroll::ON_FOCUS, PObjScroll::ON_MOUSE_MOVE, "OnMouseMove"),
        Rows<PObjSlider>("Slider", PObjSlider::ON_FOCUS, PObjSlider::ON_MOUSE_MOVE, "OnMouseMove"),
        Rows<PObjStatic>("Static", -1, -1, "SetEdge"),
        Rows<PObjToolBar>("ToolBar", -1, -1, "OnSelectItem"),
        Rows<PObjTabDoc>("TabDoc", -1, -1, "OnSelectMenuItem"),
        Rows<PObjTree>("Tree", PObjTree::ON_FOCUS, PObjTree::ON_MOUSE_MOVE, "OnSelectItem"),
        Rows<PObjGui>("Gui", -1, -1, "OnCloseItem"),
        Rows<PObjLcd>("Lcd", PObjLcd::ON_FOCUS, PObjLcd::ON_MOUSE_MOVE, "OnScroll"),
        Rows<PObjLevel>("Level", PObjLevel::ON_FOCUS, PObjLevel::ON_MOUSE_MOVE, "OnMouseMove"),
        Rows<PObjMedia>("Media", PObjMedia::ON_FOCUS, PObjMedia::ON_MOUSE_MOVE, "OnMouseMove"),
        Rows<PObjPanel>("Panel", PObjPanel::ON_FOCUS, PObjPanel::ON_MOUSE_MOVE, "OnSelect"),
        Rows<PObjSplitter>("Splitter", -1, -1, "SetRowHeight"),
        Rows<PObjSpread>("Spread", PObjSpread::ON_FOCUS, PObjSpread::ON_MOUSE_MOVE, "OnMouseMove"),
        Rows<PObjVersetta>("Versetta", PObjVersetta::ON_FOCUS, PObjVersetta::ON_MOUSE_MOVE, "OnMouseMove"),
        Rows<PObjProperty>("Property", PObjProperty::ON_FOCUS, PObjProperty::ON_MOUSE_MOVE, "OnMouseMove"),
        Rows<PObjExList>("ExList", PObjExList::ON_FOCUS, PObjExList::ON_MOUSE_MOVE, "OnSelectItem"),
        Rows<PObjTab>("Tab", PObjTab::ON_FOCUS, PObjTab::ON_MOUSE_MOVE, "OnSelectItem"),
        Rows<PObjRichEdit>("RichEdit", PObjRichEdit::ON_FOCUS, PObjRichEdit::ON_MOUSE_MOVE, "OnMouseMove"),
        Rows<PObjImageEditor>("ImageEditor", -1, -1, "OnButton"),
        Rows<PObjWaveEditor>("WaveEditor", PObjWaveEditor::ON_FOCUS, PObjWaveEditor::ON_MOUSE_MOVE, "OnMouseMove"),
    };
    for (const ClassRows& c : classes) {
        // EXPECT_STREQ compares the text; EXPECT_EQ on two char pointers would compare addresses.
        EXPECT_STREQ("Create", c.rows[c.create].name) << c.cls;
        EXPECT_STREQ("Destroy", c.rows[c.destroy].name) << c.cls;
        // Catches a table and its constants that have drifted apart in length. If Check, whose
        // OnSelect is at row 9, gained a row further up while MEMBER_COUNT stayed the same,
        // OnSelect would move to 10 and row 9 would hold the name before it.
        EXPECT_STREQ(c.lastName, c.rows[c.last].name) << c.cls;
        // Only onFocus is tested, so both rows must be given or both be -1; a lone -1 for
        // onMouseMove would read in front of the table.
        if (c.onFocus < 0)
            continue;
        EXPECT_STREQ("OnFocus", c.rows[c.onFocus].name) << c.cls;
        // The name alone does not tell an event from a method, so the kind of the row is checked
        // too.
        EXPECT_EQ(ROW_EVENT, c.rows[c.onFocus].kind) << c.cls;
        EXPECT_STREQ("OnMouseMove", c.rows[c.onMouseMove].name) << c.cls;
    }
}

// The dialog fires a control's notifications by these rows.
TEST(ClassMemberRows, NotifiedEventsHoldTheirNames)
{
    // A row inserted in a table shifts every row after it by one: a new row ahead of row 4 in
    // Check makes both 4 and 9 wrong. The numbers here then have to change together with the code
    // that fires by them. Some entries are methods and pin the rows before the events, as in
    // Spread, where SubRangeSel at 53 is directly followed by OnButton at 54.
    struct Case {
        const PMemberRow* rows;
        int row;
        const char* name;
    } cases[] = {
        {PObjCheck::GetMembers(), 4, "OnButton"},      {PObjCheck::GetMembers(), 9, "OnSelect"},
        {PObjCombo::GetMembers(), 26, "OnChange"},     {PObjCombo::GetMembers(), 31, "OnSelectItem"},
        {PObjEdit::GetMembers(), 38, "OnButton"},      {PObjEdit::GetMembers(), 39, "OnChange"},
        {PObjEdit::GetMembers(), 44, "OnReturnKey"},   {PObjLabel::GetMembers(), 18, "OnButton"},
        {PObjList::GetMembers(), 43, "OnButton"},      {PObjList::GetMembers(), 45, "OnKey"},
        {PObjList::GetMembers(), 49, "OnSelectItem"},  {PObjList::GetMembers(), 50, "OnDbSelectItem"},
        {PObjProgress::GetMembers(), 11, "OnButton"},  {PObjRadio::GetMembers(), 6, "OnButton"},
        {PObjRadio::GetMembers(), 11, "OnSelect"},     {PObjScroll::GetMembers(), 7, "OnButton"},
        {PObjScroll::GetMembers(), 8, "OnChange"},     {PObjSlider::GetMembers(), 15, "OnButton"},
        {PObjSlider::GetMembers(), 16, "OnChange"},    {PObjToolBar::GetMembers(), 17, "OnSelectItem"},
        {PObjTabDoc::GetMembers(), 26, "OnButton"},
        {PObjTabDoc::GetMembers(), 27, "OnSelectItem"}, {PObjTabDoc::GetMembers(), 28, "OnMoveItem"},
        {PObjTabDoc::GetMembers(), 29, "OnCloseItem"},  {PObjTabDoc::GetMembers(), 30, "OnSelectMenuItem"},
        {PObjTree::GetMembers(), 77, "OnBeginDragItem"},  {PObjTree::GetMembers(), 78, "OnBeginEditItem"},
        {PObjTree::GetMembers(), 79, "OnButton"},         {PObjTree::GetMembers(), 80, "OnCancelDragItem"},
        {PObjTree::GetMembers(), 81, "OnCancelEditItem"}, {PObjTree::GetMembers(), 82, "OnCheckItem"},
        {PObjTree::GetMembers(), 83, "OnCopyItem"},       {PObjTree::GetMembers(), 84, "OnDeleteItem"},
        {PObjTree::GetMembers(), 85, "OnEndDragItem"},    {PObjTree::GetMembers(), 86, "OnEndEditItem"},
        {PObjTree::GetMembers(), 87, "OnExpandItem"},     {PObjTree::GetMembers(), 92, "OnMoveItem"},
        {PObjTree::GetMembers(), 93, "OnSelectItem"},
        {PObjGui::GetMembers(), 29, "OnCloseItem"},       {PObjLcd::GetMembers(), 20, "OnButton"},
        {PObjLevel::GetMembers(), 20, "OnButton"},        {PObjPanel::GetMembers(), 18, "OnButton"},
        {PObjPanel::GetMembers(), 23, "OnSelect"},
        {PObjVersetta::GetMembers(), 72, "Undo"},         {PObjVersetta::GetMembers(), 76, "OnChange"},
        {PObjVersetta::GetMembers(), 78, "OnDrawKeyword"},
        {PObjProperty::GetMembers(), 25, "OnButton"},     {PObjProperty::GetMembers(), 26, "OnEditingItem"},
        {PObjExList::GetMembers(), 47, "OnBeginEditItem"}, {PObjExList::GetMembers(), 48, "OnButton"},
        {PObjExList::GetMembers(), 49, "OnCancelEditItem"}, {PObjExList::GetMembers(), 50, "OnEndEditItem"},
        {PObjExList::GetMembers(), 52, "OnKey"},           {PObjExList::GetMembers(), 56, "OnSelectColumn"},
        {PObjExList::GetMembers(), 57, "OnSelectItem"},    {PObjTab::GetMembers(), 15, "OnButton"},
        {PObjTab::GetMembers(), 20, "OnSelectItem"},       {PObjRichEdit::GetMembers(), 24, "OnButton"},
        {PObjRichEdit::GetMembers(), 25, "OnChange"},
        {PObjSpread::GetMembers(), 0, "AddRangeSel"},     {PObjSpread::GetMembers(), 29, "LoadFile"},
        {PObjSpread::GetMembers(), 53, "SubRangeSel"},    {PObjSpread::GetMembers(), 54, "OnButton"},
        {PObjSpread::GetMembers(), 55, "OnChange"},
        {PObjWaveEditor::GetMembers(), 16, "OnButton"},
        {PObjMedia::GetMembers(), 51, "OnButton"},        {PObjMedia::GetMembers(), 52, "OnClick"},
    };
    // EXPECT lets the loop run on, so one misplaced row shows as a run of failures over the later
    // rows of the same class; the lowest failing row is the one nearest to the change.
    for (const Case& c : cases)
        EXPECT_STREQ(c.name, c.rows[c.row].name) << "row " << c.row;
}

}  // namespace
