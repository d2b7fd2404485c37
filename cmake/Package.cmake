# `make package`: a Debian package of the installed files (cmake/Install.cmake)
# under /usr. The libraries the program links are found by dpkg-shlibdeps;
# what it loads at run time is named here: Qt's platform plugins (without
# them no window opens). The desktop's own triggers refresh the menu, the
# icon cache and the file types when the package is installed or removed.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kinoreel-vezidir)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Kinoreel Vezidir team <mail@vezidir.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "play lists and properties of Quake III Arena demos")
# One string: a list's separators would show in the package's description.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Lists the recorded demos of a Quake III Arena or OpenArena demo folder with their map and\n"
    "length, builds a play list and starts the game on it, and shows one demo's server settings,\n"
    "players, level shot and music. A command line prints the same facts as text or JSON.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "openarena | ioquake3")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.vezidir.example/")
include(CPack)
