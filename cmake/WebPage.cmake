# The web build's page: the program linked to pigfarm.js + pigfarm.wasm, its data packed into
# pigfarm.data (content, generated sounds as Ogg Vorbis, generated textures, the subset font), and a
# page of our own (web/index.html). Included at the end of the root CMakeLists.txt.
set(PIGFARM_WEB_OUT "${CMAKE_BINARY_DIR}/site")
file(MAKE_DIRECTORY "${PIGFARM_WEB_OUT}")
set_target_properties(pigfarm PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${PIGFARM_WEB_OUT}")
target_link_options(pigfarm PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  # The page (web/pigfarm-page.js) sets Module up; the game's end calls Module.onExit.
  -sEXIT_RUNTIME=1 -sEXPORTED_RUNTIME_METHODS=[FS,addRunDependency,removeRunDependency]
  -sFORCE_FILESYSTEM=1 -lidbfs.js)

# The data: hand-made content, then the generated sounds (as Ogg Vorbis) and textures, then the font.
set(PIGFARM_WEB_STAGE "${CMAKE_BINARY_DIR}/data-stage")
file(GLOB_RECURSE PIGFARM_WEB_CONTENT_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/*")
# Texts made in code need their glyphs in the font too.
file(GLOB_RECURSE PIGFARM_WEB_SOURCE_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/game/*.cpp" "${CMAKE_SOURCE_DIR}/app/*.cpp"
     "${CMAKE_SOURCE_DIR}/input/*.cpp" "${CMAKE_SOURCE_DIR}/translation/*.cpp" "${CMAKE_SOURCE_DIR}/ads/*.cpp")
add_custom_command(
  OUTPUT "${PIGFARM_WEB_OUT}/pigfarm.data" "${PIGFARM_WEB_OUT}/pigfarm-data.js"
  COMMAND python3 "${CMAKE_SOURCE_DIR}/tools/web/pack_data.py"
          --content "${CMAKE_SOURCE_DIR}/content" --generated "${PIGFARM_WEB_GENERATED_CONTENT}"
          --sources "${CMAKE_SOURCE_DIR}/game" --sources "${CMAKE_SOURCE_DIR}/app" --sources "${CMAKE_SOURCE_DIR}/input"
          --sources "${CMAKE_SOURCE_DIR}/translation" --sources "${CMAKE_SOURCE_DIR}/ads" --sources "${CMAKE_SOURCE_DIR}/host"
          --stage "${PIGFARM_WEB_STAGE}" --out "${PIGFARM_WEB_OUT}"
  DEPENDS ${PIGFARM_WEB_CONTENT_FILES} ${PIGFARM_WEB_SOURCE_FILES} "${CMAKE_SOURCE_DIR}/tools/web/pack_data.py"
  COMMENT "Packing the web build's data"
  VERBATIM)
add_custom_target(pigfarm_web_data ALL DEPENDS "${PIGFARM_WEB_OUT}/pigfarm.data")

file(GLOB PIGFARM_WEB_PAGE_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/*")
add_custom_target(pigfarm_web_page ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PIGFARM_WEB_PAGE_FILES} "${PIGFARM_WEB_OUT}/"
  DEPENDS ${PIGFARM_WEB_PAGE_FILES}
  COMMENT "Copying the web page")
add_dependencies(pigfarm pigfarm_web_data pigfarm_web_page)
