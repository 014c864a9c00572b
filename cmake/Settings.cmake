# Settings of the build, shared by the game and its tools through one generated header
# (generated/buildsettings.h). Our defaults are here; override with -D on the cmake line.
set(STREVAN_CRASH_REPORT_HOST "" CACHE STRING "Host of the crash-report service, \"name\" or \"name:port\"; empty sends nothing")
set(STREVAN_MAIN_HOST "" CACHE STRING "Host of the main web service, \"name\" or \"name:port\"; empty sends nothing")
set(STREVAN_CLIENT_NUMBER 1 CACHE STRING "Client number of the web-service clients")
set(STREVAN_SUPPORT_EMAIL "" CACHE STRING "Support e-mail address shown in the error and crash windows, unless vendor.xml names one")

# Keys of the media archive. The archive key is never stored plainly: the program keeps
# it enciphered (37 bytes) and deciphers it at start-up with the built-in key, dropping
# that many keystream bytes first. Byte strings are written as hex.
set(STREVAN_BUILTIN_KEY "7081cedb85a2645ec8a0594da99d27e684221272" CACHE STRING "Built-in key, 20 bytes in hex")
set(STREVAN_BUILTIN_KEY_DROP 1536 CACHE STRING "Keystream bytes dropped when the built-in key deciphers the archive key")
set(STREVAN_STORED_ARCHIVE_KEY "f6248658e7a7551bb6cb29a97b32501aa4800d7c7baebec84573a6ecbf3a66870c0a1273f8"
    CACHE STRING "The archive key as the program stores it, enciphered, 37 bytes in hex")

# Keystream bytes dropped before the archive's directory, and before each entry:
# base + packed size % modulus (entries of equal packed size share the count).
set(STREVAN_PACK_DIRECTORY_DROP 1024 CACHE STRING "Keystream bytes dropped before the archive directory")
set(STREVAN_PACK_ENTRY_DROP_BASE 512 CACHE STRING "Fewest keystream bytes dropped before an archive entry")
set(STREVAN_PACK_ENTRY_DROP_MODULUS 509 CACHE STRING "Modulus of the packed size in an entry's drop count")

# Save files: each is keyed with a SHA-1 digest and drops as many keystream bytes as one
# byte of that digest says. The positions of that byte (0-19) for the directory header,
# its records and the profile files. Changing one makes every stored save unreadable.
set(STREVAN_SAVE_HEADER_DROP_BYTE 7 CACHE STRING "Digest byte giving the keystream bytes dropped before a save directory header")
set(STREVAN_SAVE_RECORD_DROP_BYTE 13 CACHE STRING "Digest byte giving the keystream bytes dropped before a save directory record")
set(STREVAN_SAVE_PROFILE_DROP_BYTE 2 CACHE STRING "Digest byte giving the keystream bytes dropped before a profile file")

# "0x12, 0x34, ..." from a hex byte string of the given length.
function(strevan_hex_bytes variable hex bytes)
  string(LENGTH "${hex}" length)
  math(EXPR wanted "${bytes} * 2")
  if(NOT length EQUAL wanted OR NOT hex MATCHES "^[0-9a-fA-F]*$")
    message(FATAL_ERROR "${variable}: expected ${bytes} bytes as ${wanted} hex digits, got \"${hex}\"")
  endif()
  string(REGEX REPLACE "([0-9a-fA-F][0-9a-fA-F])" "0x\\1, " list "${hex}")
  string(REGEX REPLACE ", $" "" list "${list}")
  set(${variable} "${list}" PARENT_SCOPE)
endfunction()

function(strevan_count name minimum)
  if(NOT ${name} MATCHES "^[0-9]+$" OR ${name} LESS ${minimum})
    message(FATAL_ERROR "${name}: expected a whole number of at least ${minimum}, got \"${${name}}\"")
  endif()
endfunction()

function(strevan_digest_position name)
  if(NOT ${name} MATCHES "^[0-9]+$" OR ${name} GREATER 19)
    message(FATAL_ERROR "${name}: expected a byte position of a 20-byte digest (0-19), got \"${${name}}\"")
  endif()
endfunction()

strevan_hex_bytes(STREVAN_BUILTIN_KEY_BYTES "${STREVAN_BUILTIN_KEY}" 20)
strevan_hex_bytes(STREVAN_STORED_ARCHIVE_KEY_BYTES "${STREVAN_STORED_ARCHIVE_KEY}" 37)
strevan_count(STREVAN_BUILTIN_KEY_DROP 0)
strevan_count(STREVAN_PACK_DIRECTORY_DROP 0)
strevan_count(STREVAN_PACK_ENTRY_DROP_BASE 0)
strevan_count(STREVAN_PACK_ENTRY_DROP_MODULUS 1)
strevan_digest_position(STREVAN_SAVE_HEADER_DROP_BYTE)
strevan_digest_position(STREVAN_SAVE_RECORD_DROP_BYTE)
strevan_digest_position(STREVAN_SAVE_PROFILE_DROP_BYTE)

configure_file(${CMAKE_SOURCE_DIR}/cmake/buildsettings.h.in ${CMAKE_BINARY_DIR}/generated/buildsettings.h @ONLY)
