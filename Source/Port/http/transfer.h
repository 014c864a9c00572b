#pragma once
// Carries out one request with a libcurl easy handle of its own.
#include "Port/http/handles.h"

#include <string>
#include <vector>

namespace port::http {

// Sends the request with the header lines and body, and keeps the status and the reply
// in it. Returns 0 when a status line arrived, else the WinHTTP error of the failure
// (a failure after the status is kept as the request's read error).
DWORD RunTransfer(Request& request, const std::vector<std::string>& headerLines, const void* body,
                  std::size_t bodySize);

// WinHTTP's error for a libcurl result (a CURLcode); results with no counterpart
// keep their own number with the customer bit set.
DWORD ErrorForCurlResult(int result);

} // namespace port::http
