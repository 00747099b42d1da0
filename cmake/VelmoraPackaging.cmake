# SPDX-License-Identifier: GPL-3.0-or-later
# Two Debian packages from the install components: velmora-todo (the app) and velmora-server
# (the sync server as a systemd service). Build them with `cpack -G DEB` in the build folder.
set(CPACK_PACKAGE_NAME velmora-todo)
set(CPACK_PACKAGE_VENDOR "The Velmora Todo developers")
set(CPACK_PACKAGE_CONTACT "The Velmora Todo developers <velmora-todo@example.org>" CACHE STRING
  "Maintainer field of the packages")
set(CPACK_PACKAGE_VERSION ${VELMORA_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# cpack installs what was built; it does not build the tests and benchmarks first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL app)
if(TARGET velmora_server)
  list(APPEND CPACK_COMPONENTS_ALL server)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VELMORA_HOMEPAGE_URL})

set(CPACK_DEBIAN_APP_PACKAGE_NAME velmora-todo)
set(CPACK_DEBIAN_APP_PACKAGE_SECTION utils)
# Loaded at run time, so shlibdeps can't see them: the SVG icon engine, and OpenSSL for HTTPS.
set(CPACK_DEBIAN_APP_PACKAGE_DEPENDS "libqt6svg6, libssl3")
set(CPACK_DEBIAN_APP_PACKAGE_RECOMMENDS "gnome-keyring | kwalletmanager")
# A summary line, then the long description (lines within 80 columns once CPack indents them).
set(CPACK_COMPONENT_APP_DESCRIPTION "To-do lists grouped by urgency, synced between devices
Velmora Todo keeps several to-do lists, sorts tasks into urgency groups
from their due dates, repeats tasks, shares lists by e-mail address and
works offline, syncing in the background.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME velmora-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
  ${CMAKE_SOURCE_DIR}/packaging/server/postinst
  ${CMAKE_SOURCE_DIR}/packaging/server/prerm
  ${CMAKE_SOURCE_DIR}/packaging/server/postrm)
set(CPACK_COMPONENT_SERVER_DESCRIPTION "Sync server for Velmora Todo
A self-hostable server for the Velmora Todo app: accounts, lists, tasks
and sharing in one SQLite database, served over HTTPS with its own
certificate or on the loopback address. It runs as the systemd service
velmora-server, as its own system user, with its data in
/var/lib/velmora-server.")

# Every package carries its copyright and the changelog in its documentation folder, as
# Debian's policy asks; both compressed where Debian wants them so.
configure_file(packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
execute_process(COMMAND gzip -9 -n -c ${CMAKE_BINARY_DIR}/packaging/changelog
  OUTPUT_FILE ${CMAKE_BINARY_DIR}/packaging/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
foreach(component app server)
  string(TOUPPER ${component} upper)
  if(NOT DEFINED CPACK_DEBIAN_${upper}_PACKAGE_NAME OR NOT component IN_LIST CPACK_COMPONENTS_ALL)
    continue()
  endif()
  install(FILES packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME}
    COMPONENT ${component})
endforeach()

include(CPack)
