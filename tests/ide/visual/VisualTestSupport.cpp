/*
 * Checks that a visual model survives being written as source and read back, and gives tests
 * loaded models to work on. CheckRoundTrip puts source and dialog bytes in a fresh folder, loads,
 * generates, stores and loads once more, keeping each stage as text to compare. CheckEditedModel
 * sends a model from memory down the same path, and EditTripFaults turns the outcome into one
 * report that is empty when all agrees. Generate fixes the clock year first, so the bytes do not
 * depend on the day of the run. The dump functions share the flag g_exact, which ModelText sets
 * and puts back.
 */
#include "VisualTestSupport.h"

#include <cstdio>
#include <sstream>

#include "PApp.h"
#include "PBug.h"
#include "PObjectDefinition.h"
#include "PSource.h"
#include "PVisualCode.h"
#include "PVisualDlg.h"
#include "PVisualObj.h"
#include "PVisualRou.h"
#include "SDisk.h"
#include "SFileMem.h"
#include "TestFiles.h"
#include "TestPaths.h"
#include "TestText.h"

namespace visualtest {

namespace {

using testtext::Text;

// A missing class is written as a dash, so the dump keeps its fields in place and null differs
// from an empty name.
std::string ClassName(const PObjectDefinition* cls)
{
    return cls ? Text(cls->GetName()) : "-";
}

// Texts stand in brackets so that an empty one, or one with blanks at its ends, still shows in a
// comparison.
void DumpObject(std::ostringstream& out, const char* what, const PVisualObj* object)
{
    out << what << " " << Text(object->GetName()) << " #" << object->GetNumber() << " id"
        << object->GetControlId() << " " << ClassName(object->GetClass()) << " f"
        << object->GetFlags() << " v[" << Text(object->GetValueText()) << "] d["
        << Text(object->GetDefaultText()) << "] h[" << Text(object->GetHint()) << "]\n";
}

// False for the loose dump, which leaves out what may differ between an edited model and its
// reloaded copy: the bodies of hidden routines and some member indexes. It is true outside a call
// of ModelText.
bool g_exact = true;

// Writes the node, then its children two blanks deeper, so a line that moved to another parent
// changes the text even if its own content is the same.
void DumpNode(std::ostringstream& out, PVisualCode* node, int depth)
{
    out << std::string(size_t(depth) * 2, ' ') << "node k" << node->GetKind() << " e"
        << node->IsEnabled() << " [" << Text(node->GetText()) << "]";
    for (int i = 0; i < node->GetTokenCount(); ++i) {
        const PVisualCode::_PData* t = node->GetToken(i);
        // In the loose dump the member index of a token whose class has origin 3 is written as -9,
        // so two models that number those members differently still compare equal. A token without
        // a class keeps its index.
        out << " {" << t->type << "|" << Text(t->text) << "|"
            << (t->object ? Text(t->object->GetName()) : "-") << "|" << Text(t->member) << "|"
            << Text(t->constant) << "|" << ClassName(t->cls) << "|"
            << (g_exact || !t->cls || t->cls->GetOrigin() != 3 ? t->memberIndex : -9) << "|"
            << int(t->closed) << "}";
    }
    out << "\n";
    for (int i = 0; i < node->GetChildCount(); ++i)
        DumpNode(out, node->GetChild(i), depth + 1);
}

void DumpRoutine(std::ostringstream& out, const char* what, PVisualRou* routine)
{
    out << what << " " << Text(routine->GetName()) << " k" << routine->GetKind() << " hidden"
        << routine->IsHidden() << " ret " << ClassName(routine->GetReturnClass()) << " rh["
        << Text(routine->GetReturnHint()) << "]\n";
    for (int i = 0; i < routine->GetParamCount(); ++i)
        DumpObject(out, "  param", routine->GetParam(i));
    // The loose dump stops after the signature of a hidden routine: its parameters are compared,
    // its locals and code are not.
    if (!g_exact && routine->IsHidden())
        return;
    for (int i = 0; i < routine->GetLocalCount(); ++i)
        DumpObject(out, "  local", routine->GetLocal(i));
    for (int i = 0; i < routine->GetCodeCount(); ++i)
        DumpNode(out, routine->GetCodeAt(i), 2);
}

// An empty array gives an empty string, so callers can take "" as nothing reported.
std::string Joined(const SStringArray& lines)
{
    std::string all;
    for (int i = 0; i < lines.GetCount(); ++i)
        all += Text(lines.Get(i)) + "\n";
    return all;
}

}  // namespace

std::string ReadFile(const std::string& path)
{
    return testfiles::ReadAll(path);
}

bool WriteFile(const std::string& path, const std::string& bytes)
{
    return testfiles::WriteAll(path, bytes);
}

bool FileExists(const std::string& path)
{
    SDisk disk;
    return disk.IsFile(path.c_str());
}

// The answer ends in a backslash, and callers append file names to it directly. The name must be
// unique among tests, because the folder of that name is deleted first.
std::string MakeResFolder(const std::string& name)
{
    SDisk disk;
    const std::string root = testpaths::TempDir() + "visual\\" + name + "\\";
    // Removes what an earlier run left, so a test cannot pass by reading old files.
    disk.DeleteFolder(root.c_str(), true);
    const std::string res = root + "res\\";
    disk.CreateFolder((res + "vcg").c_str(), true);
    return res;
}

bool LoadModel(PVisual& visual, const std::string& res)
{
    SFileMem document;
    // The document carries only the version header; the model's source is not in it, so the files
    // must be in the resource folder before this is called.
    document.New(0);
    document.WriteLine("[main]");
    document.WriteLine("version=1.0.0.0");
    // Goes back to the start, since writing left the position at the end and Load reads from there
    // on.
    document.Begin();
    return visual.Load(&document);
}

std::string Generate(PVisual& visual)
{
    SFileMem out;
    out.New(0);
    visual.SetClockYear(kTestYear);
    visual.GenerateSource(&out, nullptr);
    // The length is passed so that a zero byte does not cut the text short, and a stream without
    // data gives an empty string.
    return std::string(out.GetData() ? out.GetData() : "", size_t(out.GetSize()));
}

// Each class is written as a header, its objects with their handlers, then its own routines. Of
// the dialog text only the size is written, so a change that keeps its length does not show here.
std::string ModelText(PVisual& visual, bool exact)
{
    g_exact = exact;
    std::ostringstream out;
    for (int c = 0; c < visual.GetClassCount(); ++c) {
        PVisualDlg* dlg = visual.GetClass(c);
        SFileMem& dialog = dlg->GetDialogText();
        out << "class " << Text(dlg->GetName()) << " " << ClassName(dlg->GetDefinition())
            << " dialog " << dialog.GetSize() << "\n";
        for (int i = 0; i < dlg->GetObjectCount(); ++i) {
            PVisualObj* object = dlg->GetObjectAt(i);
            DumpObject(out, "object", object);
            // Every handler, so that its parameters' names are compared
            // even while it holds no lines.
            for (int h = 0; h < object->GetHandlerCount(); ++h)
                DumpRoutine(out, " handler", object->GetHandler(h));
        }
        for (int i = 0; i < dlg->GetRoutineCount(); ++i)
            DumpRoutine(out, "routine", dlg->GetRoutine(i));
    }
    // Back to the exact form, so that a loose dump does not affect a later one.
    g_exact = true;
    return out.str();
}

// Goes through all the recorded codes without stopping at the first match, so the caller sees each
// one. The matches are appended to which, a code as often as it was recorded; which may be null.
bool HasForbiddenCode(const RecordingVisualHost& host, std::string* which)
{
    static const int kForbidden[] = {2041, 2043, 2180, 2200, 2222, 2223, 2240,
                                     2260, 2261, 2262, 2280, 2281};
    bool found = false;
    for (int i = 0; i < host.codes.GetCount(); ++i) {
        for (int code : kForbidden) {
            if (host.codes.Get(i) == code) {
                found = true;
                if (which)
                    *which += std::to_string(code) + " ";
            }
        }
    }
    return found;
}

namespace {

// Counts the nodes that should each have a body line in the generated source. Hidden routines of
// the class are passed over, while the handlers of its objects are all counted.
int CountModelNodes(PVisual& visual)
{
    int nodes = 0;
    for (int c = 0; c < visual.GetClassCount(); ++c) {
        PVisualDlg* dlg = visual.GetClass(c);
        SArray<PVisualRou*> routines;
        for (int i = 0; i < dlg->GetRoutineCount(); ++i) {
            if (!dlg->GetRoutine(i)->IsHidden())
                routines.Add(dlg->GetRoutine(i));
        }
        for (int i = 0; i < dlg->GetObjectCount(); ++i) {
            for (int h = 0; h < dlg->GetObjectAt(i)->GetHandlerCount(); ++h)
                routines.Add(dlg->GetObjectAt(i)->GetHandler(h));
        }
        for (int r = 0; r < routines.GetCount(); ++r) {
            // Only top-level lines are walked here; the lines nested in them are left to
            // CountNodes.
            for (int n = 0; n < routines.Get(r)->GetCodeCount(); ++n)
                nodes += routines.Get(r)->GetCodeAt(n)->CountNodes();
        }
    }
    return nodes;
}

}  // namespace

// Reads the source back and numbers the lines after each "@ User" from 1, then compares this with
// the instruction number the reader gave the line. For a body of count=1 and return the numbers
// must be 1 and 2. The fault text names display lines from 0, hence the minus one there.
std::string CheckInstructionNumbers(const std::string& source, PVisual& visual)
{
    SFileMem stream;
    stream.New(0);
    stream.Write(source.data(), int(source.size()));
    stream.Begin();
    PSource reader;
    SArray<PBug*> bugs;
    const bool read = reader.LoadSourceStream(&stream, nullptr, &bugs, "VisualCodeGenerator.src", true);
    // Only the reader's answer counts here; the records belong to this function and are freed on
    // both paths.
    bugs.DeleteAll();
    if (!read)
        return "the source reader refused the source";
    std::string faults;
    int lines = 0;
    for (int i = 0; i < reader.GetItemCount(); ++i) {
        const PSource::_PItem* item = reader.GetItem(i);
        // Stays at -1 until "@ User" is met, so an item's lines before its body are not numbered.
        int display = -1;
        for (int l = 0; l < item->Lines.GetCount(); ++l) {
            const std::string line = Text(item->Lines.Get(l));
            if (line == "@ User") {
                display = 0;
                continue;
            }
            // Closing lines have no node of their own in the model, so they take no number.
            if (display < 0 || line == "end" || line == "@-end" || line == "@+end")
                continue;
            // Lines marked @-, @+ or @= take a display number like any other, but their
            // instruction number is not compared. Lines with another @ mark are skipped without a
            // number.
            const bool marked = line.compare(0, 2, "@-") == 0 || line.compare(0, 2, "@+") == 0 ||
                                line.compare(0, 2, "@=") == 0;
            if (line[0] == '@' && !marked)
                continue;
            ++display;
            ++lines;
            if (!marked && item->Instructions.Get(l) != display)
                faults += Text(item->Header) + ": " + line + " has " +
                          std::to_string(item->Instructions.Get(l)) + ", display line " +
                          std::to_string(display - 1) + "\n";
        }
    }
    // The numbering alone would not notice a body that lost its last line, so the total is held
    // against the model's nodes too.
    if (lines != CountModelNodes(visual))
        faults += "body lines " + std::to_string(lines) + " for " +
                  std::to_string(CountModelNodes(visual)) + " nodes\n";
    return faults;
}

// The first model is loaded from the given bytes, the second from what the first one stored. A
// caller that expects no change compares generated with source, regenerated with generated, and
// reloaded with model.
RoundTrip CheckRoundTrip(const std::string& name, const std::string& source,
                         const std::string& dialogs)
{
    RoundTrip result;
    const std::string res = MakeResFolder(name);
    WriteFile(res + "vcg\\source.dat", source);
    WriteFile(res + "vcg\\dialog.dat", dialogs);
    RecordingVisualHost host(res.c_str());
    PVisual first(&host);
    result.loaded = LoadModel(first, res);
    // With no model to look at, the messages are the only useful result.
    if (!result.loaded) {
        result.alerts = Joined(host.alerts) + Joined(host.messages);
        return result;
    }
    result.generated = Generate(first);
    result.model = ModelText(first);
    // Kept beside the exact dump for CheckEditedModel, whose own model is dumped loosely.
    result.modelLoose = ModelText(first, false);
    result.instructions = CheckInstructionNumbers(result.generated, first);
    SFileMem document;
    document.New(0);
    first.SetClockYear(kTestYear);
    // If storing fails, loaded stays true but regenerated and reloaded stay empty, so a comparison
    // with the first stage fails.
    if (!first.Store(&document))
        return result;
    // Uses the same host, so the alerts and codes gathered below cover both loads.
    PVisual second(&host);
    result.loaded = LoadModel(second, res);
    result.regenerated = Generate(second);
    result.reloaded = ModelText(second);
    result.alerts = Joined(host.alerts) + Joined(host.messages);
    HasForbiddenCode(host, &result.forbidden);
    return result;
}

namespace {

// What the descriptors lack of the model: a routine without its row (or
// with another parameter count), a numeric constant without its value.
std::string CheckDescriptors(PVisual& visual)
{
    std::string faults;
    for (int c = 0; c < visual.GetClassCount(); ++c) {
        PVisualDlg* dlg = visual.GetClass(c);
        PObjectDefinition* def = dlg->GetDefinition();
        // Without its own descriptor a class has no rows to look up, so the rest of its checks are
        // skipped after one fault.
        if (!def || Text(def->GetName()) != Text(dlg->GetName())) {
            faults += "class " + Text(dlg->GetName()) + " descriptor\n";
            continue;
        }
        for (int i = 0; i < dlg->GetRoutineCount(); ++i) {
            PVisualRou* routine = dlg->GetRoutine(i);
            const int row = def->FindFunction(Text(routine->GetName()).c_str());
            if (row < 0 || def->GetParamCount(row) != routine->GetParamCount())
                faults += Text(dlg->GetName()) + "." + Text(routine->GetName()) + " row\n";
        }
        for (int i = 0; i < dlg->GetObjectCount(); ++i) {
            PVisualObj* object = dlg->GetObjectAt(i);
            // A constant whose value type is 0 is passed over, as it is not expected to have a
            // descriptor entry.
            if (object->IsConstant() && object->GetValueText().GetValueType('"') != 0 &&
                !def->FindConstant(Text(object->GetName()).c_str()))
                faults += Text(dlg->GetName()) + "." + Text(object->GetName()) + " constant\n";
        }
    }
    return faults;
}

}  // namespace

// The model in memory is the reference. It is written out, and CheckRoundTrip loads that text as
// if it were a stored project.
EditTrip CheckEditedModel(PVisual& visual, const std::string& name)
{
    EditTrip trip;
    // Taken before anything is generated, so the descriptors are judged as the edit left them.
    trip.descriptors = CheckDescriptors(visual);
    trip.generated = Generate(visual);
    trip.model = ModelText(visual, false);
    trip.instructions = CheckInstructionNumbers(trip.generated, visual);
    SFileMem dialogs;
    dialogs.New(0);
    visual.WriteDialogData(&dialogs);
    const std::string dialogBytes(dialogs.GetData() ? dialogs.GetData() : "",
                                  size_t(dialogs.GetSize()));
    RoundTrip round = CheckRoundTrip(name, trip.generated, dialogBytes);
    trip.loaded = round.loaded;
    // The names shift by one stage: the first generation of the round trip is already the second
    // one of the edited model.
    trip.regenerated = round.generated;
    trip.alerts = round.alerts;
    trip.forbidden = round.forbidden;
    if (!round.loaded)
        return trip;
    trip.reloaded = round.modelLoose;
    // Catches a difference that appears only after the reloaded model has been stored and loaded
    // once more.
    if (round.regenerated != round.generated)
        trip.alerts += "second generation differs\n";
    return trip;
}

// An empty answer means success, which lets a test compare it with "". A model that did not load
// is reported alone, since the other fields were not filled and would only add false differences.
std::string EditTripFaults(const EditTrip& trip)
{
    std::string faults;
    if (!trip.loaded)
        return "not loaded: " + trip.alerts;
    if (trip.regenerated != trip.generated)
        faults += "generated bytes differ:\n--- edited\n" + trip.generated + "\n--- reloaded\n" +
                  trip.regenerated + "\n";
    if (trip.reloaded != trip.model)
        faults += "model differs:\n--- edited\n" + trip.model + "--- reloaded\n" + trip.reloaded;
    if (!trip.alerts.empty())
        faults += "alerts: " + trip.alerts;
    if (!trip.forbidden.empty())
        faults += "forbidden codes: " + trip.forbidden + "\n";
    if (!trip.instructions.empty())
        faults += "instructions: " + trip.instructions;
    if (!trip.descriptors.empty())
        faults += "descriptors: " + trip.descriptors;
    return faults;
}

std::string Fixture(const char* name)
{
    return ReadFile(testpaths::DataDir() + "fixtures\\" + name);
}

// The host reads m_res in its initialiser, so the class must declare m_res before m_host. The
// source file is written before loading, and no dialog file is made.
LoadedModel::LoadedModel(const char* name, const std::string& source)
    : m_res(MakeResFolder(name)), m_host(m_res.c_str()), m_visual(&m_host)
{
    WriteFile(m_res + "vcg\\source.dat", source);
    loaded = LoadModel(m_visual, m_res);
}

// The font has to be created before the cell width and line height are read, and the header height
// needs that line height. m_ready is set last, so it means that all the measures are valid.
ShownRoutine::ShownRoutine(const char* name, const char* fixture, const char* routineName)
    : model(name, Fixture(fixture)), view(&model.Visual())
{
    routine = model.loaded ? model.Routine(routineName) : nullptr;
    if (!routine || !view.CreateFont())
        return;
    cw = view.GetCellWidth();
    lh = view.GetLineHeight();
    view.SetRoutine(model.Dlg(), nullptr, routine);
    header = routine->GetHeaderHeight(lh);
    m_ready = true;
}

// Answers the first class, or null for a model without classes, so a failed load does not lead to
// an index out of range.
PVisualDlg* LoadedModel::Dlg() const
{
    return m_visual.GetClassCount() ? m_visual.GetClass(0) : nullptr;
}

PVisualRou* LoadedModel::Routine(const char* name) const
{
    return Dlg() ? Dlg()->FindRoutine(name, true) : nullptr;
}

// Answers one line per recorded message, and an empty string only when the program loaded with
// nothing recorded.
std::string CompileWithApplication(const std::string& application, const std::string& generated)
{
    // The texts are joined with nothing between them, so the application source must end with a
    // line break or its last line would run into the generated one.
    const std::string program = application + generated;
    SFileMem stream;
    stream.New(0);
    stream.Write(program.data(), int(program.size()));
    stream.Begin();
    PSource source;
    SArray<PBug*> bugs;
    bool ok = source.LoadSourceStream(&stream, nullptr, &bugs, "VisualCodeGenerator.src", false);
    PApp app;
    // Loading is tried only if the reader accepted the source, so after a refusal the records are
    // the reader's alone.
    ok = ok && app.LoadProgram(nullptr, &source, nullptr, true, false, false, &bugs);
    std::string codes;
    for (int i = 0; i < bugs.GetCount(); ++i)
        codes += std::to_string(bugs.Get(i)->Code) + " " +
                 Text(bugs.Get(i)->GetMessageText()) + "\n";
    bugs.DeleteAll();
    // A refusal that left no record would otherwise look like success to the caller.
    if (!ok && codes.empty())
        codes = "refused without a record\n";
    return codes;
}

}  // namespace visualtest
