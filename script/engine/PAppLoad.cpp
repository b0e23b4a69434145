// Program compilation and loading: a program read by PSource becomes the
// class registry of this context, with every function compiled.
#include "PApp.h"

#include <stdlib.h>

#include "PObjStruct.h"
#include "PObjectDefinition.h"
#include "PObjectInfo.h"
#include "PSource.h"

#if MIVOKA_DIAGNOSTIC
#include "PBug.h"
#endif

namespace {

// Records a load error (diagnostic build, when a list is given); false.
bool RaiseLoadError(SArray<PBug*>* errors, int code, const char* file, int line,
                    const char* name)
{
#if MIVOKA_DIAGNOSTIC
    uint32_t position = line < 0 ? 0xFFFF : (uint32_t)(line & 0xFFFF);
    PBug::RaiseCompileError(errors, code, file ? file : "", position, name ? name : "");
#endif
    return false;
}

// In the diagnostic build a failed step is recorded and loading goes on;
// the release build stops at the first.
inline bool GoesOn()
{
    return MIVOKA_DIAGNOSTIC != 0;
}

SString FileOf(PSource::_PObject* object)
{
#if MIVOKA_DIAGNOSTIC
    return object->GetFileName();
#else
    return SString("");
#endif
}

SString FileOf(PSource::_PFunction* function)
{
#if MIVOKA_DIAGNOSTIC
    return function->GetFileName();
#else
    return SString("");
#endif
}

// A value in double quotes with none inside, at least the two quotes.
bool IsQuotedValue(const SString& value)
{
    int length = value.GetLength();
    if (length < 2 || value.GetAt(0) != '"' || value.GetAt(length - 1) != '"')
        return false;
    return value.FindChar('"', 1, length - 2) < 0;
}

// One identifier of the identifier files as a constant of the main class:
// a quoted text (with "%" escapes), a decimal number with or without a
// point, or a "0x" hexadecimal number. Anything else is skipped.
bool AddIdentifierConstant(PObjectDefinition* main, const SString& name, const SString& value)
{
    const char* text = TextOf(value);
    if (IsQuotedValue(value)) {
        SString decoded = value.Mid(1, value.GetLength() - 2);
        decoded.FromHexString('%');
        return main->AddStringConstant(TextOf(name), TextOf(decoded), false, text, false);
    }
    if (value.IsFloatNumber())
        return main->AddFloatConstant(TextOf(name), value.ToFloat(), false, text, false);
    if (value.IsNumber())
        return main->AddConstant(TextOf(name), value.ToInt64(), false, text, false);
    if (value.IsHexNumber("0x"))
        return main->AddConstant(TextOf(name), (int64_t)value.GetHexValue(), false, text, false);
    return false;
}

}  // namespace

bool PApp::LoadProgram(const char* folder, PSource* source, const SStringArray* modules,
                       bool build, bool module, bool relaxedCase, SArray<PBug*>* errors)
{
    Reset();
    SetBuild(build);
    SetModule(module);
#if MIVOKA_DIAGNOSTIC
    SetRelaxedCase(relaxedCase);
#endif
    GetFolder().Set(folder ? folder : "");
    RegisterClasses();
    if (!source)
        return false;
    int first = GetDefinitionCount();
    if (!AddSourceClasses(source, errors))
        return false;
    if (build && !GetMainDefinition())
        return RaiseLoadError(errors, module ? 2004 : 2003, nullptr, -1, nullptr);
    if (!LoadModules(modules, errors))
        return false;
    AddIdentifiers(source);
    if (!ResolveBaseClasses(errors) && !GoesOn())
        return false;
    DefineClassFunctions();
    if (!CompileSourceClasses(source, first, errors) && !GoesOn())
        return false;
    return true;
}

bool PApp::AddSourceClasses(PSource* source, SArray<PBug*>* errors)
{
    for (int i = 0; i < source->GetObjectCount(); i++) {
        PSource::_PObject* object = source->GetObject(i);
        SString name = object->GetName();
        ClassTypeCode code = SourceClassTypeCode(i);
        if (name == "Application")
            code = TYPE_APPLICATION;
        else if (name == "PokApplication")
            code = TYPE_POKAPPLICATION;
        SString baseName = object->GetBaseName();
        PObjectDefinition* cls = new PObjectDefinition(this, code, TextOf(name), TextOf(baseName));
        PObjStruct::DefineClass(cls);
        if (!AddDefinition(cls)) {
            delete cls;
            return RaiseLoadError(errors, 2040, TextOf(FileOf(object)), -1, TextOf(name));
        }
    }
    return true;
}

void PApp::AddIdentifiers(PSource* source)
{
    PObjectDefinition* main = GetMainDefinition();
    if (!main)
        return;
    for (int i = 0; i < source->GetIdentifierCount(); i++) {
        SString name = source->GetIdentifierName(i);
        if (!AddIdentifierConstant(main, name, source->GetIdentifierValue(i)))
            continue;
        SString* shortName = new SString(name.GetLength() > 3 ? name.Mid(3) : SString(""));
        shortName->SetData(main->GetConstantCount() - 1);
        int at = m_identifiers.FindSortedIndex(shortName);
        m_identifiers.SArray<SString*>::Insert(shortName, at < 0 ? m_identifiers.GetCount() : at);
    }
}

// Links every class to its base class by name. A class of the source may
// only derive from another class of the source.
bool PApp::ResolveBaseClasses(SArray<PBug*>* errors)
{
    bool ok = true;
    for (int i = 0; i < GetDefinitionCount(); i++) {
        PObjectDefinition* cls = GetDefinition(i);
        if (cls->GetBaseName().IsEmpty())
            continue;
        const char* baseName = TextOf(cls->GetBaseName());
        PObjectDefinition* base = FindDefinitionByName(baseName);
        int code = 0;
        if (!base)
            code = 2041;
        else if (cls->GetOrigin() == ORIGIN_SOURCE && base->GetOrigin() != ORIGIN_SOURCE)
            code = 2044;
        // A base that already leads back to the class would close a ring
        // that every walk up the bases follows forever. The links set so far
        // hold none, so this walk ends.
        else if (base->IsSameOrBase(cls))
            code = 2044;
        if (code) {
            ok = RaiseLoadError(errors, code, nullptr, -1, baseName);
            if (!GoesOn())
                return false;
            continue;
        }
        cls->SetBaseDefinition(base);
    }
    return ok;
}

bool PApp::CheckInheritance(SArray<PBug*>* errors)
{
    for (int i = 0; i < GetDefinitionCount(); i++) {
        PObjectDefinition* cls = GetDefinition(i);
        if (!cls->GetBaseDefinition())
            continue;
        // A built-in class's map is made when its rows are, at first use.
        if (cls->GetOrigin() == ORIGIN_BUILTIN)
            cls->CheckBuiltinOverrides();
        else if (!cls->CheckOverrides(errors))
            return false;
    }
    return true;
}

// Member variables and constants, function rows with their locals, the
// message handlers' match with their events, overrides, then every body.
bool PApp::CompileSourceClasses(PSource* source, int first, SArray<PBug*>* errors)
{
    int count = source->GetObjectCount();
    bool ok = true;
    for (int i = 0; i < count; i++) {
        PSource::_PObject* object = source->GetObject(i);
        const SArray<uint32_t>* positions = nullptr;
#if MIVOKA_DIAGNOSTIC
        positions = &object->GetLinePositions();
#endif
        if (!CompileDeclarations(object->GetMemberLines(), positions, GetDefinition(first + i), -1,
                                 TextOf(FileOf(object)), errors)) {
            ok = false;
            if (!GoesOn())
                return false;
        }
    }
    // Per class, the declarations that became rows, by row.
    SArray<SArray<PSource::_PFunction*>*> rows;
    for (int i = 0; i < count; i++) {
        rows.Add(new SArray<PSource::_PFunction*>);
        if (!DefineRows(source->GetObject(i), GetDefinition(first + i), rows.Get(i), errors))
            ok = false;
    }
    if (ok || GoesOn()) {
        for (int i = 0; i < count; i++) {
            if (!CheckMessageHandlers(GetDefinition(first + i), rows.Get(i), errors))
                ok = false;
        }
    }
    if ((ok || GoesOn()) && !CheckInheritance(errors))
        ok = false;
    for (int i = 0; i < count && (ok || GoesOn()); i++) {
        if (!CompileRows(GetDefinition(first + i), rows.Get(i), errors))
            ok = false;
    }
    for (int i = 0; i < count; i++)
        delete rows.Get(i);
    return ok;
}

// The function rows of one class; a declaration whose header fails gets no
// row, and the rows keep their positions as member indexes.
bool PApp::DefineRows(PSource::_PObject* object, PObjectDefinition* cls,
                      SArray<PSource::_PFunction*>* rows, SArray<PBug*>* errors)
{
    bool ok = true;
    for (int j = 0; j < object->GetFunctionCount(); j++) {
        PSource::_PFunction* function = object->GetFunction(j);
        int row = rows->GetCount();
        if (!DefineFunctionHeader(row, function, cls, errors)) {
            ok = false;
            if (!GoesOn())
                return false;
            continue;
        }
        rows->Add(function);
        const SArray<uint32_t>* positions = nullptr;
#if MIVOKA_DIAGNOSTIC
        positions = &function->GetLinePositions();
#endif
        if (!CompileDeclarations(function->GetLines(), positions, cls, row,
                                 TextOf(FileOf(function)), errors)) {
            ok = false;
            if (!GoesOn())
                return false;
        }
    }
    return ok;
}

// A message handler must match the event it handles: kind, return type,
// parameter count and each parameter's type.
bool PApp::CheckMessageHandlers(PObjectDefinition* cls, SArray<PSource::_PFunction*>* rows,
                                SArray<PBug*>* errors)
{
    bool ok = true;
    for (int row = 0; row < rows->GetCount(); row++) {
        if (cls->GetFunctionKind(row) != ROW_MESSAGE)
            continue;
        PSource::_PFunction* function = rows->Get(row);
        SString name = function->GetName();
        int dot = name.FindChar('.');
        SString eventName = dot >= 0 ? name.Mid(dot + 1) : name;
        PObjectDefinition* events = cls->GetCallerClass(row);
        int event = events ? events->FindFunction(TextOf(eventName)) : -1;
        // The path is kept in a text of its own: the records are made below.
        const SString path = FileOf(function);
        const char* file = TextOf(path);
        int line = -1;
#if MIVOKA_DIAGNOSTIC
        line = function->GetStartLine();
#endif
        const char* handler = TextOf(name);
        if (event < 0 || events->GetFunctionKind(event) != ROW_EVENT) {
            ok = RaiseLoadError(errors, 2091, file, line, handler);
        } else if (events->GetReturnInfo(event)->GetTypeCode() !=
                   cls->GetReturnInfo(row)->GetTypeCode()) {
            ok = RaiseLoadError(errors, 2092, file, line, handler);
        } else if (events->GetParamCount(event) != cls->GetParamCount(row)) {
            ok = RaiseLoadError(errors, 2093, file, line, handler);
        } else {
            for (int p = 0; p < cls->GetParamCount(row); p++) {
                if (events->GetParam(event, p)->GetTypeCode() != cls->GetParam(row, p)->GetTypeCode())
                    ok = RaiseLoadError(errors, 2094, file, line, handler);
            }
        }
        if (!ok && !GoesOn())
            return false;
    }
    return ok;
}

bool PApp::CompileRows(PObjectDefinition* cls, SArray<PSource::_PFunction*>* rows,
                       SArray<PBug*>* errors)
{
    bool ok = true;
    for (int row = 0; row < rows->GetCount(); row++) {
        PSource::_PFunction* function = rows->Get(row);
        if (CompileMember(function, cls, row, errors))
            continue;
        ok = false;
        if (!GoesOn())
            return false;
#if MIVOKA_DIAGNOSTIC
        // A record that the compiler left without a file belongs to the
        // function's source file.
        if (errors && errors->GetCount() > 0 && !errors->GetLast()->File.IsValid())
            errors->GetLast()->File.Set(TextOf(function->GetFileName()));
#endif
    }
    return ok;
}
