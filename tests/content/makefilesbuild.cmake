# Builds the media with the Unix Makefiles generator (CMake's default), which, unlike
# Ninja, makes no folder for a step's outputs: each step has to make its own.
#   cmake -D SOURCE=<source tree> -D BUILD=<build folder> -D TOOLS=<build folder> -P makefilesbuild.cmake
# The steps run the content tools TOOLS built (the optimised build's), so only the steps
# are made here. The media tree and the recipe stamps are removed first, so every run
# makes their folders afresh.
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BUILD} -G "Unix Makefiles"
                        -D STREVAN_PREBUILT_TOOLS=${TOOLS} -D STREVAN_TEST_PROGRAMS=OFF
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
if(result)
  message(FATAL_ERROR "configuring with Unix Makefiles failed:\n${output}")
endif()

file(REMOVE_RECURSE ${BUILD}/media ${BUILD}/tools/recipes)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target media_pack --parallel 2
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
if(result OR NOT EXISTS ${BUILD}/media/media.pack)
  message(FATAL_ERROR "the media build with Unix Makefiles failed:\n${output}")
endif()
message(STATUS "the media were built with Unix Makefiles")
