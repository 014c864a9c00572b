/*
 * Implements a synchronous subset of the WinHTTP calls on top of RunTransfer. Handles are made in
 * the order session, connection, request, each copying what it needs from the one before.
 * WinHttpSendRequest does all the network work and fills the Request; the calls after it only hand
 * out what was stored there. They go through AnsweredRequest, which refuses a request without a
 * reply status. Each handle belongs to the caller until WinHttpCloseHandle deletes it.
 */
#include "Port/http/winhttp.h"

#include "Port/http/handles.h"
#include "Port/http/transfer.h"
#include "Port/http/utf8.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string_view>

using namespace port::http;

namespace {

constexpr DWORD ERROR_WINHTTP_INTERNAL_ERROR = 12004;
constexpr DWORD headersUpToZero = static_cast<DWORD>(-1);

// libcurl is started once, before the first session, so no request thread races it.
bool StartCurl()
{
    // The outcome is kept as well: if the start fails, it is not tried again and each later
    // WinHttpOpen fails too.
    static std::once_flag started;
    static bool ready = false;
    std::call_once(started, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ready;
}

HINTERNET NoHandle(DWORD error)
{
    SetLastError(error);
    return nullptr;
}

BOOL Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

// The child gets its parent's callback and reports its own creation through it.
template <class T>
HINTERNET Adopt(T* child, const Handle& parent)
{
    // The callback has to be in place before the notification, or nobody would hear of the
    // creation. The context is still 0 here, since WinHttpSendRequest is what sets it.
    child->InheritCallback(parent);
    child->Notify(WINHTTP_CALLBACK_STATUS_HANDLE_CREATED);
    return child;
}

// Cuts the header text at each "\r\n" into lines without their ending, as libcurl wants them. "A:
// 1\r\nB: 2\r\n" gives "A: 1" and "B: 2"; null gives no lines.
std::vector<std::string> SplitHeaderLines(const char16_t* headers, DWORD length)
{
    std::vector<std::string> lines;
    if (!headers)
        return lines;
    // This string must stay alive through the loop, because the views below point into it.
    const std::string text = Utf16ToUtf8(headers, length == headersUpToZero ? std::string::npos : length);
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find("\r\n");
        // Without a further "\r\n" the end is npos and substr takes all that is left, so the last
        // line may lack its ending.
        const std::string_view line = rest.substr(0, end);
        if (!line.empty())
            lines.emplace_back(line);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
    }
    return lines;
}

// Null text equals nothing, which is why callers that accept null test for it separately.
bool Equals(const char16_t* text, std::u16string_view expected) { return text && expected == text; }

// The request when a reply status has arrived for it.
Request* AnsweredRequest(HINTERNET handle)
{
    // HandleOf has already set the last error when it returns null. A status of 0 covers both a
    // request not yet sent and one that failed before its status line.
    Request* request = HandleOf<Request>(handle, HandleKind::request);
    if (request && request->status == 0) {
        SetLastError(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
        return nullptr;
    }
    return request;
}

// Kept bytes come first; after them a broken-off transfer reports its error.
bool ReadErrorDue(const Request& request, DWORD& available)
{
    // The offset never passes the reply's size, so this cannot wrap, and the size limit on replies
    // keeps it within a DWORD.
    available = static_cast<DWORD>(request.reply.size() - request.readOffset);
    // The error is not cleared, so each further read reports it again.
    if (available == 0 && request.readError != 0) {
        SetLastError(request.readError);
        return true;
    }
    return false;
}

} // namespace

HINTERNET WinHttpOpen(const char16_t* agent, DWORD, const char16_t*, const char16_t*, DWORD flags)
{
    if (flags != 0)
        return NoHandle(ERROR_INVALID_PARAMETER);
    // Connections and requests can only come from a session, so checking here means libcurl is
    // ready for every transfer.
    if (!StartCurl())
        return NoHandle(ERROR_WINHTTP_INTERNAL_ERROR);
    auto* session = new Session;
    session->agent = Utf16ToUtf8(agent);
    return session;
}

WINHTTP_STATUS_CALLBACK WinHttpSetStatusCallback(HINTERNET handle, WINHTTP_STATUS_CALLBACK callback,
                                                 DWORD notificationFlags, DWORD_PTR)
{
    // Any kind of handle may carry a callback, so there is no check of the kind as in HandleOf.
    auto* target = static_cast<Handle*>(handle);
    if (!target) {
        SetLastError(ERROR_INVALID_HANDLE);
        // Null would be ambiguous, as it is also the answer for a handle that had no callback
        // before.
        return WINHTTP_INVALID_STATUS_CALLBACK;
    }
    const WINHTTP_STATUS_CALLBACK previous = target->callback;
    target->callback = callback;
    target->notifications = notificationFlags;
    return previous;
}

HINTERNET WinHttpConnect(HINTERNET sessionHandle, const char16_t* serverName, INTERNET_PORT port, DWORD)
{
    Session* session = HandleOf<Session>(sessionHandle, HandleKind::session);
    if (!session)
        return nullptr;
    if (!serverName || !*serverName)
        return NoHandle(ERROR_INVALID_PARAMETER);
    auto* connection = new Connection;
    connection->agent = session->agent;
    connection->server = Utf16ToUtf8(serverName);
    connection->port = port;
    return Adopt(connection, *session);
}

HINTERNET WinHttpOpenRequest(HINTERNET connectionHandle, const char16_t* verb, const char16_t* objectName,
                             const char16_t* version, const char16_t* referrer, const char16_t** acceptTypes,
                             DWORD flags)
{
    Connection* connection = HandleOf<Connection>(connectionHandle, HandleKind::connection);
    if (!connection)
        return nullptr;
    // Only what the game asks for: a verb, no referrer or accept types, the path as it stands.
    const bool knownVersion = !version || Equals(version, u"HTTP/1.1") || Equals(version, u"HTTP/1.0");
    // The null code page flag is accepted but has no effect here; any other flag is refused.
    if (!verb || !*verb || referrer || acceptTypes || !knownVersion || (flags & ~WINHTTP_FLAG_NULL_CODEPAGE))
        return NoHandle(ERROR_INVALID_PARAMETER);
    std::string path = Utf16ToUtf8(objectName);
    // A null or empty object name becomes "/", and "a/b" becomes "/a/b".
    if (!path.starts_with('/'))
        path.insert(0, 1, '/');
    auto* request = new Request;
    request->agent = connection->agent;
    request->verb = Utf16ToUtf8(verb);
    request->http10 = Equals(version, u"HTTP/1.0");
    // The port is written out even when it is the default 80.
    request->url = "http://" + connection->server + ":" + std::to_string(connection->port) + path;
    return Adopt(request, *connection);
}

BOOL WinHttpSendRequest(HINTERNET handle, const char16_t* headers, DWORD headersLength, void* optional,
                        DWORD optionalLength, DWORD totalLength, DWORD_PTR context)
{
    Request* request = HandleOf<Request>(handle, HandleKind::request);
    if (!request)
        return FALSE;
    if (request->sent)
        return Fail(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
    // The body cannot be sent in parts, so both lengths must agree, and a null body must have
    // length 0.
    if (totalLength != optionalLength || (!optional && optionalLength != 0))
        return Fail(ERROR_INVALID_PARAMETER);
    // Set before the transfer, so a callback cannot send the same request again while it runs. A
    // failed request stays marked too; trying again takes a new handle.
    request->sent = true;
    // Must also precede the transfer, whose notifications pass this context to the callback.
    request->context = context;
    const DWORD error = RunTransfer(*request, SplitHeaderLines(headers, headersLength), optional, optionalLength);
    return error == 0 ? TRUE : Fail(error);
}

// Waits for nothing, because WinHttpSendRequest has already received the reply; it only confirms
// that a status is there.
BOOL WinHttpReceiveResponse(HINTERNET handle, void*)
{
    return AnsweredRequest(handle) ? TRUE : FALSE;
}

BOOL WinHttpQueryHeaders(HINTERNET handle, DWORD infoLevel, const char16_t*, void* buffer, DWORD* bufferLength,
                         DWORD*)
{
    const Request* request = AnsweredRequest(handle);
    if (!request)
        return FALSE;
    if (!bufferLength)
        return Fail(ERROR_INVALID_PARAMETER);
    if (infoLevel != WINHTTP_QUERY_STATUS_CODE)
        return Fail(ERROR_WINHTTP_HEADER_NOT_FOUND);
    const std::string digits = std::to_string(request->status);
    // Counts bytes including the zero unit: status 200 needs (3 + 1) * 2 = 8, and after success
    // the length reads 6.
    const DWORD needed = static_cast<DWORD>((digits.size() + 1) * sizeof(char16_t));
    // A null buffer is the usual way to ask for the size.
    if (!buffer || *bufferLength < needed) {
        *bufferLength = needed;
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    auto* text = static_cast<char16_t*>(buffer);
    // Digits have the same values in char and char16_t, so a plain copy widens them.
    std::copy(digits.begin(), digits.end(), text);
    text[digits.size()] = 0;
    *bufferLength = needed - sizeof(char16_t);
    return TRUE;
}

BOOL WinHttpQueryDataAvailable(HINTERNET handle, DWORD* available)
{
    const Request* request = AnsweredRequest(handle);
    if (!request)
        return FALSE;
    if (!available)
        return Fail(ERROR_INVALID_PARAMETER);
    DWORD kept = 0;
    // When everything is read and no error is due, the call succeeds with 0, which marks the end
    // of the reply.
    if (ReadErrorDue(*request, kept))
        return FALSE;
    *available = kept;
    return TRUE;
}

BOOL WinHttpReadData(HINTERNET handle, void* buffer, DWORD toRead, DWORD* read)
{
    Request* request = AnsweredRequest(handle);
    if (!request)
        return FALSE;
    // A null buffer is allowed only for a read of 0 bytes.
    if (!read || (!buffer && toRead != 0))
        return Fail(ERROR_INVALID_PARAMETER);
    DWORD kept = 0;
    if (ReadErrorDue(*request, kept))
        return FALSE;
    // With 10 bytes kept, reads of 4 give 4, 4 and 2. The next one succeeds with 0 or fails with
    // the transfer's error.
    const DWORD count = std::min(toRead, kept);
    if (count > 0)
        std::memcpy(buffer, request->reply.data() + request->readOffset, count);
    request->readOffset += count;
    *read = count;
    return TRUE;
}

BOOL WinHttpCloseHandle(HINTERNET handle)
{
    auto* target = static_cast<Handle*>(handle);
    if (!target)
        return Fail(ERROR_INVALID_HANDLE);
    // Comes before the delete, since the callback receives this handle. The callback must not
    // close it again.
    target->Notify(WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING);
    // The virtual destructor frees the right type. Handles made from this one hold copies and stay
    // usable.
    delete target;
    return TRUE;
}
