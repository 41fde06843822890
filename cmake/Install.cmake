# A portable program folder: the executables with polvec.ini, the Data folder of
# sample subjects and an empty Results folder side by side, as the program
# expects to find them. `cmake --install build --prefix DIR` lays it out in DIR.
# The Debian package (configured with POLVEC_DESKTOP_INTEGRATION=ON, built by
# `cpack -G DEB`) puts that folder in /opt/polvec and adds the desktop entry,
# the icon, the data-file type and the commands on the PATH.

option(POLVEC_DESKTOP_INTEGRATION "Install the desktop entry, icon, MIME type and /usr/bin links (the Debian package)" OFF)

set(POLVEC_PROGRAM_TARGETS polvec-cli)
if(TARGET polvec)
  list(APPEND POLVEC_PROGRAM_TARGETS polvec)
endif()
install(TARGETS ${POLVEC_PROGRAM_TARGETS} RUNTIME DESTINATION .)
# The package's polvec.ini gives every user Data and Results folders of their own
# (~/Polvec/...): the program folder in /opt is read-only for users.
if(POLVEC_DESKTOP_INTEGRATION)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/polvec.ini DESTINATION .)
else()
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/polvec.ini DESTINATION .)
endif()
# Qt's Russian texts, for a machine whose Qt has no translations folder.
install(FILES ${POLVEC_QTBASE_RU_QM} DESTINATION translations)
# Both folders exist even without sample subjects: Open starts in Data, every
# analysis writes its distance file to Results. The package's users have folders
# of their own; its Data holds the samples copied to theirs, and a Results folder
# in /opt would only mislead.
install(DIRECTORY DESTINATION Data)
if(POLVEC_SAMPLE_DATA)
  install(FILES ${POLVEC_SAMPLE_DATA} DESTINATION Data)
endif()
if(NOT POLVEC_DESKTOP_INTEGRATION)
  install(DIRECTORY DESTINATION Results)
endif()

if(POLVEC_DESKTOP_INTEGRATION)
  set(POLVEC_INSTALL_DIR /opt/polvec)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/polvec.desktop DESTINATION /usr/share/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/polvec.svg DESTINATION /usr/share/icons/hicolor/scalable/apps)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/polvec-mime.xml DESTINATION /usr/share/mime/packages
          RENAME polvec.xml)
  # The commands on the PATH are links into the program folder, shipped in the
  # package so that dpkg owns and removes them. The program still finds Data,
  # Results and polvec.ini beside the link's target.
  set(POLVEC_LINK_DIR ${CMAKE_CURRENT_BINARY_DIR}/usr-bin-links)
  file(MAKE_DIRECTORY ${POLVEC_LINK_DIR})
  foreach(program ${POLVEC_PROGRAM_TARGETS})
    file(CREATE_LINK ${POLVEC_INSTALL_DIR}/${program} ${POLVEC_LINK_DIR}/${program} SYMBOLIC)
    install(FILES ${POLVEC_LINK_DIR}/${program} DESTINATION /usr/bin)
  endforeach()
endif()

string(TOLOWER ${PROJECT_NAME} CPACK_PACKAGE_NAME)
set(CPACK_PACKAGE_VENDOR ${PROJECT_NAME})
set(CPACK_PACKAGE_CONTACT "${PROJECT_NAME} developers <polvec@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Semantic differential analysis of motivation")
# The summary is the package's first description line; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${PROJECT_NAME} loads one subject's ratings of 32 concepts on 18 bipolar scales from a
.cry data file, or fills them at random, and writes a formatted Russian report:
factor scores, reliability checks, rankings, distances between the concepts,
comparisons with reference concepts and a cluster analysis. It draws the
concepts on a plane of two factors. polvec-cli runs the same analysis without
a window.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /opt/polvec)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded outside the linker's sight, so dpkg-shlibdeps cannot see them: the X11
# platform plugin of Qt and the fixed-width report font; and, named as well, the
# workbook library and OpenSSL's, which opens the remote answers.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation, libxlsxwriter4, libssl3")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/debian/postinst ${PROJECT_SOURCE_DIR}/packaging/debian/conffiles)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)

if(POLVEC_BUILD_TESTS)
  add_test(NAME install_layout
           COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
                   -DSCRATCH=${CMAKE_BINARY_DIR}/install-check -DDESKTOP=${POLVEC_DESKTOP_INTEGRATION}
                   -P ${PROJECT_SOURCE_DIR}/cmake/CheckInstall.cmake)
endif()
