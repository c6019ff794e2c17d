# What `cmake --install` (and `make install`) lays out, at the GNUInstallDirs
# places: the table, the host and the command-line tools (not the art gallery,
# benchmarks or tests), the desktop entry, the software-centre metainfo, the
# icon and a manual page per program. An installed table finds its bin folder
# beside share/ and so keeps its settings and tally in the user's config folder.
include(GNUInstallDirs)

# Reverse-DNS name of the desktop entry and the metainfo; example.org is a
# reserved domain, so it claims no one's name.
set(CRIBBAGE_APP_ID org.example.cribbage)
set(_res ${PROJECT_SOURCE_DIR}/resources)

install(TARGETS cribbage cribbage-host cribbage-count cribbage-tally
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${_res}/desktop/${CRIBBAGE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_res}/desktop/${CRIBBAGE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_res}/icons/cribbage.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
  install(FILES ${_res}/icons/${size}x${size}/cribbage.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
# The pages carry the project's version.
foreach(page cribbage cribbage-host cribbage-count cribbage-tally)
  configure_file(${_res}/man/${page}.6.in ${CMAKE_BINARY_DIR}/man/${page}.6 @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endforeach()

# The running table names its desktop entry (the Wayland app id, which ties its
# windows to the entry) and carries the icon for its windows.
target_compile_definitions(cribbage PRIVATE CRIBBAGE_APP_ID="${CRIBBAGE_APP_ID}")
target_sources(cribbage PRIVATE ${_res}/icons.qrc)
