cmake_minimum_required(VERSION 3.25)
# Deletes the files below MEDIA that the file KEEP does not list (one path a line), but
# the archive PACK: what a removed or renamed content file left behind.
file(STRINGS ${KEEP} keep)
file(GLOB_RECURSE present LIST_DIRECTORIES false ${MEDIA}/*)
foreach(file IN LISTS present)
  if(NOT file IN_LIST keep AND NOT file STREQUAL PACK)
    message(STATUS "Removing ${file}: no content makes it any more")
    file(REMOVE ${file})
  endif()
endforeach()
