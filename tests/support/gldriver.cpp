/*
 * Opens each library once per process, through the static's initialiser; RTLD_NODELETE outlasts
 * every later dlclose, and a failed open is passed over.
 */
#include "support/gldriver.h"

#include <dlfcn.h>
#include <initializer_list>

void KeepGlDriverLoaded()
{
    static const bool loaded = [] {
        for (const char* library : {"libEGL.so.1", "libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(library, RTLD_NOW | RTLD_NODELETE);
        return true;
    }();
    (void)loaded;
}
