# One library per layer. A layer sees only the headers of the layers it may use: its own folder is
# reached through an include root of its own under the build tree (a folder holding one link, named
# like the layer, to the layer's source folder), and a layer gets the roots of the layers it links.
# So `#include "host/Engine.h"` works wherever host is linked, and `#include "game/..."` in host or
# input fails to compile. docs/architecture.md states the rules; scripts/check-includes checks them.
set(PIGFARM_INCLUDE_ROOTS "${CMAKE_BINARY_DIR}/include")

# The include root of source folder `folder`, made at configure time: ${PIGFARM_INCLUDE_ROOTS}/folder/folder.
function(pigfarm_include_root folder out)
  set(root "${PIGFARM_INCLUDE_ROOTS}/${folder}")
  file(MAKE_DIRECTORY "${root}")
  file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
  set(${out} "${root}" PARENT_SCOPE)
endfunction()

# pigfarm_layer(name USES lower...): the static library `name` from every .cpp under name/ (programs'
# main.cpp aside), which may include its own headers and those of the layers it uses. Layers link
# each other as whole archives: many classes are only reached by name from scene files and register
# from static initialisers.
function(pigfarm_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 LAYER "" "" "USES")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${name}/*.cpp)
  list(FILTER sources EXCLUDE REGEX ".*/main\\.cpp$")
  add_library(${name} STATIC ${sources})
  pigfarm_include_root(${name} root)
  target_include_directories(${name} PUBLIC "${root}")
  target_link_libraries(${name} PRIVATE pigfarm_warnings)
  foreach(lower IN LISTS LAYER_USES)
    target_link_libraries(${name} PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lower}>")
  endforeach()
endfunction()
