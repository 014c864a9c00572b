/*
 * Holds the one shared set of sinks, created empty on first use.
 */
#include "Strevan/Win32/inputsink.h"

InputSinks& InputSinks::Current()
{
    static InputSinks sinks;
    return sinks;
}
