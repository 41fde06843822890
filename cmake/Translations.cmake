# The program's texts in Russian: translations/polvec_ru.ts (Qt Linguist, English
# source texts) holds a translation for every tr() / QCoreApplication::translate
# text in src/.
#
#   cmake --build build --target update_translations
#
# brings the .ts file up to date with the sources (new texts appear marked
# unfinished, removed ones are dropped); translate them in Qt Linguist
# (`linguist translations/polvec_ru.ts`) or in the file itself, and commit it.
# The build checks the same: a text of the sources that has no finished
# translation fails it, naming the text and where it is.
#
# Qt's own Russian texts (qtbase_ru.qm, qt6-translations-l10n) are copied into
# bin/translations and installed there, so that a program folder without Qt's
# translations folder still shows Russian dialogs.

find_package(Qt6 6.4 REQUIRED COMPONENTS LinguistTools)

set(POLVEC_TS_FILE ${PROJECT_SOURCE_DIR}/translations/polvec_ru.ts)
# No line numbers in the repository's file: an edit elsewhere in a source file
# leaves it unchanged, and branches touching different texts merge cleanly.
set(POLVEC_LUPDATE_OPTIONS -locations none -no-obsolete -no-ui-lines -extensions cpp,h)

add_custom_target(update_translations
  COMMAND Qt6::lupdate ${POLVEC_LUPDATE_OPTIONS} ${PROJECT_SOURCE_DIR}/src -ts ${POLVEC_TS_FILE}
  COMMENT "Updating translations/polvec_ru.ts from the sources in src/"
  VERBATIM)

# polvec_add_translations(TARGET): checks that every text has its translation,
# compiles the catalogue and builds it into TARGET under :/i18n.
function(polvec_add_translations target)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/translations-complete.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DLUPDATE=$<TARGET_FILE:Qt6::lupdate> -DSOURCES=${PROJECT_SOURCE_DIR}/src
            -DTS_FILE=${POLVEC_TS_FILE} -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/translations-check.ts
            -DSTAMP=${stamp} -DROOT=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/CheckTranslations.cmake
    DEPENDS ${sources} ${POLVEC_TS_FILE} ${PROJECT_SOURCE_DIR}/cmake/CheckTranslations.cmake Qt6::lupdate
    COMMENT "Checking that every text in src/ has its Russian translation"
    VERBATIM)
  add_custom_target(${target}_translations_complete DEPENDS ${stamp})

  qt_add_lrelease(${target} TS_FILES ${POLVEC_TS_FILE} QM_FILES_OUTPUT_VARIABLE qm_files OPTIONS -silent)
  add_dependencies(${target}_lrelease ${target}_translations_complete)
  qt_add_resources(${target} "${target}_catalogue" PREFIX "/i18n" BASE ${CMAKE_CURRENT_BINARY_DIR} FILES ${qm_files}
                   OUTPUT_TARGETS resource_targets)
  # The catalogue is packed only once lrelease has written it: the .qm file is another
  # target's output, and without this a parallel build could pack an empty catalogue.
  add_dependencies(${target} ${target}_lrelease)
  foreach(resource_target IN LISTS resource_targets)
    add_dependencies(${resource_target} ${target}_lrelease)
  endforeach()
endfunction()

# Qt's own catalogue for the portable folder.
find_file(POLVEC_QTBASE_RU_QM qtbase_ru.qm
  PATHS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS} /usr/share/qt6/translations
  NO_DEFAULT_PATH)
if(NOT POLVEC_QTBASE_RU_QM)
  message(FATAL_ERROR "qtbase_ru.qm not found: install qt6-translations-l10n (./setup.sh does)")
endif()
file(COPY ${POLVEC_QTBASE_RU_QM} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/translations)
