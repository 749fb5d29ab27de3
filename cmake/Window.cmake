# Window, drawing and UI drawing: SDL2 video with an OpenGL 3.3 core context through libepoxy, Dear
# ImGui draw lists with FreeType glyphs, the CJK font found through fontconfig, PNG files through stb.
# Included after Dependencies.cmake; the link to `host` waits until that target exists.
find_package(PkgConfig QUIET)
pigfarm_require(PKG_CONFIG_FOUND pkg-config)
pkg_check_modules(EPOXY QUIET IMPORTED_TARGET epoxy)
pigfarm_require(EPOXY_FOUND libepoxy-dev)
# This order, or the link fails with --as-needed.
pkg_check_modules(IMGUI QUIET IMPORTED_TARGET imgui freetype2 sdl2)
pigfarm_require(IMGUI_FOUND "libimgui-dev libfreetype-dev")
pkg_check_modules(STB QUIET IMPORTED_TARGET stb)
pigfarm_require(STB_FOUND libstb-dev)
find_package(Fontconfig QUIET)
pigfarm_require(Fontconfig_FOUND libfontconfig-dev)

function(pigfarm_link_window)
  target_link_libraries(host PRIVATE PkgConfig::EPOXY PkgConfig::IMGUI PkgConfig::STB Fontconfig::Fontconfig)
  # The window tests drive the renderer and read pixels back; the text layout tests
  # build a glyph table.
  if(TARGET pigfarm_tests)
    target_link_libraries(pigfarm_tests PRIVATE PkgConfig::EPOXY PkgConfig::STB PkgConfig::IMGUI)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL pigfarm_link_window)
