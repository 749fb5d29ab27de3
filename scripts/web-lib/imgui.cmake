# Dear ImGui as the web build uses it: the core, FreeType glyphs and the OpenGL ES 3 backend,
# built from Debian's source package (which ships no CMake files of its own).
cmake_minimum_required(VERSION 3.20)
project(imgui CXX)
find_package(Freetype REQUIRED)
add_library(imgui STATIC imgui.cpp imgui_demo.cpp imgui_draw.cpp imgui_tables.cpp imgui_widgets.cpp
                         misc/freetype/imgui_freetype.cpp backends/imgui_impl_opengl3.cpp)
target_include_directories(imgui PRIVATE . ${STB_INCLUDE_DIR})
target_compile_definitions(imgui PRIVATE
  IMGUI_DISABLE_STB_RECT_PACK_IMPLEMENTATION "IMGUI_STB_RECT_PACK_FILENAME=<stb_rect_pack.h>"
  IMGUI_DISABLE_STB_TRUETYPE_IMPLEMENTATION "IMGUI_STB_TRUETYPE_FILENAME=<stb_truetype.h>")
target_link_libraries(imgui PRIVATE Freetype::Freetype)
install(TARGETS imgui ARCHIVE DESTINATION lib)
install(FILES imconfig.h imgui.h imgui_internal.h imstb_textedit.h misc/freetype/imgui_freetype.h DESTINATION include/imgui)
install(FILES backends/imgui_impl_opengl3.h backends/imgui_impl_opengl3_loader.h DESTINATION include/imgui/backends)
