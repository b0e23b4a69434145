// Helpers of the visual model tests: scratch project folders, the files of
// a stored model, a printed form of a whole model for field-by-field
// comparison, and the round-trip checker that every visual test uses.
#pragma once

#include <string>
#include <vector>

#include "PVisual.h"
#include "PVisualView.h"
#include "VisualHost.h"

namespace visualtest {

std::string ReadFile(const std::string& path);
bool WriteFile(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);

// A fresh resource folder (with its vcg folder) under the scratch folder,
// emptied first; answers it with its final backslash.
std::string MakeResFolder(const std::string& name);

// Loads the model of res through a vcg.gen of version 1.0.0.0.
bool LoadModel(PVisual& visual, const std::string& res);
std::string Generate(PVisual& visual);
// Every field of the model, one line each, for comparison. Without exact
// the rows of calls to source classes and the bodies of the hidden
// generated functions are left out: an edited model holds the rows of its
// own descriptors and those bodies never reach the generated text.
std::string ModelText(PVisual& visual, bool exact = true);

// The banner year the tests generate with.
const int kTestYear = 2026;

// The compile errors that mean the generated source is not what the
// engine expects of it.
bool HasForbiddenCode(const RecordingVisualHost& host, std::string* which);

struct RoundTrip
{
    bool loaded = false;
    std::string generated;   // the first generation
    std::string regenerated; // after storing and loading that
    std::string model;       // the model of the first load
    std::string modelLoose;  // the same, ModelText without exact
    std::string reloaded;    // the model of the second load
    std::string alerts;      // every alert of both loads
    std::string forbidden;   // the forbidden codes met
    std::string instructions; // CheckInstructionNumbers of the first generation
};

// Checks that every body line of the generated source carries the
// instruction number display line + 1 and that the body lines are as many
// as the model's nodes; answers the faults found, empty when none.
std::string CheckInstructionNumbers(const std::string& source, PVisual& visual);

// Loads source (and dialogs) from a scratch folder, generates, stores the
// result through Store, loads it again and generates once more.
RoundTrip CheckRoundTrip(const std::string& name, const std::string& source,
                         const std::string& dialogs = "");

// The round trip of a model edited in memory: generated, stored with its
// dialogs, loaded and generated again; the model compared without rows.
struct EditTrip
{
    bool loaded = false;
    std::string generated;
    std::string regenerated;
    std::string model;    // the edited model
    std::string reloaded; // the model the load gave
    std::string alerts;
    std::string forbidden;
    std::string instructions;
    std::string descriptors; // routines and constants the descriptors lack
};
EditTrip CheckEditedModel(PVisual& visual, const std::string& name);

// The records (code and text, one a line) of compiling the application
// source with the generated source behind it, as a build sees them;
// empty when the program compiles.
std::string CompileWithApplication(const std::string& application, const std::string& generated);

// The faults of a trip as one text, empty when it holds.
std::string EditTripFaults(const EditTrip& trip);

// A fixture file of the test folder.
std::string Fixture(const char* name);

// A model loaded from a source text in a scratch folder of that name.
class LoadedModel
{
public:
    LoadedModel(const char* name, const std::string& source);
    PVisualDlg* Dlg() const;
    PVisualRou* Routine(const char* name) const;
    PVisual& Visual() { return m_visual; }
    RecordingVisualHost& Host() { return m_host; }

    bool loaded = false;

private:
    std::string m_res;
    RecordingVisualHost m_host;
    PVisual m_visual;
};

// A fixture's routine shown in a routine view with the view's own font,
// the view's cell and the routine's header height measured from it. The
// SDK is started before.
class ShownRoutine
{
public:
    ShownRoutine(const char* name, const char* fixture, const char* routineName);
    bool Ready() const { return m_ready; }

    LoadedModel model;
    PVisualRou* routine = nullptr;
    PVisualView view;
    int cw = 0;
    int lh = 0;
    int header = 0;

private:
    bool m_ready = false;
};

}  // namespace visualtest
