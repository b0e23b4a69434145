/*
 * Answers the host's calls without opening a window: what would be shown becomes a line of text in
 * a public list, and what a user would decide comes from fields set beforehand. The accept flags
 * and answers must therefore be filled in before the code that asks runs. Nothing here empties the
 * lists, so the lines of several calls follow one another in call order.
 */
#include "VisualHost.h"

#include "PApp.h"
#include "PObjectDefinition.h"
#include "PVisualCode.h"
#include "PVisualRou.h"
#include "VisualText.h"

void RecordingVisualHost::ShowAlerts(const SArray<PBug*>& bugs)
{
    for (int i = 0; i < bugs.GetCount(); ++i) {
        const PBug* bug = bugs.Get(i);
        // Runs in step with alerts only while Alert is not called, which adds a line without a
        // code.
        codes.Add(bug->Code);
        SString line;
        line.Format("%d: ", bug->Code);
        line += bug->GetMessageText();
        if (bug->Line > 0) {
            SString where;
            where.Format(" (line %d)", bug->Line);
            line += where;
        }
        alerts.Add(line);
    }
}

void RecordingVisualHost::Message(const char* title, const char* text)
{
    SString line(title ? title : "");
    line += ": ";
    line += text ? text : "";
    messages.Add(line);
}

void RecordingVisualHost::ShowFindResults(const char* title, const SArray<PVisualCode*>& nodes,
                                          const SArray<PVisualRou*>& routines)
{
    for (int i = 0; i < nodes.GetCount(); ++i) {
        SString line(title ? title : "");
        line += ": ";
        // routines may be shorter than nodes; such a row has an empty routine name and the node's
        // own text.
        if (i < routines.GetCount())
            line += routines.Get(i)->GetName();
        line += ": ";
        line += routines.GetCount() > i
                    ? nodes.Get(i)->GetLineText(routines.Get(i), VTM_PLAIN, true)
                    : nodes.Get(i)->GetText();
        findResults.Add(line);
    }
}

bool RecordingVisualHost::AskRoutineProperties(PVisualDlg* dlg, PVisualRou* routine, bool isEvent,
                                               VisualSignature* signature)
{
    // Kept before the answer overwrites it, and for a cancel too.
    routineAsked = *signature;
    if (!acceptRoutine)
        return false;
    // The count is the caller's and must survive the copy of the whole answer: 2 going in stays 2
    // even when routineAnswer holds 0.
    const int fixed = signature->fixedParams;
    *signature = routineAnswer;
    signature->fixedParams = fixed;
    return true;
}

bool RecordingVisualHost::AskObjectClass(PVisualDlg* dlg, VisualObjectChoice* choice)
{
    const int shown = choice->category;
    *choice = objectAnswer;
    // A cancel still hands back a category: 3 coming in stays 3 when the answer holds 0, but
    // becomes 2 when it holds 2.
    if (!acceptObject)
        choice->category = objectAnswer.category ? objectAnswer.category : shown;
    return acceptObject;
}

void RecordingVisualHost::ShowMemberHelp(SBrowserCtrl* browser, PObjectDefinition* cls,
                                         const char* member)
{
    SString page(cls ? cls->GetName() : SString(""));
    page += ".";
    page += member ? member : "";
    helpPages.Add(page);
    helpBrowser = browser;
}

void RecordingVisualHost::ShowClassHelp(SBrowserCtrl* browser, PObjectDefinition* cls,
                                        const char* anchor)
{
    SString page(cls ? cls->GetName() : SString(""));
    if (anchor && *anchor) {
        page += "#";
        page += anchor;
    }
    helpPages.Add(page);
    helpBrowser = browser;
}

bool RecordingVisualHost::Confirm(const char* title, const char* text)
{
    Message(title, text);
    return confirmAnswer;
}

int RecordingVisualHost::ListResourceFiles(int kind, SStringArray* files)
{
    const char* folder = ResourceKindFolder(kind);
    if (!files || !*folder)
        return 0;
    const SString prefix = SString(folder) + "\\";
    int added = 0;
    for (int i = 0; i < resourceFiles.GetCount(); ++i) {
        const SString entry = resourceFiles.Get(i);
        // The entry must be longer than the prefix, so a bare "dialog\" is passed over while
        // "dialog\main.dlg" adds "main.dlg".
        if (entry.GetLength() <= prefix.GetLength() || entry.Left(prefix.GetLength()) != prefix)
            continue;
        files->Add(entry.Mid(prefix.GetLength()));
        ++added;
    }
    return added;
}
