# The game's Debian package, made by CPack from the install rules:
#     cpack -G DEB (or the "package" target), see scripts/package.sh
# It installs under /usr whatever the build's own install prefix is, and is named
# quaxel_<version>_<architecture>.deb (the architecture from dpkg --print-architecture).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${QUAXEL_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kuzo Kaskol")
set(CPACK_PACKAGE_CONTACT "Kuzo Kaskol <${QUAXEL_AUTHOR_MAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "falling-block puzzle game")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${PROJECT_SOURCE_DIR}/resources/debian/description)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# What the package holds: every install rule without a component of its own, and the
# program from the rule that puts it where Debian keeps games (src/program).
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/"
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};debian;/")
# Folders the install creates are 0755 whatever the packager's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Debug information stays in the build; the package carries a stripped program.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_NAME ${QUAXEL_PACKAGE_NAME})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The same architecture the program fetches updates for.
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${QUAXEL_PACKAGE_ARCH})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The libraries the program links come from dpkg-shlibdeps. What it needs without
# linking it is named here:
# - the faces its windows are laid out for, pixel by pixel: Tahoma and MS Sans Serif,
#   registered from fonts-wine's folder (fontconfig does not see them there), and the
#   faces put in for Arial and Verdana. Without them fontconfig picks others, whose texts
#   measure differently in that fixed layout.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wine, fonts-liberation, fonts-dejavu-core")
# - what some features reach at run time, without which the rest of the game still works:
#   xdg-utils opens the mail to the author and the maker's page; ca-certificates lets the
#   internet update check the server; ALSA's plugins play the sounds through PulseAudio or
#   PipeWire; Qt's German translation turns Qt's own buttons and menus German.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, ca-certificates, libasound2-plugins, qt6-translations-l10n")

include(CPack)
