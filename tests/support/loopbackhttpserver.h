#pragma once
// A small HTTP server on 127.0.0.1 (ephemeral port) for the HTTP client tests. It takes
// one request per connection, records it, and answers from a script.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

struct RecordedRequest {
    std::string method;
    std::string path;
    std::string version;
    std::vector<std::pair<std::string, std::string>> headers; // in the order they came
    std::string body;

    // The value of the first header of that name (any case); null when absent.
    const std::string* Header(std::string_view name) const;
    std::vector<std::string> HeaderNames() const;
};

struct ScriptedReply {
    enum class Kind {
        answer, // the status line, Content-Length, "Connection: close", the body
        raw,    // the bytes of `text` as they stand
        stall,  // sends `text`, then nothing more; holds the connection until the client or the server ends
        close,  // closes the connection without a byte
    };
    Kind kind = Kind::answer;
    int status = 200;
    std::string text; // the body of an answer, or the bytes sent as they stand
    std::chrono::milliseconds delay{0}; // before answering

    static ScriptedReply Answer(int status, std::string body = {});
    static ScriptedReply Raw(std::string bytes);
    static ScriptedReply Stall(std::string bytesFirst = {});
    static ScriptedReply Close();
};

class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer(); // ends every connection, also stalled ones
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int Port() const { return port; }
    std::string Host() const; // "127.0.0.1:<port>"

    // Replies are used in the order requests arrive; with none left: 200, empty body.
    void Script(ScriptedReply reply);

    std::vector<RecordedRequest> Requests() const;
    // Waits (at most `limit`) until `count` requests have arrived.
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds limit) const;
    // "request n" once request n has arrived whole, "answer n" just before its reply goes out.
    std::vector<std::string> Events() const;

private:
    void AcceptLoop();
    void Serve(int connection);
    bool WaitUntilStopped(std::chrono::milliseconds limit); // true when stopping
    bool SendAll(int connection, std::string_view bytes);
    void RecordEvent(std::string event);

    int listener = -1;
    int stopPipe[2] = {-1, -1};
    int port = 0;
    std::thread acceptThread;
    std::vector<std::thread> connectionThreads;

    mutable std::mutex lock;
    mutable std::condition_variable arrived;
    std::deque<ScriptedReply> script;
    std::vector<RecordedRequest> requests;
    std::vector<std::string> events;
};

// A port on 127.0.0.1 that refuses connections: bound (so nothing else takes it) but
// never listening.
class ClosedLoopbackPort {
public:
    ClosedLoopbackPort();
    ~ClosedLoopbackPort();
    ClosedLoopbackPort(const ClosedLoopbackPort&) = delete;
    ClosedLoopbackPort& operator=(const ClosedLoopbackPort&) = delete;

    int Port() const { return port; }
    std::string Host() const;

private:
    int socketHandle = -1;
    int port = 0;
};
