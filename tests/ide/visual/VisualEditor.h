// The visual model tests' editor: a document over the recording host, with
// shortcuts to make routines and code, and the checks every edit test uses.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PApp.h"
#include "PObjectDefinition.h"
#include "PVisualCode.h"
#include "PVisualDlg.h"
#include "PVisualObj.h"
#include "PVisualRou.h"
#include "VisualTestSupport.h"
#include "VisualText.h"

namespace visualtest {

inline std::string Text(const SString& text)
{
    return text.GetBuffer() ? text.GetBuffer() : "";
}

inline std::string Trip(PVisual& visual, const std::string& name)
{
    return EditTripFaults(CheckEditedModel(visual, name));
}

// The routine's lines as the plain copy writes them.
inline std::string Body(PVisualRou* routine)
{
    return Text(routine->GetText(false, 0, VTM_PLAIN, false, false, nullptr));
}

// The names of the routine's locals, each followed by a blank.
inline std::string Locals(PVisualRou* routine)
{
    std::string text;
    for (int i = 0; i < routine->GetLocalCount(); ++i)
        text += Text(routine->GetLocal(i)->GetName()) + " ";
    return text;
}

// The class's members, each "name:Class " or, for a constant, "NAME=value ".
inline std::string Members(PVisualDlg* dlg)
{
    std::string text;
    for (int i = 0; i < dlg->GetObjectCount(); ++i) {
        const PVisualObj* object = dlg->GetObjectAt(i);
        text += Text(object->GetName());
        if (object->IsConstant())
            text += "=" + Text(object->GetValueText());
        else
            text += ":" + Text(object->GetClass()->GetName());
        text += " ";
    }
    return text;
}

// Everything a refused command must leave as it was.
inline std::string Snapshot(PVisual& visual)
{
    std::string text = Generate(visual) + ModelText(visual);
    for (int c = 0; c < visual.GetClassCount(); ++c) {
        PObjectDefinition* def = visual.GetClass(c)->GetDefinition();
        text += "def " + Text(def->GetName());
        for (int r = 0; r < def->GetFunctionCount(); ++r)
            text += " " + Text(def->GetFunctionName(r));
        for (int k = 0; k < def->GetConstantCount(); ++k)
            text += " " + Text(def->GetConstantName(k));
        text += "\n";
    }
    return text;
}

struct Editor
{
    RecordingVisualHost host;
    PVisual visual;
    Editor() : host(""), visual(&host) { visual.SetClockYear(kTestYear); }

    PObjectDefinition* Class(const char* name) { return visual.FindClassDefinition(name); }

    // Lines of routine as the stored source holds them.
    bool AddLines(PVisualDlg* dlg, PVisualObj* object, PVisualRou* routine,
                  const std::vector<std::string>& lines)
    {
        SStringArray stored;
        stored.Add(SString("@ User"));
        for (const std::string& line : lines)
            stored.Add(SString(line.c_str()));
        const int before = host.alerts.GetCount();
        visual.RebuildCode(dlg, object, routine, stored);
        for (int i = before; i < host.alerts.GetCount(); ++i)
            ADD_FAILURE() << Text(host.alerts.Get(i));
        return host.alerts.GetCount() == before;
    }

    PVisualRou* Function(PVisualDlg* dlg, const char* returns,
                         const std::vector<std::pair<const char*, const char*>>& params,
                         bool isEvent = false)
    {
        host.acceptRoutine = true;
        host.routineAnswer = VisualSignature();
        host.routineAnswer.returnClass = returns;
        for (const auto& param : params) {
            host.routineAnswer.paramClasses.Add(SString(param.first));
            host.routineAnswer.paramNames.Add(SString(param.second));
        }
        PVisualRou* routine = isEvent ? visual.CreateClassEvent(dlg) : visual.CreateFunction(dlg);
        host.acceptRoutine = false;
        return routine;
    }

    std::string LastMessage() const
    {
        const int n = host.messages.GetCount();
        return n > 0 ? Text(host.messages.Get(n - 1)) : "";
    }
};

}  // namespace visualtest
