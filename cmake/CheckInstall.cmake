# Lays out the program folder from a finished build into a scratch folder and
# checks it as a user meets it: the executables, polvec.ini, Data with every
# sample subject, an empty Results; and that the program finds that folder
# when started through a link from elsewhere, as /usr/bin/polvec-cli is.
# cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DSCRATCH=... -DDESKTOP=ON|OFF -P CheckInstall.cmake

file(REMOVE_RECURSE ${SCRATCH})
set(ENV{DESTDIR} ${SCRATCH})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /program
                RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
  message(FATAL_ERROR "cmake --install failed")
endif()
set(folder ${SCRATCH}/program)

file(GLOB samples RELATIVE ${SOURCE_DIR}/data ${SOURCE_DIR}/data/*.cry)
set(expected polvec polvec-cli polvec.ini translations/qtbase_ru.qm Data/)
foreach(sample ${samples})
  list(APPEND expected Data/${sample})
endforeach()
if(DESKTOP)
  list(APPEND expected ../usr/bin/polvec ../usr/share/applications/polvec.desktop
       ../usr/share/icons/hicolor/scalable/apps/polvec.svg ../usr/share/mime/packages/polvec.xml)
else()
  list(APPEND expected Results/)
endif()
foreach(entry ${expected})
  if(NOT EXISTS ${folder}/${entry} AND NOT IS_SYMLINK ${folder}/${entry})
    message(FATAL_ERROR "missing from the installed program: ${entry}")
  endif()
endforeach()
# The package's users write to folders of their own: a Results folder in the
# read-only program folder would only mislead.
if(DESKTOP AND EXISTS ${folder}/Results)
  message(FATAL_ERROR "the package's program folder has a Results folder")
endif()
file(GLOB results ${folder}/Results/*)
if(results)
  message(FATAL_ERROR "Results is not empty: ${results}")
endif()

# A changed key in the installed polvec.ini must be the one the program reads:
# with a wrong key the data file cannot be unscrambled.
file(CREATE_LINK ${folder}/polvec-cli ${SCRATCH}/polvec-cli SYMBOLIC)
# The package's polvec.ini sends results to the user's own ~/Polvec/Results.
set(ENV{HOME} ${SCRATCH}/home)
set(results_folder ${folder}/Results)
if(DESKTOP)
  set(results_folder ${SCRATCH}/home/Polvec/Results)
endif()
execute_process(COMMAND ${SCRATCH}/polvec-cli analyze ${SOURCE_DIR}/tests/data/conformance/realistic_1.cry
                        --format text --output ${SCRATCH}/report.txt
                WORKING_DIRECTORY ${SCRATCH} RESULT_VARIABLE failed ERROR_VARIABLE error)
if(failed OR NOT EXISTS ${results_folder}/REALISTIC_1.DNorm.Polvec.txt)
  message(FATAL_ERROR "started through a link, the program did not write to its Results folder: ${error}")
endif()
if(DESKTOP)
  foreach(sample ${samples})
    if(NOT EXISTS ${SCRATCH}/home/Polvec/Data/${sample})
      message(FATAL_ERROR "the user's new Data folder lacks the sample subject ${sample}")
    endif()
  endforeach()
endif()
file(WRITE ${folder}/polvec.ini "[DataFile]\nKey=abcdef\n")
execute_process(COMMAND ${SCRATCH}/polvec-cli analyze ${SOURCE_DIR}/tests/data/conformance/realistic_1.cry
                        --format text --output ${SCRATCH}/report2.txt
                WORKING_DIRECTORY ${SCRATCH} RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
file(READ ${SCRATCH}/report.txt good)
if(EXISTS ${SCRATCH}/report2.txt)
  file(READ ${SCRATCH}/report2.txt scrambled)
endif()
if(NOT failed AND scrambled STREQUAL good)
  message(FATAL_ERROR "started through a link, the program ignored its polvec.ini")
endif()
file(REMOVE_RECURSE ${SCRATCH})
