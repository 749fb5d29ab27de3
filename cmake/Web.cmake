# The web build (Emscripten, WebAssembly + WebGL 2). Read instead of Dependencies.cmake and the
# per-library files: the libraries come from scripts/build-web-libs (SDL2, FreeType, Dear ImGui,
# Bullet, Recast/Detour, stb, built from source into PIGFARM_WEB_PREFIX), OpenAL is Emscripten's own
# (over WebAudio), and the build-time content (sounds, textures) comes from a native build.
set(PIGFARM_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-libs/prefix" CACHE PATH
    "Where scripts/build-web-libs installed the web build's libraries")
set(PIGFARM_WEB_GENERATED_CONTENT "${CMAKE_SOURCE_DIR}/build/release/content" CACHE PATH
    "Generated content (sounds, textures) of a native build, packed into the web build's data")
if(NOT EXISTS "${PIGFARM_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in ${PIGFARM_WEB_PREFIX}: run scripts/build-web-libs (scripts/web does).")
endif()
set(PIGFARM_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(PIGFARM_BUILD_BENCH OFF CACHE BOOL "" FORCE)
set(PIGFARM_BUILD_FUZZ OFF CACHE BOOL "" FORCE)

# The game links its own code whole (classes register themselves from static initialisers); CMake knows
# no whole-archive form for Emscripten's linker, which takes the GNU one.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# C++ exceptions are part of the game's error handling: Emscripten's JavaScript-based form, which every
# WebAssembly browser runs.
add_compile_options(-fexceptions)
# Its libc++ has coroutines only as std::experimental (host/Coroutine.h), which clang 14 calls deprecated.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

function(pigfarm_web_library name)
  add_library(${name} STATIC IMPORTED)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${PIGFARM_WEB_PREFIX}/lib/lib${name}.a")
endfunction()
foreach(library SDL2 freetype imgui BulletCollision LinearMath DetourCrowd Detour Recast stb)
  pigfarm_web_library(${library})
endforeach()

# Header-only libraries are the same on every platform.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${PIGFARM_WEB_PREFIX}/include")
target_include_directories(glm::glm SYSTEM INTERFACE "${PIGFARM_WEB_PREFIX}/include")
target_compile_definitions(glm::glm INTERFACE GLM_FORCE_PURE)

function(pigfarm_link_web)
  target_include_directories(host SYSTEM PUBLIC
    "${PIGFARM_WEB_PREFIX}/include" "${PIGFARM_WEB_PREFIX}/include/SDL2" "${PIGFARM_WEB_PREFIX}/include/imgui"
    "${PIGFARM_WEB_PREFIX}/include/freetype2" "${PIGFARM_WEB_PREFIX}/include/bullet"
    "${PIGFARM_WEB_PREFIX}/include/recastnavigation" "${PIGFARM_WEB_PREFIX}/include/stb")
  target_link_libraries(host PUBLIC imgui freetype SDL2 DetourCrowd Detour Recast BulletCollision LinearMath stb openal)
  # OpenAL Soft's extension headers name a calling convention Emscripten's al.h does not define.
  set_source_files_properties("${CMAKE_SOURCE_DIR}/host/audio/OpenAlOutput.cpp" TARGET_DIRECTORY host
                              PROPERTIES COMPILE_DEFINITIONS "AL_APIENTRY=;ALC_APIENTRY=")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL pigfarm_link_web)

# Everything is in one content folder in the browser's file system (/content), as in an installed game.
add_compile_definitions(PIGFARM_GENERATED_CONTENT_DIR="")
