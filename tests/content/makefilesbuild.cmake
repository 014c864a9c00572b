# Builds the media with the Unix Makefiles generator (CMake's default), which, unlike
# Ninja, makes no folder for a step's outputs: each step has to make its own.
#   cmake -D SOURCE=<source tree> -D BUILD=<build folder> -P makefilesbuild.cmake
# The build folder is kept between runs so the tools build once; the media tree and the
# recipe stamps are removed first, so every run makes their folders afresh.
cmake_minimum_required(VERSION 3.25)

if(NOT EXISTS ${BUILD}/Makefile)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BUILD} -G "Unix Makefiles"
                  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
  if(result)
    message(FATAL_ERROR "configuring with Unix Makefiles failed:\n${output}")
  endif()
endif()

file(REMOVE_RECURSE ${BUILD}/media ${BUILD}/tools/recipes)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target media_pack --parallel 2
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
if(result OR NOT EXISTS ${BUILD}/media/media.pack)
  message(FATAL_ERROR "the media build with Unix Makefiles failed:\n${output}")
endif()
message(STATUS "the media were built with Unix Makefiles")
