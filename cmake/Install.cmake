# The installed form: `cmake --install build --prefix P [--strip]` puts the application folder
# at P/Trovala (bin/trovala beside Resources/), the command P/bin/trovala (a relative link into
# the application folder, so an update that replaces the folder keeps it working), a desktop
# entry at P/share/applications/trovala.desktop and the icon at every size under
# P/share/icons/hicolor. No empty folder is installed.
set(TROVALA_INSTALL_FOLDER Trovala)

install(TARGETS trovala RUNTIME DESTINATION ${TROVALA_INSTALL_FOLDER}/bin)
# The translations folder holds only what resources/translations brings; it is left out while
# there is none.
file(GLOB TROVALA_INSTALLED_TRANSLATIONS CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/resources/translations/*.json)
install(DIRECTORY ${TROVALA_RESOURCES_DIR}/ DESTINATION ${TROVALA_INSTALL_FOLDER}/Resources
    PATTERN translations EXCLUDE
    PATTERN UpvaneHelper.sh PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
        GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
if(TROVALA_INSTALLED_TRANSLATIONS)
    install(FILES ${TROVALA_INSTALLED_TRANSLATIONS}
        DESTINATION ${TROVALA_INSTALL_FOLDER}/Resources/translations)
endif()
install(DIRECTORY ${TROVALA_RESOURCES_DIR}/icons/hicolor DESTINATION share/icons)

# The command on PATH and the entry name the program by its installed path, known only when
# installing.
install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(MAKE_DIRECTORY \"\${bin}\")
    file(REMOVE \"\${bin}/trovala\")
    file(CREATE_LINK ../${TROVALA_INSTALL_FOLDER}/bin/trovala \"\${bin}/trovala\" SYMBOLIC)
    message(STATUS \"Installing: \${bin}/trovala -> ../${TROVALA_INSTALL_FOLDER}/bin/trovala\")
    set(TROVALA_EXEC \"\${CMAKE_INSTALL_PREFIX}/bin/trovala\")
    configure_file(\"${CMAKE_SOURCE_DIR}/resources/trovala.desktop.in\"
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/trovala.desktop\" @ONLY)
    message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/trovala.desktop\")
")
