# Builds the Windows installer from the build's own install rules, the ones the zip is made from, so both carry the
# same files: installs them stripped into STAGE_DIR, lists them for installer.nsi, and runs makensis.
# cmake -DBUILD_DIR=... -DSTAGE_DIR=... -DNSI=... -DICON=... -DVERSION=x.y.z -DOUTFILE=... -DMAKENSIS=... -P this
cmake_minimum_required(VERSION 3.25)
foreach(name BUILD_DIR STAGE_DIR NSI ICON VERSION OUTFILE MAKENSIS)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "make_installer.cmake needs -D${name}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${STAGE_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${STAGE_DIR}/files --strip
  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)

# The installer writes file by file what this list names, each checked (installer.nsi's InstallKorvelinFile); the
# uninstaller deletes them so, and then the folder only if nothing else is left in it.
file(GLOB_RECURSE staged RELATIVE ${STAGE_DIR}/files LIST_DIRECTORIES true ${STAGE_DIR}/files/*)
list(SORT staged)
set(install_lines)
set(remove_lines)
foreach(name IN LISTS staged)
  if(IS_DIRECTORY ${STAGE_DIR}/files/${name} OR name MATCHES "/")
    message(FATAL_ERROR "The installer takes one flat folder, and the install rules made ${name}")
  endif()
  string(APPEND install_lines "    !insertmacro InstallKorvelinFile \"${STAGE_DIR}/files/${name}\" \"${name}\"\n")
  string(APPEND remove_lines "    !insertmacro RemoveKorvelinFile \"${name}\"\n")
endforeach()
if(NOT "korvelin.exe" IN_LIST staged)
  message(FATAL_ERROR "The install rules staged no korvelin.exe: ${staged}")
endif()
set(files_nsh ${STAGE_DIR}/files.nsh)
file(WRITE ${files_nsh} "; The files the install rules staged, written by make_installer.cmake.\n"
  "!macro InstallKorvelinFiles\n${install_lines}!macroend\n"
  "!macro RemoveKorvelinFiles\n${remove_lines}!macroend\n")

if(NOT VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "VERSION ${VERSION} is not three numbers")
endif()
execute_process(COMMAND ${MAKENSIS} -V2 -WX -NOCD
    -DVERSION=${VERSION} -DVERSION_QUAD=${VERSION}.0 -DICON=${ICON} -DFILES=${files_nsh} -DOUTFILE=${OUTFILE} ${NSI}
  COMMAND_ERROR_IS_FATAL ANY)
