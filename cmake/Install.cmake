# Installing and packaging: `cmake --install` lays the game out as a Linux game expects (DESIGN.md,
# "Installed layout"); CPack makes a Debian package of the same tree. Included at the end of the
# root CMakeLists.txt, once the targets exist.
include(GNUInstallDirs)

# What the package and the metainfo say about the game. Packagers set these on the command line.
set(PIGFARM_DEVELOPER "The Pig Farm developers" CACHE STRING "Who made the game (metainfo, copyright)")
set(PIGFARM_MAINTAINER "The Pig Farm developers <pigfarm@example.org>" CACHE STRING "Package maintainer, 'Name <address>'")
set(PIGFARM_HOMEPAGE "https://itch.io" CACHE STRING "The game's home page (metainfo, package)")
set(PIGFARM_SCREENSHOT_URL "https://itch.io/pigfarm/screenshots" CACHE STRING
    "Where the metainfo's screenshots (farm.png, menu.png) are published")
# The AppStream id: reverse domain of the page the game is published on.
set(PIGFARM_APP_ID "io.itch.pigfarm" CACHE STRING "AppStream component id (reverse-DNS)")
set(PIGFARM_LICENSE "LicenseRef-proprietary" CACHE STRING "SPDX licence of the game")
set(PIGFARM_LICENSE_TEXT "All rights reserved." CACHE STRING "The licence's text for the copyright file")
# The date of this version's release, for the metainfo and the package's changelog.
set(PIGFARM_RELEASE_DATE "2026-12-25")
set(PIGFARM_RELEASE_DATE_RFC2822 "Fri, 25 Dec 2026 00:00:00 +0000")
set(PIGFARM_RELEASE_EPOCH 1798156800)  # the same, for help2man's date (SOURCE_DATE_EPOCH)

find_program(HELP2MAN help2man)
pigfarm_require(HELP2MAN help2man)
find_program(GZIP gzip)
pigfarm_require(GZIP gzip)

set(PIGFARM_DIST_DIR "${CMAKE_BINARY_DIR}/dist")
set(PIGFARM_ICON_SIZES 16 22 24 32 48 64 128 256 512)

# The icon, painted at every size by tools/icongen.
file(GLOB ICONGEN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/icongen/*.cpp)
add_executable(pigfarm_icongen ${ICONGEN_SOURCES})
pigfarm_include_root(tools PIGFARM_TOOLS_INCLUDE_ROOT)
target_include_directories(pigfarm_icongen PRIVATE ${PIGFARM_TOOLS_INCLUDE_ROOT})
target_compile_options(pigfarm_icongen PRIVATE -O2)
target_link_libraries(pigfarm_icongen PRIVATE PkgConfig::STB pigfarm_warnings)
set(PIGFARM_ICON_FILES "")
foreach(size IN LISTS PIGFARM_ICON_SIZES)
  list(APPEND PIGFARM_ICON_FILES "${PIGFARM_DIST_DIR}/icons/${size}/pigfarm.png")
endforeach()
add_custom_command(OUTPUT ${PIGFARM_ICON_FILES}
                   COMMAND pigfarm_icongen "${PIGFARM_DIST_DIR}/icons" ${PIGFARM_ICON_SIZES}
                   DEPENDS pigfarm_icongen
                   COMMENT "Painting the icon"
                   VERBATIM)

# The manual page, made from --help and --version (compressed, as Debian wants it).
add_custom_command(OUTPUT "${PIGFARM_DIST_DIR}/pigfarm.6.gz"
                   COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 SOURCE_DATE_EPOCH=${PIGFARM_RELEASE_EPOCH}
                           ${HELP2MAN} --no-info --section=6 --name=${PROJECT_DESCRIPTION}
                           --source=pigfarm --manual=Games --output=${PIGFARM_DIST_DIR}/pigfarm.6 $<TARGET_FILE:pigfarm>
                   COMMAND ${GZIP} -9n -f "${PIGFARM_DIST_DIR}/pigfarm.6"
                   DEPENDS pigfarm
                   COMMENT "Writing the manual page"
                   VERBATIM)

# The package's documentation: the Debian changelog and the copyright file.
configure_file(${CMAKE_SOURCE_DIR}/dist/linux/pigfarm.metainfo.xml.in ${PIGFARM_DIST_DIR}/${PIGFARM_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/dist/linux/copyright.in ${PIGFARM_DIST_DIR}/copyright @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/dist/linux/changelog.in ${PIGFARM_DIST_DIR}/changelog @ONLY)
add_custom_command(OUTPUT "${PIGFARM_DIST_DIR}/changelog.gz"
                   COMMAND ${GZIP} -9n -c "${PIGFARM_DIST_DIR}/changelog" > "${PIGFARM_DIST_DIR}/changelog.gz"
                   DEPENDS "${PIGFARM_DIST_DIR}/changelog"
                   VERBATIM)
add_custom_target(pigfarm_dist ALL DEPENDS ${PIGFARM_ICON_FILES} "${PIGFARM_DIST_DIR}/pigfarm.6.gz"
                                           "${PIGFARM_DIST_DIR}/changelog.gz")

# ---- The installed tree. ----
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS pigfarm RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Content: the hand-made folder without its notes for developers, then whatever the build generated
# (sounds, textures) into the same folder.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/pigfarm
        PATTERN "*.md" EXCLUDE)
install(DIRECTORY ${PIGFARM_GENERATED_CONTENT_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/pigfarm)
install(FILES ${CMAKE_SOURCE_DIR}/dist/linux/pigfarm.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size IN LISTS PIGFARM_ICON_SIZES)
  install(FILES "${PIGFARM_DIST_DIR}/icons/${size}/pigfarm.png"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${PIGFARM_DIST_DIR}/${PIGFARM_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PIGFARM_DIST_DIR}/pigfarm.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${PIGFARM_DIST_DIR}/copyright ${PIGFARM_DIST_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# ---- The Debian package (scripts/package). ----
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pigfarm)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "${PIGFARM_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debian keeps games' programs in /usr/games: scripts/package sets CMAKE_INSTALL_BINDIR=games (the
# content is still found at ../share/pigfarm beside the program).
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PIGFARM_HOMEPAGE}")
# The long description under the summary line (CPack indents it).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "You are a farmer whose family lies in the farm's graveyard. Over nine\nin-game days you do the chores and go to bed, while the farm grows\nstranger. Plays with keyboard and mouse, a gamepad or a touch screen, in\nEnglish or Chinese.")
# The shared libraries it links (found by dpkg-shlibdeps), the OpenGL and EGL libraries that libepoxy
# opens at run time, and the Chinese font found through fontconfig.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, fonts-wqy-microhei")
# The crash helper loads libdw to name a backtrace's functions; without it a report has raw frames only.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libdw1")
if(NOT CPACK_DEBIAN_COMPRESSION_TYPE)
  set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
endif()
include(CPack)
