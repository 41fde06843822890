cmake_minimum_required(VERSION 3.25)
# Fails when a source file is not laid out as .clang-format says, naming each
# such file. Skipped (the message below) without clang-format 14: another
# version lays some lines out differently.
# cmake -DCLANG_FORMAT=... -DSOURCE_DIR=... -P CheckFormat.cmake

if(NOT CLANG_FORMAT)
  message("format check skipped: no clang-format (Debian 12: apt-get install clang-format)")
  return()
endif()
execute_process(COMMAND ${CLANG_FORMAT} --version OUTPUT_VARIABLE version RESULT_VARIABLE failed)
if(failed OR NOT version MATCHES "version 14\\.")
  message("format check skipped: ${CLANG_FORMAT} is not clang-format 14 (${version})")
  return()
endif()

set(files "")
foreach(folder src tests bench fuzz)
  file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE ${SOURCE_DIR}
       ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  list(APPEND files ${found})
endforeach()
list(SORT files)
list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "no sources found under ${SOURCE_DIR}")
endif()

execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror --style=file ${files}
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE failed ERROR_VARIABLE out OUTPUT_QUIET)
if(NOT failed)
  message("${count} files laid out as .clang-format says")
  return()
endif()
# Each violation is reported as "FILE:LINE:COLUMN: error: ...": name each file once.
string(REGEX MATCHALL "[^\n]+:[0-9]+:[0-9]+: error: [^\n]*" violations "${out}")
set(named "")
foreach(violation IN LISTS violations)
  string(REGEX REPLACE ":[0-9]+:[0-9]+: error: .*" "" file "${violation}")
  list(APPEND named ${file})
endforeach()
list(REMOVE_DUPLICATES named)
if(NOT named)
  message(FATAL_ERROR "clang-format failed:\n${out}")
endif()
string(REPLACE ";" "\n  " listed "${named}")
message(FATAL_ERROR "not laid out as .clang-format says (clang-format -i FILE lays one out):\n  ${listed}")
