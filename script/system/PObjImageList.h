// The script class "ImageList": one common-controls image list over the
// SDK's SImageList, which menus, tool bars, trees and lists show. The list
// is taken back from every window and menu that shows it before it goes.
#pragma once

#include "PValueClass.h"
#include "SImageList.h"

class PObjImageList : public PValueClass<PObjImageList> {
public:
    explicit PObjImageList(PObjectDefinition* definition) : PValueClass(definition) {}
    ~PObjImageList() override;

    SImageList& GetList() { return m_list; }
    // Takes the list back from its users, then destroys it.
    void Destroy();

private:
    SImageList m_list;
};

template <>
const PValueClass<PObjImageList>::Table PValueClass<PObjImageList>::kTable;
