// A table of text: named fields (columns) and items (rows); every cell holds
// a value, a data text and a style text, and the table, each field and each
// item carry a data text and a style list ("key=value;..."). Tables are
// stored in their own NUL-separated form or as separated text lines.
#pragma once

#include "SArray.h"
#include "SString.h"
#include "SStringArray.h"

class SFile;

// One key of a style list, compared without regard to case; empty when absent.
SString GetStyleValue(const char* style, const char* key);
// The style list with one key set; unchanged for a key that is no identifier
// or a value holding ';'.
SString SetStyleValue(const char* style, const char* key, const char* value);

class STable {
public:
    STable();
    ~STable();

    STable(const STable&) = delete;
    STable& operator=(const STable&) = delete;

    void New();
    bool Copy(STable* source, bool withData, bool withStyle);
    bool LoadFile(SFile* stream, bool keepData, bool keepStyle, char separator);
    bool SaveFile(SFile* stream, bool withData, bool withStyle, char separator);

    void SetTableData(const char* text) { data = text ? text : ""; }
    SString GetTableData() const { return data; }
    void SetTableStyle(const char* key, const char* value);
    SString GetTableStyle(const char* key) const;

    // Fields, referenced by a text: an index number or a name.
    int GetFieldCount() const { return fields.GetCount(); }
    int ResolveField(const char* text) const;
    int GetFieldIndex(const char* name) const;
    int InsertField(const char* name, int index);
    bool DeleteField(const char* field);
    bool SetFieldName(const char* field, const char* name);
    SString GetFieldName(int index) const;
    void SetFieldData(const char* field, const char* text);
    SString GetFieldData(const char* field) const;
    void SetFieldStyle(const char* field, const char* key, const char* value);
    SString GetFieldStyle(const char* field, const char* key) const;

    // Items.
    int GetItemCount() const { return itemData.GetCount(); }
    int InsertItem(int index);
    void DeleteItem(int index, int count);
    void ResetItems();
    void SetItemData(int index, const char* text);
    SString GetItemData(int index) const;
    void SetItemStyle(int index, const char* key, const char* value);
    SString GetItemStyle(int index, const char* key) const;
    bool CopyItem(int index, STable* target);
    int SortItems(const char* field, const char* fieldFrom, bool number, bool asc);
    int FindItems(STable* result, const char* field, const char* sign, const char* value,
                  bool erase);

    // Cells.
    void Set(const char* field, int item, const char* value);
    SString Get(const char* field, int item) const;
    SString* GetValuePtr(int fieldIndex, int item) const;
    void SetData(const char* field, int item, const char* text);
    SString GetData(const char* field, int item) const;
    void SetStyle(const char* field, int item, const char* key, const char* value);
    SString GetStyle(const char* field, int item, const char* key) const;

private:
    struct _SField {
        SString name;
        SString data;
        SString style;
        SStringArray values;
        SStringArray cellData;
        SStringArray cellStyles;
    };

    bool IsNameAllowed(const SString& name, int ignoreIndex) const;
    _SField* FieldAt(const char* field) const;
    bool IsItem(int index) const { return index >= 0 && index < GetItemCount(); }
    void MoveItem(int from, int to);
    bool LoadNative(SFile* stream, bool keepData, bool keepStyle);
    bool LoadSeparated(SFile* stream, char separator);
    void SaveNative(SFile* stream, bool withData, bool withStyle);
    void SaveSeparated(SFile* stream, char separator);

    SString data;
    SString style;
    SStringArray itemData;
    SStringArray itemStyles;
    SArray<_SField*> fields;
};
