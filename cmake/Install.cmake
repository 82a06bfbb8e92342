# `cmake --install` and the Debian package (CPack): the game, the services, the data, the
# desktop entry, icons, AppStream metadata and a systemd unit. The installed programs find
# their data in <prefix>/share/doodle-atlas/data (see Resources and ServiceConfig).
include(GNUInstallDirs)

set(DOODLE_INSTALL_DATA ${CMAKE_INSTALL_DATADIR}/doodle-atlas)

install(TARGETS doodle-atlas doodle-atlas-services doodle-atlas-recognize doodle-atlas-validate
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The generators of the pictures and pens stay in the source tree; the game reads only data.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data DESTINATION ${DOODLE_INSTALL_DATA}
        PATTERN "*.py" EXCLUDE
        PATTERN "__pycache__" EXCLUDE)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/doodle-atlas.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/org.doodleatlas.DoodleAtlas.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/doodle-atlas.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
if(TARGET doodle-atlas-icon-pngs)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
endif()

# The services' settings go to /etc for a system install (prefix /usr), else to <prefix>/etc;
# the systemd unit names both by the prefix given at install time (`--prefix`).
install(CODE "set(DOODLE_PACKAGING_DIR \"${CMAKE_SOURCE_DIR}/packaging\")")
install(CODE [[
  if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(DOODLE_ETC "/etc")
  else()
    set(DOODLE_ETC "${CMAKE_INSTALL_PREFIX}/etc")
  endif()
  set(DOODLE_BIN "${CMAKE_INSTALL_PREFIX}/bin")
  # file(INSTALL) puts DESTDIR in front by itself; file(WRITE) below is told.
  file(INSTALL "${DOODLE_PACKAGING_DIR}/services.json" DESTINATION "${DOODLE_ETC}/doodle-atlas")
  file(READ "${DOODLE_PACKAGING_DIR}/doodle-atlas-services.service.in" unit)
  string(CONFIGURE "${unit}" unit @ONLY)
  file(WRITE "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/lib/systemd/system/doodle-atlas-services.service" "${unit}")
  message(STATUS "Installing: $ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/lib/systemd/system/doodle-atlas-services.service")
]])

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME doodle-atlas)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_VENDOR "Doodle Atlas")
set(CPACK_PACKAGE_CONTACT "Doodle Atlas <games@doodle-atlas.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Casual drawing game: doodle the word and let the recognizer guess it")
set(CPACK_PACKAGE_DESCRIPTION "Chapter mode is a journey of levels with pictures that come alive; Online mode is a\
 timed race against three opponents who draw on screen. Includes the doodle-atlas-services backend.")
set(CPACK_STRIP_FILES ON)
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Read at run time from the system: fonts, flags of the language list, the globe's map.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-core, fonts-noto-cjk, iso-flags-svg, xplanet-images")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/packaging/conffiles)
include(CPack)
