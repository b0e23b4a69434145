// Winsock must come before windows.h.
#include <winsock2.h>

#include "PObjNetwork.h"

#include "SFile.h"
#include "SystemClassSupport.h"

namespace {

typedef PObjNetwork P;

const PMemberParam kFormGet[] = {Param(TYPE_STRING, "address"), TextParam(TYPE_STRING, "values", "")};
const PMemberParam kFormPost[] = {Param(TYPE_STRING, "dns"), Param(TYPE_STRING, "address"),
                                  TextParam(TYPE_STRING, "values", ""), IntParam("port", "80", 80)};
const PMemberParam kHttpFile[] = {Param(TYPE_STRING, "httpFile")};
const PMemberParam kNameOrIp[] = {Param(TYPE_STRING, "nameOrIP")};
const PMemberParam kNameIps[] = {Param(TYPE_STRING, "nameOrIP"), Param(TYPE_STRINGARRAY, "ips")};
const PMemberParam kLocal[] = {IntParam("local", "true", 1, "bool")};
const PMemberParam kDownload[] = {Param(TYPE_FILE, "trg"), Param(TYPE_STRING, "url"),
                                  TextParam(TYPE_STRING, "param", "")};
const PMemberParam kMail[] = {Param(TYPE_STRING, "email"), Param(TYPE_STRING, "subject"),
                              Param(TYPE_STRING, "message")};
const PMemberParam kModalMail[] = {Param(TYPE_STRING, "email"), Param(TYPE_STRING, "subject"),
                                   Param(TYPE_STRING, "message"), Param(TYPE_STRING, "httpFile")};
const PMemberParam kAddress[] = {Param(TYPE_STRING, "address")};
const PMemberParam kUpload[] = {Param(TYPE_FILE, "src"),
                                Param(TYPE_STRING, "path"),
                                Param(TYPE_STRING, "ftp"),
                                Param(TYPE_STRING, "login"),
                                TextParam(TYPE_STRING, "pass", ""),
                                TextParam(TYPE_STRING, "param", ""),
                                IntParam("port", "21", 21)};
const PMemberParam kDownloading[] = {Param(TYPE_INTEGER, "srcSize"), Param(TYPE_INTEGER, "srcPos"),
                                     Param(TYPE_INTEGER, "readCount"), Param(TYPE_STRING, "param")};
const PMemberParam kEndDownload[] = {
    Param(TYPE_INTEGER, "error", "OK :ERROR_FILE :ERROR_SESSION :ERROR_URL :ERROR_ABORT"),
    Param(TYPE_STRING, "param")};
const PMemberParam kEndUpload[] = {
    Param(TYPE_INTEGER, "error", "OK :ERROR_FILE :ERROR_SESSION :ERROR_CONNECTION :ERROR_URL :ERROR_ABORT"),
    Param(TYPE_STRING, "param")};
const PMemberParam kUploading[] = {Param(TYPE_INTEGER, "srcSize"), Param(TYPE_INTEGER, "srcPos"),
                                   Param(TYPE_STRING, "param")};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("FormGet", TYPE_STRING, nullptr, kFormGet),                     // 0
    Method("FormPost", TYPE_STRING, nullptr, kFormPost),                   // 1
    Method("GetFileSize", TYPE_INTEGER, nullptr, kHttpFile),               // 2
    Method("GetHostIP", TYPE_STRING, nullptr, kNameOrIp),                  // 3
    Method("GetHostIPs", TYPE_INTEGER, nullptr, kNameIps),                 // 4
    Method("GetIPAddress", TYPE_STRING, nullptr, kLocal),                  // 5
    Method("DownloadFile", TYPE_INTEGER, "bool", kDownload),               // 6
    Method("OpenMail", TYPE_VOID, nullptr, kMail),                         // 7
    Method("OpenModalMail", TYPE_INTEGER, "bool", kModalMail),             // 8
    Method("OpenUrl", TYPE_INTEGER, "bool", kAddress),                     // 9
    Method("UploadFile", TYPE_INTEGER, "bool", kUpload),                   // 10
    Event("OnDownloading", TYPE_INTEGER, ":DOWNLOAD_*", kDownloading),     // 11
    Event("OnEndDownload", TYPE_VOID, nullptr, kEndDownload),              // 12
    Event("OnEndUpload", TYPE_VOID, nullptr, kEndUpload),                  // 13
    Event("OnUploading", TYPE_INTEGER, ":UPLOAD_*", kUploading),           // 14
};

const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

static_assert(P::ON_UPLOADING == kMemberCount - 1, "events are the last rows");

const char* Arg(ArgCell* args, int i)
{
    const char* text = PObject::GetArgString(args, i);
    return text ? text : "";
}

bool ReturnText(void** result, const SString& text)
{
    return PObject::ReturnString(result, text.GetBuffer() ? text.GetBuffer() : "");
}

bool FormGet(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Network().FormGet(Arg(args, 0), Arg(args, 1)));
}

bool FormPost(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Network().FormPost(Arg(args, 0), Arg(args, 1), Arg(args, 2), ArgInt32(args, 3)));
}

bool GetFileSize(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Network().GetUrlSize(Arg(args, 0)));
}

bool GetHostIP(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, SNetwork::GetHostIP(Arg(args, 0)));
}

bool GetHostIPs(P& self, ArgCell* args, void** result)
{
    SStringArray* list = StringListArg(args, 1);
    if (!list)
        return MissingObject(&self, 1);
    return PObject::ReturnInt(result, SNetwork::GetHostIPs(Arg(args, 0), list, 0));
}

bool GetIPAddress(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, SNetwork::GetIPAddress(ArgInt32(args, 0) != 0));
}

bool DownloadFile(P& self, ArgCell* args, void** result)
{
    SFile* target = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    if (!target)
        return CheckFailed(&self, CHECK_FILE, RUN_ERROR_FILE_NOT_VALID, 0);
    bool ok = self.Network().Download(Arg(args, 1), target, Arg(args, 2));
    return PObject::ReturnBool(result, ok);
}

bool OpenMail(P& self, ArgCell* args, void** result)
{
    self.Network().OpenMail(Arg(args, 0), Arg(args, 1), Arg(args, 2));
    return true;
}

bool OpenModalMail(P& self, ArgCell* args, void** result)
{
    bool ok = self.Network().OpenModalMail(Arg(args, 0), Arg(args, 1), Arg(args, 2), Arg(args, 3));
    return PObject::ReturnBool(result, ok);
}

bool OpenUrl(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Network().OpenUrl(Arg(args, 0)));
}

bool UploadFile(P& self, ArgCell* args, void** result)
{
    SFile* source = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    if (!source)
        return CheckFailed(&self, CHECK_FILE, RUN_ERROR_FILE_NOT_VALID, 0);
    bool ok = self.Network().Upload(source, Arg(args, 1), Arg(args, 2), Arg(args, 3),
                                    Arg(args, 4), Arg(args, 5), ArgInt32(args, 6));
    return PObject::ReturnBool(result, ok);
}

bool NoEvent(P& self, ArgCell* args, void** result)
{
    return true;
}

const PMemberFunction<P> kHandlers[] = {
    FormGet,  FormPost,      GetFileSize, GetHostIP,  GetHostIPs, GetIPAddress, DownloadFile, OpenMail,
    OpenModalMail, OpenUrl, UploadFile,  NoEvent,    NoEvent,    NoEvent,      NoEvent,
};

static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per row");

// A handler's answer: 0 goes on, 2 skips the piece, anything else stops.
int ProgressAnswer(PObjNetwork* owner, int row, int count, int64_t a, int64_t b, int64_t c, const char* user)
{
    SValue answer;
    answer.SetInt(0);
    bool fired = count == 4 ? PObject::FireEvent(owner, row, &answer, 4, a, b, c, user)
                            : PObject::FireEvent(owner, row, &answer, 3, a, b, user);
    if (!fired)
        return SNetwork::kProgressOk;
    int64_t value = answer.GetInteger();
    if (value == SNetwork::kProgressOk || value == SNetwork::kProgressSkip)
        return (int)value;
    return SNetwork::kProgressStop;
}

}  // namespace

int PObjNetwork::_PNetwork::OnDownloadProgress(int64_t total, int64_t received, int chunkLength, const char*,
                                               SFile*, const char* user)
{
    return ProgressAnswer(m_owner, ON_DOWNLOADING, 4, total, received, chunkLength, user);
}

void PObjNetwork::_PNetwork::OnDownloadEnd(int code, const char* user)
{
    PObject::FireEvent(m_owner, ON_END_DOWNLOAD, nullptr, 2, (int64_t)code, user);
}

int PObjNetwork::_PNetwork::OnUploadProgress(int64_t total, int64_t taken, const char* user)
{
    return ProgressAnswer(m_owner, ON_UPLOADING, 3, total, taken, 0, user);
}

void PObjNetwork::_PNetwork::OnUploadEnd(int code, const char* user)
{
    PObject::FireEvent(m_owner, ON_END_UPLOAD, nullptr, 2, (int64_t)code, user);
}

void PObjNetwork::DefineConstants(PObjectDefinition* definition)
{
    const struct {
        const char* name;
        int value;
    } constants[] = {
        {"DOWNLOAD_OK", SNetwork::kProgressOk},      {"DOWNLOAD_STOP", SNetwork::kProgressStop},
        {"DOWNLOAD_SKIP", SNetwork::kProgressSkip},  {"UPLOAD_OK", SNetwork::kProgressOk},
        {"UPLOAD_STOP", SNetwork::kProgressStop},    {"UPLOAD_SKIP", SNetwork::kProgressSkip},
        {"ERROR_FILE", SNetwork::kErrorFile},        {"ERROR_SESSION", SNetwork::kErrorSession},
        {"ERROR_CONNECTION", SNetwork::kErrorConnection}, {"ERROR_URL", SNetwork::kErrorUrl},
        {"ERROR_ABORT", SNetwork::kErrorAbort},
    };
    for (const auto& c : constants)
        definition->AddConstant(c.name, c.value, false, nullptr, false);
}

template <>
const PValueClass<P>::Table PValueClass<P>::kTable = {
    "Network", 0x024E4554, PObjNetwork::DefineConstants, kMembers, kMemberCount, kHandlers,
};

template class PValueClass<P>;
