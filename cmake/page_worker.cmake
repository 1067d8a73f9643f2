# Writes the page's service worker, service-worker.js, into the web build folder PAGE_DIR from
# web/service-worker.js.in: the page's files and a hash of their contents and of the worker's own code, which names
# the worker's cache, so the same files give the same name and any change of one a new name. Run after every build
# of the page, and by the page's tests to make a new build of a copy.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/page_files.cmake)
set(template ${CMAKE_CURRENT_LIST_DIR}/../web/service-worker.js.in)
if(NOT IS_DIRECTORY "${PAGE_DIR}")
  message(FATAL_ERROR "PAGE_DIR, the web build folder, is not a folder: '${PAGE_DIR}'")
endif()

# Each file's name and digest on a line of its own, the worker's code last.
set(digests "")
set(files_json "")
foreach(name IN LISTS KORVELIN_PAGE_FILES)
  if(NOT EXISTS "${PAGE_DIR}/${name}")
    message(FATAL_ERROR "the page's ${name} is not in ${PAGE_DIR}")
  endif()
  file(SHA256 "${PAGE_DIR}/${name}" digest)
  string(APPEND digests "${digest} ${name}\n")
  list(APPEND files_json "\"${name}\"")
endforeach()
file(SHA256 "${template}" digest)
string(APPEND digests "${digest} service-worker.js.in\n")

string(SHA256 KORVELIN_BUILD_HASH "${digests}")
string(SUBSTRING "${KORVELIN_BUILD_HASH}" 0 16 KORVELIN_BUILD_HASH)
list(JOIN files_json ", " files_json)
set(KORVELIN_PAGE_FILES_JSON "[${files_json}]")
# Written every time, so the build sees it newer than the files it was made from.
file(READ "${template}" worker)
string(CONFIGURE "${worker}" worker @ONLY)
file(WRITE "${PAGE_DIR}/service-worker.js" "${worker}")
