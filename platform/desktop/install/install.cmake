# `cmake --install` puts the desktop game where a Linux desktop finds it: the executable in
# CMAKE_INSTALL_BINDIR, the pack in CMAKE_INSTALL_DATADIR/quorvane/assets (the executable finds it
# from its own folder, for any layout: /usr/games with /usr/share/games is Debian's for games),
# a menu entry, icons of the hicolor theme, AppStream metainfo, a man page and the licences.
include(GNUInstallDirs)

set(QUORVANE_APP_ID com.lumetra.quorvane)
set(QUORVANE_HOMEPAGE "https://quorvane.example.org" CACHE STRING
    "Where the web version is served: the metainfo's home page, whose screenshots/ folder holds the screenshots")
string(TIMESTAMP QUORVANE_RELEASE_DATE "%Y-%m-%d" UTC)

# The pack's folder as seen from the executable's.
file(RELATIVE_PATH QUORVANE_PACK_FROM_BINDIR ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/quorvane/assets)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/../../script/options.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             QUORVANE_PACK_FROM_BINDIR="${QUORVANE_PACK_FROM_BINDIR}")

install(TARGETS quorvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET quorvane_assets)
    install(DIRECTORY ${QUORVANE_ASSET_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quorvane/assets
            PATTERN ".generated" EXCLUDE)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/THIRD_PARTY_NOTICES ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(QUORVANE_INSTALL_BUILD ${CMAKE_BINARY_DIR}/install-files)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${QUORVANE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
configure_file(${CMAKE_CURRENT_LIST_DIR}/${QUORVANE_APP_ID}.metainfo.xml.in
               ${QUORVANE_INSTALL_BUILD}/${QUORVANE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${QUORVANE_INSTALL_BUILD}/${QUORVANE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)

# The icons, drawn by the pack's generator.
if(TARGET quorvane_app_icons)
    foreach(size 16 22 24 32 48 64 128 256 512)
        install(FILES ${CMAKE_BINARY_DIR}/app-icons/hicolor-${size}.png
                DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps
                RENAME ${QUORVANE_APP_ID}.png)
    endforeach()
    install(FILES ${CMAKE_BINARY_DIR}/app-icons/hicolor.svg DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps
            RENAME ${QUORVANE_APP_ID}.svg)
endif()

# The man page, written from --help once the game is built, and compressed as packages want it.
find_program(QUORVANE_GZIP gzip REQUIRED)
set(QUORVANE_MAN_PAGE ${QUORVANE_INSTALL_BUILD}/quorvane.6)
add_custom_command(
    OUTPUT ${QUORVANE_MAN_PAGE}.gz
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 ${CMAKE_CURRENT_LIST_DIR}/man_page.sh $<TARGET_FILE:quorvane> ${QUORVANE_MAN_PAGE}
    COMMAND ${QUORVANE_GZIP} -9nf ${QUORVANE_MAN_PAGE}
    DEPENDS quorvane ${CMAKE_CURRENT_LIST_DIR}/man_page.sh
    COMMENT "Writing the man page from quorvane --help"
    VERBATIM)
add_custom_target(quorvane_man_page ALL DEPENDS ${QUORVANE_MAN_PAGE}.gz)
install(FILES ${QUORVANE_MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The metainfo's screenshots, drawn by the game itself through its scripted `screenshot`, offscreen.
# The web site carries them (platform/web), at the address the metainfo gives.
if(TARGET engine_sdl AND TARGET quorvane_assets)
    set(QUORVANE_SCREENSHOT_DIR ${CMAKE_BINARY_DIR}/screenshots)
    set(OUT ${QUORVANE_SCREENSHOT_DIR})
    configure_file(${CMAKE_CURRENT_LIST_DIR}/screenshots.txt ${QUORVANE_INSTALL_BUILD}/screenshots.txt @ONLY)
    add_custom_command(
        OUTPUT ${QUORVANE_SCREENSHOT_DIR}/menu.png ${QUORVANE_SCREENSHOT_DIR}/room.png
        COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORVANE_SCREENSHOT_DIR} ${QUORVANE_INSTALL_BUILD}/screenshot-data
        COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
                $<TARGET_FILE:quorvane> --window 1136x640 --fresh --assets ${QUORVANE_ASSET_DIR}
                --data ${QUORVANE_INSTALL_BUILD}/screenshot-data --script ${QUORVANE_INSTALL_BUILD}/screenshots.txt
        DEPENDS quorvane quorvane_assets ${QUORVANE_INSTALL_BUILD}/screenshots.txt
        COMMENT "Taking the metainfo's screenshots"
        VERBATIM)
    add_custom_target(quorvane_screenshots ALL DEPENDS ${QUORVANE_SCREENSHOT_DIR}/menu.png)
endif()
