/*
 * Runs one HTTP request to its end on a fresh libcurl easy handle and translates libcurl's outcome
 * into WinHTTP's terms. RunTransfer sets the options from the Request, and while curl_easy_perform
 * runs, KeepReply appends body bytes to the request and ReportStep turns trace lines into status
 * notifications; both reach the request through one TransferProgress. Whether a status line was
 * read decides where a failure goes: into the return value, or into readError for the later reads.
 * The test timeouts are process-wide, and SetTimeouts looks at them at the start of each transfer.
 */
#include "Port/http/transfer.h"

#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <algorithm>
#include <string_view>

namespace port {
namespace {
// Zero in both means the hook is disarmed. They are atomic because one thread may arm them while
// another is sending.
std::atomic<long> testConnectMilliseconds{0};
std::atomic<long> testTransferMilliseconds{0};
}

void HttpTimeoutHook::Arm(long connectMilliseconds, long transferMilliseconds)
{
    testConnectMilliseconds = connectMilliseconds;
    testTransferMilliseconds = transferMilliseconds;
}

void HttpTimeoutHook::Disarm()
{
    testConnectMilliseconds = 0;
    testTransferMilliseconds = 0;
}

namespace http {
namespace {

// WinHTTP's defaults: 60 s to connect, and a transfer fails after 30 s without a byte.
constexpr long connectTimeoutSeconds = 60;
constexpr long stallSeconds = 30;

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

// Adds a line while keeping the list owned at every step. On failure the list still holds its old
// nodes, which are freed with it.
bool Append(HeaderList& list, const char* line)
{
    // libcurl copies the line, so the caller's string need not outlive this call.
    curl_slist* head = curl_slist_append(list.get(), line);
    if (!head)
        return false;
    (void)list.release();
    // The new head leads to the nodes the list already had. The old pointer is therefore released
    // first; a reset alone would free nodes that are still in use.
    list.reset(head);
    return true;
}

struct TransferProgress {
    Request& request;
    // Tells the write error that KeepReply causes itself apart from libcurl's other failures.
    bool overflowed = false;
    // The trace gives the reply's header lines one by one; this keeps the "receiving" notification
    // to the first of them.
    bool receivingResponse = false;
};

size_t KeepReply(char* data, size_t size, size_t count, void* user)
{
    auto& progress = *static_cast<TransferProgress*>(user);
    const size_t bytes = size * count;
    // Checked before appending, so a reply of exactly 1,048,576 bytes is kept. A chunk that would
    // pass the limit is dropped whole: with 1,048,000 bytes kept, another 1,000 end the transfer,
    // and the 1,048,000 stay readable.
    if (progress.request.reply.size() + bytes > maximumReplySize) {
        progress.overflowed = true;
        return 0; // ends the transfer with CURLE_WRITE_ERROR
    }
    progress.request.reply.append(data, bytes);
    return bytes;
}

// Turns libcurl's trace of the transfer into the matching status notifications.
int ReportStep(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    auto& progress = *static_cast<TransferProgress*>(user);
    Request& request = progress.request;
    // The trace data has no terminating zero, so its length must go with it.
    const std::string_view text(data, size);
    switch (type) {
    case CURLINFO_TEXT: {
        // Skips the blanks libcurl puts before some messages. For a text of blanks only the search
        // gives npos, which min turns into the size, so substr yields an empty view instead of
        // throwing. The notifications below depend on the wording of libcurl's messages.
        const std::string_view line = text.substr(std::min(text.find_first_not_of(' '), text.size()));
        if (line.starts_with("Trying "))
            request.Notify(WINHTTP_CALLBACK_STATUS_CONNECTING_TO_SERVER);
        else if (line.starts_with("Connected to "))
            request.Notify(WINHTTP_CALLBACK_STATUS_CONNECTED_TO_SERVER);
        else if (line.starts_with("Closing connection"))
            request.Notify(WINHTTP_CALLBACK_STATUS_CLOSING_CONNECTION);
        break;
    }
    case CURLINFO_HEADER_OUT:
        request.Notify(WINHTTP_CALLBACK_STATUS_SENDING_REQUEST);
        break;
    case CURLINFO_DATA_OUT:
        request.Notify(WINHTTP_CALLBACK_STATUS_REQUEST_SENT);
        break;
    case CURLINFO_HEADER_IN:
        if (!progress.receivingResponse) {
            progress.receivingResponse = true;
            request.Notify(WINHTTP_CALLBACK_STATUS_RECEIVING_RESPONSE);
        }
        // The empty line ends a block of reply headers.
        if (text == "\r\n")
            request.Notify(WINHTTP_CALLBACK_STATUS_RESPONSE_RECEIVED);
        break;
    case CURLINFO_DATA_IN:
        request.Notify(WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE);
        break;
    default:
        break;
    }
    return 0;
}

void SetTimeouts(CURL* easy)
{
    const long connectMilliseconds = testConnectMilliseconds;
    const long transferMilliseconds = testTransferMilliseconds;
    // One positive value is enough to replace both defaults. The other is then passed as zero,
    // which libcurl takes as its own default for connecting and as no limit for the transfer.
    if (connectMilliseconds > 0 || transferMilliseconds > 0) {
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connectMilliseconds);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, transferMilliseconds);
        return;
    }
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, connectTimeoutSeconds);
    // Less than 1 byte per second for 30 seconds ends the transfer as timed out. There is no bound
    // on the total time, so a slow but steady reply may take longer.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, stallSeconds);
}

} // namespace

DWORD ErrorForCurlResult(int result)
{
    switch (result) {
    case CURLE_COULDNT_RESOLVE_HOST: return ERROR_WINHTTP_NAME_NOT_RESOLVED;
    case CURLE_OPERATION_TIMEDOUT: return ERROR_WINHTTP_TIMEOUT;
    case CURLE_COULDNT_CONNECT: return ERROR_WINHTTP_CANNOT_CONNECT;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING: return ERROR_WINHTTP_CONNECTION_ERROR;
    case CURLE_WEIRD_SERVER_REPLY: return ERROR_WINHTTP_INVALID_SERVER_RESPONSE;
    case CURLE_URL_MALFORMAT: return ERROR_WINHTTP_INVALID_URL;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_USE_SSL_FAILED: return ERROR_WINHTTP_SECURE_FAILURE;
    // Result 23 (CURLE_WRITE_ERROR), for example, becomes 0x20000017, which cannot collide with
    // the 12000 range.
    default: return 0x20000000u | static_cast<DWORD>(result);
    }
}

DWORD RunTransfer(Request& request, const std::vector<std::string>& headerLines, const void* body,
                  std::size_t bodySize)
{
    const std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy)
        return ERROR_NOT_ENOUGH_MEMORY;
    // No "Expect: 100-continue": the header set is exactly what the caller gave.
    HeaderList headers;
    if (!Append(headers, "Expect:"))
        return ERROR_NOT_ENOUGH_MEMORY;
    for (const std::string& line : headerLines) {
        if (!Append(headers, line.c_str()))
            return ERROR_NOT_ENOUGH_MEMORY;
    }

    TransferProgress progress{request};
    CURL* e = easy.get();
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, request.http10 ? CURL_HTTP_VERSION_1_0 : CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(e, CURLOPT_USERAGENT, request.agent.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
    // libcurl keeps this pointer without copying, so the body must stay in place until
    // curl_easy_perform returns. The option also makes the request a POST.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, body ? body : "");
    // The explicit size lets a body contain zero bytes.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(bodySize));
    // For other verbs only the word in the request line is replaced; libcurl still handles the
    // request as a POST.
    if (request.verb != "POST")
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, request.verb.c_str());
    curl_easy_setopt(e, CURLOPT_PROXY, "");
    // A redirect reply goes to the caller with its own status.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    SetTimeouts(e);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, KeepReply);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &progress);
    // libcurl calls the debug function only in verbose mode, so a request without a callback skips
    // the tracing.
    if (request.callback) {
        curl_easy_setopt(e, CURLOPT_DEBUGFUNCTION, ReportStep);
        curl_easy_setopt(e, CURLOPT_DEBUGDATA, &progress);
        curl_easy_setopt(e, CURLOPT_VERBOSE, 1L);
    }

    const CURLcode result = curl_easy_perform(e);
    // Asked for even after a failure: a transfer that broke off in the body has a status, and 0
    // means that none arrived.
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &request.status);
    if (result == CURLE_OK)
        return 0;
    if (request.status == 0)
        return ErrorForCurlResult(result);
    // The overflow is tested first, since its write error would otherwise come out as 0x20000017.
    // The send still succeeds, and the reads report this error after the kept bytes.
    request.readError = progress.overflowed ? ERROR_WINHTTP_RESPONSE_DRAIN_OVERFLOW : ErrorForCurlResult(result);
    return 0;
}

} // namespace http
} // namespace port
