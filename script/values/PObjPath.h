// The script class "Path": one SPath, a file, folder or URL path read as its
// root, folder names and file part. Works on the text only.
#pragma once

#include "PValueClass.h"
#include "SPath.h"

class PObjPath : public PValueClass<PObjPath> {
public:
    explicit PObjPath(PObjectDefinition* definition) : PValueClass(definition) {}

    static void DefineConstants(PObjectDefinition* definition);

    SPath& GetPath() { return m_path; }
    const SPath& GetPath() const { return m_path; }

private:
    SPath m_path;
};

template <>
const PValueClass<PObjPath>::Table PValueClass<PObjPath>::kTable;
