// The script class "Xml": one XML document whose elements a script reaches by
// integer ids (the root is 1), built, queried, edited, loaded and saved.
#pragma once

#include "PValueClass.h"
#include "SXml.h"

class PObjXml : public PValueClass<PObjXml> {
public:
    enum { ROOT = 1 };

    explicit PObjXml(PObjectDefinition* definition) : PValueClass(definition) { m_xml.New("xml"); }

    static void DefineConstants(PObjectDefinition* definition);

    SXml& Document() { return m_xml; }

private:
    SXml m_xml;
};

template <>
const PValueClass<PObjXml>::Table PValueClass<PObjXml>::kTable;
