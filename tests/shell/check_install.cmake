# Installs the build under a scratch prefix and checks what a desktop finds there: the two
# programs, the menu entry and the icon in the hicolor theme. A second install, staged under
# DESTDIR into a prefix with blanks and the Exec key's special characters, checks that the
# menu entry starts the program by its full path, read back by the Exec key's rules.
# Run as: cmake -DBUILD_DIR=... -DPREFIX=... -P check_install.cmake

# Installs into `prefix`, staged under `destdir` when it is not empty.
function(install_into prefix destdir)
    set(ENV{DESTDIR} "${destdir}")
    execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix "${prefix}"
        RESULT_VARIABLE failed OUTPUT_QUIET)
    unset(ENV{DESTDIR})
    if(failed)
        message(FATAL_ERROR "cmake --install into ${prefix} failed")
    endif()
endfunction()

# The program the menu entry `entry` starts, read as a desktop reads its Exec key: the entry
# file's string escapes, then the key's quoting, then its "%%".
function(program_started_by entry out)
    file(STRINGS "${entry}" lines REGEX "^Exec=")
    list(LENGTH lines count)
    if(NOT count EQUAL 1)
        message(FATAL_ERROR "${entry} has ${count} Exec lines")
    endif()
    string(SUBSTRING "${lines}" 5 -1 value)
    string(ASCII 1 backslash)
    string(REPLACE "\\\\" "${backslash}" value "${value}")
    string(REPLACE "\\s" " " value "${value}")
    string(REPLACE "${backslash}" "\\" value "${value}")
    if(value MATCHES "^\"(.*)\"$")
        set(value "${CMAKE_MATCH_1}")
        string(REPLACE "\\\\" "${backslash}" value "${value}")
        foreach(escaped "\"" "`" "$")
            string(REPLACE "\\${escaped}" "${escaped}" value "${value}")
        endforeach()
        string(REPLACE "${backslash}" "\\" value "${value}")
    elseif(value MATCHES "[ \"]")
        message(FATAL_ERROR "${entry}: Exec=${value} is not quoted")
    endif()
    string(REPLACE "%%" "%" value "${value}")
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(check_menu_entry entry expected)
    find_program(validate desktop-file-validate)
    if(validate)
        execute_process(COMMAND ${validate} ${entry} RESULT_VARIABLE invalid)
        if(invalid)
            message(FATAL_ERROR "desktop-file-validate refuses ${entry}")
        endif()
    endif()
    program_started_by("${entry}" program)
    if(NOT program STREQUAL expected)
        message(FATAL_ERROR "${entry} starts ${program}, not ${expected}")
    endif()
endfunction()

file(REMOVE_RECURSE ${PREFIX})
install_into("${PREFIX}" "")
set(icons share/icons/hicolor)
foreach(file bin/corvalle bin/corvalle-cli share/applications/corvalle.desktop
        ${icons}/scalable/apps/corvalle.svg ${icons}/48x48/apps/corvalle.png
        ${icons}/128x128/apps/corvalle.png)
    if(NOT EXISTS ${PREFIX}/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()

file(STRINGS ${PREFIX}/share/applications/corvalle.desktop entry)
foreach(line "[Desktop Entry]" "Type=Application" "Name=Corvalle" "GenericName=Bookmark Manager"
        "Exec=${PREFIX}/bin/corvalle" "Icon=corvalle" "Categories=Network;Utility;")
    list(FIND entry "${line}" at)
    if(at LESS 0)
        message(FATAL_ERROR "corvalle.desktop lacks the line ${line}")
    endif()
endforeach()
check_menu_entry(${PREFIX}/share/applications/corvalle.desktop ${PREFIX}/bin/corvalle)

# A PNG's width and height are the two big-endian words after its IHDR tag.
foreach(size 48 128)
    file(READ ${PREFIX}/${icons}/${size}x${size}/apps/corvalle.png header OFFSET 16 LIMIT 8 HEX)
    math(EXPR expected "${size}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${expected}" 2 -1 digits)
    string(LENGTH "${digits}" length)
    math(EXPR pad "8 - ${length}")
    string(REPEAT "0" ${pad} zeros)
    set(word "${zeros}${digits}")
    if(NOT header STREQUAL "${word}${word}")
        message(FATAL_ERROR "the ${size} px icon measures ${header}")
    endif()
endforeach()

foreach(program corvalle corvalle-cli)
    execute_process(COMMAND ${PREFIX}/bin/${program} --version OUTPUT_VARIABLE said
        RESULT_VARIABLE failed)
    if(failed OR NOT said STREQUAL "${program} 2.1 (build 21)\n")
        message(FATAL_ERROR "${program} --version said: ${said}")
    endif()
endforeach()

# Staged for a package: the entry names the prefix the package installs into, not the stage.
set(stage ${PREFIX}/stage)
set(odd_prefix "/opt/Corvalle 2.1/50% \"quoted\" $HOME `x`")
install_into("${odd_prefix}" "${stage}")
check_menu_entry("${stage}${odd_prefix}/share/applications/corvalle.desktop"
    "${odd_prefix}/bin/corvalle")
execute_process(COMMAND "${stage}${odd_prefix}/bin/corvalle" --version OUTPUT_VARIABLE said
    RESULT_VARIABLE failed)
if(failed OR NOT said STREQUAL "corvalle 2.1 (build 21)\n")
    message(FATAL_ERROR "the staged corvalle --version said: ${said}")
endif()
