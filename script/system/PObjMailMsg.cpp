/*
 * Gives scripts the "MailMsg" class, a thin layer over the SMailMsg held in each object. Handlers
 * turn argument cells into texts, numbers or file streams, call the matching SMailMsg function and
 * put its answer into result. Two small helpers keep null texts out in both directions. Nothing is
 * sent or received here: other classes reach the same record through Message(), as MailPop does
 * when it fills one. Rows and handlers are joined by index in the table at the end.
 */
#include "PObjMailMsg.h"

#include "SFile.h"
#include "SystemClassSupport.h"

namespace {

typedef PObjMailMsg P;

// The name may be left out and is then the empty text, which AddFile passes on as it is.
const PMemberParam kAddFile[] = {Param(TYPE_FILE, "file"), TextParam(TYPE_STRING, "name", "")};
const PMemberParam kRecipients[] = {Param(TYPE_STRING, "recipients")};
const PMemberParam kRecipient[] = {Param(TYPE_STRING, "address"), TextParam(TYPE_STRING, "name", "")};
const PMemberParam kEnabled[] = {IntParam("enabled", "true", 1, "bool")};
// GetFile takes the index first and the File second, so the file is argument 1 there but argument
// 0 in AddFile.
const PMemberParam kIndexFile[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_FILE, "file")};
const PMemberParam kIndex[] = {Param(TYPE_INTEGER, "index")};
const PMemberParam kBody[] = {Param(TYPE_STRING, "body")};
const PMemberParam kHeader[] = {Param(TYPE_STRING, "header")};
// The default is written twice, as a constant's name and as the number 1. If
// SMailMsg::kPriorityNormal changes, the number here must follow.
const PMemberParam kPriority[] = {IntParam("priority", "MailMsg.PRIORITY_NORMAL", 1, ":PRIORITY_*")};
// Unlike a recipient's, the sender's name has no default, so a script must write both arguments.
const PMemberParam kSender[] = {Param(TYPE_STRING, "address"), Param(TYPE_STRING, "name")};
const PMemberParam kSubject[] = {Param(TYPE_STRING, "subject")};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("AddFile", TYPE_INTEGER, "bool", kAddFile),                  // 0
    Method("AddMultipleRecipients", TYPE_INTEGER, "bool", kRecipients), // 1
    Method("AddRecipient", TYPE_INTEGER, "bool", kRecipient),           // 2
    Method("EnableHtml", TYPE_VOID, nullptr, kEnabled),                 // 3
    Method("GetBody", TYPE_STRING),                                     // 4
    Method("GetFile", TYPE_INTEGER, "bool", kIndexFile),                // 5
    Method("GetFileCount", TYPE_INTEGER),                               // 6
    Method("GetFileName", TYPE_STRING, nullptr, kIndex),                // 7
    Method("GetHeader", TYPE_STRING),                                   // 8
    Method("GetPriority", TYPE_INTEGER, ":PRIORITY_*"),                 // 9
    Method("GetRecipientAddress", TYPE_STRING, nullptr, kIndex),        // 10
    Method("GetRecipientCount", TYPE_INTEGER),                          // 11
    Method("GetRecipientName", TYPE_STRING, nullptr, kIndex),           // 12
    Method("GetSenderAddress", TYPE_STRING),                            // 13
    Method("GetSenderName", TYPE_STRING),                               // 14
    Method("GetSubject", TYPE_STRING),                                  // 15
    Method("IsHtmlEnabled", TYPE_INTEGER, "bool"),                      // 16
    Method("Reset", TYPE_VOID),                                         // 17
    Method("ResetFiles", TYPE_VOID),                                    // 18
    Method("ResetRecipients", TYPE_VOID),                               // 19
    Method("SetBody", TYPE_VOID, nullptr, kBody),                       // 20
    Method("SetHeader", TYPE_VOID, nullptr, kHeader),                   // 21
    Method("SetPriority", TYPE_VOID, nullptr, kPriority),               // 22
    Method("SetSender", TYPE_VOID, nullptr, kSender),                   // 23
    Method("SetSubject", TYPE_VOID, nullptr, kSubject),                 // 24
};

// Taken from the array, so rows added at its end are counted without a second edit.
const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

// Turns a null argument into the empty text, so the SMailMsg functions called with it never
// receive a null pointer from here.
const char* Arg(ArgCell* args, int i)
{
    const char* text = PObject::GetArgString(args, i);
    return text ? text : "";
}

// The way back for texts: a string without a buffer is returned as "", so a script gets an empty
// string and not a null one.
bool ReturnText(void** result, const SString& text)
{
    return PObject::ReturnString(result, text.GetBuffer() ? text.GetBuffer() : "");
}

// A missing File sets no result.
bool AddFile(P& self, ArgCell* args, void** result)
{
    // Only a File with an open stream can be attached. Otherwise the handler ends before the
    // message is touched, without the run error that GetFile raises for the same case.
    SFile* source = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    if (!source)
        return true;
    // The order is reversed for SMailMsg: the attachment's name goes first, then the stream.
    return PObject::ReturnBool(result, self.Message().AddFile(Arg(args, 1), source));
}

bool AddMultipleRecipients(P& self, ArgCell* args, void** result)
{
    // Passes the whole list as one text; splitting it is left to SMailMsg, and the script gets a
    // single yes or no for the list.
    return PObject::ReturnBool(result, self.Message().AddMultipleRecipients(Arg(args, 0)));
}

bool AddRecipient(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Message().AddRecipient(Arg(args, 0), Arg(args, 1)));
}

bool EnableHtml(P& self, ArgCell* args, void** result)
{
    // Any value other than 0 switches HTML on, so 1, 2 and -1 mean the same; a call without an
    // argument uses the default 1.
    self.Message().EnableHtml(ArgInt32(args, 0) != 0);
    return true;
}

bool GetBody(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Message().GetBody());
}

// Out of range: no result.
bool GetFile(P& self, ArgCell* args, void** result)
{
    // The target is tested before the index, so a bad File is a run error even when the index is
    // out of range too. The 1 in the error is the position of the File argument.
    SFile* target = PObject::GetOpenFileStream(PObject::GetArgObject(args, 1));
    if (!target)
        return CheckFailed(&self, CHECK_FILE, RUN_ERROR_FILE_NOT_VALID, 1);
    int index = ArgInt32(args, 0);
    // Indexes start at 0: with three files, 0 to 2 are accepted, while 3 and -1 end the call with
    // result unset and the target not written.
    if (index < 0 || index >= self.Message().GetFileCount())
        return true;
    // The attachment is written into the script's own open File, which stays the script's to
    // close.
    return PObject::ReturnBool(result, self.Message().GetFile(index, target));
}

bool GetFileCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Message().GetFileCount());
}

bool GetFileName(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Message().GetFileName(ArgInt32(args, 0)));
}

bool GetHeader(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Message().GetHeader());
}

bool GetPriority(P& self, ArgCell* args, void** result)
{
    // Returns SMailMsg's own number, the same values the PRIORITY_ constants are defined from, so
    // a script can compare the two directly.
    return PObject::ReturnInt(result, self.Message().GetPriority());
}

bool GetRecipientAddress(P& self, ArgCell* args, void** result)
{
    // Address and name of one recipient are read by two calls with the same index;
    // GetRecipientCount gives the number of recipients to loop over.
    return ReturnText(result, self.Message().GetRecipientAddress(ArgInt32(args, 0)));
}

bool GetRecipientCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Message().GetRecipientCount());
}

bool GetRecipientName(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Message().GetRecipientName(ArgInt32(args, 0)));
}

bool GetSenderAddress(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Message().GetSenderAddress());
}

bool GetSenderName(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Message().GetSenderName());
}

bool GetSubject(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Message().GetSubject());
}

bool IsHtmlEnabled(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Message().IsHtmlEnabled());
}

bool Reset(P& self, ArgCell* args, void** result)
{
    // Like the other members declared TYPE_VOID, this one leaves result alone and returns true to
    // say the call itself went through.
    self.Message().Reset();
    return true;
}

bool ResetFiles(P& self, ArgCell* args, void** result)
{
    self.Message().ResetFiles();
    return true;
}

bool ResetRecipients(P& self, ArgCell* args, void** result)
{
    self.Message().ResetRecipients();
    return true;
}

bool SetBody(P& self, ArgCell* args, void** result)
{
    // Goes through Arg, so a null text sets an empty body.
    self.Message().SetBody(Arg(args, 0));
    return true;
}

bool SetHeader(P& self, ArgCell* args, void** result)
{
    self.Message().SetHeader(Arg(args, 0));
    return true;
}

bool SetPriority(P& self, ArgCell* args, void** result)
{
    // The number is handed on as given, with no test here that it is one of the PRIORITY_
    // constants.
    self.Message().SetPriority(ArgInt32(args, 0));
    return true;
}

bool SetSender(P& self, ArgCell* args, void** result)
{
    // Address and name are set together, so changing one of them means passing the other again.
    self.Message().SetSender(Arg(args, 0), Arg(args, 1));
    return true;
}

bool SetSubject(P& self, ArgCell* args, void** result)
{
    self.Message().SetSubject(Arg(args, 0));
    return true;
}

// Must list the handlers in the order of kMembers, read row by row from left to right; the columns
// carry no meaning. Entry 17, for example, is Reset, as in the rows.
const PMemberFunction<P> kHandlers[] = {
    AddFile,          AddMultipleRecipients, AddRecipient, EnableHtml,       GetBody,          GetFile,
    GetFileCount,     GetFileName,           GetHeader,    GetPriority,      GetRecipientAddress,
    GetRecipientCount, GetRecipientName,     GetSenderAddress, GetSenderName, GetSubject,      IsHtmlEnabled,
    Reset,            ResetFiles,            ResetRecipients, SetBody,        SetHeader,        SetPriority,
    SetSender,        SetSubject,
};

// Catches a forgotten row or handler at compile time, but not two handlers in the wrong order.
static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per row");

}  // namespace

void PObjMailMsg::DefineConstants(PObjectDefinition* definition)
{
    // The values come from SMailMsg, so scripts and the C++ code cannot drift apart. The shared
    // prefix matters: the rows refer to these constants by the pattern ":PRIORITY_*".
    definition->AddConstant("PRIORITY_LOW", SMailMsg::kPriorityLow, false, nullptr, false);
    definition->AddConstant("PRIORITY_NORMAL", SMailMsg::kPriorityNormal, false, nullptr, false);
    definition->AddConstant("PRIORITY_HIGH", SMailMsg::kPriorityHigh, false, nullptr, false);
}

// The type code is a named constant from the header, not a bare number, because MailPop declares a
// parameter of this class and checks its argument with the same code.
template <>
const PValueClass<P>::Table PValueClass<P>::kTable = {
    "MailMsg", TYPE_MAILMSG, PObjMailMsg::DefineConstants, kMembers, kMemberCount, kHandlers,
};

// Needs the definition of kTable above it and emits the template's members for this class in this
// one place.
template class PValueClass<P>;
