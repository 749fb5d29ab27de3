# OpenAL Soft for host/audio (3D sources, a loopback device for the tests). Included after
# Dependencies.cmake; the link to `host` waits until that target exists.
find_package(OpenAL QUIET)
pigfarm_require(OPENAL_FOUND libopenal-dev)

function(pigfarm_link_audio)
  target_link_libraries(host PRIVATE OpenAL::OpenAL)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL pigfarm_link_audio)
