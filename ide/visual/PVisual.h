// The visual code document's model: the classes of the generated program
// with everything below them, the root object through which bare function
// names reach the Global class, the source generator that stores the
// model, the storage files and the rebuild of the model from the stored
// source. The editor window and its panels come with the editing side.
#pragma once

#include <cstdint>

#include "PLanguage.h"
#include "SArray.h"
#include "SFileMem.h"
#include "SString.h"
#include "SStringArray.h"

class PApp;
class PObjectDefinition;
class PSource;
class PVisualCode;
class PVisualDlg;
class PVisualObj;
class PVisualRou;
class SFile;
class VisualHost;

class PVisual
{
public:
    explicit PVisual(VisualHost* host);
    ~PVisual();
    PVisual(const PVisual&) = delete;
    PVisual& operator=(const PVisual&) = delete;

    // The banner's year; 0 (the default) takes the current local year.
    void SetClockYear(int year) { m_clockYear = year; }

    PApp* GetApp() const { return m_app; }
    const PLanguage& GetLanguage() const { return m_language; }
    PVisualObj* GetRootObject() const { return m_root; }
    int GetClassCount() const { return m_classes.GetCount(); }
    PVisualDlg* GetClass(int i) const { return m_classes.Get(i); }
    PVisualDlg* FindClass(const char* name) const;
    // Deletes every class and the compiled program behind them.
    void Clear();

    bool IsReservedName(const char* name) const;

    // Writes the whole model as one script source; breakpoints (or null)
    // receives in element 0 a working value and from element 1 on the byte
    // offsets of the lines that carry a breakpoint.
    bool GenerateSource(SFile* out, SArray<int>* breakpoints);
    // The offsets of a generated text as 1-based line numbers of it.
    static void OffsetsToLines(const SFileMem& text, const SArray<int>& offsets,
                               SArray<int>* lines);

    // Writes vcg\dialog.dat and vcg\source.dat in the resource folder (the
    // old ones kept as .bak) and then the document file; false with every
    // old file as it was when any step fails.
    bool Store(SFile* document);
    bool WriteDialogData(SFile* out);
    // Reads the document file, the dialog texts and the stored source and
    // rebuilds the model; false (model empty, nothing written) when a file
    // cannot be read or the source reader refuses the source.
    bool Load(SFile* document);
    // Rebuilds the lines of one function's kept source lines into routine.
    bool RebuildCode(PVisualDlg* dlg, PVisualObj* object, PVisualRou* routine,
                     const SStringArray& lines);

private:
    struct DialogBlock
    {
        SString name;
        SString text;
    };

    bool ReadDocument(SFile* document);
    bool ReadDialogData(const SString& path);
    bool ReadStoredSource(const SString& folder, SFileMem* source);
    bool Rebuild(PSource& source, const SString& path);
    bool RebuildClass(PSource& source, int objectIndex);
    bool RebuildObjects(PVisualDlg* dlg, PSource& source, int objectIndex);
    bool RebuildMarker(PVisualDlg* dlg, const SString& line);
    bool RebuildRoutines(PVisualDlg* dlg, PSource& source, int objectIndex);
    bool RebuildHandlers(PVisualDlg* dlg, PSource& source, int objectIndex);
    bool RebuildLocals(PVisualDlg* dlg, PVisualRou* routine, const SStringArray& lines);
    void Refuse(const char* text);
    void GenerateBanner(SFile* out);
    void GenerateClass(SFile* out, PVisualDlg* dlg, SArray<int>* breakpoints);
    void GenerateBody(SFile* out, PVisualRou* routine, SArray<int>* breakpoints);

    VisualHost* m_host;
    int m_clockYear;
    PLanguage m_language;
    PApp* m_app;
    PVisualObj* m_root;
    SArray<PVisualDlg*> m_classes;
    // Blocks of dialog.dat whose name matches no class: kept and written
    // back, so that a mismatched file loses nothing.
    SArray<DialogBlock*> m_extraDialogs;
    // The dialog blocks of the last read, until the classes take them.
    SArray<DialogBlock*> m_readDialogs;
};
