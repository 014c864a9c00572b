/*
 * Gathers errors and warnings in two separate texts, ending each message with a newline and
 * counting it.
 */
#include "Strevan/Resources/defaultcallback.h"

namespace {

void AppendLine(NarrowString& target, const char* text)
{
    target.AppendText(text);
    target.AppendText("\n");
}

} // namespace

void DefaultCallback::OnError(const char* text)
{
    AppendLine(errorText, text);
    ++errorCount;
}

void DefaultCallback::OnWarning(const char* text)
{
    AppendLine(warningText, text);
    ++warningCount;
}
