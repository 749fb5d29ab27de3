# Content made at build time: the sound clips of tools/soundgen, written as WAV files into
# ${CMAKE_BINARY_DIR}/content/audio/, and the textures of tools/texgen, written as PNG files into
# ${CMAKE_BINARY_DIR}/content/textures/. The game and the tests find that folder through
# PIGFARM_GENERATED_CONTENT_DIR, a second content root after content/.
set(PIGFARM_GENERATED_CONTENT_DIR "${CMAKE_BINARY_DIR}/content")
add_compile_definitions(PIGFARM_GENERATED_CONTENT_DIR="${PIGFARM_GENERATED_CONTENT_DIR}")

# Every WAV file is a declared output: tools/soundgen/ClipNames.txt lists the catalogue's clips
# (`pigfarm_soundgen --list` prints it; a test checks that the two agree).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tools/soundgen/ClipNames.txt")
file(READ "${CMAKE_SOURCE_DIR}/tools/soundgen/ClipNames.txt" PIGFARM_CLIP_LIST)
string(REGEX REPLACE "[\r\n]+" ";" PIGFARM_CLIP_LIST "${PIGFARM_CLIP_LIST}")
list(FILTER PIGFARM_CLIP_LIST EXCLUDE REGEX "^(#.*|[ \t]*)$")
set(PIGFARM_CLIP_FILES "")
foreach(clip IN LISTS PIGFARM_CLIP_LIST)
  list(APPEND PIGFARM_CLIP_FILES "${PIGFARM_GENERATED_CONTENT_DIR}/${clip}.wav")
endforeach()

# Every PNG file is a declared output too: tools/texgen/TextureNames.txt lists them
# (`pigfarm_texgen --list` prints it; a test checks that the two agree).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tools/texgen/TextureNames.txt")
file(READ "${CMAKE_SOURCE_DIR}/tools/texgen/TextureNames.txt" PIGFARM_TEXTURE_LIST)
string(REGEX REPLACE "[\r\n]+" ";" PIGFARM_TEXTURE_LIST "${PIGFARM_TEXTURE_LIST}")
list(FILTER PIGFARM_TEXTURE_LIST EXCLUDE REGEX "^(#.*|[ \t]*)$")
set(PIGFARM_TEXTURE_FILES "")
foreach(texture IN LISTS PIGFARM_TEXTURE_LIST)
  list(APPEND PIGFARM_TEXTURE_FILES "${PIGFARM_GENERATED_CONTENT_DIR}/${texture}.png")
endforeach()

function(pigfarm_add_content)
  file(GLOB SOUNDGEN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/soundgen/*.cpp)
  list(FILTER SOUNDGEN_SOURCES EXCLUDE REGEX ".*/main\\.cpp$")
  add_library(soundgen STATIC ${SOUNDGEN_SOURCES})
  # The tools include each other as "tools/..." and the engine's headers as "host/...".
  pigfarm_include_root(tools PIGFARM_TOOLS_INCLUDE_ROOT)
  target_include_directories(soundgen PUBLIC ${PIGFARM_TOOLS_INCLUDE_ROOT})
  # Synthesis is heavy arithmetic: optimise it in every build type so builds and tests stay quick.
  target_compile_options(soundgen PRIVATE -O2)
  target_link_libraries(soundgen PRIVATE pigfarm_warnings)

  add_executable(pigfarm_soundgen ${CMAKE_SOURCE_DIR}/tools/soundgen/main.cpp)
  target_link_libraries(pigfarm_soundgen PRIVATE soundgen pigfarm_warnings)

  add_custom_command(OUTPUT ${PIGFARM_CLIP_FILES}
                     COMMAND pigfarm_soundgen "${PIGFARM_GENERATED_CONTENT_DIR}"
                     DEPENDS pigfarm_soundgen "${CMAKE_SOURCE_DIR}/tools/soundgen/ClipNames.txt"
                     COMMENT "Generating the sound clips"
                     VERBATIM)

  file(GLOB TEXGEN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/texgen/*.cpp)
  list(FILTER TEXGEN_SOURCES EXCLUDE REGEX ".*/main\\.cpp$")
  add_library(texgen STATIC ${TEXGEN_SOURCES})
  target_include_directories(texgen PUBLIC ${PIGFARM_TOOLS_INCLUDE_ROOT})
  target_compile_options(texgen PRIVATE -O2)
  target_link_libraries(texgen PRIVATE pigfarm_warnings PkgConfig::STB)

  add_executable(pigfarm_texgen ${CMAKE_SOURCE_DIR}/tools/texgen/main.cpp)
  target_link_libraries(pigfarm_texgen PRIVATE texgen pigfarm_warnings)

  add_custom_command(OUTPUT ${PIGFARM_TEXTURE_FILES}
                     COMMAND pigfarm_texgen "${PIGFARM_GENERATED_CONTENT_DIR}"
                     DEPENDS pigfarm_texgen "${CMAKE_SOURCE_DIR}/tools/texgen/TextureNames.txt"
                     COMMENT "Generating the textures"
                     VERBATIM)
  add_custom_target(pigfarm_content ALL DEPENDS ${PIGFARM_CLIP_FILES} ${PIGFARM_TEXTURE_FILES})
  add_dependencies(pigfarm pigfarm_content)

  # The mix, measured: loudness, true peak and loop seams of every clip, as the game loads them.
  add_library(clipreport STATIC ${CMAKE_SOURCE_DIR}/tools/clipreport/ClipReport.cpp)
  # It reads clips with the game's own loader; whoever links it brings the host library (the tests
  # have it whole already).
  target_link_libraries(clipreport PUBLIC soundgen PRIVATE nlohmann_json::nlohmann_json glm::glm pigfarm_warnings)
  target_include_directories(clipreport PRIVATE $<TARGET_PROPERTY:host,INTERFACE_INCLUDE_DIRECTORIES>)
  add_executable(pigfarm_clipreport ${CMAKE_SOURCE_DIR}/tools/clipreport/main.cpp)
  target_link_libraries(pigfarm_clipreport PRIVATE clipreport host pigfarm_warnings)
  add_dependencies(pigfarm_clipreport pigfarm_content)
  if(PIGFARM_BUILD_TESTS)
    add_test(NAME Tools.ClipReportPassesOnEveryShippedClip COMMAND pigfarm_clipreport "${PIGFARM_GENERATED_CONTENT_DIR}")
  endif()
  if(TARGET pigfarm_tests)
    target_link_libraries(pigfarm_tests PRIVATE soundgen texgen clipreport)
    target_compile_definitions(pigfarm_tests PRIVATE PIGFARM_CLIP_NAMES_FILE="${CMAKE_SOURCE_DIR}/tools/soundgen/ClipNames.txt"
                                                     PIGFARM_TEXTURE_NAMES_FILE="${CMAKE_SOURCE_DIR}/tools/texgen/TextureNames.txt")
    add_dependencies(pigfarm_tests pigfarm_content)
  endif()
endfunction()
# Read before the targets exist: add the tool once the root directory has been processed.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL pigfarm_add_content)
