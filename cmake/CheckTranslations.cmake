cmake_minimum_required(VERSION 3.25)
# Fails when a text of the program has no finished Russian translation.
# Runs lupdate over the sources into a scratch copy of the .ts file (with the
# places of the texts), and lists every message that is new or unfinished.
# cmake -DLUPDATE=... -DSOURCES=src -DTS_FILE=... -DSCRATCH=... -DSTAMP=... -DROOT=... -P CheckTranslations.cmake

file(REMOVE ${STAMP})
configure_file(${TS_FILE} ${SCRATCH} COPYONLY)
execute_process(COMMAND ${LUPDATE} -silent -locations absolute -no-obsolete -no-ui-lines -extensions cpp,h
                        ${SOURCES} -ts ${SCRATCH}
                RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(failed)
  message(FATAL_ERROR "lupdate failed on ${SOURCES}:\n${out}")
endif()

file(READ ${SCRATCH} rest)
get_filename_component(scratch_dir "${SCRATCH}" DIRECTORY)
set(missing "")
set(count 0)
set(context "")
# Walks the messages in order; the texts may hold ";" and brackets, so the file
# is cut with string(FIND) rather than treated as a CMake list.
while(TRUE)
  string(FIND "${rest}" "<message" start)
  if(start EQUAL -1)
    break()
  endif()
  string(SUBSTRING "${rest}" 0 ${start} before)
  string(FIND "${before}" "<name>" name REVERSE)
  if(NOT name EQUAL -1)
    string(SUBSTRING "${before}" ${name} -1 before)
    string(REGEX MATCH "<name>([^<]*)</name>" _ "${before}")
    set(context "${CMAKE_MATCH_1}")
  endif()
  string(SUBSTRING "${rest}" ${start} -1 rest)
  string(FIND "${rest}" "</message>" end)
  string(SUBSTRING "${rest}" 0 ${end} message)
  string(SUBSTRING "${rest}" ${end} -1 rest)
  if(NOT message MATCHES "type=\"unfinished\"")
    continue()
  endif()
  string(REGEX MATCH "<source>([^<]*)</source>" _ "${message}")
  set(source "${CMAKE_MATCH_1}")
  foreach(entity "&quot;|\"" "&apos;|'" "&lt;|<" "&gt;|>" "&amp;|&")
    string(REGEX MATCH "^([^|]*)[|](.*)$" _ "${entity}")
    string(REPLACE "${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}" source "${source}")
  endforeach()
  string(REGEX MATCH "<location filename=\"([^\"]*)\" line=\"([0-9]+)\"" _ "${message}")
  set(line "${CMAKE_MATCH_2}")
  get_filename_component(file "${CMAKE_MATCH_1}" ABSOLUTE BASE_DIR "${scratch_dir}")
  file(RELATIVE_PATH file "${ROOT}" "${file}")
  math(EXPR count "${count} + 1")
  string(APPEND missing "  ${file}:${line}: [${context}] ${source}\n")
endwhile()

if(count GREATER 0)
  message(FATAL_ERROR "${count} text(s) of the program have no finished Russian translation:\n${missing}"
    "To fix: run `cmake --build <build folder> --target update_translations`, which adds them to "
    "translations/polvec_ru.ts; translate each (Qt Linguist: `linguist translations/polvec_ru.ts`, "
    "or edit the <translation> and remove its type=\"unfinished\"), and commit the .ts file.")
endif()
file(TOUCH ${STAMP})
