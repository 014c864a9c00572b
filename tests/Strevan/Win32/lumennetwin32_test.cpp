/*
 * Runs the upload client against a loopback HTTP server and compares what the server received and
 * what the client's request records hold. A crash report has ended by the time its call returns,
 * so its record is read at once. Level statistics run on threads, and their handles must be waited
 * for before the records are read. The server is scripted before an upload, since the script
 * decides the answer the client then parses into state, result, status and reply.
 */
#include "Strevan/Win32/lumennetwin32.h"

#include "Port/w32/threads.h"
#include "support/loopbackhttpserver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using testing::ElementsAre;

namespace {

const std::string errorSeven = "<LWN><ERROR_CODE val=\"7\"/></LWN>";

struct Outcome {
    int state;
    int result;
    int status;
    std::string reply;
};

// The reply is copied by its size rather than as a C string, so zero bytes inside it survive.
Outcome OutcomeOf(const LumenNetRequest& record)
{
    return {record.state, record.result, record.status,
            std::string(record.reply->Bytes(), static_cast<std::size_t>(record.reply->GetSize()))};
}

// Needs at least one record. The last record is the newest only while uploads append; one that
// reuses an earlier record, as the third level upload below does, is not found here.
const LumenNetRequest& LastRecord(const LumenNetWin32& client)
{
    return client.requests[client.requests.count - 1];
}

// Short timeouts for the cases that wait for a silent server.
struct ShortTimeouts {
    explicit ShortTimeouts(bool on)
    {
        if (on)
            port::HttpTimeoutHook::Arm(1000, 300);
    }
    ~ShortTimeouts() { port::HttpTimeoutHook::Disarm(); }
};

TEST(LumenNetWin32, CrashReportIsAFormPostOfTheBodyAndAZero)
{
    LoopbackHttpServer server;
    LumenNetWin32 client(server.Host().c_str(), "QuillfireExceptionWindow", 1);
    ASSERT_EQ(client.UploadCrashReport("0123456789", 10), 0);

    const Outcome outcome = OutcomeOf(LastRecord(client));
    EXPECT_EQ(outcome.state, 0);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.status, 200);
    EXPECT_EQ(LastRecord(client).type, lumenNetCrashReport);
    ASSERT_EQ(server.Requests().size(), 1u);
    const RecordedRequest request = server.Requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/crashreport/crashreport.php");
    EXPECT_EQ(request.version, "HTTP/1.1");
    // The explicit length 11 keeps the closing zero in the expected body: 10 bytes given, one
    // added. Without it the string would stop at the zero.
    EXPECT_EQ(request.body, std::string("0123456789\0", 11));
    EXPECT_THAT(request.HeaderNames(),
                ElementsAre("Host", "User-Agent", "Pragma", "Accept", "Content-Type", "Content-Length"));
    EXPECT_EQ(*request.Header("User-Agent"), "lumennet/1.0");
    EXPECT_EQ(*request.Header("Pragma"), "no-cache");
    EXPECT_EQ(*request.Header("Accept"), "*/*");
    EXPECT_EQ(*request.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.Header("Expect"), nullptr);
}

TEST(LumenNetWin32, RecordTellsHowTheRequestEnded)
{
    ClosedLoopbackPort closedPort;
    // 2 << 20 is 2 MiB, twice the limit that the case below names.
    const std::string bigReply(2 << 20, 'x');
    // The values index the hosts array in the loop, so both must keep the same order: server is 0
    // and none, the empty host, is 3.
    enum class Target { server, closedPort, unknownName, none };
    struct Case {
        const char* name;
        Target target;
        ScriptedReply reply;
        Outcome expected;
        bool shortTimeouts = false;
    };
    // Expected values read state, result, status, reply. A 404 leaves state 0 but result -1 and
    // drops the body, while a reply that stalls after its header keeps status 200 beside result
    // 102.
    const std::vector<Case> cases = {
        {"error code", Target::server, ScriptedReply::Answer(200, errorSeven), {-1, 7, 200, errorSeven}},
        {"no error code", Target::server, ScriptedReply::Answer(200, "<LWN><OK/></LWN>"),
         {0, 0, 200, "<LWN><OK/></LWN>"}},
        {"error code under another root", Target::server,
         ScriptedReply::Answer(200, "<XYZ><ERROR_CODE val=\"7\"/></XYZ>"), {0, 0, 200, "<XYZ><ERROR_CODE val=\"7\"/></XYZ>"}},
        {"empty reply", Target::server, ScriptedReply::Answer(200), {0, 0, 200, ""}},
        {"not found", Target::server, ScriptedReply::Answer(404, errorSeven), {0, -1, 404, ""}},
        {"reply above 1 MiB", Target::server, ScriptedReply::Answer(200, bigReply), {-1, -1, 200, ""}},
        {"closed port", Target::closedPort, {}, {-1, 100, 0, ""}},
        {"unknown name", Target::unknownName, {}, {-1, 101, 0, ""}},
        {"no answer", Target::server, ScriptedReply::Stall(), {-1, 102, 0, ""}, true},
        {"stalled reply", Target::server,
         ScriptedReply::Stall("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n<LWN>"), {-1, 102, 200, ""}, true},
        {"no host", Target::none, {}, {-1, -1, 0, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case keeps scripts and recorded requests from running over into
        // the next.
        LoopbackHttpServer server;
        server.Script(c.reply);
        const std::string hosts[] = {server.Host(), closedPort.Host(), "orvendel.invalid", ""};
        // Declared before the client, so the timeouts are armed when it is built and disarmed
        // after it is destroyed.
        const ShortTimeouts timeouts(c.shortTimeouts);
        LumenNetWin32 client(hosts[static_cast<int>(c.target)].c_str(), "QuillfireExceptionWindow", 1);
        // The call returns 0 even when the request fails or there is no host; the failure shows in
        // the record alone.
        ASSERT_EQ(client.UploadCrashReport("report", 6), 0);

        const Outcome outcome = OutcomeOf(LastRecord(client));
        EXPECT_EQ(outcome.state, c.expected.state);
        EXPECT_EQ(outcome.result, c.expected.result);
        EXPECT_EQ(outcome.status, c.expected.status);
        // A plain comparison keeps a reply of up to 2 MiB out of the failure message.
        EXPECT_TRUE(outcome.reply == c.expected.reply) << outcome.reply.size() << " bytes";
        if (c.target != Target::server) {
            EXPECT_TRUE(server.Requests().empty());
        }
    }
}

TEST(LumenNetWin32, DamagedRepliesGiveNothingOrTheCode)
{
    std::vector<std::string> replies;
    // Takes each proper prefix of the reply, from the empty one up to all but its last character.
    for (std::size_t length = 0; length < errorSeven.size(); ++length)
        replies.push_back(errorSeven.substr(0, length));
    // The fixed seed gives the same replies on every run, so a failure can be repeated.
    std::mt19937 random(20110913);
    for (int i = 0; i < 20; ++i) {
        std::string bytes(random() % 3000, 0);
        // Odd rounds use arbitrary bytes; even rounds draw from 28 characters of the reply format,
        // which come closer to passing as markup.
        for (char& byte : bytes)
            byte = static_cast<char>(i % 2 ? random() : "<>/=\"'&#;LWN ERROR_CODE val7"[random() % 28]);
        replies.push_back(bytes);
    }
    // 100000 unclosed elements would exhaust the stack of a parser that recurses without a limit.
    // The error code is placed once below them and once before them.
    std::string deep = "<LWN>";
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    replies.push_back(deep + "<ERROR_CODE val=\"7\"/>");
    replies.push_back("<LWN><ERROR_CODE val=\"7\"/>" + deep);

    LoopbackHttpServer server;
    LumenNetWin32 client(server.Host().c_str(), "QuillfireExceptionWindow", 1);
    for (const std::string& reply : replies) {
        server.Script(ScriptedReply::Answer(200, reply));
        ASSERT_EQ(client.UploadCrashReport("r", 1), 0);
        const Outcome outcome = OutcomeOf(LastRecord(client));
        // A "val" cut short reads as 0, but still marks the request failed.
        const bool nothing = outcome.state == 0 && outcome.result == 0;
        const bool code = outcome.state == -1 && (outcome.result == 7 || outcome.result == 0);
        EXPECT_TRUE(nothing || code) << outcome.state << " " << outcome.result << " for " << reply.substr(0, 60);
    }
}

TEST(LumenNetWin32, AsynchronousUploadsRunOneAtATimeAndFreeTheirRecords)
{
    LoopbackHttpServer server;
    for (int i = 0; i < 3; ++i) {
        ScriptedReply slow = ScriptedReply::Answer(200, "<LWN/>");
        // The delay holds the first answer back long enough that a second request sent in parallel
        // would be logged before it.
        slow.delay = 100ms;
        server.Script(slow);
    }
    {
        LumenNetWin32 client(server.Host().c_str(), "Levels", 1);
        ASSERT_EQ(client.UploadLevelStats("level=1", 7), 0);
        ASSERT_EQ(client.UploadLevelStats("level=2", 7), 0);
        ASSERT_EQ(client.requests.count, 2);
        for (int i = 0; i < 2; ++i) {
            // The thread must have ended before its record is read, or state and result might not
            // be final.
            ASSERT_EQ(WaitForSingleObject(client.requests[i].thread, 10000), WAIT_OBJECT_0);
            EXPECT_EQ(client.requests[i].type, lumenNetLevelStats);
            EXPECT_EQ(client.requests[i].state, 0);
            EXPECT_EQ(client.requests[i].result, 0);
        }
        EXPECT_THAT(server.Events(), ElementsAre("request 1", "answer 1", "request 2", "answer 2"));
        for (const RecordedRequest& request : server.Requests())
            EXPECT_EQ(request.path, "/lwpreview/lwlevelstat.php");

        // Both threads have ended: the next upload takes the first record again.
        const LumenNetRequest* first = &client.requests[0];
        ASSERT_EQ(client.UploadLevelStats("level=3", 7), 0);
        EXPECT_EQ(client.requests.count, 2);
        EXPECT_NE(first->thread, nullptr);
    }
    // The destructor waited for the third request.
    EXPECT_EQ(server.Events().size(), 6u);
    EXPECT_EQ(server.Requests()[2].body, std::string("level=3\0", 8));
}

} // namespace
