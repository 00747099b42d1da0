# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` puts under the prefix, in two components: the desktop app ("app") and
# the sync server ("server"). Paths are relative to the prefix, so a scratch prefix works too.
include(GNUInstallDirs)

set(VELMORA_HOMEPAGE_URL "https://velmora-todo.example.org" CACHE STRING
  "Project website; the AppStream metainfo links it and its screenshots/ folder")

# The App library is private to the executable: it lives in its own folder, found by run path.
# Nothing else gets a run path (qt_standard_project_setup gives every target one by default).
# Under the multiarch folder, as Debian keeps private libraries, that folder lies outside the
# ones the dynamic linker's cache covers, so the package needs no ldconfig call.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(velmora_private_libdir lib/${CMAKE_LIBRARY_ARCHITECTURE}/velmora-todo)
else()
  set(velmora_private_libdir lib/velmora-todo)
endif()
set_target_properties(velmora_todo PROPERTIES INSTALL_RPATH "$ORIGIN/../${velmora_private_libdir}")
set_target_properties(App PROPERTIES INSTALL_RPATH "")
install(TARGETS velmora_todo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT app)
install(TARGETS App LIBRARY DESTINATION ${velmora_private_libdir} COMPONENT app)

# Man pages are installed compressed, as Debian wants them.
# Man pages carry the build's version and are installed compressed, as Debian wants them.
function(velmora_man_page page)
  get_filename_component(name ${page} NAME_WE)
  configure_file(${page}.in ${CMAKE_BINARY_DIR}/packaging/${name}.1 @ONLY)
  execute_process(COMMAND gzip -9 -n -c ${CMAKE_BINARY_DIR}/packaging/${name}.1
    OUTPUT_FILE ${CMAKE_BINARY_DIR}/packaging/${name}.1.gz COMMAND_ERROR_IS_FATAL ANY)
endfunction()
set(velmora_app_man ${CMAKE_BINARY_DIR}/packaging/velmora_todo.1.gz)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
velmora_man_page(packaging/app/velmora_todo.1)
install(FILES ${velmora_app_man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT app)

install(FILES assets/velmora-todo.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT app)
foreach(size 16 22 24 32 48 64 128 256 512)
  install(FILES assets/hicolor/${size}x${size}/apps/velmora-todo.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT app)
endforeach()
install(FILES assets/hicolor/scalable/apps/velmora-todo.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT app)
configure_file(assets/org.velmora.todo.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/packaging/org.velmora.todo.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/org.velmora.todo.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT app)

if(TARGET velmora_server)
  set_target_properties(velmora_server PROPERTIES INSTALL_RPATH "")
  install(TARGETS velmora_server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)
  set(velmora_man ${CMAKE_BINARY_DIR}/packaging/velmora_server.1.gz)
  velmora_man_page(packaging/server/velmora_server.1)
  install(FILES ${velmora_man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT server)
  # systemd looks in /usr/lib as well as /lib on Debian.
  install(FILES packaging/server/velmora-server.service
    DESTINATION lib/systemd/system COMPONENT server)
  install(FILES packaging/server/velmora-server.sysusers
    DESTINATION lib/sysusers.d RENAME velmora-server.conf COMPONENT server)
endif()

# What a packager checks: the launcher entry and the AppStream metadata are valid.
if(VELMORA_BUILD_TESTS)
  find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
  find_program(APPSTREAMCLI appstreamcli REQUIRED)
  add_test(NAME desktop_entry_is_valid
    COMMAND ${DESKTOP_FILE_VALIDATE} ${CMAKE_SOURCE_DIR}/assets/velmora-todo.desktop)
  add_test(NAME metainfo_is_valid COMMAND ${APPSTREAMCLI} validate --no-net
    ${CMAKE_BINARY_DIR}/packaging/org.velmora.todo.metainfo.xml)
endif()
