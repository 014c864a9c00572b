#pragma once
// The callback a load job uses when its caller gave none: it only collects the texts.
#include "Strevan/Common/narrowstring.h"
#include "Strevan/Resources/iloadcallback.h"

class DefaultCallback : public ILoadCallback {
public:
    int errorCount = 0;
    NarrowString errorText; // one line per error
    int warningCount = 0;
    NarrowString warningText; // one line per warning

    void OnProgress(int, const char*) override {}
    void OnError(const char* text) override;
    void OnWarning(const char* text) override;
};
