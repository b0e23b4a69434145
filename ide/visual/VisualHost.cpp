#include "VisualHost.h"

void RecordingVisualHost::ShowAlerts(const SArray<PBug*>& bugs)
{
    for (int i = 0; i < bugs.GetCount(); ++i) {
        const PBug* bug = bugs.Get(i);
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
