// Compiled into every test program.
#include <dlfcn.h>
#include <initializer_list>

// SDL loads EGL and Mesa's driver for each OpenGL window and unloads them with the last
// one. The leak check then cannot name their frames for its suppressions, and what only
// the driver's own data held shows as lost. Every test program keeps them loaded from its
// start until exit.
namespace {
const bool glDriverKeptLoaded = [] {
    for (const char* library : {"libEGL.so.1", "libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(library, RTLD_NOW | RTLD_NODELETE);
    return true;
}();
}
