/*
 * Prints a picture, the content of a rich edit window or an open text stream for scripts, one job
 * per call. Each handler checks its source first, so a bad argument does not reach the printer. It
 * then lets the object's SPrinter print and passes the outcome to EndedJob, which closes the job
 * and gives the script its answer.
 */
#include "PObjPrinter.h"

#include "PControlFrame.h"
#include "PObjImage.h"
#include "SFile.h"
#include "SImage.h"
#include "SWnd.h"
#include "SystemClassSupport.h"

namespace {

typedef PObjPrinter P;

const ClassTypeCode TYPE_RICHEDIT = 0x02524544;  // RED

// Positions 1 to 4 are the place and size on paper as floats, 5 to 8 the part of the image in
// whole numbers. A source size left out arrives as -1.
const PMemberParam kImage[] = {
    Param(TYPE_IMAGE, "img"), Param(TYPE_FLOAT, "x"), Param(TYPE_FLOAT, "y"),
    Param(TYPE_FLOAT, "w"), Param(TYPE_FLOAT, "h"), IntParam("xSrc", "0", 0),
    IntParam("ySrc", "0", 0), IntParam("wSrc", "-1", -1), IntParam("hSrc", "-1", -1),
};
const PMemberParam kRichEdit[] = {Param(TYPE_RICHEDIT, "src")};
const PMemberParam kText[] = {Param(TYPE_FILE, "text")};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("PrintImage", TYPE_INTEGER, "bool", kImage),        // 0
    Method("PrintRichEdit", TYPE_INTEGER, "bool", kRichEdit),  // 1
    Method("PrintTextFile", TYPE_INTEGER, "bool", kText),      // 2
};

const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

// Every member is a whole job: whatever the printing answered, the job is
// over when the member returns.
bool EndedJob(P& self, bool printed, void** result)
{
    // Must stay a separate statement before the &&: written as printed && EndJob(), a failed print
    // would skip the call and leave the job open.
    bool ended = self.Printer().EndJob();
    return PObject::ReturnBool(result, printed && ended);
}

bool PrintImage(P& self, ArgCell* args, void** result)
{
    PObjImage* image = ImageArg(args, 0);
    if (!image)
        return MissingObject(&self, 0);
    if (!image->HasImage())
        return CheckFailed(&self, CHECK_MISSING_OBJECT, RUN_ERROR_NOT_INITIALIZED, 0);
    bool printed = self.Printer().PrintImage(
        &image->GetImage(), PObject::GetArgFloat(args, 1), PObject::GetArgFloat(args, 2),
        PObject::GetArgFloat(args, 3), PObject::GetArgFloat(args, 4), ArgStreamInt(args, 5),
        ArgStreamInt(args, 6), ArgStreamInt(args, 7), ArgStreamInt(args, 8));
    return EndedJob(self, printed, result);
}

bool PrintRichEdit(P& self, ArgCell* args, void** result)
{
    PObject* source = ArgOfClass(args, 0, TYPE_RICHEDIT);
    if (!source)
        return MissingObject(&self, 0);
    SWnd* window = ControlWindowOf(source);
    // A control object can exist before its window does, so both the window object and its handle
    // are tested.
    if (!window || !window->GetHandle())
        return CheckFailed(&self, CHECK_MISSING_OBJECT, RUN_ERROR_NOT_INITIALIZED, 0);
    // The printing happens while the arguments are evaluated, so it has finished before EndedJob
    // closes the job.
    return EndedJob(self, self.Printer().PrintRichEdit(window), result);
}

// A stream at its end gives false without asking for a printer.
bool PrintTextFile(P& self, ArgCell* args, void** result)
{
    SFile* text = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    if (!text)
        return CheckFailed(&self, CHECK_FILE, RUN_ERROR_FILE_NOT_VALID, 0);
    if (text->IsEnd())
        return PObject::ReturnBool(result, false);
    return EndedJob(self, self.Printer().PrintTextFile(text), result);
}

// Same order as kMembers.
const PMemberFunction<P> kHandlers[] = {
    PrintImage, PrintRichEdit, PrintTextFile,
};

static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per row");

}  // namespace

template <>
const PValueClass<P>::Table PValueClass<P>::kTable = {
    "Printer", 0x02505249, nullptr, kMembers, kMemberCount, kHandlers,
};

template class PValueClass<P>;
