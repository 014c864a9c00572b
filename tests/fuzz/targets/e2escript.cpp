// The end-to-end driver's scripts of input events, through the reader's public entry.
#include "fuzztarget.h"

#include "Port/e2e/script.h"

#include <string>
#include <vector>

FUZZ_TARGET(e2escript)
{
    const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
    std::vector<port::e2e::ScriptEvent> events;
    std::string error;
    if (!port::e2e::Script::Parse(text, "fuzz", events, error))
        return;
    for (const port::e2e::ScriptEvent& event : events)
        port::e2e::Script::Describe(event);
}
