# Crash reports name the functions of a backtrace from the program's own symbols and line tables
# through elfutils' libdw. Only the crash helper loads it (dlopen), so the game does not link it: the
# build needs its header. Included after Dependencies.cmake; the settings of `app` wait until that
# target exists.
find_package(PkgConfig QUIET)
pigfarm_require(PKG_CONFIG_FOUND pkg-config)
pkg_check_modules(DW QUIET IMPORTED_TARGET libdw)
pigfarm_require(DW_FOUND libdw-dev)

function(pigfarm_link_crash_report)
  target_include_directories(app PRIVATE ${DW_INCLUDE_DIRS})
  target_compile_definitions(app PRIVATE PIGFARM_BUILD_TYPE="${CMAKE_BUILD_TYPE}")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL pigfarm_link_crash_report)
