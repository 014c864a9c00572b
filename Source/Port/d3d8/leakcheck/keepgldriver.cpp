// Linked into every test program, and into the game program where the leak check runs.
#include <dlfcn.h>
#include <initializer_list>

// SDL loads EGL and Mesa's driver for each OpenGL window and unloads them with the last
// one. What the driver's own data still held then shows as lost, with no frame the leak
// check could name. The program keeps them loaded from its start until exit, and with them
// the data that holds those blocks.
namespace {
const bool glDriverKeptLoaded = [] {
    for (const char* library : {"libEGL.so.1", "libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(library, RTLD_NOW | RTLD_NODELETE);
    return true;
}();
}
