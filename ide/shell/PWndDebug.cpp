/*
 * Runs the debug window beside a program under test, and is both its display and its end of the
 * link. Messages from the program arrive as plain values or as blocks; they are dropped outside a
 * run, and blocks are checked before their fields are used. They fill the two lists, store
 * records, or keep the place and variables of a stop before the main window shows it. Commands and
 * breakpoints go the other way, but only after the program has announced its window and until it
 * reports its end.
 */
#include "PWndDebug.h"

#include <string.h>

#include "PBug.h"
#include "PDoc.h"
#include "PWndApp.h"
#include "SFileMem.h"
#include "SStringParser.h"
#include "SVersettaCtrl.h"
#include "SdkMessages.h"
#include "WindowChannel.h"

namespace {

// The parts are stacked from the top: the status text takes 0 to 22, the instance list 23 to 223,
// and the info list the rest of the height.
const int kWidth = 250;
const int kStatusHeight = 22;
const int kInstancesTop = 23;
const int kInfoTop = 223;
const int kStatusId = 1;
const int kInstancesId = 2;
const int kInfoId = 3;
// Variable texts above this are refused: a stop's locals are small.
const int kMaxVariablesText = 4 * 1024 * 1024;

// Codes of the link.
enum {
    // Codes 1 to 11 come from the program; 51 to 53 are sent to it. The numbers are the protocol,
    // so both ends must change together.
    CODE_PROGRAM_WINDOW = 1, CODE_ENDED = 2, CODE_COUNT = 3, CODE_CREATED = 4, CODE_DELETED = 5,
    CODE_CLEAR = 6, CODE_TRACE = 7, CODE_RECORD = 8, CODE_MODE = 9, CODE_STOP_SOURCE = 10,
    CODE_STOP_VISUAL = 11, CODE_CLEAR_BREAKPOINTS = 51, CODE_BREAKPOINT = 52, CODE_COMMAND = 53
};

// Returns the number of fields. The handlers compare it with the exact count they expect and drop
// a message that does not fit.
int SplitFields(const char* text, const char* separator, SStringParser* parser)
{
    parser->SetAndParse(text, separator, SPL_QUOTE, '"', nullptr);
    return parser->GetCount();
}

}  // namespace

PWndDebug::PWndDebug(PWndApp* owner)
    : m_owner(owner), m_program(nullptr), m_processId(0), m_ended(false), m_font(nullptr),
      m_marker(0), m_stopLine(-1)
{
}

PWndDebug::~PWndDebug()
{
    // The window goes first, while the members its messages use still exist. The font follows
    // later because the lists draw with it.
    Destroy();
    m_bugs.DeleteAll();
    if (m_font)
        DeleteObject(m_font);
}

bool PWndDebug::CreateWindowAtEdge()
{
    RECT area;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    // Takes a strip at the right edge of the work area: with a right edge of 1920 the window runs
    // from 1670 to 1920.
    RECT rect = {area.right - kWidth, area.top, area.right, area.bottom};
    return Create(WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, "Debug", WS_EX_TOOLWINDOW,
                  &rect, nullptr, nullptr, 0, nullptr);
}

void PWndDebug::BuildLayout()
{
    RECT area;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    Move(area.right - kWidth, area.top, kWidth, area.bottom - area.top, false);
    HDC screen = GetDC(nullptr);
    // The size is 7.5 points, given in tenths: at 96 dots per inch 75 * 96 / 720 is 10. The minus
    // sign asks for a character height instead of a cell height.
    int height = -MulDiv(75, GetDeviceCaps(screen, LOGPIXELSY), 720);
    ReleaseDC(nullptr, screen);
    m_font = CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "tahoma");
    RECT client;
    GetClientRect(&client);
    RECT status = {0, 0, client.right, kStatusHeight};
    m_status.CreateNative("STATIC", "0 instance", WS_CHILD | WS_VISIBLE, 0, &status, GetHandle(),
                          kStatusId, 0, nullptr);
    m_status.SetAnchor(0x04);
    RECT instances = {0, kInstancesTop, client.right, kInfoTop};
    m_instances.Create(nullptr, WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, 0, &instances,
                       GetHandle(), kInstancesId);
    m_instances.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    m_instances.SetListFont(m_font);
    m_instances.SetAnchor(0x04);
    m_instances.InsertColumn(0, "Name", 90);
    m_instances.InsertColumn(1, "Address", 70);
    m_instances.InsertColumn(2, "Creation", 70);
    // In a client area lower than the list's top the bottom is held at the top, which gives an
    // empty list and not a negative height.
    RECT info = {0, kInfoTop, client.right, client.bottom > kInfoTop ? client.bottom : kInfoTop};
    m_info.Create(nullptr, WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, 0, &info, GetHandle(),
                  kInfoId);
    m_info.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    m_info.SetListFont(m_font);
    m_info.SetAnchor(0x44);
    m_info.InsertColumn(0, "Info", 160);
    m_info.InsertColumn(1, "Time", 70);
}

LRESULT PWndDebug::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_CREATED:
        BuildLayout();
        break;
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(&client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_APPWORKSPACE));
        return 1;
    }
    case SWM_CHANNEL_VALUE:
        OnValue(static_cast<int>(wParam), lParam);
        return 0;
    case SWM_CHANNEL_BLOCK:
        OnBlock(static_cast<int>(wParam), reinterpret_cast<const void*>(lParam));
        return 0;
    case WM_KEYDOWN:
    case SWM_KEY_DOWN:
    case WM_SYSKEYDOWN:
    case SWM_SYSTEM_KEY:
        // The stepping keys work here as in the main window.
        if (m_owner && m_owner->HandleKey(wParam, msg == WM_SYSKEYDOWN || msg == SWM_SYSTEM_KEY))
            return msg == SWM_SYSTEM_KEY ? -1 : 0;
        break;
    case WM_DESTROY:
        // Ends the test run's message loop.
        if (m_processId)
            PostQuitMessage(0);
        break;
    default:
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}

void PWndDebug::OnValue(int code, LPARAM value)
{
    // Nothing is taken outside a run.
    if (!m_processId || m_ended)
        return;
    switch (code) {
    case CODE_PROGRAM_WINDOW:
        OnProgramWindow(value);
        break;
    case CODE_ENDED:
        // Clearing the window stops the sending methods, and m_ended makes later messages from the
        // link fall away. The close is posted, not sent, so this handler returns before the window
        // is destroyed.
        m_program = nullptr;
        m_ended = true;
        PostMessageA(GetHandle(), WM_CLOSE, 0, 0);
        break;
    case CODE_COUNT:
        OnInstanceCount(static_cast<int>(value));
        break;
    case CODE_CLEAR:
        m_info.DeleteAllItems();
        break;
    case CODE_MODE:
        // A nonzero value shows the main window and brings it to the front; zero hides it.
        if (m_owner && m_owner->GetHandle()) {
            m_owner->ShowWindow(value ? SW_SHOW : SW_HIDE);
            if (value)
                SetForegroundWindow(m_owner->GetHandle());
        }
        break;
    default:
        break;
    }
}

void PWndDebug::OnProgramWindow(LPARAM value)
{
    // The program sends its handle as a 32-bit value.
    HWND window = reinterpret_cast<HWND>(static_cast<intptr_t>(static_cast<int32_t>(value)));
    DWORD process = 0;
    // The handle is taken only if it is a living window of the process being run. Otherwise
    // m_program keeps its value, and nothing is sent to a stranger's window.
    if (!window || !IsWindow(window) || !GetWindowThreadProcessId(window, &process) || process != m_processId)
        return;
    m_program = window;
}

void PWndDebug::OnInstanceCount(int count)
{
    SString text = IntToString(count);
    // Zero and one both take the singular: "0 instance", "1 instance", "2 instances".
    text += count <= 1 ? " instance" : " instances";
    m_status.SetText(TextOf(text));
}

SString PWndDebug::GetStatusText() const
{
    return m_status.GetText();
}

void PWndDebug::OnBlock(int code, const void* block)
{
    if (!m_processId || m_ended || !block)
        return;
    int length = ChannelBlockLength(block);
    if (length <= 0)
        return;
    const char* data = reinterpret_cast<const char*>(ChannelBlockData(block));
    // A record is binary and may hold zero bytes anywhere, so it goes by its length and skips the
    // check that texts get.
    if (code == CODE_RECORD) {
        OnRecord(data, length);
        return;
    }
    OnText(code, data, length);
}

// Texts must end inside the block's announced length.
void PWndDebug::OnText(int code, const char* text, int length)
{
    if (!memchr(text, 0, static_cast<size_t>(length)))
        return;
    switch (code) {
    case CODE_CREATED: OnObjectCreated(text); break;
    case CODE_DELETED: OnObjectDeleted(text); break;
    case CODE_TRACE: OnTrace(text); break;
    case CODE_STOP_SOURCE: OnStopSource(text); break;
    case CODE_STOP_VISUAL: OnStopVisual(text); break;
    default: break;
    }
}

void PWndDebug::OnObjectCreated(const char* text)
{
    SStringParser fields;
    // The fields are address, name and creation, but the columns start with the name: field 1 goes
    // to column 0 and field 0 to column 1. OnObjectDeleted relies on the address being in column
    // 1.
    if (SplitFields(text, ",", &fields) != 3)
        return;
    int row = m_instances.GetItemCount();
    m_instances.InsertItem(row, -1, TextOf(fields.Get(1)));
    m_instances.SetItemText(row, 1, TextOf(fields.Get(0)));
    m_instances.SetItemText(row, 2, TextOf(fields.Get(2)));
    m_instances.EnsureVisible(row, false);
}

void PWndDebug::OnObjectDeleted(const char* text)
{
    SStringParser fields;
    if (SplitFields(text, " ", &fields) != 2)
        return;
    SString address = fields.Get(0);
    for (int row = 0; row < m_instances.GetItemCount(); row++) {
        // The address is the key. One message removes one row, and the loop must end there because
        // the rows below have moved up.
        if (m_instances.GetItemText(row, 1) == address) {
            m_instances.DeleteItem(row);
            return;
        }
    }
}

void PWndDebug::OnTrace(const char* text)
{
    SString line(text);
    SString info, time;
    // The text carries the time before the bar and the info after it: "10:05|Loaded" gives the
    // info Loaded and the time 10:05.
    int bar = line.FindChar('|');
    if (bar >= 0) {
        time = line.Left(bar);
        info = line.Mid(bar + 1);
    }
    int row = m_info.GetItemCount();
    m_info.InsertItem(row, -1, TextOf(info));
    m_info.SetItemText(row, 1, TextOf(time));
    m_info.EnsureVisible(row, false);
}

void PWndDebug::OnRecord(const char* data, int length)
{
    PBug* bug = new PBug;
    // A record that cannot be read is deleted at once. One that can is owned by m_bugs and lives
    // until the destructor.
    if (!bug->ReadFromBlock(data, length)) {
        delete bug;
        return;
    }
    m_bugs.Add(bug);
}

void PWndDebug::SetVariables(long long marker, const char* encoded)
{
    // The last stop's variables go first, so a refused or unreadable text cannot leave old values
    // behind. A marker of 0 makes GetVariableValue answer false.
    m_names.RemoveAll();
    m_values.RemoveAll();
    m_marker = 0;
    size_t length = encoded ? strlen(encoded) : 0;
    if (length > static_cast<size_t>(kMaxVariablesText))
        return;
    // Set before the decoding: if that fails, the stop keeps its marker but has no variables.
    m_marker = marker;
    SFileMem text, bytes;
    text.New(0);
    bytes.New(0);
    text.WriteData(encoded ? encoded : "", static_cast<int>(length));
    text.Begin();
    if (!text.FromBase64(&bytes))
        return;
    // Pairs of NUL-terminated texts: a name, then its value. A part without
    // its NUL at the end is not taken.
    const char* at = bytes.GetData();
    const char* end = at + bytes.GetSize();
    // For the four bytes a, NUL, 5, NUL the name ends at 1, the value starts at 2 and ends at 3,
    // and the next pair would start at 4, the end. Both ends are found before either text is
    // added, so m_names and m_values keep the same length and order.
    while (at < end) {
        const char* nameEnd = static_cast<const char*>(memchr(at, 0, static_cast<size_t>(end - at)));
        if (!nameEnd)
            break;
        const char* value = nameEnd + 1;
        const char* valueEnd = value < end ? static_cast<const char*>(memchr(value, 0, static_cast<size_t>(end - value)))
                                           : nullptr;
        if (!valueEnd)
            break;
        m_names.Add(SString(at));
        m_values.Add(SString(value));
        at = valueEnd + 1;
    }
}

bool PWndDebug::GetVariableValue(SString* value, const char* name) const
{
    // Values are given out only while the program's window is known and a stop has set a marker.
    // The name must match exactly, and on a failure the caller's value is left untouched.
    if (!m_program || !m_marker || !name || !value)
        return false;
    for (int i = 0; i < m_names.GetCount(); i++) {
        if (m_names.Get(i) == name) {
            *value = m_values.Get(i);
            return true;
        }
    }
    return false;
}

void PWndDebug::OnStopSource(const char* text)
{
    SStringParser fields;
    if (SplitFields(text, "|", &fields) != 4)
        return;
    // The fields are file, line, marker and variables. The variables are Base64, which has no bar,
    // so they cannot upset the split. They are stored before ShowStop, so a lookup made while the
    // stop is shown finds the new values.
    SetVariables(fields.GetInt64(2), TextOf(fields.Get(3)));
    m_stopFile = fields.Get(0);
    m_stopLine = fields.GetInt(1);
    if (m_owner)
        m_owner->ShowStop(TextOf(m_stopFile), m_stopLine);
}

void PWndDebug::OnStopVisual(const char* text)
{
    SStringParser fields;
    if (SplitFields(text, "|", &fields) != 6)
        return;
    SetVariables(fields.GetInt64(4), TextOf(fields.Get(5)));
    // A visual stop has three location texts in place of a file, so the file of an earlier source
    // stop is cleared. The line is field 3, the marker field 4 and the variables field 5.
    m_stopFile = SString();
    m_stopLine = fields.GetInt(3);
    if (m_owner)
        m_owner->ShowVisualStop(TextOf(fields.Get(0)), TextOf(fields.Get(1)), TextOf(fields.Get(2)),
                                m_stopLine);
}

void PWndDebug::SendClearBreakpoints()
{
    if (m_program && !m_ended)
        SendChannelValue(m_program, CODE_CLEAR_BREAKPOINTS, 0);
}

void PWndDebug::SendBreakpoint(const char* file, const char* location1, const char* location2,
                               const char* location3, int line, bool on)
{
    if (!m_program || m_ended)
        return;
    SString text = SString(file ? file : "") + "|" + (location1 ? location1 : "") + "|" +
                   (location2 ? location2 : "") + "|" + (location3 ? location3 : "") + "|" +
                   TextOf(IntToString(line)) + "|" + (on ? "1" : "0");
    SendChannelText(TextOf(text), m_program, CODE_BREAKPOINT, 0);
}

void PWndDebug::SendCommand(int command)
{
    // Without a program window, or after the end, the command is dropped and the caller is not
    // told.
    if (m_program && !m_ended)
        SendChannelValue(m_program, CODE_COMMAND, command);
}
