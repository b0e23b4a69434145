/*
 * Keeps a table column by column: a field owns parallel arrays of values, cell data and cell
 * styles, and an item is one index used across them and across the table's own item arrays.
 * Whatever adds, removes or moves an item must therefore do the same in these arrays, or the cells
 * of a row drift apart. Callers name a field by text, which is resolved to an index first; setters
 * given an unknown field or item do nothing, and getters return an empty string. Styles are
 * "key=value;key=value" strings, rewritten whole when one entry changes. Saving and loading use
 * either a sequence of strings that keeps the full table or lines of separated values, and copying
 * a table runs through the first form in memory.
 */
#include "STable.h"

#include <cstdlib>
#include <cstring>

#include "SFile.h"
#include "SFileMem.h"
#include "SStringParser.h"

namespace {

// First string of the native form. LoadNative compares the whole text, so a change here makes
// tables saved earlier unreadable.
const char kMagic[] = "MIVOKA TABLE 1.0.0.0";

// The result points into the string's own buffer and is good only while that string lives
// unchanged. A temporary such as Text(IntToString(n)) lasts until the end of the full expression,
// which is enough for an argument.
const char* Text(const SString& s)
{
    return s.GetBuffer() ? s.GetBuffer() : "";
}

const char* Text(const char* s)
{
    return s ? s : "";
}

// Gives the stored string itself, so assigning to the result changes the list even through a const
// reference. The index is not checked here; callers test it with IsItem or stay inside a loop's
// bounds.
SString& At(const SStringArray& list, int index)
{
    return **list.ElementAt(index);
}

// The entries of a style list; every ';' splits, quotes mean nothing.
void SplitStyle(const char* style, SStringArray& entries)
{
    SStringParser parser(Text(style));
    parser.Parse(";", 0, '"', &entries);
}

// The key ends at the first '=': "width=10" has it at position 5 and gives "width". Without '='
// the key is empty.
SString EntryKey(const SString& entry)
{
    int equals = entry.FindChar('=', 0, -1);
    return equals < 0 ? SString("") : entry.Left(equals);
}

// Comparison of a cell with a value for FindItems, strcmp order.
bool Matches(const SString& cell, const char* sign, const char* value)
{
    // The comparison is by text even when both sides are numbers, so the cell "10" is less than
    // the value "9".
    int order = cell.Compare(value, true);
    if (std::strcmp(sign, "!=") == 0)
        return order != 0;
    if (std::strcmp(sign, "<") == 0)
        return order < 0;
    if (std::strcmp(sign, ">") == 0)
        return order > 0;
    if (std::strcmp(sign, "<=") == 0)
        return order <= 0;
    if (std::strcmp(sign, ">=") == 0)
        return order >= 0;
    if (std::strcmp(sign, "?=") == 0)
        return cell.IsSimilar(value);
    // Any other sign means equality. This covers "=" and also a null sign, which FindItems turns
    // into an empty string.
    return order == 0;
}

// A value of the separated form: inner quotes doubled, then enclosed.
SString QuoteValue(const SString& value)
{
    // The value a"b becomes a""b and then "a""b", so a reader can tell an inner quote from the
    // closing one.
    SString quoted(value);
    quoted.Replace("\"", "\"\"", 0, -1, true);
    // Always enclosed (a lone '"' would otherwise double into a text that
    // already looks quoted and read back empty).
    return SString("\"") + quoted + "\"";
}

// The reader's inverse of QuoteValue; unquoted tokens stay as they are.
SString UnquoteValue(const SString& token)
{
    int n = token.GetLength();
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (n < 2 || token.GetAt(0) != '"' || token.GetAt(n - 1) != '"')
        return token;
    // The outer quotes go first. In the other order the token "" (an empty value) would shrink to
    // a single quote before it could be stripped. For "a""b" the middle part is a""b, which gives
    // a"b.
    SString value = token.Mid(1, n - 2);
    value.Replace("\"\"", "\"", 0, -1, true);
    return value;
}

// Only whether the count is even matters to ReadRecord: an inner quote is doubled and adds two, so
// an odd count means a value is still open.
int CountQuotes(const SString& text)
{
    int count = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text.GetAt(i) == '"')
            ++count;
    }
    return count;
}

// One record of the separated form. A quoted value may hold line breaks, so
// a line that leaves a quote open takes the next lines until the quote
// closes; when it never does, the line stands alone (its split fails) and
// the lines after it are read as records of their own.
SString ReadRecord(SFile* stream)
{
    SString line = stream->ReadLine(true, -1, nullptr);
    int quotes = CountQuotes(line);
    if (quotes % 2 == 0 || stream->IsEnd())
        return line;
    // Remembers where the second line begins, so that a failed search for the closing quote can go
    // back there.
    int after = stream->GetPosition();
    SStringArray pieces;
    pieces.Add(line);
    // With the lines "a and b","c" the count goes from 1 to 4, so the two lines form one record. A
    // following line with an even number of quotes leaves the value open and the loop goes on.
    while (quotes % 2 != 0 && !stream->IsEnd()) {
        SString next = stream->ReadLine(true, -1, nullptr);
        quotes += CountQuotes(next);
        pieces.Add(next);
    }
    if (quotes % 2 == 0)
        return pieces.Join("\r\n", 0, -1);
    // The search has read to the end of the stream, so without this step the lines after the first
    // would be lost.
    stream->Seek(after);
    return line;
}

}  // namespace

// The first entry with a matching key wins, and case is ignored. The value is everything after the
// first '=', so "a=b=c" gives "b=c" for the key "a". A missing key and an empty value both return
// an empty string.
SString GetStyleValue(const char* style, const char* key)
{
    SStringArray entries;
    SplitStyle(style, entries);
    for (int i = 0; i < entries.GetCount(); ++i) {
        SString entry = entries.Get(i);
        if (EntryKey(entry).CompareNoCase(Text(key)) != 0)
            continue;
        // An entry without '=' has an empty key and an empty value.
        int equals = entry.FindChar('=', 0, -1);
        return equals < 0 ? SString("") : entry.Mid(equals + 1, -1);
    }
    return SString("");
}

// Returns the changed list and leaves the argument alone. Setting "width" to 7 in "Width=5;x=1"
// gives "Width=7;x=1": the entry keeps its place and the spelling of its key. A key not found is
// added at the end.
SString SetStyleValue(const char* style, const char* key, const char* value)
{
    SString original(Text(style));
    // A ';' in the value would split into an extra entry at the next read, so such a value, like a
    // key that is no variable name, leaves the style as it was. The null test has to come before
    // the key is made into a string.
    if (!key || !SString(key).IsVariableName() || std::strchr(Text(value), ';'))
        return original;
    SStringArray entries;
    SplitStyle(style, entries);
    bool replaced = false;
    for (int i = 0; i < entries.GetCount() && !replaced; ++i) {
        SString entryKey = EntryKey(entries.Get(i));
        // Entries without '=' have no key; they are passed over here and joined back unchanged.
        if (entryKey.GetLength() == 0 || entryKey.CompareNoCase(key) != 0)
            continue;
        At(entries, i) = entryKey + "=" + Text(value);
        replaced = true;
    }
    if (!replaced) {
        SString entry = SString(key) + "=" + Text(value);
        entries.Add(entry);
    }
    return entries.Join(";", 0, -1);
}

STable::STable() : data(""), style("") {}

STable::~STable()
{
    New();
}

// The table owns its fields through plain pointers, so they are deleted before the array that
// lists them is emptied. The destructor and LoadFile both rely on this.
void STable::New()
{
    data = "";
    style = "";
    itemData.DeleteAll();
    itemStyles.DeleteAll();
    for (int i = 0; i < fields.GetCount(); ++i)
        delete fields.Get(i);
    fields.RemoveAll();
}

// Data and styles that are not wanted are already saved as empty strings, so the load can keep
// everything it finds. The source is completely written to memory before LoadFile clears this
// table.
bool STable::Copy(STable* source, bool withData, bool withStyle)
{
    if (!source)
        return false;
    SFileMem memory;
    source->SaveFile(&memory, withData, withStyle, 0);
    // Back to the start; otherwise reading would begin behind the last string written.
    memory.Begin();
    return LoadFile(&memory, true, true, 0);
}

void STable::SetTableStyle(const char* key, const char* value)
{
    style = SetStyleValue(Text(style), key, value);
}

SString STable::GetTableStyle(const char* key) const
{
    return GetStyleValue(Text(style), key);
}

// ---- Fields ----

int STable::GetFieldIndex(const char* name) const
{
    // Several fields may have an empty name, so an empty name finds none of them.
    if (!name || !*name)
        return -1;
    for (int i = 0; i < fields.GetCount(); ++i) {
        if (fields.Get(i)->name.CompareNoCase(name) == 0)
            return i;
    }
    return -1;
}

// Text in the form of an integer is an index, and anything else is a name: "2" means the third
// field, and with two fields it gives -1 without a search by name. This is unambiguous because
// IsNameAllowed refuses integer names.
int STable::ResolveField(const char* text) const
{
    if (!text || !*text)
        return -1;
    SString reference(text);
    if (reference.IsIntNumber()) {
        int index = atoi(text);
        return index >= 0 && index < fields.GetCount() ? index : -1;
    }
    return GetFieldIndex(text);
}

STable::_SField* STable::FieldAt(const char* field) const
{
    int index = ResolveField(field);
    return index < 0 ? nullptr : fields.Get(index);
}

// Empty names may repeat. Other names must be unique without regard to case and must not be
// integers, since ResolveField would take those for an index. An ignoreIndex of -1 leaves no field
// out of the comparison.
bool STable::IsNameAllowed(const SString& name, int ignoreIndex) const
{
    if (name.GetLength() == 0)
        return true;
    if (name.IsIntNumber())
        return false;
    for (int i = 0; i < fields.GetCount(); ++i) {
        if (i != ignoreIndex && fields.Get(i)->name.CompareNoCase(Text(name)) == 0)
            return false;
    }
    return true;
}

// Returns the position of the new field, or -1 when the trimmed name is refused. An index outside
// the present range appends.
int STable::InsertField(const char* name, int index)
{
    SString trimmed(Text(name));
    trimmed.Trim(-1, -1, false);
    if (!IsNameAllowed(trimmed, -1))
        return -1;
    if (index < 0 || index > fields.GetCount())
        index = fields.GetCount();
    _SField* field = new _SField;
    field->name = trimmed;
    field->data = "";
    field->style = "";
    int items = GetItemCount();
    // A field added to a table with items gets one empty entry per item in its three arrays,
    // because the cell methods check the item against the table and not against the field.
    if (items > 0) {
        field->values.Insert("", -1, items);
        field->cellData.Insert("", -1, items);
        field->cellStyles.Insert("", -1, items);
    }
    fields.Insert(field, index, 1);
    return index;
}

bool STable::DeleteField(const char* field)
{
    int index = ResolveField(field);
    if (index < 0)
        return false;
    delete fields.Get(index);
    // Later fields move down by one, so an index a caller has kept may now mean another field.
    fields.Remove(index, 1);
    // Items do not outlive the last field; a field added afterwards starts with an empty column.
    if (fields.GetCount() == 0)
        ResetItems();
    return true;
}

bool STable::SetFieldName(const char* field, const char* name)
{
    int index = ResolveField(field);
    if (index < 0)
        return false;
    SString trimmed(Text(name));
    trimmed.Trim(-1, -1, false);
    // The field's own name counts as taken: renaming to it is refused.
    if (!IsNameAllowed(trimmed, -1))
        return false;
    fields.Get(index)->name = trimmed;
    return true;
}

SString STable::GetFieldName(int index) const
{
    if (index < 0 || index >= fields.GetCount())
        return SString("");
    return fields.Get(index)->name;
}

void STable::SetFieldData(const char* field, const char* text)
{
    if (_SField* f = FieldAt(field))
        f->data = Text(text);
}

SString STable::GetFieldData(const char* field) const
{
    _SField* f = FieldAt(field);
    return f ? f->data : SString("");
}

void STable::SetFieldStyle(const char* field, const char* key, const char* value)
{
    if (_SField* f = FieldAt(field))
        f->style = SetStyleValue(Text(f->style), key, value);
}

SString STable::GetFieldStyle(const char* field, const char* key) const
{
    _SField* f = FieldAt(field);
    return f ? GetStyleValue(Text(f->style), key) : SString("");
}

// ---- Items ----

int STable::InsertItem(int index)
{
    // The position is settled before the first array grows, so the arrays below all insert at the
    // same place.
    if (index < 0 || index > GetItemCount())
        index = GetItemCount();
    itemData.Insert("", index, 1);
    itemStyles.Insert("", index, 1);
    for (int i = 0; i < fields.GetCount(); ++i) {
        _SField* f = fields.Get(i);
        f->values.Insert("", index, 1);
        f->cellData.Insert("", index, 1);
        f->cellStyles.Insert("", index, 1);
    }
    return index;
}

// The same index and count go to the item arrays and to the arrays of each field, which keeps a
// row's parts under one index.
void STable::DeleteItem(int index, int count)
{
    if (!IsItem(index))
        return;
    itemData.DeleteAt(index, count);
    itemStyles.DeleteAt(index, count);
    for (int i = 0; i < fields.GetCount(); ++i) {
        _SField* f = fields.Get(i);
        f->values.DeleteAt(index, count);
        f->cellData.DeleteAt(index, count);
        f->cellStyles.DeleteAt(index, count);
    }
}

// Removes the rows but keeps the fields with their names, data and styles, unlike New.
void STable::ResetItems()
{
    itemData.DeleteAll();
    itemStyles.DeleteAll();
    for (int i = 0; i < fields.GetCount(); ++i) {
        _SField* f = fields.Get(i);
        f->values.DeleteAll();
        f->cellData.DeleteAll();
        f->cellStyles.DeleteAll();
    }
}

void STable::SetItemData(int index, const char* text)
{
    if (IsItem(index))
        At(itemData, index) = Text(text);
}

SString STable::GetItemData(int index) const
{
    return IsItem(index) ? itemData.Get(index) : SString("");
}

void STable::SetItemStyle(int index, const char* key, const char* value)
{
    if (IsItem(index))
        At(itemStyles, index) = SetStyleValue(Text(At(itemStyles, index)), key, value);
}

SString STable::GetItemStyle(int index, const char* key) const
{
    return IsItem(index) ? GetStyleValue(Text(At(itemStyles, index)), key) : SString("");
}

// Appends a copy of the item to the target, or to this table when the target is null. Into another
// table, values follow the field name while cell data and styles follow the field position. From
// fields "a", "b" to fields "b", "a", the value of "a" lands in column 1, but its cell data lands
// in column 0.
bool STable::CopyItem(int index, STable* target)
{
    if (!IsItem(index))
        return false;
    STable* into = target ? target : this;
    // The new row goes to the end, so within this table the source index still means the same
    // item.
    int item = into->InsertItem(-1);
    for (int i = 0; i < fields.GetCount(); ++i) {
        _SField* f = fields.Get(i);
        if (!target) {
            At(f->values, item) = At(f->values, index);
            At(f->cellData, item) = At(f->cellData, index);
            At(f->cellStyles, item) = At(f->cellStyles, index);
            continue;
        }
        // Unnamed fields have nothing to be matched by, so their values are not carried to another
        // table.
        if (f->name.GetLength() > 0) {
            int byName = target->ResolveField(Text(f->name));
            if (byName >= 0)
                At(target->fields.Get(byName)->values, item) = At(f->values, index);
        }
        if (i < target->fields.GetCount()) {
            _SField* same = target->fields.Get(i);
            At(same->cellData, item) = At(f->cellData, index);
            At(same->cellStyles, item) = At(f->cellStyles, index);
        }
    }
    return true;
}

// Moves a whole row by repeating the move in the parallel arrays. SortItems depends on this to
// reorder rows and not just the key column.
void STable::MoveItem(int from, int to)
{
    itemData.Move(from, to, 1);
    itemStyles.Move(from, to, 1);
    for (int i = 0; i < fields.GetCount(); ++i) {
        _SField* f = fields.Get(i);
        f->values.Move(from, to, 1);
        f->cellData.Move(from, to, 1);
        f->cellStyles.Move(from, to, 1);
    }
}

// Insertion sort over whole rows. Returns the number of items, or -1 when one of the given fields
// is not found. With fieldFrom, a row only passes rows that have the same text in that field, so
// each run of neighbouring equal values is sorted by itself and the runs keep their order.
int STable::SortItems(const char* field, const char* fieldFrom, bool number, bool asc)
{
    _SField* key = FieldAt(field);
    if (!key)
        return -1;
    _SField* group = nullptr;
    if (fieldFrom && *fieldFrom) {
        group = FieldAt(fieldFrom);
        if (!group)
            return -1;
    }
    int n = GetItemCount();
    for (int i = 1; i < n; ++i) {
        // The row stays in place while its position is searched; the references into the arrays
        // are used only before MoveItem changes them.
        const SString& moving = At(key->values, i);
        long long movingNumber = number ? _atoi64(Text(moving)) : 0;
        int j = i;
        while (j > 0) {
            const SString& other = At(key->values, j - 1);
            bool passes;
            if (number) {
                long long otherNumber = _atoi64(Text(other));
                // For 3, 1, 2 ascending, 1 passes 3 and gives 1, 3, 2; then 2 passes 3, stops at 1
                // and gives 1, 2, 3. Equal numbers do pass, so rows with the same number end up in
                // reverse order.
                passes = asc ? movingNumber <= otherNumber : movingNumber >= otherNumber;
            } else {
                int order = moving.Compare(Text(other), true);
                // Strict here, unlike the numbers: rows with equal texts keep their order.
                passes = asc ? order < 0 : order > 0;
            }
            // The first row of another group ends the search, even if the key would allow going
            // further.
            if (passes && group)
                passes = At(group->values, i).Compare(Text(At(group->values, j - 1)), true) == 0;
            if (!passes)
                break;
            --j;
        }
        if (j != i)
            MoveItem(i, j);
    }
    return n;
}

// Returns the number of rows appended to the result. The result needs fields to receive the
// values; with erase they are taken from this table, otherwise the caller must have set them up.
int STable::FindItems(STable* result, const char* field, const char* sign, const char* value,
                      bool erase)
{
    // The matches are appended to the result, so it cannot be this table.
    if (!result || result == this)
        return 0;
    // Erasing drops the rows but not the fields of the result. InsertField refuses a name that is
    // already there, so a named field is not added a second time.
    if (erase) {
        result->ResetItems();
        for (int i = 0; i < fields.GetCount(); ++i)
            result->InsertField(Text(fields.Get(i)->name), -1);
    }
    // Looked up after the erase, so an unknown field returns 0 with the result already emptied.
    _SField* f = FieldAt(field);
    if (!f)
        return 0;
    int copied = 0;
    int n = GetItemCount();
    for (int i = 0; i < n; ++i) {
        if (!Matches(At(f->values, i), Text(sign), Text(value)))
            continue;
        CopyItem(i, result);
        ++copied;
    }
    return copied;
}

// ---- Cells ----

void STable::Set(const char* field, int item, const char* value)
{
    _SField* f = FieldAt(field);
    if (f && IsItem(item))
        At(f->values, item) = Text(value);
}

SString STable::Get(const char* field, int item) const
{
    _SField* f = FieldAt(field);
    return f && IsItem(item) ? f->values.Get(item) : SString("");
}

// Points at the stored string, so writing through it changes the cell directly. The pointer must
// not be used after the item or its field has been deleted.
SString* STable::GetValuePtr(int fieldIndex, int item) const
{
    if (fieldIndex < 0 || fieldIndex >= fields.GetCount() || !IsItem(item))
        return nullptr;
    return &At(fields.Get(fieldIndex)->values, item);
}

void STable::SetData(const char* field, int item, const char* text)
{
    _SField* f = FieldAt(field);
    if (f && IsItem(item))
        At(f->cellData, item) = Text(text);
}

SString STable::GetData(const char* field, int item) const
{
    _SField* f = FieldAt(field);
    return f && IsItem(item) ? f->cellData.Get(item) : SString("");
}

void STable::SetStyle(const char* field, int item, const char* key, const char* value)
{
    _SField* f = FieldAt(field);
    if (f && IsItem(item))
        At(f->cellStyles, item) = SetStyleValue(Text(At(f->cellStyles, item)), key, value);
}

SString STable::GetStyle(const char* field, int item, const char* key) const
{
    _SField* f = FieldAt(field);
    return f && IsItem(item) ? GetStyleValue(Text(At(f->cellStyles, item)), key) : SString("");
}

// ---- Files ----

bool STable::SaveFile(SFile* stream, bool withData, bool withStyle, char separator)
{
    if (!stream)
        return false;
    if (separator == 0)
        SaveNative(stream, withData, withStyle);
    else
        SaveSeparated(stream, separator);
    // The stream's checked write path saw every write: one question covers all.
    return stream->Flush();
}

// The order of the strings is the format, and LoadNative must read them in the same order. Data or
// styles left out are written as empty strings so that the count stays the same. Two fields and
// three items give 5 strings for the head, 2 * 3 for the fields and 3 * (2 + 2 * 3) for the items,
// 35 in total.
void STable::SaveNative(SFile* stream, bool withData, bool withStyle)
{
    auto dataText = [withData](const SString& s) { return withData ? Text(s) : ""; };
    auto styleText = [withStyle](const SString& s) { return withStyle ? Text(s) : ""; };
    stream->WriteCString(kMagic);
    stream->WriteCString(Text(IntToString(fields.GetCount())));
    stream->WriteCString(Text(IntToString(GetItemCount())));
    stream->WriteCString(dataText(data));
    stream->WriteCString(styleText(style));
    for (int i = 0; i < fields.GetCount(); ++i) {
        _SField* f = fields.Get(i);
        stream->WriteCString(Text(f->name));
        stream->WriteCString(dataText(f->data));
        stream->WriteCString(styleText(f->style));
    }
    for (int item = 0; item < GetItemCount(); ++item) {
        stream->WriteCString(dataText(At(itemData, item)));
        stream->WriteCString(styleText(At(itemStyles, item)));
        for (int i = 0; i < fields.GetCount(); ++i) {
            _SField* f = fields.Get(i);
            stream->WriteCString(Text(At(f->values, item)));
            stream->WriteCString(dataText(At(f->cellData, item)));
            stream->WriteCString(styleText(At(f->cellStyles, item)));
        }
    }
}

// One record per item, without a line for the field names. Values are quoted, so with ';' as
// separator the cells a and b;c give "a";"b;c" and split back into two.
void STable::SaveSeparated(SFile* stream, char separator)
{
    // Appending needs a text, so the character gets a terminating zero.
    char between[2] = {separator, 0};
    for (int item = 0; item < GetItemCount(); ++item) {
        SString line("");
        for (int i = 0; i < fields.GetCount(); ++i) {
            if (i > 0)
                line += between;
            line += QuoteValue(At(fields.Get(i)->values, item));
        }
        stream->WriteLine(Text(line));
    }
}

bool STable::LoadFile(SFile* stream, bool keepData, bool keepStyle, char separator)
{
    if (!stream)
        return false;
    // The old content goes before anything is read, so a load that fails does not bring it back.
    // Only a null stream leaves the table as it was.
    New();
    if (separator == 0)
        return LoadNative(stream, keepData, keepStyle);
    return LoadSeparated(stream, separator);
}

bool STable::LoadNative(SFile* stream, bool keepData, bool keepStyle)
{
    if (stream->ReadString(true) != kMagic)
        return false;
    int fieldCount = atoi(Text(stream->ReadString(true)));
    int itemCount = atoi(Text(stream->ReadString(true)));
    if (fieldCount < 0 || itemCount < 0)
        return false;
    // ReadString is called for data and styles even when they are not kept, because they have
    // their place in the sequence.
    data = stream->ReadString(keepData);
    style = stream->ReadString(keepStyle);
    // Fields and items stop where the data ends: a damaged count must not
    // make the reader create entries from nothing.
    for (int i = 0; i < fieldCount && !stream->IsEnd(); ++i) {
        SString name = stream->ReadString(true);
        int index = InsertField(Text(name), -1);
        // A name that is an integer or already taken cannot come from a valid table, so the fields
        // read so far are dropped and the load fails.
        if (index < 0) {
            New();
            return false;
        }
        _SField* f = fields.Get(index);
        f->data = stream->ReadString(keepData);
        f->style = stream->ReadString(keepStyle);
    }
    // Rows are built by adding one entry to each parallel array in turn. The inner loop goes by
    // the fields actually made, which can be fewer than the stored count when the data ended
    // early.
    for (int item = 0; item < itemCount && !stream->IsEnd(); ++item) {
        itemData.Add(stream->ReadString(keepData));
        itemStyles.Add(stream->ReadString(keepStyle));
        for (int i = 0; i < fields.GetCount(); ++i) {
            _SField* f = fields.Get(i);
            f->values.Add(stream->ReadString(true));
            f->cellData.Add(stream->ReadString(keepData));
            f->cellStyles.Add(stream->ReadString(keepStyle));
        }
    }
    return true;
}

bool STable::LoadSeparated(SFile* stream, char separator)
{
    char separators[2] = {separator, 0};
    bool first = true;
    while (!stream->IsEnd()) {
        SString line = ReadRecord(stream);
        // An empty line makes no item.
        if (line.GetLength() == 0)
            continue;
        SStringArray tokens;
        SStringParser parser(Text(line));
        int count = parser.Parse(separators, SPL_QUOTE, '"', &tokens);
        // A line that cannot be split is treated as having no tokens. It still takes a row below,
        // whose cells stay empty.
        if (count < 0) {
            tokens.DeleteAll();
            count = 0;
        }
        // The first record that is not empty fixes the number of fields, and they get no names. If
        // it has three tokens, a later record with five loses the last two, and one with two
        // leaves the third cell empty.
        if (first) {
            first = false;
            for (int i = 0; i < count; ++i)
                InsertField("", -1);
        }
        int item = InsertItem(-1);
        for (int i = 0; i < fields.GetCount() && i < tokens.GetCount(); ++i)
            At(fields.Get(i)->values, item) = UnquoteValue(tokens.Get(i));
    }
    return true;
}

// Inserts the values of one field, from item start up to but not including end, and returns how
// many. A negative end means the last item: with 5 items, start 1 and end -1 insert 4 strings.
int SStringArray::InsertTable(STable* table, const char* field, int start, int end, int index)
{
    if (!table || table->ResolveField(field) < 0)
        return 0;
    int items = table->GetItemCount();
    if (end < 0 || end > items)
        end = items;
    if (start < 0)
        start = 0;
    if (start >= end)
        return 0;
    if (index < 0 || index > GetCount())
        index = GetCount();
    // The target moves along with the item; a fixed index would insert the values in reverse
    // order.
    for (int i = start; i < end; ++i)
        Insert(Text(table->Get(field, i)), index + (i - start), 1);
    return end - start;
}
