// The script class "Network": blocking URL reads, form posts, name lookups,
// downloads into and uploads from File streams with progress events, and
// addresses or mail drafts handed to the user's programs.
#pragma once

#include "PValueClass.h"
#include "SNetwork.h"

class PObjNetwork : public PValueClass<PObjNetwork> {
public:
    enum { ON_DOWNLOADING = 11, ON_END_DOWNLOAD = 12, ON_END_UPLOAD = 13, ON_UPLOADING = 14 };

    class _PNetwork : public SNetwork {
    public:
        explicit _PNetwork(PObjNetwork* owner) : m_owner(owner) {}
        int OnDownloadProgress(int64_t total, int64_t received, int chunkLength, const char* bytes, SFile* target,
                               const char* user) override;
        void OnDownloadEnd(int code, const char* user) override;
        int OnUploadProgress(int64_t total, int64_t taken, const char* user) override;
        void OnUploadEnd(int code, const char* user) override;

    private:
        PObjNetwork* m_owner;
    };

    explicit PObjNetwork(PObjectDefinition* definition) : PValueClass(definition), m_network(this) {}

    _PNetwork& Network() { return m_network; }
    static void DefineConstants(PObjectDefinition* definition);

private:
    _PNetwork m_network;
};

template <>
const PValueClass<PObjNetwork>::Table PValueClass<PObjNetwork>::kTable;
