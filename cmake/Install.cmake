# A portable program folder: the executables with polvec.ini, the Data folder of
# sample subjects and an empty Results folder side by side, as the program
# expects to find them. `cmake --install build --prefix DIR` lays it out in DIR.
# The Debian package puts that folder in /opt/polvec and adds the desktop entry,
# the icon, the data-file type and a command on the PATH.

option(POLVEC_DESKTOP_INTEGRATION "Install the desktop entry, icon, MIME type and /usr/bin links (the Debian package)" OFF)

set(POLVEC_PROGRAM_TARGETS polvec-cli)
if(TARGET polvec)
  list(APPEND POLVEC_PROGRAM_TARGETS polvec)
endif()
install(TARGETS ${POLVEC_PROGRAM_TARGETS} RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/polvec.ini DESTINATION .)
install(FILES ${POLVEC_SAMPLE_DATA} DESTINATION Data)
install(DIRECTORY DESTINATION Results)

if(POLVEC_DESKTOP_INTEGRATION)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/polvec.desktop DESTINATION /usr/share/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/polvec.svg DESTINATION /usr/share/icons/hicolor/scalable/apps)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/polvec-mime.xml DESTINATION /usr/share/mime/packages
          RENAME polvec.xml)
endif()

set(CPACK_PACKAGE_NAME polvec)
set(CPACK_PACKAGE_VENDOR "Polvec")
set(CPACK_PACKAGE_CONTACT "Polvec developers <polvec@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Semantic differential analysis of motivation")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /opt/polvec)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/debian/postinst ${PROJECT_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
