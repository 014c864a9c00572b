#pragma once
// A window of a recording class under SDL's offscreen driver: every message its
// procedure gets is kept, sent or dispatched.
#include "Port/w32/paint.h"
#include "Port/w32/window.h"
#include "Port/w32/windowrecord.h"

#include <gtest/gtest.h>

#include <vector>

union SDL_Event;

struct SeenMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const SeenMessage&) const = default;
};

class WindowTest : public ::testing::Test {
protected:
    static constexpr const char* className = "RecordingWindow";

    void SetUp() override;
    void TearDown() override;

    // Registers the class (with classStyle) and makes a window of it; shown unless told.
    HWND MakeWindow(DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME, bool show = true);
    // Dispatches every waiting message; returns what reached the procedure meanwhile.
    std::vector<SeenMessage> Pump();
    // Pushes the event to SDL and pumps.
    std::vector<SeenMessage> Feed(SDL_Event& event);
    // Keeps the messages of the given numbers only.
    static std::vector<SeenMessage> Only(const std::vector<SeenMessage>& seen, std::vector<UINT> messages);

    static std::vector<SeenMessage> seen;
    std::vector<SeenMessage> seenWhileMade; // what MakeWindow's window got until it returned
    static LRESULT answerToNcCreate;
    static void* creationParameter;

    UINT classStyle = CS_DBLCLKS;
    HWND window = nullptr;

private:
    static LRESULT Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};
