# Copies the sources, adds one wrong include at a time and expects check-layout.sh to refuse
# the tree, naming the file.
# Run as: cmake -DSOURCE_DIR=... -DSCRATCH=... -P check_breaches.cmake
set(breaches
    "src/widgets/wait_cursor.h|shell/frame.h"
    "src/import/scan_text_line.cpp|shell/window_starters.h"
    "src/import/scan_text_line.cpp|widgets/wait_cursor.h"
    "src/data/settings.h|import/scan_find.h")
foreach(breach ${breaches})
    string(REPLACE "|" ";" pair "${breach}")
    list(GET pair 0 file)
    list(GET pair 1 header)
    file(REMOVE_RECURSE ${SCRATCH})
    file(COPY ${SOURCE_DIR}/src ${SOURCE_DIR}/scripts DESTINATION ${SCRATCH})
    file(APPEND ${SCRATCH}/${file} "#include \"${header}\"\n")
    execute_process(COMMAND bash ${SCRATCH}/scripts/check-layout.sh ${SCRATCH}
        RESULT_VARIABLE result ERROR_VARIABLE said OUTPUT_QUIET)
    if(result EQUAL 0 OR NOT said MATCHES "${file} includes ${header}")
        message(FATAL_ERROR "not refused: ${file} including ${header} (${said})")
    endif()
endforeach()
file(REMOVE_RECURSE ${SCRATCH})
