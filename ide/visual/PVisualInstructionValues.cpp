// The values an argument or a return may take, as the instruction editor
// offers them: the slot's value hint read by the engine against the
// document's program and the project's resource files.
#include "PApp.h"
#include "PObjectDefinition.h"
#include "PObjectInfo.h"
#include "PVisual.h"
#include "PVisualDlg.h"
#include "PVisualInstruction.h"
#include "PVisualObj.h"
#include "PVisualRou.h"
#include "SStringArray.h"
#include "VisualHost.h"

namespace {

// What the engine's hint reader asks of the IDE, answered by the document:
// its program and its host's project tree.
class DocumentValueSource : public PCompletionSource
{
public:
    explicit DocumentValueSource(PVisual* document) : m_document(document) {}

    // A hint names the kind by its folder word, in any case.
    int ListResourceFiles(const char* kind, SStringArray* files) override
    {
        VisualHost* host = m_document->GetHost();
        for (int k = 0; host && kind && k < RESOURCE_KINDS; ++k) {
            if (SString(ResourceKindFolder(k)).CompareNoCase(kind) == 0)
                return host->ListResourceFiles(k, files);
        }
        return 0;
    }
    PApp* GetProgramContext() override { return m_document->GetApp(); }

private:
    PVisual* m_document;
};

}  // namespace

PObjectInfo* PVisualInstruction::GetRoutineReturn() const
{
    if (!m_routine)
        return nullptr;
    PObjectDefinition* owner = m_object ? m_object->GetClass() : CurrentClass();
    const SString name = m_routine->GetName();
    const int row = owner ? owner->FindFunction(name.GetBuffer() ? name.GetBuffer() : "") : -1;
    return row >= 0 ? owner->GetReturnInfo(row) : nullptr;
}

int PVisualInstruction::ListSlotValues(const PObjectInfo* slot, bool withResources,
                                       SStringArray* out) const
{
    if (!slot || !out || !m_document)
        return 0;
    DocumentValueSource source(m_document);
    return slot->ListCandidates(&source, out, withResources, true, nullptr, nullptr);
}
