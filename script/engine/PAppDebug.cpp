// The program side of the debugger link: reports to the IDE's debug window
// and the wait for its stepping commands. Diagnostic build only.
#include "PApp.h"

#if MIVOKA_DIAGNOSTIC

#include <inttypes.h>
#include <stdio.h>

#include "PCodeInfo.h"
#include "PObjBasicValues.h"
#include "PObjStruct.h"
#include "PObject.h"
#include "PObjectDefinition.h"
#include "PObjectInfo.h"
#include "SFileMem.h"
#include "SThreadWindows.h"
#include "SWnd.h"
#include "SWndApp.h"
#include "SdkStartup.h"
#include "WindowChannel.h"

namespace {

// How long the waiting program thread sleeps between two reads of the
// command word: short enough not to be felt, long enough not to spin.
const int kCommandPollMs = 5;

// The stop lines of the generated visual code are reported by instruction.
const char kVisualCodeFile[] = "VisualCodeGenerator";

SString AddressText(const void* pointer)
{
    return UInt64ToString(static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(pointer)));
}

SString NumberText(long long value)
{
    char text[32];
    snprintf(text, sizeof(text), "%" PRId64, static_cast<int64_t>(value));
    return SString(text);
}

const char* ClassNameOf(PObject* object)
{
    PObjectDefinition* cls = object ? object->GetDefinition() : nullptr;
    return cls ? TextOf(cls->GetName()) : "";
}

bool IsVisualCodeFile(const SString& file)
{
    SPath path(TextOf(file));
    SString name = path.GetFile();
    int dot = name.ReverseFind('.');
    if (dot >= 0)
        name = name.Left(dot);
    return name.CompareNoCase(kVisualCodeFile) == 0;
}

}  // namespace

SString PApp::DebugTime()
{
    SetNow(true);
    return Format("#+h:#+m:#+s.#+z");
}

void PApp::SendObjectReport(DebugCode code, PObject* object)
{
    SendChannelValue(m_debugWindow, DEBUG_OBJECT_COUNT, m_reportedCount);
    SString text = AddressText(object);
    if (code == DEBUG_OBJECT_CREATED) {
        text += ",";
        text += ClassNameOf(object);
        text += ",";
        text += DebugTime();
    } else {
        text += " ";
        text += ClassNameOf(object);
    }
    SendChannelText(TextOf(text), m_debugWindow, code, 0);
}

void PApp::DebugTrace(const char* text)
{
    if (!m_debugWindow)
        return;
    SString line = DebugTime();
    line += "|";
    line += text ? text : "";
    SendChannelText(TextOf(line), m_debugWindow, DEBUG_TRACE, 0);
}

void PApp::DebugClear()
{
    SendChannelValue(m_debugWindow, DEBUG_CLEARED, 0);
}

void PApp::SetDebugMode(bool on)
{
    SetDebugWork(DEBUG_WORK_STEPPING, on);
    m_stepFrame = nullptr;
    m_stepOutPending = false;
    // The program's popup windows stay out of the way while it is stopped.
    SWnd* appWindow = GetAppWindow();
    if (appWindow) {
        SArray<SWnd*> windows;
        GetTopLevelWindows(appWindow, &windows);
        for (int i = 0; i < windows.GetCount(); i++) {
            SWnd* window = windows.Get(i);
            if (window != appWindow)
                window->ShowWindow(on || IsQuitting() ? SW_HIDE : SW_SHOW);
        }
    }
    SendChannelValue(m_debugWindow, DEBUG_MODE, on ? 1 : 0);
}

void PApp::EndStepIn(void* frame)
{
    m_stepOutPending = false;
    if (m_stepFrame == frame)
        m_stepFrame = nullptr;
}

void PApp::SetDebugCommand(HWND from, int command)
{
    if (!from || from != m_debugWindow)
        return;
    m_debugCommand.store(command);
}

void PApp::WriteLocal(SFile* stream, PObjectRef* variable)
{
    PObject* object = variable ? variable->GetHeldObject() : nullptr;
    PObjectDefinition* cls = object ? object->GetDefinition() : nullptr;
    if (!cls)
        return;
    SString value;
    switch (cls->GetTypeCode()) {
    case TYPE_FLOAT:
        value.SetFloatValue(false, static_cast<PObjFloat*>(object)->GetValue());
        break;
    case TYPE_INTEGER:
        value = NumberText(static_cast<PObjInt*>(object)->GetValue());
        break;
    case TYPE_STRING:
        value = "\"";
        value += TextOf(static_cast<PObjString*>(object)->GetValue());
        value += "\"";
        break;
    case TYPE_UNISTRING: {
        const wchar_t* wide = static_cast<PObjUniString*>(object)->GetValue().GetBuffer();
        SString ansi(wide ? wide : L"");
        value = "\"";
        value += TextOf(ansi);
        value += "\"";
        break;
    }
    default:
        return;
    }
    stream->WriteCString(TextOf(variable->GetSlot()->GetName()));
    stream->WriteCString(TextOf(value));
}

SString PApp::GetLocalsText(void* frame)
{
    SFileMem block;
    PObjStruct::_PFunction* function = static_cast<PObjStruct::_PFunction*>(frame);
    for (int i = 0; function && i < function->GetSlotCount(); i++)
        WriteLocal(&block, function->GetSlot(i));
    block.Begin();
    return block.ToBase64String();
}

void PApp::DebugBreakSource(const char* file, int line, void* frame)
{
    const SString fields[] = {SString(file ? file : ""), NumberText(line)};
    SendStop(DEBUG_BREAK_SOURCE, fields, 2, frame);
}

void PApp::DebugBreakVisual(const char* className, const char* object, const char* routine,
                            int position, void* frame)
{
    const SString fields[] = {SString(className ? className : ""), SString(object ? object : ""),
                              SString(routine ? routine : ""), NumberText(position)};
    SendStop(DEBUG_BREAK_VISUAL, fields, 4, frame);
}

// A stop's text: its position fields, then the frame and its locals, each
// part after the first behind a "|".
void PApp::SendStop(DebugCode code, const SString* fields, int count, void* frame)
{
    if (!m_debugWindow)
        return;
    SString text;
    for (int i = 0; i < count; i++) {
        text += fields[i];
        text += "|";
    }
    text += AddressText(frame);
    text += "|";
    text += GetLocalsText(frame);
    SendChannelText(TextOf(text), m_debugWindow, code, 0);
}

bool PApp::ReportStop(void* frame, const void* firstItem)
{
    const PCodeInfo::_PData* item = static_cast<const PCodeInfo::_PData*>(firstItem);
    if (!item)
        return false;
    if (IsVisualCodeFile(item->File)) {
        if (item->Instruction == 0)
            return false;
        DebugBreakVisual(TextOf(item->ClassName), TextOf(item->ObjectName),
                         TextOf(item->FunctionName), item->Instruction - 1, frame);
        return true;
    }
    SPath path(TextOf(item->File));
    DebugBreakSource(TextOf(path.GetFile()), item->Line - 1, frame);
    return true;
}

void PApp::DebugWaitCommand(const char* lineText, void* frame, const void* firstItem)
{
    // A program stopped while it waited at the last stop ends at its next
    // running check: the line it goes on to is no stop of the debugger's.
    if (!IsDebugMode() || !lineText || !IsRunning())
        return;
    // Cleared before the report goes out: the IDE may answer while the
    // report is still being handled, and that answer must not be lost.
    m_debugCommand.store(0);
    if (!ReportStop(frame, firstItem))
        return;
    while (IsRunning()) {
        switch (m_debugCommand.load()) {
        case DEBUG_CONTINUE:
            SetDebugMode(false);
            return;
        case DEBUG_STEP_OVER:
            m_stepFrame = frame;
            return;
        case DEBUG_STEP_INTO:
            m_stepFrame = nullptr;
            return;
        case DEBUG_STEP_OUT:
            m_stepOutPending = true;
            m_stepFrame = nullptr;
            return;
        default:
            ::Sleep(kCommandPollMs);
            break;
        }
    }
}

#endif  // MIVOKA_DIAGNOSTIC
