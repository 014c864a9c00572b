#pragma once
// A log of a driven run: every line begins with the number of the frame it was written
// in ("-" before the first frame) and a blank. Text arrives in pieces from any thread; a
// line is written when its end arrives, numbered by the frame its first piece came in.
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace port::e2e {

class FrameClock;

class FrameLog {
public:
    // Null when the file cannot be made.
    static std::unique_ptr<FrameLog> Open(const char* path, const FrameClock& clock);
    // Writes what is left of an unfinished line.
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    void Write(std::string_view text);

private:
    FrameLog(std::FILE* file, const FrameClock& clock);
    void Append(std::string_view piece);

    std::mutex mutex_;
    std::FILE* file_;
    const FrameClock& clock_;
    std::string pending_; // the unfinished line, its number in front
};

} // namespace port::e2e
