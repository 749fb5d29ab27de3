# Bullet's collision world for host/physics (no dynamics). CMake's own FindBullet: Debian's
# BulletConfig.cmake is broken (relative include path, a missing library). Included after
# Dependencies.cmake; the link to `host` waits until that target exists.
find_package(Bullet MODULE QUIET)
pigfarm_require(BULLET_COLLISION_LIBRARY libbullet-dev)
pigfarm_require(BULLET_MATH_LIBRARY libbullet-dev)
pigfarm_require(BULLET_INCLUDE_DIRS libbullet-dev)

function(pigfarm_link_physics)
  target_include_directories(host SYSTEM PRIVATE ${BULLET_INCLUDE_DIRS})
  target_link_libraries(host PRIVATE ${BULLET_COLLISION_LIBRARY} ${BULLET_MATH_LIBRARY})
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL pigfarm_link_physics)
