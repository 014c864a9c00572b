#pragma once
// The game window's class and procedure, and the thread start of the resource loader.
#include "Port/w32/threads.h"
#include "Port/w32/window.h"

// CreateThread with the default security and stack size.
HANDLE StartThread(LPTHREAD_START_ROUTINE start, void* parameter, DWORD creationFlags, DWORD* threadId);

// Registers the class named after the application: CS_NOCLOSE unless styleOptions
// has 0x10; the executable's icon iconId, or the standard one for 0. A failure raises
// 0xE0000002.
void RegisterWindowClass(HINSTANCE instance, DWORD styleOptions, int iconId);

// Hands messages to the window object in the window's user data (IWindow::HandleMessage);
// what it leaves goes to the default procedure.
LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
