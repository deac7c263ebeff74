# The installed tree: the programs in bin/, their data in share/ferrowend/ (found from bin/ as
# ../share/ferrowend), the desktop entry, icons and manual page where the desktop looks for them.
set(FERROWEND_DATA_DIR share/ferrowend)
# Files and folders as Debian wants them, whatever the builder's umask: 0644 and 0755.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)

install(TARGETS ferrowend ferrowend-search RUNTIME DESTINATION bin)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/Samples DESTINATION ${FERROWEND_DATA_DIR}
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(FILES ${PROJECT_SOURCE_DIR}/data/HAND-M.CUR DESTINATION ${FERROWEND_DATA_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/drag.ico DESTINATION ${FERROWEND_DATA_DIR} OPTIONAL)
install(FILES ${PROJECT_SOURCE_DIR}/data/ferrowend.desktop DESTINATION share/applications)
foreach(size 32 48 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/data/icons/icon-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ferrowend.png)
endforeach()

# The manual pages and the package's changelog are installed gzip-compressed (-n: no name or time inside,
# so the same sources give the same package), made when CMake configures and again when one changes.
set(FERROWEND_PACKAGE_RELEASE 1)
set(DEBIAN_VERSION ${PROJECT_VERSION}-${FERROWEND_PACKAGE_RELEASE})
configure_file(${PROJECT_SOURCE_DIR}/data/debian/changelog.in ${CMAKE_BINARY_DIR}/doc/changelog.Debian @ONLY)
function(ferrowend_gzip source target)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  execute_process(COMMAND gzip -9nc ${source} OUTPUT_FILE ${target} COMMAND_ERROR_IS_FATAL ANY)
endfunction()
foreach(page ferrowend.1 ferrowend-search.1)
  ferrowend_gzip(${PROJECT_SOURCE_DIR}/data/${page} ${CMAKE_BINARY_DIR}/doc/${page}.gz)
  install(FILES ${CMAKE_BINARY_DIR}/doc/${page}.gz DESTINATION share/man/man1)
endforeach()
ferrowend_gzip(${CMAKE_BINARY_DIR}/doc/changelog.Debian ${CMAKE_BINARY_DIR}/doc/changelog.Debian.gz)
install(FILES ${CMAKE_BINARY_DIR}/doc/changelog.Debian.gz ${PROJECT_SOURCE_DIR}/data/debian/copyright
        DESTINATION share/doc/ferrowend)
# Software centres find the program by its AppStream data, named for its component id.
install(FILES ${PROJECT_SOURCE_DIR}/data/ferrowend.metainfo.xml DESTINATION share/metainfo
        RENAME example.parvolen.ferrowend.metainfo.xml)

# A Debian package, ferrowend_VERSION_ARCH.deb, whose dependencies dpkg-shlibdeps reads from the programs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ferrowend)
set(CPACK_PACKAGE_VENDOR Parvolen)
set(CPACK_PACKAGE_CONTACT "Team Parvolen <support@parvolen.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "search a list of HTML pages for terms, one row per occurrence")
# Lines of the extended description stay within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Ferrowend searches a list of files, HTML pages first of all, for one term or
for every term of a saved list, and shows one row per occurrence with a short
snippet of the text around it. The rows can be copied, saved as text or opened
in a spreadsheet. ferrowend-search runs the same search from a terminal.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://parvolen.example/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${FERROWEND_PACKAGE_RELEASE})
# The control files as Debian wants them, whatever the builder's umask.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# Exported workbooks open in LibreOffice Calc when it is there; the rest works without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libreoffice-calc)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
# Qt's Wayland plugin lets the window run natively on a Wayland desktop; without it, it runs through
# XWayland.
string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS ", qt6-wayland")
include(CPack)
