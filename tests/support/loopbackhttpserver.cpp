/*
 * Runs an accept thread that gives each connection a thread of its own, where one request is read,
 * stored and answered with the next scripted reply. Tests queue replies and read the records from
 * their own threads, so the script, requests and events are shared under one mutex. A pipe carries
 * the order to stop: its read end is in the polls of the loops, and its single byte is never read,
 * so it stays readable and wakes all of them. The destructor writes that byte, then joins the
 * threads before it closes the descriptors they use.
 */
#include "support/loopbackhttpserver.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <strings.h>

namespace {

// Binds a TCP socket to 127.0.0.1 on a port the system picks; returns the port.
int BindLoopback(int socketHandle)
{
    // The port stays zero, which asks the system to choose one; getsockname then overwrites the
    // address with the choice.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(socketHandle, reinterpret_cast<sockaddr*>(&address), length) != 0
        || getsockname(socketHandle, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot bind a loopback socket");
    return ntohs(address.sin_port);
}

std::string LoopbackHost(int port) { return "127.0.0.1:" + std::to_string(port); }

const char* ReasonFor(int status)
{
    switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// Splits "Name: value" lines after the request line; false when the head is not HTTP.
bool ParseHead(std::string_view head, RecordedRequest& request)
{
    std::size_t lineEnd = head.find("\r\n");
    const std::string_view requestLine = head.substr(0, lineEnd);
    const std::size_t firstSpace = requestLine.find(' ');
    const std::size_t lastSpace = requestLine.rfind(' ');
    // Equal positions mean a single space, as in "GET /", so the version is missing.
    if (firstSpace == std::string_view::npos || firstSpace == lastSpace)
        return false;
    request.method = requestLine.substr(0, firstSpace);
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is 2 characters from position
    // 4.
    request.path = requestLine.substr(firstSpace + 1, lastSpace - firstSpace - 1);
    request.version = requestLine.substr(lastSpace + 1);
    while (lineEnd != std::string_view::npos) {
        const std::size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        // The last header has no line break after it: lineEnd is then npos, the oversized count is
        // cut to the end of the head, and the loop stops after this line.
        const std::string_view line = head.substr(start, lineEnd - start);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        std::string_view value = line.substr(colon + 1);
        // An empty or all-blank value gives npos, which min turns into the value's size, leaving
        // an empty string.
        value.remove_prefix(std::min(value.find_first_not_of(' '), value.size()));
        request.headers.emplace_back(line.substr(0, colon), value);
    }
    return true;
}

} // namespace

const std::string* RecordedRequest::Header(std::string_view name) const
{
    for (const auto& [headerName, value] : headers) {
        // Sizes are compared first because strncasecmp looks at no more than the given length and
        // would accept a mere prefix.
        if (headerName.size() == name.size() && strncasecmp(headerName.data(), name.data(), name.size()) == 0)
            return &value;
    }
    return nullptr;
}

std::vector<std::string> RecordedRequest::HeaderNames() const
{
    std::vector<std::string> names;
    for (const auto& header : headers)
        names.push_back(header.first);
    return names;
}

ScriptedReply ScriptedReply::Answer(int status, std::string body)
{
    return ScriptedReply{Kind::answer, status, std::move(body), {}};
}

ScriptedReply ScriptedReply::Raw(std::string bytes) { return ScriptedReply{Kind::raw, 0, std::move(bytes), {}}; }
ScriptedReply ScriptedReply::Stall(std::string bytesFirst)
{
    return ScriptedReply{Kind::stall, 0, std::move(bytesFirst), {}};
}
ScriptedReply ScriptedReply::Close() { return ScriptedReply{Kind::close, 0, {}, {}}; }

LoopbackHttpServer::LoopbackHttpServer()
{
    listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0 || pipe2(stopPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make the loopback server's sockets");
    port = BindLoopback(listener);
    if (listen(listener, 16) != 0)
        throw std::runtime_error("cannot listen on the loopback port");
    // Started last, when the socket already listens and the members declared after the thread are
    // constructed.
    acceptThread = std::thread([this] { AcceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    const char stop = 1;
    (void)!write(stopPipe[1], &stop, 1);
    // The accept thread must end first: it appends to connectionThreads, which the loop below
    // walks without a lock.
    acceptThread.join();
    for (std::thread& thread : connectionThreads)
        thread.join();
    close(listener);
    close(stopPipe[0]);
    close(stopPipe[1]);
}

std::string LoopbackHttpServer::Host() const { return LoopbackHost(port); }

void LoopbackHttpServer::Script(ScriptedReply reply)
{
    std::lock_guard guard(lock);
    script.push_back(std::move(reply));
}

std::vector<RecordedRequest> LoopbackHttpServer::Requests() const
{
    std::lock_guard guard(lock);
    return requests;
}

bool LoopbackHttpServer::WaitForRequests(std::size_t count, std::chrono::milliseconds limit) const
{
    std::unique_lock guard(lock);
    // The count is tested before any waiting, so requests that came earlier satisfy it at once;
    // false means the limit passed.
    return arrived.wait_for(guard, limit, [&] { return requests.size() >= count; });
}

std::vector<std::string> LoopbackHttpServer::Events() const
{
    std::lock_guard guard(lock);
    return events;
}

void LoopbackHttpServer::RecordEvent(std::string event)
{
    std::lock_guard guard(lock);
    events.push_back(std::move(event));
}

void LoopbackHttpServer::AcceptLoop()
{
    for (;;) {
        // revents start at zero, so an interrupted poll passes both checks below and simply polls
        // again.
        pollfd watched[2] = {{listener, POLLIN, 0}, {stopPipe[0], POLLIN, 0}};
        if (poll(watched, 2, -1) < 0 && errno != EINTR)
            return;
        if (watched[1].revents)
            return;
        if (watched[0].revents & POLLIN) {
            const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection >= 0)
                connectionThreads.emplace_back([this, connection] { Serve(connection); });
        }
    }
}

bool LoopbackHttpServer::WaitUntilStopped(std::chrono::milliseconds limit)
{
    pollfd stop{stopPipe[0], POLLIN, 0};
    // Doubles as the reply's delay: it sleeps for the limit unless the stop byte comes first, and
    // a limit of 0 returns at once.
    return poll(&stop, 1, static_cast<int>(limit.count())) > 0;
}

bool LoopbackHttpServer::SendAll(int connection, std::string_view bytes)
{
    while (!bytes.empty()) {
        pollfd watched[2] = {{connection, POLLOUT, 0}, {stopPipe[0], POLLIN, 0}};
        if (poll(watched, 2, -1) < 0 || watched[1].revents)
            return false;
        // MSG_NOSIGNAL turns a vanished client into an error return; SIGPIPE would otherwise end
        // the whole test program.
        const ssize_t sent = send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

void LoopbackHttpServer::Serve(int connection)
{
    // Read the head, then as many body bytes as Content-Length names.
    std::string received;
    std::size_t headEnd = std::string::npos;
    std::size_t wanted = std::string::npos;
    RecordedRequest request;
    char buffer[16384];
    while (wanted == std::string::npos || received.size() < wanted) {
        pollfd watched[2] = {{connection, POLLIN, 0}, {stopPipe[0], POLLIN, 0}};
        if (poll(watched, 2, -1) < 0 || watched[1].revents)
            break;
        const ssize_t count = recv(connection, buffer, sizeof buffer, 0);
        if (count <= 0)
            break;
        received.append(buffer, static_cast<std::size_t>(count));
        // The search covers all bytes so far, since the blank line may be split between two reads.
        if (headEnd == std::string::npos && (headEnd = received.find("\r\n\r\n")) != std::string::npos) {
            if (!ParseHead(std::string_view(received).substr(0, headEnd), request))
                break;
            const std::string* length = request.Header("Content-Length");
            // The total to read, counted from the first byte: a head of 40 bytes and a length of 5
            // give 40 + 4 + 5 = 49. Without the header the request ends at the blank line.
            wanted = headEnd + 4 + (length ? std::strtoul(length->c_str(), nullptr, 10) : 0);
        }
    }
    // ParseHead leaves the method empty when it fails, so such a connection is dropped unrecorded
    // and uses up no scripted reply.
    if (headEnd == std::string::npos || request.method.empty()) {
        close(connection);
        return;
    }
    request.body = received.substr(headEnd + 4);

    ScriptedReply reply = ScriptedReply::Answer(200);
    std::size_t number = 0;
    {
        // Taking the reply, storing the request and numbering it under one lock keeps them matched
        // when connections overlap: request 2 gets the second reply.
        std::lock_guard guard(lock);
        if (!script.empty()) {
            reply = std::move(script.front());
            script.pop_front();
        }
        requests.push_back(std::move(request));
        number = requests.size();
        events.push_back("request " + std::to_string(number));
    }
    arrived.notify_all();

    // The delay runs without the lock, so other connections go on meanwhile; a stop skips the
    // reply.
    if (!WaitUntilStopped(reply.delay)) {
        switch (reply.kind) {
        case ScriptedReply::Kind::answer: {
            const std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + ReasonFor(reply.status)
                + "\r\nContent-Length: " + std::to_string(reply.text.size()) + "\r\nConnection: close\r\n\r\n";
            // Recorded before sending, so a test that has the reply in hand also finds the event.
            RecordEvent("answer " + std::to_string(number));
            if (SendAll(connection, head))
                SendAll(connection, reply.text);
            break;
        }
        case ScriptedReply::Kind::raw:
            RecordEvent("answer " + std::to_string(number));
            SendAll(connection, reply.text);
            break;
        case ScriptedReply::Kind::stall:
            if (!reply.text.empty())
                RecordEvent("answer " + std::to_string(number));
            if (!SendAll(connection, reply.text))
                break;
            // Hold the connection until the client gives up or the server ends.
            for (;;) {
                pollfd watched[2] = {{connection, POLLIN, 0}, {stopPipe[0], POLLIN, 0}};
                // Whatever the client still sends is discarded; a result of 0 means it has closed
                // its side.
                if (poll(watched, 2, -1) < 0 || watched[1].revents || recv(connection, buffer, sizeof buffer, 0) <= 0)
                    break;
            }
            break;
        case ScriptedReply::Kind::close:
            break;
        }
    }
    shutdown(connection, SHUT_WR);
    close(connection);
}

ClosedLoopbackPort::ClosedLoopbackPort()
{
    socketHandle = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socketHandle < 0)
        throw std::runtime_error("cannot make a socket");
    port = BindLoopback(socketHandle);
}

// The port is held only until here; afterwards another socket may take it and accept connections.
ClosedLoopbackPort::~ClosedLoopbackPort() { close(socketHandle); }

std::string ClosedLoopbackPort::Host() const { return LoopbackHost(port); }
