# Settings of the build, shared by the game and its tools through one generated header
# (generated/buildsettings.h). Our defaults are here; override with -D on the cmake line.
set(STREVAN_CRASH_REPORT_HOST "" CACHE STRING "Host of the crash-report service, \"name\" or \"name:port\"; empty sends nothing")
set(STREVAN_MAIN_HOST "" CACHE STRING "Host of the main web service, \"name\" or \"name:port\"; empty sends nothing")
set(STREVAN_CLIENT_NUMBER 1 CACHE STRING "Client number of the web-service clients")

configure_file(${CMAKE_SOURCE_DIR}/cmake/buildsettings.h.in ${CMAKE_BINARY_DIR}/generated/buildsettings.h @ONLY)
