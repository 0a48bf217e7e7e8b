# Installation layout and the Debian package.
#
# Included by the top-level CMakeLists after every folder has been added, so the if(TARGET ...)
# tests below see the executables that exist: a checkout in which one of them is not written yet
# still configures, builds and installs the rest.
#
# Everything a desktop needs to list the program is named after one application id: the desktop
# entry, the AppStream metainfo and the hicolor icons. The window itself keeps its class "feeder",
# which the desktop entry names in StartupWMClass.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/Help.cmake)

set(FEEDER_APP_ID io.github.feedermodel.Feeder)
set(FEEDER_DATA_DIR ${PROJECT_SOURCE_DIR}/data)
set(FEEDER_ICON_DIR ${PROJECT_SOURCE_DIR}/res/icon)

# Man pages are installed compressed, as Debian expects; gzip -n leaves out the name and the time
# so the package is the same from build to build.
set(FEEDER_MAN_PAGES "")
function(feeder_install_man_page name)
  set(src ${FEEDER_DATA_DIR}/man/${name}.1)
  set(out ${PROJECT_BINARY_DIR}/man/${name}.1)
  add_custom_command(
    OUTPUT ${out}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${src} ${out}
    COMMAND gzip -9 -n -f ${out}
    DEPENDS ${src}
    COMMENT "Compressing the man page ${name}.1"
    VERBATIM)
  install(FILES ${out}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  set(FEEDER_MAN_PAGES ${FEEDER_MAN_PAGES} ${out}.gz PARENT_SCOPE)
endfunction()

if(TARGET feeder)
  install(TARGETS feeder RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${FEEDER_DATA_DIR}/${FEEDER_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${FEEDER_DATA_DIR}/${FEEDER_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  foreach(size IN ITEMS 16 32 48 256)
    install(FILES ${FEEDER_ICON_DIR}/feeder-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${FEEDER_APP_ID}.png)
  endforeach()
  install(FILES ${FEEDER_ICON_DIR}/feeder.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          RENAME ${FEEDER_APP_ID}.svg)
  feeder_install_man_page(feeder)
endif()

if(TARGET feeder-export)
  install(TARGETS feeder-export RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  feeder_install_man_page(feeder-export)
endif()

# The browser page, built by the wasm preset (a separate toolchain, so not by this build): given
# as a built feeder.html, it is installed in share/feeder/web. It carries its own help and needs
# no other file. scripts/check-package builds it and names it here.
set(FEEDER_WEB_PAGE "" CACHE FILEPATH
    "A built feeder.html (build/wasm/web/feeder.html of the wasm preset) to install, or empty")
if(NOT FEEDER_WEB_PAGE STREQUAL "")
  # A page that is missing fails the install and the package, not the build.
  if(NOT EXISTS ${FEEDER_WEB_PAGE} OR IS_DIRECTORY ${FEEDER_WEB_PAGE})
    message(WARNING "FEEDER_WEB_PAGE names ${FEEDER_WEB_PAGE}, which is not a file, so installing "
                    "will fail: build the page first (cmake --preset wasm && cmake --build "
                    "--preset wasm) or set FEEDER_WEB_PAGE empty")
  endif()
  install(FILES ${FEEDER_WEB_PAGE} DESTINATION ${CMAKE_INSTALL_DATADIR}/feeder/web
          RENAME feeder.html)
endif()

if(FEEDER_MAN_PAGES)
  add_custom_target(feeder_man_pages ALL DEPENDS ${FEEDER_MAN_PAGES})
endif()

# The licence in the form Debian reads it; the full text of the GPL is LICENSE in the sources.
install(FILES ${FEEDER_DATA_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian changelog of the package, compressed as Debian expects (gzip -9, no name or time).
set(FEEDER_CHANGELOG ${PROJECT_BINARY_DIR}/doc/changelog.Debian)
add_custom_command(
  OUTPUT ${FEEDER_CHANGELOG}.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${FEEDER_DATA_DIR}/changelog.Debian ${FEEDER_CHANGELOG}
  COMMAND gzip -9 -n -f ${FEEDER_CHANGELOG}
  DEPENDS ${FEEDER_DATA_DIR}/changelog.Debian
  COMMENT "Compressing the Debian changelog"
  VERBATIM)
add_custom_target(feeder_changelog ALL DEPENDS ${FEEDER_CHANGELOG}.gz)
install(FILES ${FEEDER_CHANGELOG}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
# What lintian is told to leave aside, and why, is in the file.
install(FILES ${FEEDER_DATA_DIR}/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME feeder)

# The Debian package: cpack -G DEB in the build folder.
set(CPACK_PACKAGE_NAME feeder)
set(CPACK_PACKAGE_VENDOR "The feeder developers")
# The project has no web site and no mail address. Debian's Maintainer field must hold an
# address, so it names one under the reserved top-level domain .invalid (RFC 2606), which no
# mail can reach and no reader can mistake for a real one. data/changelog.Debian names the same.
set(CPACK_PACKAGE_CONTACT "The feeder developers <nobody@feeder.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "animated phasor model of the waves on a transmission line")
# CPack indents every line of the long description for the control file; keep lines short.
set(CPACK_PACKAGE_DESCRIPTION
    "feeder animates the voltage on a transmission line (a feeder) that
carries an incident and a reflected wave: a phasor diagram of the
incident wave Uf, the reflected wave Ur and their sum U, split into a
standing part Us and a traveling part Ub, beside a time sweep of each of
them. While the phasors turn opposite ways the picture walks along the
line at one instant from a voltage antinode; the direction box stops the
walk, and then time passes at one point. The amplitudes and that instant
can be set, and the animation paused or stepped. |Gamma| = Ur/Uf and the
SWR = (Uf + Ur)/|Uf - Ur|. It is made for students and teachers of radio
engineering.

feeder-export runs the same animation without a window and writes a PNG
picture, an animated GIF and the phasor values as CSV.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Dependencies come from the shared libraries the executables link (dpkg-shlibdeps), plus the
# fonts the dialog is laid out for: its captions fit their controls in Liberation Sans, or else
# DejaVu Sans, and no library names either.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2 | fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build/" "/build-[^/]*/")

include(CPack)
