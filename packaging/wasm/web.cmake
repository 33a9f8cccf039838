# SPDX-License-Identifier: GPL-3.0-or-later
# The browser's build. Qt links with exception catching switched off, and then the test file's
# error would abort the program; these flags come after Qt's, so they win. There is no test
# suite here: the programs are tested in a browser from outside.
add_compile_options(-fexceptions)
link_libraries(-fexceptions "-sDISABLE_EXCEPTION_CATCHING=0")

# Called once the targets exist: the stand-in fonts and Qt's Ukrainian texts go inside the
# programs, since a browser has no folder beside them and the device's fonts are unknown. Each
# program gets only the font it draws with beyond Qt's own DejaVu Sans (the player's cards are
# Bookman, the editor's boxes Times), cut down to the letters a test can hold (those of the code
# page) and Latin-1; a character beyond them falls back to DejaVu Sans. That keeps each program
# within 4 MB once compressed.
function(sent_web_font source result)
    find_program(PYFTSUBSET pyftsubset REQUIRED)
    get_filename_component(name "${source}" NAME)
    set(font ${PROJECT_BINARY_DIR}/webfonts/${name})
    add_custom_command(OUTPUT ${font}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/webfonts
        COMMAND ${PYFTSUBSET} ${source} --output-file=${font}
            --unicodes=U+0020-007E,U+00A0-00FF,U+0400-045F,U+0490-0491,U+2010-2027,U+2030-203A,U+20AC,U+2116,U+2122
        DEPENDS ${source}
        COMMENT "Cutting ${name} down to the test's letters"
        VERBATIM)
    set(${result} ${font} PARENT_SCOPE)
endfunction()

function(sent_add_web_files)
    sent_web_font(/usr/share/fonts/opentype/urw-base35/URWBookman-Demi.otf bookman)
    # Debian 13's paths: the browser's programs are built there (packaging/wasm/base.sh), and
    # its Liberation 2 is the package fonts-liberation.
    sent_web_font(/usr/share/fonts/truetype/liberation/LiberationSerif-BoldItalic.ttf times)
    set(texts ${QT6_HOST_INFO_TRANSLATIONSDIR}/qtbase_uk.qm)
    if(NOT EXISTS "${texts}")
        set(texts /usr/share/qt6/translations/qtbase_uk.qm)
    endif()
    foreach(file ${bookman} ${times} ${texts})
        get_filename_component(name "${file}" NAME)
        set_source_files_properties("${file}" PROPERTIES QT_RESOURCE_ALIAS "${name}")
    endforeach()
    # Kept uncompressed: inflating them would be part of every start, while the host's brotli
    # packs them as well as rcc's zlib does, with the rest of the program.
    qt_add_resources(sentplay playerfonts PREFIX /fonts/classroom FILES ${bookman}
        OPTIONS -no-compress)
    qt_add_resources(sentedit editorfonts PREFIX /fonts/classroom FILES ${times}
        OPTIONS -no-compress)
    qt_add_resources(sentui webtexts PREFIX /translations FILES ${texts} OPTIONS -no-compress)

    # The editor's page shows the pupils' link as a QR code, made by Debian's qr-code-generator
    # (packaging/wasm/qrcodegen.sh fetches its source).
    if(NOT EXISTS "${SENT_QRCODEGEN}/qrcodegen.cpp")
        message(FATAL_ERROR "SENT_QRCODEGEN names no qr-code-generator: ${SENT_QRCODEGEN}")
    endif()
    target_sources(sentedit PRIVATE ${PROJECT_SOURCE_DIR}/common/pupilslink_web.cpp
        ${SENT_QRCODEGEN}/qrcodegen.cpp)
    target_include_directories(sentedit PRIVATE ${SENT_QRCODEGEN})

    # The yardstick of the browser's start-up, built the same way.
    qt_add_executable(minimalwindow EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/bench/minimalwindow.cpp)
    target_link_libraries(minimalwindow PRIVATE Qt6::Widgets)
endfunction()
