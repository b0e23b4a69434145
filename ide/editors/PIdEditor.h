// PIdEditor: the editor of an identifier table, a text file that gives names
// beginning with "ID_" their numbers, one "name value" line each. The grid
// has two columns, Name and Value; its context menu inserts a row with a
// free value, sorts the rows by name and numbers them anew.
//
// Lines that are not a name and a value (comments, which the engine skips,
// or a name alone) stay in their place and are written back as they were
// read: a save never drops a line the user wrote.
#pragma once

#include <string>
#include <vector>

#include "SSpreadCtrl.h"
#include "STable.h"
#include "SString.h"

class SFile;

class PIdEditor : public SSpreadCtrl {
public:
    enum MenuCommand { MENU_SORT = 5000, MENU_GENERATE_VALUES = 5001 };
    static constexpr int kNameWidth = 200;
    // A short name's value starts in this column (counted from 1).
    static constexpr int kValueColumn = 50;

    // One line of an identifier file: a name and its value, or a line kept
    // as it was (raw).
    struct Row {
        std::string name;
        std::string value;
        bool raw = false;
    };

    // Lines end at CR LF or at a lone LF; a lone CR is dropped. Every line
    // that is not empty after its blanks are tidied gives one row. False
    // only when the stream cannot be read to its end.
    static bool ReadRows(SFile* stream, std::vector<Row>* rows);
    // Every row as one line ended by CR LF; false on any failed write.
    static bool WriteRows(SFile* stream, const std::vector<Row>& rows);
    // One row's line without its end.
    static std::string FormatRow(const Row& row);

    PIdEditor();
    ~PIdEditor() override;

    // Empties the grid and fills it from the stream; false when the stream
    // cannot be read (the grid is left empty then).
    bool LoadFile(SFile* stream);
    bool SaveFile(SFile* stream);
    std::vector<Row> GetRows() const;
    // The smallest of 1 ... 9999 that no row's value (read as a decimal
    // number) equals; 0 when all are used.
    int GetFreeValue() const;

    // The three commands of the context menu.
    void InsertIdentifier();
    void SortByName();
    void GenerateValues();

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

protected:
    bool CanCommit(int column, int row, const SString& text) override;

private:
    void SetupColumns();
    void AddRow(const Row& row);
    bool IsRawRow(int row) const;
    void FitValueColumn();
    void RefreshLayout();
};
