/*
 * Stores the host and client identity that posted requests carry.
 */
#include "Strevan/Win32/lumennet.h"

LumenNet::LumenNet(const char* hostName, const char* name, int number)
    : host(hostName), clientName(name), clientNumber(number)
{
}
