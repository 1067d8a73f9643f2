# Install layout: the game where Debian puts games, its desktop entry, AppStream metadata, icons, manual page and
# documentation where desktops, software centres and man look for them. cmake --install and the .deb lay out the same.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/release_files.cmake)

# Desktops find the entry, the metadata and the icons by this id; the entry names the icon by it too.
set(KORVELIN_APP_ID org.korvelin.Korvelin)
# Games go beside bin/, into games/ (/usr/games, /usr/local/games), as the Debian policy and the FHS have it.
set(KORVELIN_INSTALL_GAMESDIR games CACHE STRING "Where the game installs, relative to the prefix or absolute")

install(TARGETS korvelin RUNTIME DESTINATION ${KORVELIN_INSTALL_GAMESDIR})

# games/ is not on the PATH that menus and docks search under every prefix, so the entry names the program by its
# absolute path, which only the install step knows: cmake --install --prefix may choose another prefix.
install(CODE "
set(KORVELIN_DESKTOP_TEMPLATE \"${PROJECT_SOURCE_DIR}/packaging/${KORVELIN_APP_ID}.desktop.in\")
set(KORVELIN_DESKTOP_DIR \"${CMAKE_INSTALL_DATADIR}/applications\")
set(KORVELIN_GAMES_DIR \"${KORVELIN_INSTALL_GAMESDIR}\")
")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/install_desktop_entry.cmake)

install(FILES ${PROJECT_BINARY_DIR}/release/${KORVELIN_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The 32 px icon is the window icon's own picture, which the executable carries as an ICO; the others are the same
# design drawn at their sizes, and the SVG the same shapes as vectors.
set(icons_dir ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
include(${CMAKE_CURRENT_LIST_DIR}/icon_sizes.cmake)
foreach(size IN LISTS KORVELIN_ICON_SIZES)
  if(size EQUAL 32)
    set(picture ${PROJECT_SOURCE_DIR}/assets/korvelin.png)
  else()
    set(picture ${PROJECT_SOURCE_DIR}/assets/icons/korvelin-${size}.png)
  endif()
  install(FILES ${picture} DESTINATION ${icons_dir}/${size}x${size}/apps RENAME ${KORVELIN_APP_ID}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/assets/icons/korvelin.svg DESTINATION ${icons_dir}/scalable/apps
  RENAME ${KORVELIN_APP_ID}.svg)

install(FILES ${PROJECT_BINARY_DIR}/release/korvelin.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_BINARY_DIR}/release/copyright ${PROJECT_BINARY_DIR}/release/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
