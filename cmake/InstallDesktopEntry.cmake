# Runs at install time: writes the desktop entry with Exec set to the absolute
# path of the installed binary under the prefix chosen now. Set before it:
# TALDRIFT_DESKTOP_IN (the template), TALDRIFT_BINDIR and TALDRIFT_DATADIR
# (relative to the prefix, or absolute).

foreach(dir BINDIR DATADIR)
  if(IS_ABSOLUTE "${TALDRIFT_${dir}}")
    set(${dir} "${TALDRIFT_${dir}}")
  else()
    set(${dir} "${CMAKE_INSTALL_PREFIX}/${TALDRIFT_${dir}}")
  endif()
endforeach()
set(binary "${BINDIR}/taldrift")

if(binary MATCHES "[\n\r]")
  message(FATAL_ERROR "A desktop entry cannot name a path with a line break: ${binary}")
endif()
# The Exec key's rules: a path with a reserved character is quoted, and inside
# the quotes " ` $ and \ take a backslash; % is doubled. Then the value as a
# whole is a string, in which every backslash is doubled again.
set(exec "${binary}")
string(REPLACE "%" "%%" exec "${exec}")
if(exec MATCHES "[ \t\"'\\\\><~|&;$*?#()`]")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  string(REPLACE "\"" "\\\"" exec "${exec}")
  string(REPLACE "`" "\\`" exec "${exec}")
  string(REPLACE "$" "\\$" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" TALDRIFT_EXEC "${exec}")

set(entry "$ENV{DESTDIR}${DATADIR}/applications/taldrift.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${TALDRIFT_DESKTOP_IN}" "${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
