# SDL2 feeds raw input: keyboard, mouse, game controllers, joysticks and touches.
find_package(SDL2 CONFIG QUIET)
pigfarm_require(SDL2_FOUND libsdl2-dev)

# This file is read before the targets exist: link them once the root directory has been processed.
function(pigfarm_link_input)
  target_link_libraries(host PRIVATE SDL2::SDL2)
  # The input tests synthesize SDL events.
  if(TARGET pigfarm_tests)
    target_link_libraries(pigfarm_tests PRIVATE SDL2::SDL2)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL pigfarm_link_input)
