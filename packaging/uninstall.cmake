# `cmake --build build --target uninstall`: removes what the last `cmake --install build` wrote,
# file by file from its manifest, then the folders that leaves empty. Nothing else goes: with the
# prefix ~/.local the game's share/ostmere is also the player's data folder, and the save in it
# must survive an uninstall.
set(manifest "${OSTMERE_BUILD_DIR}/install_manifest.txt")
if(NOT EXISTS "${manifest}")
    message(FATAL_ERROR "nothing to uninstall: ${manifest} is missing (install first)")
endif()
file(STRINGS "${manifest}" files)
set(folders)
foreach(f ${files})
    if(EXISTS "$ENV{DESTDIR}${f}" OR IS_SYMLINK "$ENV{DESTDIR}${f}")
        message(STATUS "Removing ${f}")
        file(REMOVE "$ENV{DESTDIR}${f}")
    endif()
    get_filename_component(dir "${f}" DIRECTORY)
    list(APPEND folders "${dir}")
endforeach()
# Deepest folders first, so a parent is looked at after its children are gone; rmdir removes only
# an empty folder, and only the game's own folders are tried.
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)
foreach(dir ${folders})
    while(dir MATCHES "/share/ostmere(/|$)")
        execute_process(COMMAND rmdir "$ENV{DESTDIR}${dir}" RESULT_VARIABLE kept ERROR_QUIET)
        if(kept)
            break()
        endif()
        get_filename_component(dir "${dir}" DIRECTORY)
    endwhile()
endforeach()
