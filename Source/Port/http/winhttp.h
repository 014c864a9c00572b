#pragma once
// The HTTP client calls the game makes, with WinHTTP's names and numbers, carried out by
// libcurl. Calls are synchronous: WinHttpSendRequest runs the whole transfer, the reply
// is kept in memory and handed out by WinHttpQueryDataAvailable and WinHttpReadData.
// Failures return FALSE (or null) and set the last error to WinHTTP's codes.
#include "Port/w32/lasterror.h"
#include "Port/w32/types.h"

using HINTERNET = void*;
using INTERNET_PORT = WORD;
using DWORD_PTR = ULONG_PTR;

using WINHTTP_STATUS_CALLBACK = void (*)(HINTERNET handle, DWORD_PTR context, DWORD status, void* statusInformation,
                                         DWORD statusInformationLength);

constexpr DWORD WINHTTP_ACCESS_TYPE_NO_PROXY = 1;
constexpr INTERNET_PORT INTERNET_DEFAULT_HTTP_PORT = 80;
constexpr DWORD WINHTTP_FLAG_NULL_CODEPAGE = 0x00000008;
constexpr DWORD WINHTTP_QUERY_STATUS_CODE = 19;
constexpr DWORD WINHTTP_CALLBACK_FLAG_ALL_NOTIFICATIONS = 0xFFFFFFFF;
inline const WINHTTP_STATUS_CALLBACK WINHTTP_INVALID_STATUS_CALLBACK =
    reinterpret_cast<WINHTTP_STATUS_CALLBACK>(static_cast<ULONG_PTR>(-1));

// Status notifications, one bit each.
constexpr DWORD WINHTTP_CALLBACK_STATUS_RESOLVING_NAME = 0x00000001;
constexpr DWORD WINHTTP_CALLBACK_STATUS_NAME_RESOLVED = 0x00000002;
constexpr DWORD WINHTTP_CALLBACK_STATUS_CONNECTING_TO_SERVER = 0x00000004;
constexpr DWORD WINHTTP_CALLBACK_STATUS_CONNECTED_TO_SERVER = 0x00000008;
constexpr DWORD WINHTTP_CALLBACK_STATUS_SENDING_REQUEST = 0x00000010;
constexpr DWORD WINHTTP_CALLBACK_STATUS_REQUEST_SENT = 0x00000020;
constexpr DWORD WINHTTP_CALLBACK_STATUS_RECEIVING_RESPONSE = 0x00000040;
constexpr DWORD WINHTTP_CALLBACK_STATUS_RESPONSE_RECEIVED = 0x00000080;
constexpr DWORD WINHTTP_CALLBACK_STATUS_CLOSING_CONNECTION = 0x00000100;
constexpr DWORD WINHTTP_CALLBACK_STATUS_CONNECTION_CLOSED = 0x00000200;
constexpr DWORD WINHTTP_CALLBACK_STATUS_HANDLE_CREATED = 0x00000400;
constexpr DWORD WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING = 0x00000800;
constexpr DWORD WINHTTP_CALLBACK_STATUS_REDIRECT = 0x00004000;
constexpr DWORD WINHTTP_CALLBACK_STATUS_INTERMEDIATE_RESPONSE = 0x00008000;
constexpr DWORD WINHTTP_CALLBACK_STATUS_SECURE_FAILURE = 0x00010000;
constexpr DWORD WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE = 0x00020000;
constexpr DWORD WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE = 0x00040000;
constexpr DWORD WINHTTP_CALLBACK_STATUS_READ_COMPLETE = 0x00080000;
constexpr DWORD WINHTTP_CALLBACK_STATUS_WRITE_COMPLETE = 0x00100000;
constexpr DWORD WINHTTP_CALLBACK_STATUS_REQUEST_ERROR = 0x00200000;
constexpr DWORD WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE = 0x00400000;

// Last errors of the HTTP calls (the general ones are in Port/w32/lasterror.h).
constexpr DWORD ERROR_WINHTTP_TIMEOUT = 12002;
constexpr DWORD ERROR_WINHTTP_INVALID_URL = 12005;
constexpr DWORD ERROR_WINHTTP_NAME_NOT_RESOLVED = 12007;
constexpr DWORD ERROR_WINHTTP_INCORRECT_HANDLE_TYPE = 12018;
constexpr DWORD ERROR_WINHTTP_INCORRECT_HANDLE_STATE = 12019;
constexpr DWORD ERROR_WINHTTP_CANNOT_CONNECT = 12029;
constexpr DWORD ERROR_WINHTTP_CONNECTION_ERROR = 12030;
constexpr DWORD ERROR_WINHTTP_HEADER_NOT_FOUND = 12150;
constexpr DWORD ERROR_WINHTTP_INVALID_SERVER_RESPONSE = 12152;
constexpr DWORD ERROR_WINHTTP_SECURE_FAILURE = 12175;
constexpr DWORD ERROR_WINHTTP_RESPONSE_DRAIN_OVERFLOW = 12184;

// A session; proxies are never used, whatever the environment says. Null on failure.
HINTERNET WinHttpOpen(const char16_t* agent, DWORD accessType, const char16_t* proxyName,
                      const char16_t* proxyBypass, DWORD flags);

// The callback is inherited by the handles made from this one afterwards; it is called
// for the statuses whose bits are in notificationFlags. Returns the previous callback.
WINHTTP_STATUS_CALLBACK WinHttpSetStatusCallback(HINTERNET handle, WINHTTP_STATUS_CALLBACK callback,
                                                 DWORD notificationFlags, DWORD_PTR reserved);

// Nothing goes on the wire yet. An empty server name fails with ERROR_INVALID_PARAMETER.
HINTERNET WinHttpConnect(HINTERNET session, const char16_t* serverName, INTERNET_PORT port, DWORD reserved);

// One request of a connection; version "HTTP/1.0" or "HTTP/1.1" (null: 1.1).
HINTERNET WinHttpOpenRequest(HINTERNET connection, const char16_t* verb, const char16_t* objectName,
                             const char16_t* version, const char16_t* referrer, const char16_t** acceptTypes,
                             DWORD flags);

// Sends the request and receives the reply. headers: lines ending in "\r\n";
// headersLength in units, or (DWORD)-1 for up to the zero unit. All of the body is given here
// (totalLength == optionalLength). Fails when no reply status arrived.
BOOL WinHttpSendRequest(HINTERNET request, const char16_t* headers, DWORD headersLength, void* optional,
                        DWORD optionalLength, DWORD totalLength, DWORD_PTR context);

BOOL WinHttpReceiveResponse(HINTERNET request, void* reserved);

// Only WINHTTP_QUERY_STATUS_CODE: the status as decimal UTF-16 text with its zero unit.
// bufferLength is in bytes; too small (or no buffer) fails with ERROR_INSUFFICIENT_BUFFER
// and stores the size needed. On success it holds the bytes written without the zero.
BOOL WinHttpQueryHeaders(HINTERNET request, DWORD infoLevel, const char16_t* name, void* buffer,
                         DWORD* bufferLength, DWORD* index);

// Bytes of the reply not read yet. Once they are all read, a transfer that broke off
// after its status fails here with its error; a reply body above the port's limit
// (port::maximumReplySize) fails with ERROR_WINHTTP_RESPONSE_DRAIN_OVERFLOW.
BOOL WinHttpQueryDataAvailable(HINTERNET request, DWORD* available);
BOOL WinHttpReadData(HINTERNET request, void* buffer, DWORD toRead, DWORD* read);

BOOL WinHttpCloseHandle(HINTERNET handle);

namespace port {

inline constexpr DWORD maximumReplySize = 1u << 20;

// Test aid: replaces the connect timeout (60 s) and the stall limit (30 s without a byte)
// by a connect bound and a bound on the whole transfer, both in milliseconds, for the
// requests sent from then on.
struct HttpTimeoutHook {
    static void Arm(long connectMilliseconds, long transferMilliseconds);
    static void Disarm();
};

} // namespace port
