// Linked into every test program, and into the game program where the leak check runs.
#include "Port/d3d8/leakcheck/keepgldriver.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

// SDL loads EGL and Mesa's driver for each OpenGL window and unloads them with the last
// one. What the driver's own data still held then shows as lost, with no frame the leak
// check could name. The program keeps them loaded from its start until exit, and with them
// the data that holds those blocks.
namespace port::leakcheck {

namespace {

constexpr const char* softwareDriver = "swrast_dri.so"; // llvmpipe, which the headless runs use

void SayNotKept(const char* library, const std::string& why)
{
    std::fprintf(stderr, "%s is not kept loaded until exit (%s): leak reports may show its blocks without frames\n",
                 library, why.c_str());
}

void* KeepLoaded(const char* path) { return dlopen(path, RTLD_NOW | RTLD_NODELETE); }

// The library by the name the loader finds it by; null, and a line that says why, when
// it cannot be loaded.
void* KeepNamedLibrary(const char* library)
{
    void* loaded = KeepLoaded(library);
    if (!loaded)
        SayNotKept(library, dlerror());
    return loaded;
}

// The folder the library was loaded from; empty for none.
std::string LibraryFolder(void* library)
{
    char folder[PATH_MAX];
    return library && dlinfo(library, RTLD_DI_ORIGIN, folder) == 0 ? folder : "";
}

// The colon-separated folders that Mesa searches for its driver; empty when unknown.
std::string DriverFolders(const char* driversPath, const std::string& mesaFolder)
{
    if (driversPath && *driversPath)
        return driversPath;
    return mesaFolder.empty() ? "" : mesaFolder + "/dri";
}

} // namespace

std::string FindGlDriver(const char* driverFile, const char* driversPath, const std::string& mesaFolder)
{
    const std::string folders = DriverFolders(driversPath, mesaFolder);
    for (std::size_t start = 0; start < folders.size();) {
        const std::size_t colon = folders.find(':', start);
        const std::size_t end = colon == std::string::npos ? folders.size() : colon;
        const std::string path = folders.substr(start, end - start) + "/" + driverFile;
        if (end > start && access(path.c_str(), F_OK) == 0)
            return path;
        start = end + 1;
    }
    return "";
}

bool KeepGlDriverLoaded(const char* driverFile, const char* driversPath, const std::string& mesaFolder)
{
    const std::string path = FindGlDriver(driverFile, driversPath, mesaFolder);
    if (path.empty()) {
        const std::string folders = DriverFolders(driversPath, mesaFolder);
        SayNotKept(driverFile, folders.empty() ? "Mesa's EGL library, beside which it lies, was not loaded"
                                               : "not found in " + folders);
        return false;
    }
    if (!KeepLoaded(path.c_str())) {
        SayNotKept(driverFile, dlerror());
        return false;
    }
    return true;
}

namespace {

const bool glDriverKeptLoaded = [] {
    KeepNamedLibrary("libEGL.so.1");
    void* mesa = KeepNamedLibrary("libEGL_mesa.so.0");
    return KeepGlDriverLoaded(softwareDriver, std::getenv("LIBGL_DRIVERS_PATH"), LibraryFolder(mesa));
}();

} // namespace

} // namespace port::leakcheck
