#pragma once
// Client of the maker's web service: posts form requests to its host and reads the XML
// reply, which may carry the service's error number.
#include "Strevan/Common/narrowstring.h"

#include <cstdint>

// Kinds of request.
constexpr int lumenNetLevelStats = 3;
constexpr int lumenNetCrashReport = 4;

class LumenNet {
public:
    NarrowString host;       // "name" or "name:port"; empty sends nothing
    NarrowString clientName;
    int clientNumber;

    LumenNet(const char* hostName, const char* name, int number);
    virtual ~LumenNet() = default;
    LumenNet(const LumenNet&) = delete;
    LumenNet& operator=(const LumenNet&) = delete;

    // Each returns 0 when the request was carried out or started, -1 when its thread
    // could not be made; the outcome is kept in the request's record.
    virtual int UploadLevelStats(const char* body, std::int32_t length) = 0;
    virtual int UploadCrashReport(const char* body, std::int32_t length) = 0;
    virtual int PostRequest(int type, const char16_t* path, const char16_t* headers, const char* body,
                            std::int32_t length, bool async) = 0;
};
