# Crash reports name the functions of a backtrace from the program's own symbols and line tables
# through elfutils' libdw. Included after Dependencies.cmake; the link to `app_lib` waits until that
# target exists.
find_package(PkgConfig QUIET)
pigfarm_require(PKG_CONFIG_FOUND pkg-config)
pkg_check_modules(DW QUIET IMPORTED_TARGET libdw)
pigfarm_require(DW_FOUND libdw-dev)

function(pigfarm_link_crash_report)
  target_link_libraries(app_lib PRIVATE PkgConfig::DW)
  target_compile_definitions(app_lib PRIVATE PIGFARM_BUILD_TYPE="${CMAKE_BUILD_TYPE}")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL pigfarm_link_crash_report)
