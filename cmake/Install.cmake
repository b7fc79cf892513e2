# The installed form: `cmake --install build --prefix P` puts the application folder at
# P/Trovala (bin/trovala beside Resources/), a desktop entry at
# P/share/applications/trovala.desktop and the icon at P/share/icons/hicolor/48x48/apps.
set(TROVALA_INSTALL_FOLDER Trovala)

install(TARGETS trovala RUNTIME DESTINATION ${TROVALA_INSTALL_FOLDER}/bin)
install(DIRECTORY ${TROVALA_RESOURCES_DIR}/ DESTINATION ${TROVALA_INSTALL_FOLDER}/Resources
    PATTERN UpvaneHelper.sh PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
        GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(FILES ${TROVALA_RESOURCES_DIR}/Trovala48.png
    DESTINATION share/icons/hicolor/48x48/apps RENAME trovala.png)

# The entry names the program by its installed path, known only when installing.
install(CODE "
    set(TROVALA_EXEC \"\${CMAKE_INSTALL_PREFIX}/${TROVALA_INSTALL_FOLDER}/bin/trovala\")
    configure_file(\"${CMAKE_SOURCE_DIR}/resources/trovala.desktop.in\"
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/trovala.desktop\" @ONLY)
    message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/trovala.desktop\")
")
