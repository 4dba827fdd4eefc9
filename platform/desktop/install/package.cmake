# Packages of the installed game, made by `cpack` in a configured build (scripts/package makes
# them in the Debian games layout): a .tar.gz and a .deb with its dependencies declared and the
# executable stripped.
include(GNUInstallDirs)
set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_VENDOR "The Quorvane developers")
set(CPACK_PACKAGE_CONTACT "Quorvane developers <quorvane@example.org>" CACHE STRING "The packages' maintainer")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "touch-driven room-escape puzzle game")
set(CPACK_PACKAGE_DESCRIPTION "Walk between three rooms of a house, tap objects to look at them closely,
collect the items they give and use them to solve a chain of small puzzles
until the last key opens the exit door. A hint card helps at three levels,
and the game in progress is kept between runs.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${QUORVANE_HOMEPAGE})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_GENERATOR TGZ DEB)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PACKAGE_FILE_NAME quorvane-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# What the executable links (SDL2, the C and C++ libraries), as dpkg-shlibdeps reads it; and
# SDL_mixer, which the game loads itself, from the shlibs entry of the package that holds the
# library the build found.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(QUORVANE_DEB_DEPENDS "")
find_program(QUORVANE_DPKG_QUERY dpkg-query)
if(QUORVANE_DPKG_QUERY AND QUORVANE_MIXER_FILE)
    execute_process(COMMAND ${QUORVANE_DPKG_QUERY} -S ${QUORVANE_MIXER_FILE} OUTPUT_VARIABLE owner ERROR_QUIET)
    string(REGEX REPLACE ":.*" "" owner "${owner}")
    if(owner)
        execute_process(COMMAND ${QUORVANE_DPKG_QUERY} --control-show ${owner} shlibs OUTPUT_VARIABLE shlibs ERROR_QUIET)
        # "libSDL2_mixer-2.0 0 libsdl2-mixer-2.0-0 (>= 2.6.2+dfsg)" for libSDL2_mixer-2.0.so.0.
        string(REGEX REPLACE "\\.so\\.([^.]+)$" " \\1 " shlibs_key "${QUORVANE_MIXER_LIBRARY}")
        string(FIND "${shlibs}" "${shlibs_key}" at)
        if(at GREATER_EQUAL 0)
            string(LENGTH "${shlibs_key}" key_length)
            math(EXPR at "${at} + ${key_length}")
            string(SUBSTRING "${shlibs}" ${at} -1 dependency)
            string(REGEX REPLACE "\n.*" "" dependency "${dependency}")
            set(QUORVANE_DEB_DEPENDS ${dependency})
        else()
            set(QUORVANE_DEB_DEPENDS ${owner})
        endif()
    endif()
endif()
if(QUORVANE_DEB_DEPENDS)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS ${QUORVANE_DEB_DEPENDS})
else()
    message(STATUS "Packages: the package that holds ${QUORVANE_MIXER_FILE} is not known; the .deb will not name it")
endif()

# A Debian package's documentation folder holds its licence as `copyright` and its changelog.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(debian_docs ${CMAKE_BINARY_DIR}/install-files/debian)
    file(MAKE_DIRECTORY ${debian_docs})
    file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
    # The licences' full texts that Debian keeps in /usr/share/common-licenses are named there.
    file(READ ${PROJECT_SOURCE_DIR}/THIRD_PARTY_NOTICES notices)
    string(FIND "${notices}" "-- Appendix:" appendix)
    string(SUBSTRING "${notices}" 0 ${appendix} notices)
    file(WRITE ${debian_docs}/copyright "${licence}\n\n${notices}"
         "On Debian systems, the complete text of the GNU Lesser General Public License, version\n"
         "2.1, is in /usr/share/common-licenses/LGPL-2.1, and that of the Apache License, version\n"
         "2.0, in /usr/share/common-licenses/Apache-2.0.\n")
    string(TIMESTAMP changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
    file(WRITE ${debian_docs}/changelog.Debian
         "quorvane (${PROJECT_VERSION}-1) unstable; urgency=medium\n\n  * Release ${PROJECT_VERSION}.\n\n -- ${CPACK_PACKAGE_CONTACT}  ${changelog_date}\n")
    find_program(QUORVANE_GZIP gzip REQUIRED)
    execute_process(COMMAND ${QUORVANE_GZIP} -9nf ${debian_docs}/changelog.Debian)
    install(FILES ${debian_docs}/copyright ${debian_docs}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

include(CPack)
