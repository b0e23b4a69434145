// The script class "Dll": loads a library from a path or from the program's
// resources and calls its exports by name, with the argument and result
// types the script declared and the arguments given as texts.
#pragma once

#include "PObject.h"
#include "PObjectDefinition.h"
#include "SDll.h"

class PObjDll : public PObject {
public:
    // Member indexes, in the order of the member table (alphabetical).
    enum Member {
        CALL, CLOSE, GET_CALLING_MODE, INIT_CALL, IS_OPENED, OPEN_PATH, OPEN_RESOURCE,
        SET_CALLING_MODE,
        MEMBER_COUNT
    };

    explicit PObjDll(PObjectDefinition* definition);
    ~PObjDll() override;

    static PObject* NewInstance(PObjectDefinition* definition);
    static void DefineConstants(PObjectDefinition* definition);
    static const PMemberRow Members[MEMBER_COUNT];

    bool Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller) override;

    SDll& Library() { return m_dll; }

private:
    // False (the member fails) only when the diagnostic build's check
    // records a missing library.
    bool CheckLoaded(bool* answer);
    bool CallExport(ArgCell* args, void** result);
    bool InitCall(ArgCell* args);
    bool OpenResource(ArgCell* args, void** result);

    SDll m_dll;
};
