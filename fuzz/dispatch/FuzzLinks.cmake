# cmake -DDIR=... -DNAMES=a;b;... -P FuzzLinks.cmake: DIR/<name> for each name, a symbolic link
# to the one fuzz executable beside DIR; any other file in DIR goes (a target that was removed,
# or an executable of the earlier one-per-target layout).
cmake_minimum_required(VERSION 3.25)
file(MAKE_DIRECTORY ${DIR})
file(GLOB present RELATIVE ${DIR} ${DIR}/*)
foreach(name IN LISTS present)
  if(NOT name IN_LIST NAMES)
    file(REMOVE ${DIR}/${name})
  endif()
endforeach()
foreach(name IN LISTS NAMES)
  file(CREATE_LINK ../fuzz_targets ${DIR}/${name} SYMBOLIC)
endforeach()
