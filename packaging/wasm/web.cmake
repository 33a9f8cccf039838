# The browser's build. Qt links with exception catching switched off, and then the test file's
# error would abort the program; these flags come after Qt's, so they win. There is no test
# suite here: the programs are tested in a browser from outside.
add_compile_options(-fexceptions)
link_libraries(-fexceptions "-sDISABLE_EXCEPTION_CATCHING=0")

# Called once the targets exist: the stand-in fonts and Qt's Ukrainian texts go inside the
# programs, since a browser has no folder beside them and the device's fonts are unknown.
function(sent_add_web_files)
    set(fonts
        /usr/share/fonts/opentype/urw-base35/URWBookman-Demi.otf
        /usr/share/fonts/truetype/liberation2/LiberationSerif-BoldItalic.ttf
        /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
    set(texts ${QT6_HOST_INFO_TRANSLATIONSDIR}/qtbase_uk.qm)
    if(NOT EXISTS "${texts}")
        set(texts /usr/share/qt6/translations/qtbase_uk.qm)
    endif()
    foreach(file ${fonts})
        get_filename_component(name "${file}" NAME)
        set_source_files_properties("${file}"
            PROPERTIES QT_RESOURCE_ALIAS "${name}")
    endforeach()
    set_source_files_properties("${texts}"
        PROPERTIES QT_RESOURCE_ALIAS qtbase_uk.qm)
    qt_add_resources(sentui webfonts PREFIX /fonts/classroom FILES ${fonts})
    qt_add_resources(sentui webtexts PREFIX /translations FILES ${texts})
endfunction()
