#pragma once
// What the HINTERNET handles point at. A child copies what it needs from its parent when
// it is made (as WinHTTP hands down the status callback), so handles close in any order.
#include "Port/http/winhttp.h"

#include <string>

namespace port::http {

enum class HandleKind { session, connection, request };

struct Handle {
    explicit Handle(HandleKind handleKind) : kind(handleKind) {}
    virtual ~Handle() = default;

    HandleKind kind;
    WINHTTP_STATUS_CALLBACK callback = nullptr;
    DWORD notifications = 0;
    DWORD_PTR context = 0;

    void InheritCallback(const Handle& parent)
    {
        callback = parent.callback;
        notifications = parent.notifications;
    }

    void Notify(DWORD status)
    {
        if (callback && (notifications & status))
            callback(this, context, status, nullptr, 0);
    }
};

struct Session : Handle {
    Session() : Handle(HandleKind::session) {}
    std::string agent;
};

struct Connection : Handle {
    Connection() : Handle(HandleKind::connection) {}
    std::string agent;
    std::string server;
    INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT;
};

struct Request : Handle {
    Request() : Handle(HandleKind::request) {}
    std::string agent;
    std::string verb;
    std::string url;
    bool http10 = false;

    bool sent = false;
    long status = 0;      // 0 until a status line arrived
    std::string reply;    // at most port::maximumReplySize bytes
    std::size_t readOffset = 0;
    DWORD readError = 0;  // the error the reads give once the kept bytes are read
};

// The handle behind h when it is of the wanted kind; otherwise null, with the last error set.
template <class T>
T* HandleOf(HINTERNET h, HandleKind wanted)
{
    auto* handle = static_cast<Handle*>(h);
    if (!handle) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (handle->kind != wanted) {
        SetLastError(ERROR_WINHTTP_INCORRECT_HANDLE_TYPE);
        return nullptr;
    }
    return static_cast<T*>(handle);
}

} // namespace port::http
