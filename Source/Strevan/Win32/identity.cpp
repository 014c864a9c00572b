/*
 * Holds the program's identifying texts in fixed buffers that start out empty. The getters return
 * pointers to these buffers, so a later set changes the text a caller already holds.
 */
#include "Strevan/Win32/identity.h"

#include <cstring>

namespace {

constexpr int identityCapacity = 128;

char applicationName[identityCapacity];
char exeName[identityCapacity];
char supportEmail[identityCapacity];

void StoreIdentity(char (&buffer)[identityCapacity], const char* text)
{
    // The search stops at 128 bytes, so 127 characters and their terminator just fit.
    const void* terminator = text ? std::memchr(text, 0, identityCapacity) : nullptr;
    if (!terminator) {
        buffer[0] = 0;
        return;
    }
    // The added 1 copies the terminator too.
    std::memcpy(buffer, text, static_cast<const char*>(terminator) - text + 1);
}

} // namespace

void SetApplicationName(const char* name) { StoreIdentity(applicationName, name); }
void SetExeName(const char* name) { StoreIdentity(exeName, name); }
void SetSupportEmail(const char* email) { StoreIdentity(supportEmail, email); }

const char* GetApplicationName() { return applicationName; }
const char* GetExeName() { return exeName; }
const char* GetSupportEmail() { return supportEmail; }

const char* GetVersionText() { return "11.09.13.200"; }
