#pragma once
// SDL loads EGL and Mesa's driver for each OpenGL window and unloads them with the last
// one, after which the leak check cannot name their frames for its suppressions. Tests
// that make OpenGL windows call this first: it keeps them loaded until exit.
void KeepGlDriverLoaded();
