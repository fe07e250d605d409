# Writes and installs the desktop's menu entry at install time, when the prefix is known for
# sure (`cmake --install --prefix` may give another one than the build's): its Exec= names
# the installed program by its full path, which the desktop starts even when PREFIX/bin is
# not on PATH.
# Given: TEMPLATE (the entry with @CORVALLE_EXEC@), WORK_DIR (where the entry is written
# first), BINDIR and DATADIR (relative to the prefix or absolute) and CMAKE_INSTALL_PREFIX.

cmake_path(ABSOLUTE_PATH BINDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE
    OUTPUT_VARIABLE bin)
cmake_path(APPEND bin corvalle OUTPUT_VARIABLE program)

# The Exec key's own rules: "%" starts a field code; a path holding a blank or another
# reserved character is quoted, and inside the quotes ", `, $ and \ are escaped. The value
# is then a string of the entry file, whose own escapes come on top.
string(REPLACE "%" "%%" exec "${program}")
set(reserved " \t\n\"'\\><~|&;$*?#()`")
string(LENGTH "${reserved}" count)
math(EXPR last "${count} - 1")
set(quoted FALSE)
foreach(i RANGE ${last})
    string(SUBSTRING "${reserved}" ${i} 1 character)
    string(FIND "${exec}" "${character}" at)
    if(at GREATER_EQUAL 0)
        set(quoted TRUE)
    endif()
endforeach()
if(quoted)
    foreach(escaped "\\" "\"" "`" "$")
        string(REPLACE "${escaped}" "\\${escaped}" exec "${exec}")
    endforeach()
    set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "\n" "\\n" exec "${exec}")
string(REPLACE "\t" "\\t" exec "${exec}")
string(REPLACE "\r" "\\r" exec "${exec}")

set(CORVALLE_EXEC "${exec}")
# One entry per install target, so that installs into other prefixes at the same time do not
# take each other's.
string(MD5 target "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(entry "${WORK_DIR}/${target}/corvalle.desktop")
configure_file("${TEMPLATE}" "${entry}" @ONLY)
cmake_path(ABSOLUTE_PATH DATADIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE
    OUTPUT_VARIABLE data)
file(INSTALL DESTINATION "${data}/applications" TYPE FILE FILES "${entry}")
