# Recast (mesh building), Detour (queries) and DetourCrowd (agents) for host/navigation.
# Debian ships no CMake or pkg-config files for them. Included after Dependencies.cmake; the link to
# `host` is deferred until that target exists.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation)
find_library(RECAST_DETOURCROWD_LIBRARY DetourCrowd)
find_library(RECAST_DETOUR_LIBRARY Detour)
find_library(RECAST_RECAST_LIBRARY Recast)
pigfarm_require(RECAST_INCLUDE_DIR librecast-dev)
pigfarm_require(RECAST_DETOURCROWD_LIBRARY librecast-dev)
pigfarm_require(RECAST_DETOUR_LIBRARY librecast-dev)
pigfarm_require(RECAST_RECAST_LIBRARY librecast-dev)

function(pigfarm_link_navigation)
  # The headers include each other by bare name, so their own folder goes on the path.
  target_include_directories(host SYSTEM PRIVATE ${RECAST_INCLUDE_DIR})
  target_link_libraries(host PRIVATE ${RECAST_DETOURCROWD_LIBRARY} ${RECAST_DETOUR_LIBRARY} ${RECAST_RECAST_LIBRARY})
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL pigfarm_link_navigation)
