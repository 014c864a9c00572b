/*
 * Posts form requests over WinHTTP and keeps each one's outcome in a record. PostRequest fills a
 * record under the client's lock, then runs RequestThread on the caller's thread or on a new one.
 * RequestThread connects, sends the body, reads the status and, for status 200, the reply with its
 * possible error number. State and result both start at 1, meaning undecided; state ends at 0 when
 * the exchange ran through and at -1 when it failed. The destructor waits for the threads before
 * it closes the session they use.
 */
#include "Strevan/Win32/lumennetwin32.h"

#include "Port/w32/clock.h"
#include "Port/w32/threads.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/stringconversion.h"
#include "Strevan/Common/xmldocument.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char16_t* formHeaders =
    u"Pragma: no-cache\r\nAccept: */*\r\nContent-Type: application/x-www-form-urlencoded\r\n";
constexpr std::int32_t streamCapacity = 1024;
constexpr int statusOk = 200;
constexpr int noPlaceForStatus = 203;

// Number and printed name come from the same word, so the two cannot disagree.
#define STATUS_NAME(status) {WINHTTP_CALLBACK_STATUS_##status, "WINHTTP_CALLBACK_STATUS_" #status "\n"}
struct StatusName {
    DWORD status;
    const char* line;
};
constexpr StatusName statusNames[] = {
    STATUS_NAME(RESOLVING_NAME),    STATUS_NAME(NAME_RESOLVED),         STATUS_NAME(CONNECTING_TO_SERVER),
    STATUS_NAME(CONNECTED_TO_SERVER), STATUS_NAME(SENDING_REQUEST),     STATUS_NAME(REQUEST_SENT),
    STATUS_NAME(RECEIVING_RESPONSE), STATUS_NAME(RESPONSE_RECEIVED),    STATUS_NAME(CLOSING_CONNECTION),
    STATUS_NAME(CONNECTION_CLOSED), STATUS_NAME(HANDLE_CREATED),        STATUS_NAME(HANDLE_CLOSING),
    STATUS_NAME(REDIRECT),          STATUS_NAME(INTERMEDIATE_RESPONSE), STATUS_NAME(SECURE_FAILURE),
    STATUS_NAME(HEADERS_AVAILABLE), STATUS_NAME(DATA_AVAILABLE),        STATUS_NAME(READ_COMPLETE),
    STATUS_NAME(WRITE_COMPLETE),    STATUS_NAME(REQUEST_ERROR),         STATUS_NAME(SENDREQUEST_COMPLETE),
};
#undef STATUS_NAME

// Runs on the threads of the requests: prints the name of each step.
void StatusCallback(HINTERNET, DWORD_PTR, DWORD status, void*, DWORD)
{
    // One lock for all calls, so lines from different threads are printed one after another. A
    // status not in the table prints nothing.
    static CriticalSection printLock;
    CriticalSection::Guard guard(printLock);
    for (const StatusName& name : statusNames) {
        if (name.status == status) {
            DebugPrint("%s", name.line);
            return;
        }
    }
}

// Shared by every client, so requests run one at a time.
CriticalSection& RequestLock()
{
    static CriticalSection requestLock;
    return requestLock;
}

void Fail(LumenNetRequest& record, DWORD error)
{
    // Takes the error as an argument because later calls may replace the thread's last error;
    // callers fetch it first.
    record.state = -1;
    record.result = LumenNetWin32::ResultForError(error);
}

void EmptyStream(std::unique_ptr<MemoryStream>& stream)
{
    // A reused record keeps its streams and only empties them.
    if (stream)
        stream->SetSize(0);
    else
        stream = std::make_unique<MemoryStream>(FilePath(), streamCapacity, 0, streamReadable | streamWritable);
}

// Read as the C library reads decimal text (leading white space and a sign, up to the
// first other unit, 0 without digits), on an ASCII copy, within 32 bits.
int DecimalValue(const char16_t* text)
{
    std::string ascii;
    for (; *text && *text < 0x80; ++text)
        ascii += static_cast<char>(*text);
    // " -12x" gives -12. Numbers too large for 32 bits end at the nearest limit, so 99999999999
    // gives 2147483647.
    const long long value = std::strtoll(ascii.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// A host "name:port" names its port; any other host is a name served on port 80.
INTERNET_PORT SplitHost(const WideString& host, WideString& name)
{
    // The whole host is the name until a valid port is found, so each early return leaves it
    // uncut.
    name.Assign(host);
    std::int32_t colon = host.count - 1;
    while (colon >= 0 && host.data[colon] != u':')
        --colon;
    // For "stats:8080" the colon is at 5 and 4 digits follow, giving the name "stats" and port
    // 8080. Without a colon the index is -1, which the next test sends to the default port.
    const std::int32_t digits = host.count - colon - 1;
    if (colon <= 0 || digits < 1 || digits > 5)
        return INTERNET_DEFAULT_HTTP_PORT;
    std::uint32_t port = 0;
    for (std::int32_t i = colon + 1; i < host.count; ++i) {
        if (host.data[i] < u'0' || host.data[i] > u'9')
            return INTERNET_DEFAULT_HTTP_PORT;
        port = port * 10 + (host.data[i] - u'0');
    }
    // Five digits can reach 99999, so "stats:70000" gets this far and is then treated as a plain
    // name on the default port.
    if (port == 0 || port > 0xFFFF)
        return INTERNET_DEFAULT_HTTP_PORT;
    name = host.Mid(0, colon);
    return static_cast<INTERNET_PORT>(port);
}

// 0 with the status stored, or the result of the failed query.
int ReadStatusCode(HINTERNET request, int* status)
{
    if (!status)
        return noPlaceForStatus;
    // The first query has no buffer and is expected to fail, reporting the size needed in bytes.
    DWORD size = 0;
    if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE, nullptr, nullptr, &size, nullptr)
        && GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        return LumenNetWin32::ResultForError(GetLastError());
    // Size is in bytes, so it is halved for 16-bit units; the extra zero unit keeps the text
    // terminated.
    std::vector<char16_t> text(size / sizeof(char16_t) + 1, 0);
    if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE, nullptr, text.data(), &size, nullptr))
        return LumenNetWin32::ResultForError(GetLastError());
    *status = DecimalValue(text.data());
    return 0;
}

// Appends the reply block by block. A read that fails, or a query for more that fails
// (the transfer broke off), leaves the reply empty.
void ReadReply(HINTERNET request, LumenNetRequest& record)
{
    std::vector<char> block;
    for (;;) {
        DWORD available = 0;
        DWORD read = 0;
        const bool queried = WinHttpQueryDataAvailable(request, &available);
        // No more data after a successful query is the normal end, and the reply gathered so far
        // stays.
        if (queried && available == 0)
            return;
        // The block only grows, so one buffer serves all rounds.
        if (queried && block.size() < available + 2)
            block.resize(available + 2);
        if (!queried || !WinHttpReadData(request, block.data(), available, &read)) {
            // The partial reply is dropped, so RequestThread does not look for an error number in
            // half a document.
            Fail(record, GetLastError());
            record.reply->SetSize(0);
            return;
        }
        record.reply->Write(block.data(), static_cast<std::int32_t>(read));
        Sleep(1);
    }
}

// A reply <LWN><ERROR_CODE val="n"/></LWN> fails the request with the service's number n.
void ReadErrorCode(LumenNetRequest& record)
{
    const std::int32_t size = record.reply->GetSize();
    NarrowString text;
    text.SetLength(size);
    std::memcpy(text.data, record.reply->Bytes(), static_cast<std::size_t>(size));
    WideString wideText;
    NarrowToWide(text, wideText);
    const XmlDocument document(wideText.data);
    const XmlNode* errorCode = document.FindPath(u"LWN/ERROR_CODE");
    const char16_t* value = errorCode ? errorCode->GetAttribute(u"val") : nullptr;
    // A reply without the element or its attribute leaves the record as it was. With val="7" the
    // state becomes -1 and the result 7.
    if (value) {
        record.state = -1;
        record.result = DecimalValue(value);
    }
}

} // namespace

LumenNetWin32::LumenNetWin32(const char* hostName, const char* name, int number) : LumenNet(hostName, name, number)
{
    // A session that cannot be opened is not reported here; each later request then ends with
    // state and result -1.
    session = WinHttpOpen(u"lumennet/1.0", WINHTTP_ACCESS_TYPE_NO_PROXY, nullptr, nullptr, 0);
    if (session)
        WinHttpSetStatusCallback(session, StatusCallback, WINHTTP_CALLBACK_FLAG_ALL_NOTIFICATIONS, 0);
}

LumenNetWin32::~LumenNetWin32()
{
    for (std::int32_t i = 0; i < requests.count; ++i) {
        LumenNetRequest& record = requests[i];
        if (record.thread) {
            // A running thread still uses its record and the session, so both must outlive it.
            // This can take as long as the request does.
            WaitForSingleObject(record.thread, INFINITE);
            CloseHandle(record.thread);
            record.thread = nullptr;
        }
    }
    if (session) {
        // The callback is taken off first, so closing the session is not reported to it.
        WinHttpSetStatusCallback(session, nullptr, WINHTTP_CALLBACK_FLAG_ALL_NOTIFICATIONS, 0);
        WinHttpCloseHandle(session);
    }
}

int LumenNetWin32::UploadLevelStats(const char* body, std::int32_t length)
{
    // PostRequest takes the same lock again, which a Win32 critical section allows to the thread
    // that owns it.
    CriticalSection::Guard guard(lock);
    return PostRequest(lumenNetLevelStats, u"/lwpreview/lwlevelstat.php", formHeaders, body, length, true);
}

int LumenNetWin32::UploadCrashReport(const char* body, std::int32_t length)
{
    // Not async: the call returns when the exchange is over, and its 0 does not tell whether the
    // report arrived.
    return PostRequest(lumenNetCrashReport, u"/crashreport/crashreport.php", formHeaders, body, length, false);
}

LumenNetRequest& LumenNetWin32::TakeRecord()
{
    for (std::int32_t i = 0; i < requests.count; ++i) {
        LumenNetRequest& record = requests[i];
        DWORD exitCode = 0;
        // A finished thread's record is released here and not by the thread itself, so its outcome
        // can be read until a later post takes the record. The caller must hold the lock.
        if (record.thread && GetExitCodeThread(record.thread, &exitCode) && exitCode != STILL_ACTIVE) {
            CloseHandle(record.thread);
            record.thread = nullptr;
            record.threadId = 0;
            record.session = nullptr;
        }
        if (!record.session)
            return record;
    }
    return *requests.Add();
}

int LumenNetWin32::PostRequest(int type, const char16_t* path, const char16_t* headers, const char* body,
                               std::int32_t length, bool async)
{
    CriticalSection::Guard guard(lock);
    LumenNetRequest& record = TakeRecord();
    record.clientNumber = clientNumber;
    record.clientName.Assign(clientName);
    record.clientHost.Assign(host);
    record.thread = nullptr;
    record.threadId = 0;
    record.status = 0;
    // RequestThread tests for these values of 1 to see whether an outcome has been set yet.
    record.state = 1;
    record.result = 1;
    EmptyStream(record.reply);
    EmptyStream(record.body);
    record.session = session;

    record.type = type;
    // Path, headers, host and body are copied into the record, so the caller's buffers need not
    // outlive an async call.
    record.path.Assign(path);
    record.headers.Assign(headers);
    NarrowToWide(host, record.host);
    if (body && length > 0)
        record.body->Write(body, length);
    const char terminator = 0;
    // The zero byte counts as part of the body and is sent: "a=1" goes out as 4 bytes.
    record.body->Write(&terminator, 1);

    if (!async) {
        RequestThread(&record);
        return 0;
    }
    // Created suspended so that the thread's handle and id are in the record before it runs.
    record.thread = CreateThread(nullptr, 0, RequestThread, &record, CREATE_SUSPENDED, &record.threadId);
    if (!record.thread)
        return -1;
    ResumeThread(record.thread);
    return 0;
}

DWORD LumenNetWin32::RequestThread(void* argument)
{
    LumenNetRequest& record = *static_cast<LumenNetRequest*>(argument);
    // Held to the end of the request, so requests of other clients wait here too.
    CriticalSection::Guard guard(RequestLock());
    if (!record.session) {
        record.state = -1;
        record.result = -1;
        return 0;
    }
    WideString serverName;
    const INTERNET_PORT port = SplitHost(record.host, serverName);
    HINTERNET connection = WinHttpConnect(record.session, serverName.data, port, 0);
    if (!connection) {
        Fail(record, GetLastError());
        return 0;
    }
    HINTERNET request = WinHttpOpenRequest(connection, u"POST", record.path.data, u"HTTP/1.1", nullptr, nullptr,
                                           WINHTTP_FLAG_NULL_CODEPAGE);
    if (!request) {
        // Fetched before the connection is closed, since closing may change the last error.
        const DWORD error = GetLastError();
        WinHttpCloseHandle(connection);
        Fail(record, error);
        return 0;
    }

    const bool withHeaders = record.headers.count > 0;
    const DWORD bodySize = static_cast<DWORD>(record.body->GetSize());
    // The header length -1 tells WinHTTP to measure the zero-terminated text. A failed send does
    // not return: the receive below is still tried, but a result that is no longer 1 keeps the
    // first error.
    if (!WinHttpSendRequest(request, withHeaders ? record.headers.data : nullptr,
                            withHeaders ? static_cast<DWORD>(-1) : 0, record.body->Bytes(), bodySize, bodySize,
                            reinterpret_cast<DWORD_PTR>(&record))
        && record.result == 1)
        Fail(record, GetLastError());
    if (WinHttpReceiveResponse(request, nullptr)) {
        if (record.result == 1)
            record.result = ReadStatusCode(request, &record.status);
    } else if (record.result == 1) {
        Fail(record, GetLastError());
    }
    // A status such as 404 ends with result -1 while the state still becomes 0, so callers need
    // both fields.
    if (record.status != statusOk && record.result == 0)
        record.result = -1;

    record.reply->SetSize(0);
    // Only a reply with status 200 is read; otherwise the reply stays empty.
    if (record.status == statusOk)
        ReadReply(request, record);
    if (record.status == statusOk && record.reply->GetSize() > 0)
        ReadErrorCode(record);

    WinHttpCloseHandle(request);
    WinHttpCloseHandle(connection);
    // Keeps a -1 set by a failure or by the service's error number.
    if (record.state == 1)
        record.state = 0;
    return 0;
}

int LumenNetWin32::ResultForError(DWORD error)
{
    // No error maps to 0 or 1, which the record uses for success and undecided. Error 12007 gives
    // 101, and one not listed gives -1.
    switch (error) {
    case 12015: case 12017: case 12029: case 12030: case 12152: case 12166: case 12167: case 12178:
        return 100;
    case 12007:
        return 101;
    case 12002:
        return 102;
    case 12150: case 12153: case 12155: case 12181: case 12182: case 12183:
        return 204;
    case 12001: case 12004: case 12005: case 12006: case 12009: case 12011: case 12012: case 12018: case 12019:
    case 12100: case 12101: case 12102: case 12103: case 12172:
        return 500;
    case 12037: case 12038: case 12044: case 12045: case 12057: case 12157: case 12169: case 12170: case 12175:
    case 12179: case 12185: case 12186:
        return 501;
    default:
        return -1;
    }
}
