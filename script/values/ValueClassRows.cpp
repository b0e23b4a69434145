/*
 * Fills a constant table with one row for each of twenty-four script classes, from undo and text
 * types to geometry and XML, and hands the whole table to the built-in class registry in a single
 * call. Each row joins a class's identity (position, name, type code, category) to its factory and
 * member table, and six rows also give a function that defines constants. The registry therefore
 * learns these classes from data alone, and BuiltinCategoryOf can find a registered row again by
 * its type code.
 */
#include "ValueClassRows.h"

#include "BuiltinClasses.h"
#include "PObjArray.h"
#include "PObjColor.h"
#include "PObjFloat.h"
#include "PObjInt.h"
#include "PObjMath.h"
#include "PObjMoney.h"
#include "PObjNumberArrays.h"
#include "PObjPath.h"
#include "PObjPoint.h"
#include "PObjRectangle.h"
#include "PObjString.h"
#include "PObjStringArray.h"
#include "PObjTable.h"
#include "PObjTriangle.h"
#include "PObjUndoRedo.h"
#include "PObjUniString.h"
#include "PObjValue.h"
#include "PObjVector.h"
#include "PObjXml.h"

namespace {

// position, name, type code, category, control index, creatable, pseudo
// class, factory, constants, member table. Positions and codes are part of
// the stored-program format: never change one.
const PBuiltinClass kRows[] = {
    { 15, "UndoRedo",     0x02554E44,  2, -1, true , false, PObjUndoRedo::NewInstance, nullptr, PObjUndoRedo::GetMembers(), PObjUndoRedo::GetMemberCount()},  // UND
    { 16, "Color",        0x02434C52,  3, -1, true , false, PObjColor::NewInstance, PObjColor::DefineConstants, PObjColor::GetMembers(), PObjColor::GetMemberCount()},  // CLR
    { 17, "Float",        0x02464C54,  3, -1, true , false, PObjFloat::NewInstance, nullptr, PObjFloat::GetMembers(), PObjFloat::GetMemberCount()},  // FLT
    { 18, "Integer",      0x02494E54,  3, -1, true , false, PObjInt::NewInstance, nullptr, PObjInt::GetMembers(), PObjInt::GetMemberCount()},  // INT
    { 19, "Money",        0x024D4F4E,  3, -1, true , false, PObjMoney::NewInstance, nullptr, PObjMoney::GetMembers(), PObjMoney::GetMemberCount()},  // MON
    { 20, "Path",         0x02505448,  3, -1, true , false, PObjPath::NewInstance, PObjPath::DefineConstants, PObjPath::GetMembers(), PObjPath::GetMemberCount()},  // PTH
    { 21, "String",       0x02535452,  3, -1, true , false, PObjString::NewInstance, PObjString::DefineConstants, PObjString::GetMembers(), PObjString::GetMemberCount()},  // STR
    { 22, "UniString",    0x02554E49,  3, -1, true , false, PObjUniString::NewInstance, PObjUniString::DefineConstants, PObjUniString::GetMembers(), PObjUniString::GetMemberCount()},  // UNI
    { 23, "Table",        0x0254424C,  3, -1, true , false, PObjTable::NewInstance, nullptr, PObjTable::GetMembers(), PObjTable::GetMemberCount()},  // TBL
    { 24, "Value",        0x0256414C,  3, -1, true , false, PObjValue::NewInstance, nullptr, PObjValue::GetMembers(), PObjValue::GetMemberCount()},  // VAL
    { 25, "Array",        0x02415220,  4, -1, true , false, PObjArray::NewInstance, nullptr, PObjArray::GetMembers(), PObjArray::GetMemberCount()},  // AR 
    { 26, "FloatArray",   0x02415246,  4, -1, true , false, PObjFloatArray::NewInstance, nullptr, PObjFloatArray::GetMembers(), PObjFloatArray::GetMemberCount()},  // ARF
    { 27, "IntegerArray", 0x02415249,  4, -1, true , false, PObjIntegerArray::NewInstance, nullptr, PObjIntegerArray::GetMembers(), PObjIntegerArray::GetMemberCount()},  // ARI
    { 28, "StringArray",  0x02415253,  4, -1, true , false, PObjStringArray::NewInstance, nullptr, PObjStringArray::GetMembers(), PObjStringArray::GetMemberCount()},  // ARS
    { 29, "Math",         0x024D5448,  5, -1, true , false, PObjMath::NewInstance, PObjMath::DefineConstants, PObjMath::GetMembers(), PObjMath::GetMemberCount()},  // MTH
    { 30, "Point",        0x02505431,  5, -1, true , false, PObjPoint::NewInstance, nullptr, PObjPoint::GetMembers(), PObjPoint::GetMemberCount()},  // PT1
    { 31, "Rectangle",    0x02524331,  5, -1, true , false, PObjRectangle::NewInstance, nullptr, PObjRectangle::GetMembers(), PObjRectangle::GetMemberCount()},  // RC1
    { 32, "Size",         0x02535A31,  5, -1, true , false, PObjSize::NewInstance, nullptr, PObjSize::GetMembers(), PObjSize::GetMemberCount()},  // SZ1
    { 33, "Rectangle2D",  0x02524332,  5, -1, true , false, PObjRectangle2D::NewInstance, nullptr, PObjRectangle2D::GetMembers(), PObjRectangle2D::GetMemberCount()},  // RC2
    { 34, "Triangle2D",   0x02545232,  5, -1, true , false, PObjTriangle2D::NewInstance, nullptr, PObjTriangle2D::GetMembers(), PObjTriangle2D::GetMemberCount()},  // TR2
    { 35, "Triangle3D",   0x02545233,  5, -1, true , false, PObjTriangle3D::NewInstance, nullptr, PObjTriangle3D::GetMembers(), PObjTriangle3D::GetMemberCount()},  // TR3
    { 36, "Vector2D",     0x02564532,  5, -1, true , false, PObjVector2D::NewInstance, nullptr, PObjVector2D::GetMembers(), PObjVector2D::GetMemberCount()},  // VE2
    { 37, "Vector3D",     0x02564533,  5, -1, true , false, PObjVector3D::NewInstance, nullptr, PObjVector3D::GetMembers(), PObjVector3D::GetMemberCount()},  // VE3
    { 41, "Xml",          0x02584D4C,  6, -1, true , false, PObjXml::NewInstance, PObjXml::DefineConstants, PObjXml::GetMembers(), PObjXml::GetMemberCount()},  // XML
};

}  // namespace

// A row's position is not its place in the table: UndoRedo is the first row but has position 15,
// and Xml is the twenty-fourth with position 41, straight after Vector3D at 37. A new class
// therefore needs an unused position of its own, and the existing rows keep theirs. The type codes
// share one pattern, a high byte of 2 and then three ASCII characters, so Integer's 0x02494E54
// spells INT; Array has only two letters and fills the last byte with a space, 0x20.
void AddValueClasses()
{
    // The count comes from the array's own size, so a row added or removed above needs no second
    // edit here. The division works only while kRows is a true array in this scope; through a
    // pointer it would no longer give the number of rows. The table has static storage, so its
    // address stays valid for the whole run.
    AddBuiltinClasses(kRows, (int)(sizeof(kRows) / sizeof(kRows[0])));
}
