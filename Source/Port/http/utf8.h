#pragma once
// UTF-16 text of the HTTP calls as the UTF-8 bytes libcurl takes.
#include <cstddef>
#include <string>

namespace port::http {

// count units, or up to the zero unit when count is npos; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(const char16_t* text, std::size_t count = std::string::npos);

} // namespace port::http
