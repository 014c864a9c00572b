#pragma once
// The web-service client over the HTTP calls. Each asynchronous request runs on a thread
// of its own; the network work of all requests, of every client, runs one at a time.
#include "Port/http/winhttp.h"
#include "Port/w32/handles.h"
#include "Strevan/Common/criticalsection.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/memorystream.h"
#include "Strevan/Common/widestring.h"
#include "Strevan/Win32/lumennet.h"

#include <memory>

// One request and its outcome.
struct LumenNetRequest {
    int clientNumber = 0;
    NarrowString clientName;
    NarrowString clientHost;
    HINTERNET session = nullptr;  // the client's session while in use; null: the record is free
    HANDLE thread = nullptr;      // null for a synchronous request
    DWORD threadId = 0;
    int status = 0;  // the HTTP status, 0 until known
    int state = 0;   // 1 running, 0 finished, -1 failed
    int result = 0;  // 0 done, -1 no session, a status other than 200 or an unlisted error;
                     // 100/101/102/204/500/501 network errors; else the reply's ERROR_CODE
    int type = 0;    // lumenNetLevelStats or lumenNetCrashReport
    std::unique_ptr<MemoryStream> reply; // made on first use
    std::unique_ptr<MemoryStream> body;
    WideString host;
    WideString path;
    WideString headers;
};

class LumenNetWin32 : public LumenNet {
public:
    CriticalSection lock;
    HINTERNET session = nullptr;
    MemObjPoolFixed<LumenNetRequest> requests; // records never move

    LumenNetWin32(const char* hostName, const char* name, int number);
    // Waits for every request thread; the transfer timeouts bound each of them.
    ~LumenNetWin32() override;

    // Asynchronous, to "/lwpreview/lwlevelstat.php".
    int UploadLevelStats(const char* body, std::int32_t length) override;
    // Synchronous, to "/crashreport/crashreport.php".
    int UploadCrashReport(const char* body, std::int32_t length) override;
    // Posts length bytes of body followed by one zero byte.
    int PostRequest(int type, const char16_t* path, const char16_t* headers, const char* body, std::int32_t length,
                    bool async) override;

    // Carries out one request (the argument is its record); returns 0.
    static DWORD RequestThread(void* record);

    // The record's result for a last error of the HTTP calls.
    static int ResultForError(DWORD error);

private:
    LumenNetRequest& TakeRecord();
};
