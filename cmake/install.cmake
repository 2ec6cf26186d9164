# Install rules (`cmake --install build --prefix P`), laid out as Debian lays out a game:
#   P/games/voxtangle, P/games/voxtangle-levels       games go where Debian's games go (/usr/games)
#   P/share/voxtangle/{Levels,pieces.txt,locale}      found by the game as ../share/voxtangle
#   P/share/applications, P/share/metainfo, P/share/icons/hicolor, P/share/man/man6
include(GNUInstallDirs)
set(VT_APP_ID org.voxtangle.Voxtangle)
set(VT_INSTALL_GAMESDIR games CACHE STRING "Where the executables are installed, under the prefix")

install(TARGETS voxtangle voxtangle-levels RUNTIME DESTINATION ${VT_INSTALL_GAMESDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/Levels DESTINATION ${CMAKE_INSTALL_DATADIR}/voxtangle
        FILES_MATCHING PATTERN "level*.txt")
install(FILES ${CMAKE_SOURCE_DIR}/data/pieces.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/voxtangle)
# The catalogues of the player's texts, when a translation has been compiled into data/locale.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/locale DESTINATION ${CMAKE_INSTALL_DATADIR}/voxtangle OPTIONAL
        FILES_MATCHING PATTERN "*.mo")
install(FILES ${CMAKE_SOURCE_DIR}/data/${VT_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The metainfo carries the project's address (VT_PROJECT_URL).
configure_file(${CMAKE_SOURCE_DIR}/data/${VT_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/${VT_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${VT_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 22 24 32 48 64 128 256 512)
  install(FILES ${CMAKE_SOURCE_DIR}/data/icons/voxtangle-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${VT_APP_ID}.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/data/icons/voxtangle.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${VT_APP_ID}.svg)
install(FILES ${CMAKE_SOURCE_DIR}/data/man/voxtangle.6 ${CMAKE_SOURCE_DIR}/data/man/voxtangle-levels.6
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
