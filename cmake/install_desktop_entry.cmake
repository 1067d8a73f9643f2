# Install step: writes the desktop entry with the absolute path of the game under this install's prefix.
# Set before it runs: KORVELIN_DESKTOP_TEMPLATE, KORVELIN_DESKTOP_DIR and KORVELIN_GAMES_DIR (relative or absolute).

function(korvelin_under_prefix dir out)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()

# The program as the Exec key's first argument: a path with a reserved character goes in double quotes, where
# '"', '`', '$' and '\' take a backslash; '%' would start a field code, so it is doubled. The key's value is a
# string, whose own escape rule doubles every backslash once more.
function(korvelin_exec_argument path out)
  if(path MATCHES "[\n\t\r]")
    message(FATAL_ERROR "A desktop entry cannot run a program whose path holds a line break or tab: ${path}")
  endif()
  set(argument "${path}")
  string(REPLACE "%" "%%" argument "${argument}")
  if(argument MATCHES [=[[ "'\><~|&;$*?#()`]]=])
    string(REPLACE "\\" "\\\\" argument "${argument}")
    string(REPLACE "\"" "\\\"" argument "${argument}")
    string(REPLACE "`" "\\`" argument "${argument}")
    string(REPLACE "$" "\\$" argument "${argument}")
    set(argument "\"${argument}\"")
  endif()
  string(REPLACE "\\" "\\\\" argument "${argument}")
  set(${out} "${argument}" PARENT_SCOPE)
endfunction()

korvelin_under_prefix("${KORVELIN_GAMES_DIR}" games_dir)
korvelin_under_prefix("${KORVELIN_DESKTOP_DIR}" desktop_dir)
korvelin_exec_argument("${games_dir}/korvelin" KORVELIN_EXEC)

file(READ "${KORVELIN_DESKTOP_TEMPLATE}" template)
string(CONFIGURE "${template}" entry @ONLY)
get_filename_component(entry_name "${KORVELIN_DESKTOP_TEMPLATE}" NAME_WLE)
# Written straight to its place (DESTDIR first, as for the other files) and listed with them for uninstalling.
set(entry_path "$ENV{DESTDIR}${desktop_dir}/${entry_name}")
message(STATUS "Installing: ${entry_path}")
file(WRITE "${entry_path}" "${entry}")
file(CHMOD "${entry_path}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry_path}")
