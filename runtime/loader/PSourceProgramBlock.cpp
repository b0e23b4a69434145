// The runtimes' reading of the stored program: the program block of a built
// file, unscrambled and cut into its texts, fills the PSource that
// PApp::LoadProgram compiles.
#include <cstdlib>
#include <cstring>

#include "PSource.h"
#include "SFile.h"
#include "SFileMem.h"

namespace {

// The texts of the stored program, each ended by a NUL. A count is a
// decimal text; a count larger than the texts that remain could give (each
// takes at least one byte) belongs to a damaged file.
class ItemReader {
public:
    explicit ItemReader(SFileMem& text) : m_data(text.GetData()), m_size(text.GetSize()), m_at(0) {}

    // A read past the end gives the empty text.
    SString Text()
    {
        if (m_at >= m_size)
            return SString("");
        const char* start = m_data + m_at;
        const void* nul = memchr(start, 0, static_cast<size_t>(m_size - m_at));
        int length = nul ? static_cast<int>(static_cast<const char*>(nul) - start) : m_size - m_at;
        m_at += length + 1;
        return SString().Assign(start, length);
    }

    // False when count entries of itemsEach texts cannot fit in what remains.
    bool Count(int& count, int itemsEach)
    {
        SString text = Text();
        count = atoi(text.GetBuffer() ? text.GetBuffer() : "");
        if (count <= 0) {
            count = 0;
            return true;
        }
        long long remaining = m_size > m_at ? m_size - m_at : 0;
        return static_cast<long long>(count) * itemsEach <= remaining;
    }

private:
    const char* m_data;
    int m_size;
    int m_at;
};

bool ReadLines(ItemReader& in, PSource::_PFunction* function)
{
    int count = 0;
    if (!in.Count(count, 1))
        return false;
    for (int i = 0; i < count; ++i)
        function->AddLine(TextOf(in.Text()), function->GetLineCount(), 0, false);
    return true;
}

PSource::_PFunction* ReadFunction(ItemReader& in)
{
    int kind = atoi(TextOf(in.Text()));
    SString name = in.Text();
    SString returnType = in.Text();
    PSource::_PFunction* function = new PSource::_PFunction(kind, TextOf(name), TextOf(returnType), false);
    int params = 0;
    bool ok = in.Count(params, 5);
    for (int i = 0; ok && i < params; ++i) {
        SString type = in.Text();
        SString param = in.Text();
        bool hasDefault = atoi(TextOf(in.Text())) != 0;
        SString source = in.Text();
        SString value = in.Text();
        function->AddParam(TextOf(type), TextOf(param), hasDefault, TextOf(source), TextOf(value));
    }
    // Locals first, then the code: one list of body lines.
    ok = ok && ReadLines(in, function) && ReadLines(in, function);
    if (!ok) {
        delete function;
        return nullptr;
    }
    return function;
}

PSource::_PObject* ReadClass(ItemReader& in)
{
    SString name = in.Text();
    SString base = in.Text();
    PSource::_PObject* object = new PSource::_PObject(TextOf(name), TextOf(base));
    int lines = 0;
    bool ok = in.Count(lines, 1);
    for (int i = 0; ok && i < lines; ++i)
        object->AddMemberLine(TextOf(in.Text()), i, 0);
    int functions = 0;
    ok = ok && in.Count(functions, 6);
    for (int i = 0; ok && i < functions; ++i) {
        PSource::_PFunction* function = ReadFunction(in);
        if (!function)
            ok = false;
        else
            object->AddFunction(function);
    }
    if (!ok) {
        delete object;
        return nullptr;
    }
    return object;
}

}  // namespace

bool PSource::ReadProgramBlock(SFile* file, SFile* key)
{
    if (!file || !key)
        return false;
    int length = file->GetRemainingSize() >= 4 ? file->ReadInt() : 0;
    int remaining = file->GetRemainingSize();
    if (length < 0 || length > remaining)
        length = remaining;
    SFileMem text;
    text.New(0);
    if (length > 0 && !file->Decrypt(key, length, &text))
        return false;
    Clear();

    ItemReader in(text);
    int identifiers = 0;
    if (!in.Count(identifiers, 2))
        return false;
    for (int i = 0; i < identifiers; ++i) {
        SString name = in.Text();
        SString value = in.Text();
        m_identifierNames.Add(TextOf(name));
        m_identifierValues.Add(TextOf(value));
    }
    int classes = 0;
    if (!in.Count(classes, 4))
        return false;
    for (int i = 0; i < classes; ++i) {
        _PObject* object = ReadClass(in);
        if (!object)
            return false;
        AddObject(object);
    }
    return true;
}
