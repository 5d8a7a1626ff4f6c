# Installation: the program, its shipped data, and the desktop integration (entry, icons, MIME type, metadata).
include(GNUInstallDirs)
set(KESTRION_DESKTOP_DIR ${PROJECT_SOURCE_DIR}/data/desktop)
set(KESTRION_APP_ID org.kestrion.Kestrion)

install(TARGETS kestrion_main RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The program finds its shipped data at ../share/kestrion beside the executable.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kestrion
        PATTERN desktop EXCLUDE)
install(FILES ${KESTRION_DESKTOP_DIR}/${KESTRION_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KESTRION_DESKTOP_DIR}/${KESTRION_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${KESTRION_DESKTOP_DIR}/${KESTRION_APP_ID}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME ${KESTRION_APP_ID}.xml)
install(FILES ${KESTRION_DESKTOP_DIR}/icons/${KESTRION_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 48 128 256)
  install(FILES ${KESTRION_DESKTOP_DIR}/icons/${size}x${size}/${KESTRION_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
