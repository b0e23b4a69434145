// The script program of a project as loaded from its files: identifier
// constants, the blocks of the source files and the class and function
// declarations made from them, which the program context compiles.
//
// The diagnostic build (the IDE) reads "res\id\*.id" and "res\source\*.src",
// preprocesses and cuts the sources into blocks and parses their headers. The
// release build (the runtimes) holds only the identifiers and declarations,
// filled from the stored program of a built file.
#pragma once

#include <cstdint>

#include "SArray.h"
#include "SString.h"
#include "SStringArray.h"

class SFile;

#if MIVOKA_DIAGNOSTIC
#include "PLanguage.h"
#include "SDisk.h"

class PBug;
struct DeclarationHeader;
#endif

class PSource
{
public:
    // One function, event or message handler of a declared class.
    class _PFunction
    {
    public:
        enum
        {
            KIND_FUNCTION = 1,
            KIND_EVENT = 2,
            KIND_MESSAGE = 3
        };

        _PFunction(int kind, const char* name, const char* returnType, bool hidden);

        int GetKind() const { return m_kind; }
        SString GetName() const { return m_name; }
        bool HasName(const char* name) const { return m_name == (name ? name : ""); }
        bool IsHidden() const { return m_hidden; }
        SString GetReturnType() const { return m_returnType; }

        void AddParam(const char* type, const char* name, bool hasDefault,
                      const char* defaultSource, const char* defaultValue);
        int GetParamCount() const { return m_paramTypes.GetCount(); }
        SString GetParamType(int i) const { return m_paramTypes.Get(i); }
        SString GetParamName(int i) const { return m_paramNames.Get(i); }
        bool HasDefault(int i) const { return m_hasDefault.Get(i); }
        SString GetDefaultSource(int i) const { return m_defaultSources.Get(i); }
        SString GetDefaultValue(int i) const { return m_defaultValues.Get(i); }

        // The release build keeps only the text of a line.
        void AddLine(const char* text, int line, int instruction, bool breakpoint);
        int GetLineCount() const { return m_lines.GetCount(); }
        SString GetLine(int i) const { return m_lines.Get(i); }
        // The compiler marks the lines it has consumed in their user words.
        SStringArray& GetLines() { return m_lines; }

#if MIVOKA_DIAGNOSTIC
        void SetPlace(const char* file, int startLine);
        SString GetFileName() const { return m_file; }
        int GetStartLine() const { return m_startLine; }
        // Packed: instruction number in the high 16 bits, line in the low 16.
        uint32_t GetLinePosition(int i) const { return m_linePositions.Get(i); }
        bool HasBreakpoint(int i) const { return m_breakpoints.Get(i); }
        const SArray<uint32_t>& GetLinePositions() const { return m_linePositions; }
        const SArray<bool>& GetBreakpoints() const { return m_breakpoints; }
#endif

    private:
        int m_kind;
        SString m_name;
        bool m_hidden;
        SString m_returnType;
        SStringArray m_paramTypes;
        SStringArray m_paramNames;
        SArray<bool> m_hasDefault;
        SStringArray m_defaultSources;
        SStringArray m_defaultValues;
        SStringArray m_lines;
#if MIVOKA_DIAGNOSTIC
        SString m_file;
        int m_startLine = 0;
        SArray<uint32_t> m_linePositions;
        SArray<bool> m_breakpoints;
#endif
    };

    // One declared class with its member lines and functions; owns them.
    class _PObject
    {
    public:
        _PObject(const char* name, const char* baseName);
        ~_PObject();
        _PObject(const _PObject&) = delete;
        _PObject& operator=(const _PObject&) = delete;

        SString GetName() const { return m_name; }
        bool HasName(const char* name) const { return m_name == (name ? name : ""); }
        SString GetBaseName() const { return m_baseName; }

        // The release build keeps only the text of a line.
        void AddMemberLine(const char* text, int line, int instruction);
        int GetMemberLineCount() const { return m_memberLines.GetCount(); }
        SString GetMemberLine(int i) const { return m_memberLines.Get(i); }
        // The compiler marks the lines it has consumed in their user words.
        SStringArray& GetMemberLines() { return m_memberLines; }

        void AddFunction(_PFunction* function);
        int GetFunctionCount() const { return m_functions.GetCount(); }
        _PFunction* GetFunction(int i) const { return m_functions.Get(i); }
        _PFunction* FindFunction(const char* name) const;

#if MIVOKA_DIAGNOSTIC
        void SetPlace(const char* file, int startLine);
        SString GetFileName() const { return m_file; }
        int GetStartLine() const { return m_startLine; }
        uint32_t GetLinePosition(int i) const { return m_linePositions.Get(i); }
        const SArray<uint32_t>& GetLinePositions() const { return m_linePositions; }
#endif

    private:
        SString m_name;
        SString m_baseName;
        SStringArray m_memberLines;
        SArray<_PFunction*> m_functions;
#if MIVOKA_DIAGNOSTIC
        SString m_file;
        int m_startLine = 0;
        SArray<uint32_t> m_linePositions;
#endif
    };

#if MIVOKA_DIAGNOSTIC
    // One block of a source file: a header line and the body between a line
    // "{" and a line "}". Comment lines of the body are kept as "@" + text.
    class _PItem
    {
    public:
        SString File;
        int Kind = 0;  // 1 object, 2 function, 3 event, 4 message
        SString Header;
        int StartLine = 0;
        SStringArray Lines;
        SArray<int> LineNumbers;
        SArray<int> RelativeLines;
        SArray<int> Instructions;
        SArray<bool> Breakpoints;
    };
#endif

    PSource();
    virtual ~PSource();
    PSource(const PSource&) = delete;
    PSource& operator=(const PSource&) = delete;

    // Deletes the blocks and declarations and empties the identifiers; the
    // symbols and breakpoints stay.
    void Clear();

    // Fills the program from the program block of a built file, the file at
    // the block; defined with the runtimes' loader.
    bool ReadProgramBlock(SFile* file, SFile* key);

    int GetIdentifierCount() const { return m_identifierNames.GetCount(); }
    SString GetIdentifierName(int i) const { return m_identifierNames.Get(i); }
    SString GetIdentifierValue(int i) const { return m_identifierValues.Get(i); }

    void AddObject(_PObject* object);
    int GetObjectCount() const { return m_objects.GetCount(); }
    _PObject* GetObject(int i) const { return m_objects.Get(i); }
    _PObject* FindObject(const char* name) const;

#if MIVOKA_DIAGNOSTIC
    void AddSymbol(const char* symbol);
    bool IsSymbolDefined(const char* name) const;
    // An entry is "kind*value*file": kind 0 with a 1-based line number, kind
    // 1 with the byte offset of the line's start in the file.
    void AddBreakpoint(const char* entry);

    // Loads a whole project; callers judge success by the error list. A
    // stored visual source, when it exists, is read as the project's
    // res\source\VisualCodeGenerator.src, in place of a copy there.
    bool LoadSources(const char* projectFile, const SStringArray* includes,
                     SArray<PBug*>* errors, const char* storedVisualSource = nullptr);
    // Loads one in-memory source (the editor's and the visual tool's).
    bool LoadSourceStream(SFile* stream, const char* identifierFolder, SArray<PBug*>* errors,
                          const char* fileName, bool visual);
    bool LoadSourceFile(const char* path, SArray<PBug*>* errors);
    void LoadIdentifiers(const char* folder);
    bool AddIdentifier(const char* name, const char* value);
    bool ParseSourceFile(SFile* stream, const char* fileName, SArray<PBug*>* errors);
    bool BuildDeclarations(SArray<PBug*>* errors, bool visual);

    int GetItemCount() const { return m_items.GetCount(); }
    const _PItem* GetItem(int i) const { return m_items.Get(i); }
#endif

#if MIVOKA_DIAGNOSTIC
    // Helpers of the source reader, defined where they are used.
    struct OpenDirective;
    struct FileBreakpoints;
    struct RetainedLines;
#endif

private:
#if MIVOKA_DIAGNOSTIC
    bool ReadAndPreprocess(SFile* stream, const char* fileName, RetainedLines& retained,
                           SArray<PBug*>* errors);
    bool ApplyDirective(int directive, const SString& line, int lineNumber,
                        SArray<OpenDirective>& open, const char* fileName,
                        SArray<PBug*>* errors) const;
    void CollectBreakpoints(const char* fileName, FileBreakpoints& breakpoints) const;
    bool CutBlocks(const RetainedLines& retained, const char* fileName, SArray<PBug*>* errors);
    int ReadBlockBody(const RetainedLines& retained, int first, _PItem& item,
                      const SString& word, const FileBreakpoints& breakpoints,
                      const char* fileName, SArray<PBug*>* errors) const;
    bool IsFreeName(const SString& name) const;
    void BuildObject(const _PItem& item, const DeclarationHeader& header, SArray<PBug*>* errors);
    int CheckMember(const DeclarationHeader& header, SString& word) const;
    bool BuildMember(const _PItem& item, const DeclarationHeader& header, bool visual,
                     SArray<PBug*>* errors);
    void SortItemsByKind();

    SDisk m_disk;
    PLanguage m_language;
    SStringArray m_symbols;
    SArray<_PItem*> m_items;
    SStringArray m_breakpoints;
#endif
    SStringArray m_identifierNames;
    SStringArray m_identifierValues;
    SArray<_PObject*> m_objects;
};
