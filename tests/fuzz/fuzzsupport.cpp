/*
 * Holds the registered targets and lets a body end early on an expected raise.
 * WithDocumentedRaises stores the messages and installs the hook; on a matching message the hook
 * throws DocumentedRaise, which unwinds the body to the catch there.
 */
#include "fuzztarget.h"

#include "Port/w32/exceptions.h"
#include "Strevan/Common/exception.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace fuzz {
namespace {

// What a documented raise throws back to WithDocumentedRaises.
struct DocumentedRaise {};

// Views only, so the message texts must outlive the body. Being per thread, the list does not
// match raises on a thread the body starts.
thread_local std::vector<std::string_view> documentedRaises;

void EndDocumentedRaise(const EXCEPTION_RECORD& record)
{
    if (record.NumberParameters != 1 || record.ExceptionInformation[0] == 0)
        return;
    const auto* error = reinterpret_cast<const Exception*>(record.ExceptionInformation[0]);
    for (std::string_view message : documentedRaises)
        if (error->message && message == error->message)
            throw DocumentedRaise{};
}

std::vector<RegisteredTarget>& Registry()
{
    // Built on the first call, because targets in other files register during static
    // initialization, whose order across files is not fixed.
    static std::vector<RegisteredTarget> targets;
    return targets;
}

} // namespace

bool RegisterTarget(const char* name, TargetFunction function)
{
    Registry().push_back({name, function});
    return true;
}

const std::vector<RegisteredTarget>& RegisteredTargets() { return Registry(); }

void WithDocumentedRaises(std::initializer_list<std::string_view> documented, const std::function<void()>& body)
{
    documentedRaises = documented;
    port::SetRaiseHook(EndDocumentedRaise);
    try {
        body();
    } catch (const DocumentedRaise&) {
    }
    port::SetRaiseHook(nullptr);
    documentedRaises.clear();
}

void Require(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz target property broken: %s\n", what);
    std::abort();
}

} // namespace fuzz
