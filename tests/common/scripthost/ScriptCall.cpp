/*
 * Calls a member function of a program object from C++ and brings its result back as an SValue.
 * The small builders wrap C++ values as SValues. CallRow turns each of them into an argument cell
 * of the type that the function's row declares, makes the call and unpacks the result by the
 * declared return type. CallByName finds the row first and then takes the same path.
 */
#include "ScriptCall.h"

#include <vector>

#include "PApp.h"
#include "PObjBasicValues.h"
#include "PObjectDefinition.h"
#include "PObjectInfo.h"

namespace scripthost {

SValue Int(long long value)
{
    SValue v;
    v.SetInt(value);
    return v;
}

SValue Float(double value)
{
    SValue v;
    v.SetFloat(value);
    return v;
}

SValue Text(const char* text)
{
    SValue v;
    v.SetString(text);
    return v;
}

SValue Wide(const wchar_t* text)
{
    SValue v;
    v.SetUniString(text);
    return v;
}

// The pointer travels as an integer; ArgumentBlock::Add turns it back in its default case.
SValue Object(const PObject* object)
{
    return Int((long long)(intptr_t)object);
}

namespace {

// Holds the argument block and the temporaries of one call.
class ArgumentBlock {
public:
    // The cells point at these temporaries, so the block must outlive the call that reads them.
    ~ArgumentBlock()
    {
        for (PObject* temporary : m_temporaries)
            delete temporary;
    }

    bool Add(PApp* app, PObjectInfo* param, const SValue& value)
    {
        ClassTypeCode type = param ? param->GetTypeCode() : 0;
        PObject* made = nullptr;
        switch (type) {
        case TYPE_INTEGER:
            made = app->NewInteger();
            static_cast<PObjInt*>(made)->SetValue(value.GetInteger());
            break;
        case TYPE_FLOAT:
            made = app->NewFloat();
            static_cast<PObjFloat*>(made)->SetValue(value.GetFloat());
            break;
        case TYPE_STRING:
            made = app->NewString();
            static_cast<PObjString*>(made)->SetValue(TextOf(value.GetString()));
            break;
        case TYPE_UNISTRING: {
            made = app->NewUniString();
            SUniString wide = value.GetUniString();
            static_cast<PObjUniString*>(made)->SetValue(wide.GetBuffer() ? wide.GetBuffer() : L"");
            break;
        }
        // Other types take the caller's own object, which stays out of m_temporaries and so is not
        // deleted here. With a declared class, the cell gets the part FindPart returns for it, not
        // the object's own address; a null object stays null.
        default: {
            PObject* object = (PObject*)(intptr_t)value.GetInteger();
            PObjectDefinition* declared = param ? param->GetDefinition() : nullptr;
            m_cells.push_back(PointerToCell(object && declared ? object->FindPart(declared) : object));
            return true;
        }
        }
        if (!made)
            return false;
        m_temporaries.push_back(made);
        m_cells.push_back(PointerToCell(made));
        return true;
    }

    // Puts the argument count before the arguments: two cells a, b become 2, a, b. Call it once,
    // after the last Add, since a second call would insert another count.
    ArgCell* Cells()
    {
        m_cells.insert(m_cells.begin(), (ArgCell)m_cells.size());
        return m_cells.data();
    }

private:
    std::vector<ArgCell> m_cells;
    std::vector<PObject*> m_temporaries;
};

}  // namespace

bool CallRow(PObject* object, int row, std::initializer_list<SValue> args, SValue* result)
{
    PObjectDefinition* cls = object->GetDefinition();
    PApp* app = cls->GetApp();
    ArgumentBlock block;
    // A failed Add returns before the call and leaves result untouched.
    int i = 0;
    for (const SValue& value : args) {
        if (!block.Add(app, cls->GetParam(row, i++), value))
            return false;
    }
    ClassTypeCode type = cls->GetReturnInfo(row) ? cls->GetReturnInfo(row)->GetTypeCode() : 0;
    ResultCell cell;
    cell.asInt = 0;
    void* pointer = nullptr;
    // Numbers and objects are written into cell through pointer. For strings pointer starts null
    // and comes back as a new[] buffer, which is deleted below.
    if (type != TYPE_VOID && type != TYPE_STRING && type != TYPE_UNISTRING)
        pointer = &cell;
    bool ok = object->Call((uint16_t)cls->GetMemberIndex(row), block.Cells(), &pointer, nullptr);
    // Stands in when the caller passes no result, so string buffers are still freed.
    SValue ignored;
    SValue& out = result ? *result : ignored;
    switch (type) {
    case TYPE_STRING:
        out.SetString((const char*)pointer);
        delete[] (char*)pointer;
        break;
    case TYPE_UNISTRING:
        out.SetUniString((const wchar_t*)pointer);
        delete[] (wchar_t*)pointer;
        break;
    case TYPE_FLOAT:
        out.SetFloat(cell.asFloat);
        break;
    case TYPE_VOID:
        out.SetInt(0);
        break;
    default:
        out.SetInt(cell.asInt);
        break;
    }
    return ok;
}

bool CallByName(PObject* object, const char* name, std::initializer_list<SValue> args,
                SValue* result)
{
    int row = object->GetDefinition()->FindFunction(name);
    // An unknown name gives false, just as a failed call does.
    if (row < 0)
        return false;
    return CallRow(object, row, args, result);
}

std::string Describe(const SValue& value)
{
    switch (value.GetKind()) {
    case SValue::INT:
        return std::to_string(value.GetInteger());
    case SValue::FLOAT:
        return std::to_string(value.GetFloat());
    default:
        return std::string("\"") + TextOf(value.GetString()) + "\"";
    }
}

}  // namespace scripthost
