// Replies of the maker's web service: the input is sent back, as it stands, for a
// request the client posts to a server on the loopback address, and goes through the
// HTTP layer (status line, headers, body and its limit) and the client's reading of
// the XML reply.
#include "fuzztarget.h"

#include "Port/http/winhttp.h"
#include "Strevan/Win32/lumennetwin32.h"
#include "support/loopbackhttpserver.h"

#include <string>

FUZZ_TARGET(http)
{
    static LoopbackHttpServer server;
    static const std::string host = server.Host();
    port::HttpTimeoutHook::Arm(2000, 2000);
    server.Script(ScriptedReply::Raw(std::string(reinterpret_cast<const char*>(input.data()), input.size())));
    LumenNetWin32 client(host.c_str(), "fuzz", 1);
    client.UploadCrashReport("report", 6);
    port::HttpTimeoutHook::Disarm();
}
