cmake_minimum_required(VERSION 3.25)
# Copies the files below SOURCE into DEST where DEST holds no file of that name, letter case
# aside (the program finds its files without regard to case): a user's templates, lists,
# settings and database beside the program are never overwritten by a build.
# cmake -DSOURCE=<dir> -DDEST=<dir> -P CopyMissing.cmake
if(NOT SOURCE OR NOT DEST)
  message(FATAL_ERROR "CopyMissing: SOURCE and DEST are required")
endif()
file(GLOB_RECURSE installed RELATIVE ${SOURCE} ${SOURCE}/*)
file(GLOB_RECURSE present RELATIVE ${DEST} ${DEST}/*)
set(present_lower)
foreach(name IN LISTS present)
  string(TOLOWER "${name}" lower)
  list(APPEND present_lower "${lower}")
endforeach()
foreach(name IN LISTS installed)
  string(TOLOWER "${name}" lower)
  if(NOT lower IN_LIST present_lower)
    get_filename_component(folder "${DEST}/${name}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(COPY_FILE "${SOURCE}/${name}" "${DEST}/${name}")
  endif()
endforeach()
