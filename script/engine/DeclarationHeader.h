// The header line of a source block parsed into its parts:
//   object Name [from BaseName]
//   function [ReturnType] ObjectName.FunctionName(Type name [= default], ...) [hidden]
//   event [ReturnType] ObjectName.EventName(Type name, ...)
//   message [ReturnType] ObjectName.ClassName.EventName(Type name, ...)
// The source loader builds declarations from it; the IDE's editor shows call
// tips with it.
#pragma once

#if MIVOKA_DIAGNOSTIC

#include "SArray.h"
#include "SString.h"
#include "SStringArray.h"

enum PBlockKind
{
    BLOCK_OBJECT = 1,
    BLOCK_FUNCTION = 2,
    BLOCK_EVENT = 3,
    BLOCK_MESSAGE = 4
};

enum PMemberKind
{
    MEMBER_OBJECT = 0,
    MEMBER_FUNCTION = 1,
    MEMBER_EVENT = 2,
    MEMBER_MESSAGE = 3
};

struct DeclarationHeader
{
    DeclarationHeader() { Reset(); }
    void Reset();

    int BlockKind;
    int MemberKind;
    SString Keyword;
    SString ReturnType;
    SString ObjectName;
    SString SecondName;    // the base class of an object, the handled class of a message
    SString FunctionName;  // for a message: handled class, ".", event name
    SStringArray ParamTypes;
    SStringArray ParamNames;
    SArray<bool> HasDefault;
    SStringArray DefaultSources;  // as written, quotes included
    SStringArray DefaultValues;   // resolved: decoded text, decimal number, "&" + constant
    bool Hidden;
};

// Resets the header and parses the line into it; false when the line is not
// a valid declaration.
bool ParseDeclaration(const char* line, DeclarationHeader& header);

#endif
