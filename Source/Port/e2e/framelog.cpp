/*
 * Gathers pieces of text in pending_ until a line end arrives, then writes the line behind its
 * frame number; the clock is held by reference and must outlive the log.
 */
#include "Port/e2e/framelog.h"

#include "Port/e2e/frameclock.h"

namespace port::e2e {

std::unique_ptr<FrameLog> FrameLog::Open(const char* path, const FrameClock& clock)
{
    std::FILE* file = std::fopen(path, "w");
    return file ? std::unique_ptr<FrameLog>(new FrameLog(file, clock)) : nullptr;
}

FrameLog::FrameLog(std::FILE* file, const FrameClock& clock) : file_(file), clock_(clock) {}

FrameLog::~FrameLog()
{
    if (!pending_.empty())
        Append("\n");
    std::fclose(file_);
}

void FrameLog::Write(std::string_view text)
{
    // Held over the whole text, so that the lines of one call are not mixed with another thread's.
    const std::lock_guard lock(mutex_);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
        Append(text.substr(0, length));
        text.remove_prefix(length);
    }
}

// A piece of one line, its end included when it has one.
void FrameLog::Append(std::string_view piece)
{
    if (pending_.empty()) {
        const int frame = clock_.Frame();
        pending_ = (frame < 0 ? std::string("-") : std::to_string(frame)) + ' ';
    }
    pending_ += piece;
    if (pending_.back() != '\n')
        return;
    std::fwrite(pending_.data(), 1, pending_.size(), file_);
    // Flushed at each line end, so that finished lines have left the process's buffer if it dies.
    std::fflush(file_);
    pending_.clear();
}

} // namespace port::e2e
