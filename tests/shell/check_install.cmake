# Installs the build under a scratch prefix and checks what a desktop finds there: the two
# programs, the menu entry and the icon in the hicolor theme.
# Run as: cmake -DBUILD_DIR=... -DPREFIX=... -P check_install.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
    RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
    message(FATAL_ERROR "cmake --install failed")
endif()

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
        "Exec=corvalle" "Icon=corvalle" "Categories=Network;Utility;")
    list(FIND entry "${line}" at)
    if(at LESS 0)
        message(FATAL_ERROR "corvalle.desktop lacks the line ${line}")
    endif()
endforeach()
find_program(validate desktop-file-validate)
if(validate)
    execute_process(COMMAND ${validate} ${PREFIX}/share/applications/corvalle.desktop
        RESULT_VARIABLE invalid)
    if(invalid)
        message(FATAL_ERROR "desktop-file-validate refuses corvalle.desktop")
    endif()
endif()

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
