# Install layout: the executable, its desktop entry and its icon where desktops look for them.
include(GNUInstallDirs)

# Desktops find the entry and the icon by this id; the entry names the icon by it too.
set(KORVELIN_APP_ID org.korvelin.Korvelin)

install(TARGETS korvelin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${KORVELIN_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The same picture as the window icon, which the executable carries as an ICO.
install(FILES ${PROJECT_SOURCE_DIR}/assets/korvelin.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
  RENAME ${KORVELIN_APP_ID}.png)

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
