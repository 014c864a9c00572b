/*
 * Runs the WinHTTP calls end to end against HTTP servers on the loopback address. A test scripts
 * the server's reply, sends a request through the fixture, and then compares what the calls
 * returned with what the server recorded. Failures before a status line show up in the send, later
 * ones in the reads, and Exchange keeps the two apart. The environment variables and the
 * notification list are shared by the whole process, so the tests that use them unset or clear
 * them.
 */
#include "Port/http/winhttp.h"

#include "support/loopbackhttpserver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using testing::ElementsAre;

namespace {

// Each line ends in CRLF, the last one too, with no empty line after it.
constexpr const char16_t* formHeaders =
    u"Pragma: no-cache\r\nAccept: */*\r\nContent-Type: application/x-www-form-urlencoded\r\n";
// WinHTTP takes a header length of -1 to mean that the text ends at its zero; DWORD is unsigned,
// so the cast gives 0xFFFFFFFF.
constexpr DWORD upToZero = static_cast<DWORD>(-1);

// unique_ptr does not call its deleter for null, so a handle that failed to open causes no close
// call that would replace the last error.
struct HandleCloser {
    void operator()(void* handle) const { WinHttpCloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// What one POST through the calls gave.
struct Exchange {
    // When false, sendError tells why and the fields after it keep their defaults.
    bool sent = false;
    DWORD sendError = 0;
    // Stays 0 if no status was asked for, and is -1 if the status query failed.
    long status = 0;
    // Holds what arrived before a failed read as well, so it can be partial when readError is set.
    std::string reply;
    DWORD readError = 0; // of the query or read that failed
};

class WinHttp : public testing::Test {
protected:
    // Replaces the fixture's connection: the new one is made first, then the old one is closed.
    // The request returned belongs to the current connection and should be closed before the next
    // call unless a test wants the overlap.
    Handle OpenRequest(const std::u16string& server, INTERNET_PORT serverPort, const char16_t* path = u"/x")
    {
        connection.reset(WinHttpConnect(session.get(), server.c_str(), serverPort, 0));
        // ASSERT_ macros need a function returning void, so a failed connect is only recorded here
        // and the open below still runs, with a null connection.
        EXPECT_NE(connection, nullptr);
        return Handle(WinHttpOpenRequest(connection.get(), u"POST", path, u"HTTP/1.1", nullptr, nullptr,
                                         WINHTTP_FLAG_NULL_CODEPAGE));
    }

    // Sends, reads the status, then the reply in blocks of at most readBlock bytes.
    Exchange Post(const std::u16string& server, INTERNET_PORT serverPort, std::string body = "0123456789",
                  DWORD readBlock = 4096)
    {
        // The body is taken by value because the send wants a pointer to non-const data.
        Exchange result;
        const Handle request = OpenRequest(server, serverPort);
        // The body goes along with the send: its length is given both as the part passed here and
        // as the total, so no separate write follows.
        result.sent = WinHttpSendRequest(request.get(), formHeaders, upToZero, body.data(),
                                         static_cast<DWORD>(body.size()), static_cast<DWORD>(body.size()), 0);
        if (!result.sent) {
            // Read before the request handle goes out of scope, since closing it may change the
            // last error.
            result.sendError = GetLastError();
            return result;
        }
        EXPECT_TRUE(WinHttpReceiveResponse(request.get(), nullptr));
        result.status = QueryStatus(request.get());
        std::vector<char> block(readBlock);
        for (;;) {
            DWORD available = 0;
            DWORD read = 0;
            // Success with nothing available is the end of the reply, and the read is then
            // skipped. A read takes at most readBlock bytes, the size of the buffer; what is left
            // is reported by the next query, so 5000 bytes with blocks of 1000 need at least five
            // rounds.
            if (!WinHttpQueryDataAvailable(request.get(), &available)
                || (available > 0 && !WinHttpReadData(request.get(), block.data(), readBlock, &read))) {
                result.readError = GetLastError();
                break;
            }
            if (available == 0)
                break;
            result.reply.append(block.data(), read);
        }
        return result;
    }

    // Asks twice, first for the size and then for the text. Sizes are in bytes: for "404" the
    // first call reports 8, room for four units with the zero, and the second writes the digits
    // and sets 6, so the string shrinks to three.
    static long QueryStatus(HINTERNET request)
    {
        DWORD size = 0;
        EXPECT_FALSE(WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE, nullptr, nullptr, &size, nullptr));
        EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
        std::u16string text(size / 2, u'\0');
        if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE, nullptr, text.data(), &size, nullptr))
            return -1;
        text.resize(size / 2);
        // Copying unit by unit into a narrow string is enough, as a status holds ASCII digits.
        return std::stol(std::string(text.begin(), text.end()));
    }

    // Declared before connection so that it is destroyed after it: child handles close before
    // their parent.
    Handle session{WinHttpOpen(u"lumennet/1.0", WINHTTP_ACCESS_TYPE_NO_PROXY, nullptr, nullptr, 0)};
    Handle connection;
    LoopbackHttpServer server;
    const std::u16string loopback = u"127.0.0.1";
};

TEST_F(WinHttp, PostsTheBodyWithExactlyTheGivenHeaders)
{
    // Above 1 KiB libcurl would ask for "100-continue" on its own.
    for (const std::string& body : {std::string("0123456789\0", 11), std::string(4096, 'c') + '\0'}) {
        // A new server for each body keeps the count of recorded requests at one.
        LoopbackHttpServer target;
        // Both bodies end in a zero byte, so a send that stopped at the terminator would lose it.
        // The lengths expected are 11 and 4097.
        const Exchange exchange = Post(loopback, static_cast<INTERNET_PORT>(target.Port()), body);
        ASSERT_TRUE(exchange.sent) << exchange.sendError;
        ASSERT_EQ(target.Requests().size(), 1u);
        const RecordedRequest request = target.Requests()[0];
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, "/x");
        EXPECT_EQ(request.version, "HTTP/1.1");
        EXPECT_EQ(request.body, body);
        // Checks the order and that there is nothing else, so an Expect header or a second Accept
        // added by libcurl would fail.
        EXPECT_THAT(request.HeaderNames(),
                    ElementsAre("Host", "User-Agent", "Pragma", "Accept", "Content-Type", "Content-Length"));
        EXPECT_EQ(*request.Header("Host"), target.Host());
        EXPECT_EQ(*request.Header("User-Agent"), "lumennet/1.0");
        EXPECT_EQ(*request.Header("Pragma"), "no-cache");
        EXPECT_EQ(*request.Header("Accept"), "*/*");
        EXPECT_EQ(*request.Header("Content-Type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(*request.Header("Content-Length"), std::to_string(body.size()));
    }
}

TEST_F(WinHttp, StatusQueryNamesItsSizeThenWritesDecimalText)
{
    server.Script(ScriptedReply::Answer(404, "gone"));
    const Handle request = OpenRequest(loopback, static_cast<INTERNET_PORT>(server.Port()));
    ASSERT_TRUE(WinHttpSendRequest(request.get(), nullptr, 0, nullptr, 0, 0, 0));
    ASSERT_TRUE(WinHttpReceiveResponse(request.get(), nullptr));

    DWORD size = 0;
    EXPECT_FALSE(WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE, nullptr, nullptr, &size, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(size, 8u); // "404" and its zero unit

    char16_t text[8] = {};
    // The buffer itself is large enough, but the size passed in decides. Six bytes would hold the
    // three digits and not their zero, so the call must refuse and name 8.
    DWORD small = 6;
    EXPECT_FALSE(WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE, nullptr, text, &small, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(small, 8u);

    // Size still holds 8 from the first query and serves as the capacity; on success it becomes
    // the length without the zero.
    ASSERT_TRUE(WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE, nullptr, text, &size, nullptr));
    EXPECT_EQ(std::u16string(text), u"404");
    EXPECT_EQ(size, 6u);
}

TEST_F(WinHttp, ReplyIsHandedOutByTheReads)
{
    // Stepping by 7 runs through all 256 byte values, so zeros and bytes above 127 must come
    // through unchanged.
    std::string body(5000, 0);
    for (std::size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>(i * 7);
    struct Case {
        std::string reply;
        DWORD block;
    };
    // The blocks are smaller than the reply, then larger, then there is no reply body at all. The
    // last reply is exactly as long as the limit allows and must still arrive whole.
    for (const Case& c : {Case{body, 1000}, Case{body, 64 * 1024}, Case{"", 16},
                          Case{std::string(port::maximumReplySize, 'm'), 64 * 1024}}) {
        server.Script(ScriptedReply::Answer(200, c.reply));
        const Exchange exchange = Post(loopback, static_cast<INTERNET_PORT>(server.Port()), "0", c.block);
        EXPECT_EQ(exchange.status, 200);
        EXPECT_EQ(exchange.readError, 0u);
        // Compared inside EXPECT_TRUE so that a failure prints two sizes and not the full bodies.
        EXPECT_TRUE(exchange.reply == c.reply) << exchange.reply.size() << " bytes of " << c.reply.size();
    }
}

TEST_F(WinHttp, FailuresBeforeAStatusSetWinHttpErrors)
{
    ClosedLoopbackPort closed;
    struct Case {
        const char* name;
        std::u16string server;
        int port;
        // Runs just before its own case's request, so a scripted reply or a short timeout meets
        // the case it is meant for.
        std::function<void()> prepare;
        DWORD error;
    };
    // The .invalid domain is reserved and does not resolve. The error 0x20000001 is bit 29, the
    // customer bit, plus libcurl's number 1.
    const std::vector<Case> cases = {
        {"closed port", loopback, closed.Port(), [] {}, ERROR_WINHTTP_CANNOT_CONNECT},
        {"unknown name", u"orvendel.invalid", 80, [] {}, ERROR_WINHTTP_NAME_NOT_RESOLVED},
        {"no answer", loopback, server.Port(),
         [this] {
             // The server accepts but stays silent; the second argument, 200 ms, bounds the
             // transfer so that the test ends quickly.
             server.Script(ScriptedReply::Stall());
             port::HttpTimeoutHook::Arm(1000, 200);
         },
         ERROR_WINHTTP_TIMEOUT},
        {"closed without a byte", loopback, server.Port(), [this] { server.Script(ScriptedReply::Close()); },
         ERROR_WINHTTP_CONNECTION_ERROR},
        // Unlisted failures keep libcurl's number (here CURLE_UNSUPPORTED_PROTOCOL) with the customer bit.
        {"not http", loopback, server.Port(), [this] { server.Script(ScriptedReply::Raw("\x01garbage\r\n\r\n")); },
         0x20000001},
        {"bad url", u"bad host", 80, [] {}, ERROR_WINHTTP_INVALID_URL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        const Exchange exchange = Post(c.server, static_cast<INTERNET_PORT>(c.port));
        EXPECT_FALSE(exchange.sent);
        EXPECT_EQ(exchange.sendError, c.error);
        // Lifts the short bound again, or it would also apply to the cases that follow.
        port::HttpTimeoutHook::Disarm();
    }
}

TEST_F(WinHttp, TransferBrokenOffAfterTheStatusFailsTheReads)
{
    struct Case {
        const char* name;
        ScriptedReply reply;
        DWORD error;
        int transferMs; // only the stall needs a short bound; a loaded machine needs room for the rest
    };
    // Every reply starts with a valid status line, so the send succeeds and the error has to wait
    // for the reads. The first body is 2 MiB, meant to exceed the limit on a reply.
    const std::vector<Case> cases = {
        {"above the reply limit", ScriptedReply::Answer(200, std::string(2 << 20, 'x')),
         ERROR_WINHTTP_RESPONSE_DRAIN_OVERFLOW, 20000},
        {"stalled body", ScriptedReply::Stall("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nfirst"),
         ERROR_WINHTTP_TIMEOUT, 300},
        {"header without a colon", ScriptedReply::Raw("HTTP/1.1 200 OK\r\nno colon\r\n\r\n"),
         ERROR_WINHTTP_INVALID_SERVER_RESPONSE, 20000},
        {"broken chunk", ScriptedReply::Raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n"),
         ERROR_WINHTTP_CONNECTION_ERROR, 20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        port::HttpTimeoutHook::Arm(5000, c.transferMs);
        server.Script(c.reply);
        const Exchange exchange = Post(loopback, static_cast<INTERNET_PORT>(server.Port()));
        EXPECT_TRUE(exchange.sent);
        EXPECT_EQ(exchange.status, 200);
        EXPECT_EQ(exchange.readError, c.error);
        // How much arrives before the break is not fixed, so the partial reply is only bounded and
        // not compared.
        EXPECT_LE(exchange.reply.size(), port::maximumReplySize);
    }
}

TEST_F(WinHttp, RedirectIsAStatusNotFollowed)
{
    // The empty body has a stated length, so the reply is complete without the server closing the
    // connection.
    server.Script(ScriptedReply::Raw("HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\nContent-Length: 0\r\n\r\n"));
    const Exchange exchange = Post(loopback, static_cast<INTERNET_PORT>(server.Port()));
    EXPECT_EQ(exchange.status, 302);
    // Following the Location would have produced a second request here.
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(WinHttp, EnvironmentProxiesAreIgnored)
{
    // Nothing listens on this port, so a request that went through the proxy would fail to connect
    // and sent would be false.
    ClosedLoopbackPort proxy;
    const std::string proxyUrl = "http://" + proxy.Host();
    // The session is already open by now, so this covers variables that would be picked up when
    // the request is made. libcurl reads http_proxy in lower case, and ALL_PROXY as the fallback
    // for any scheme.
    setenv("http_proxy", proxyUrl.c_str(), 1);
    setenv("ALL_PROXY", proxyUrl.c_str(), 1);
    const Exchange exchange = Post(loopback, static_cast<INTERNET_PORT>(server.Port()));
    // Unset before the checks, so that later tests do not inherit a dead proxy.
    unsetenv("http_proxy");
    unsetenv("ALL_PROXY");
    EXPECT_TRUE(exchange.sent) << exchange.sendError;
    EXPECT_EQ(server.Requests().size(), 1u);
}

struct Notification {
    DWORD_PTR context;
    DWORD status;
};
// Global because the callback is a plain function with no state of its own, and because handles
// can still report their closing while a test is being torn down.
std::vector<Notification> notifications;

// Keeps just the two values that are compared; the data pointer is valid only during the callback,
// so it must not be stored.
void RecordNotification(HINTERNET, DWORD_PTR context, DWORD status, void*, DWORD)
{
    notifications.push_back({context, status});
}

TEST_F(WinHttp, StatusCallbackIsHandedDownWithTheRequestContext)
{
    notifications.clear();
    // Set on the session before connecting, since handles take the callback over when they are
    // made. The return value is the callback that was there before, so null the first time.
    EXPECT_EQ(WinHttpSetStatusCallback(session.get(), RecordNotification, WINHTTP_CALLBACK_FLAG_ALL_NOTIFICATIONS, 0),
              nullptr);
    const Handle request = OpenRequest(loopback, static_cast<INTERNET_PORT>(server.Port()));
    // The context, 42, is given with the send. The creation notice checked below comes earlier, so
    // its context is not compared.
    ASSERT_TRUE(WinHttpSendRequest(request.get(), nullptr, 0, nullptr, 0, 0, 42));
    ASSERT_FALSE(notifications.empty());
    EXPECT_EQ(notifications.front().status, WINHTTP_CALLBACK_STATUS_HANDLE_CREATED);
    // Searches the list, because other notifications may come before and after the connect.
    const bool connected = std::any_of(notifications.begin(), notifications.end(), [](const Notification& n) {
        return n.status == WINHTTP_CALLBACK_STATUS_CONNECTED_TO_SERVER && n.context == 42;
    });
    EXPECT_TRUE(connected);

    // Removed from the session: handles made afterwards report nothing.
    EXPECT_EQ(WinHttpSetStatusCallback(session.get(), nullptr, WINHTTP_CALLBACK_FLAG_ALL_NOTIFICATIONS, 0),
              RecordNotification);
    // This replaces the connection, and the old one still has the callback it was made with.
    const Handle quiet = OpenRequest(loopback, static_cast<INTERNET_PORT>(server.Port()));
    notifications.clear(); // the old connection reported its closing
    ASSERT_TRUE(WinHttpSendRequest(quiet.get(), nullptr, 0, nullptr, 0, 0, 0));
    EXPECT_TRUE(notifications.empty());
}

TEST_F(WinHttp, CallsOutOfOrderFailWithoutSending)
{
    const Handle request = OpenRequest(loopback, static_cast<INTERNET_PORT>(server.Port()));
    DWORD value = 0;
    EXPECT_FALSE(WinHttpReceiveResponse(request.get(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
    EXPECT_FALSE(WinHttpQueryDataAvailable(request.get(), &value));
    EXPECT_EQ(GetLastError(), ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
    // Here the handle is valid but of the wrong kind, a connection where a request is needed,
    // which is a different error from a request in the wrong state.
    EXPECT_FALSE(WinHttpQueryHeaders(connection.get(), WINHTTP_QUERY_STATUS_CODE, nullptr, nullptr, &value, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_WINHTTP_INCORRECT_HANDLE_TYPE);
    EXPECT_EQ(WinHttpConnect(session.get(), u"", 80, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(WinHttpCloseHandle(nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // None of the refused calls above may have reached the server.
    EXPECT_TRUE(server.Requests().empty());

    ASSERT_TRUE(WinHttpSendRequest(request.get(), nullptr, 0, nullptr, 0, 0, 0));
    // A request can be sent once; the repeat fails by its state, and the server's count stays at
    // one.
    EXPECT_FALSE(WinHttpSendRequest(request.get(), nullptr, 0, nullptr, 0, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
    EXPECT_EQ(server.Requests().size(), 1u);
}

} // namespace
