/*
 * Reports a forked child's open handles and leaks, then ends it.
 */
#include "support/childexit.h"

#include "Port/w32/handles.h"

#include <cstdlib>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

void LeaveChild(int status)
{
    // Comes before the leak check, which ends the process on a leak.
    port::ReportOpenHandles();
#ifdef __SANITIZE_ADDRESS__
    __lsan_do_leak_check();
#endif
    std::_Exit(status);
}
