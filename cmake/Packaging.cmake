# What an installed Kestro brings besides its two programs (the desktop entry, icons,
# AppStream metadata, manual pages, shell completion, copyright and changelog) and the
# Debian package that carries it all. scripts/package.sh builds the package.
include(GNUInstallDirs)

# The application's identity on the desktop: the desktop file, the metadata and the
# icon share it, under the maker's own domain.
set(KESTRO_APP_ID com.ferrowquay.Kestro)
# The date of the release named by the project version, shown in the metadata and
# the manual pages.
set(KESTRO_RELEASE_DATE 2026-12-18)
set(KESTRO_PACKAGE_MAINTAINER "Ferrow Quay <kestro@ferrowquay.com>" CACHE STRING
  "Maintainer of the Debian package")
set(KESTRO_HOMEPAGE https://ferrowquay.com/kestro/)

execute_process(COMMAND date -u -R -d ${KESTRO_RELEASE_DATE}
  OUTPUT_VARIABLE KESTRO_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

set(KESTRO_PACKAGE_FILES ${PROJECT_BINARY_DIR}/package-files)
configure_file(${PROJECT_SOURCE_DIR}/resources/${KESTRO_APP_ID}.metainfo.xml.in
  ${KESTRO_PACKAGE_FILES}/${KESTRO_APP_ID}.metainfo.xml @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${KESTRO_PACKAGE_FILES}/changelog @ONLY)

# Manual pages and the changelog go compressed, without a time stamp in the gzip
# header, so that two builds of one version give the same bytes.
set(KESTRO_COMPRESSED_FILES)
function(kestro_compress source name)
  set(output ${KESTRO_PACKAGE_FILES}/${name}.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND sh -c "gzip -9 -n -c \"$1\" > \"$2\"" sh ${source} ${output}
    DEPENDS ${source} VERBATIM)
  set(KESTRO_COMPRESSED_FILES ${KESTRO_COMPRESSED_FILES} ${output} PARENT_SCOPE)
endfunction()
foreach(page kestro kestro-cli)
  configure_file(${PROJECT_SOURCE_DIR}/resources/man/${page}.1.in ${KESTRO_PACKAGE_FILES}/${page}.1 @ONLY)
  kestro_compress(${KESTRO_PACKAGE_FILES}/${page}.1 ${page}.1)
endforeach()
kestro_compress(${KESTRO_PACKAGE_FILES}/changelog changelog)
add_custom_target(kestro_package_files ALL DEPENDS ${KESTRO_COMPRESSED_FILES})

if(TARGET kestro)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/${KESTRO_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${KESTRO_PACKAGE_FILES}/${KESTRO_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  foreach(size 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/KestroLogo-${size}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${KESTRO_APP_ID}.png)
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/KestroLogo.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${KESTRO_APP_ID}.svg)
  install(FILES ${KESTRO_PACKAGE_FILES}/kestro.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
if(TARGET kestro-cli)
  install(FILES ${KESTRO_PACKAGE_FILES}/kestro-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/completions/kestro-cli.bash
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME kestro-cli)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/completions/_kestro-cli
    DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/completions/kestro-cli.fish
    DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${KESTRO_PACKAGE_FILES}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kestro)

# The Debian package: kestro_<version>_amd64.deb, its dependencies read from the
# binaries by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestro)
set(CPACK_PACKAGE_VENDOR "Ferrow Quay")
set(CPACK_PACKAGE_CONTACT ${KESTRO_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculator of exact dice probabilities")
# CPack puts the summary first and indents the rest; an empty line becomes " .".
set(CPACK_PACKAGE_DESCRIPTION "Kestro computes the exact probability distribution of dice expressions such as
3d6+2, drop(1d6,4,1,0), x~1d6;x+x or 3d6 vs 2d8, in decimal numbers of 38
significant digits, and shows its statistics, a table, a diagram and, for
contests, a legend. It rolls, keeps a history and a log, and manages named
lists of expressions.

The package holds the desktop application kestro and the terminal command
kestro-cli, which prints the same reports as text, HTML or JSON.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${KESTRO_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
