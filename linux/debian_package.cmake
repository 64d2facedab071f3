# `make deb`: the Debian package of a release build installed under /usr, through CPack. Its
# Depends come from the shared libraries the programs link (dpkg-shlibdeps), plus Qt's platform
# plugins, which the programs load at run time and so do not link.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillvane)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The QuillVane developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "password generator and encrypted password vault")
# Short lines: Debian's tools show them as they are, after one space.
set(CPACK_PACKAGE_DESCRIPTION "QuillVane generates passwords from a length and the character classes you
choose, and files them with a site and user name into named vaults, where
they are listed, searched, viewed, edited, moved and deleted. It also keeps
the last ten generated passwords, secure notes and an activity log, locks
itself when idle, when the screen locks and before sleep, and clears the
clipboard after a copied password.

The files that hold secrets are encrypted with AES-256-GCM under a key
derived from the master password with Argon2id.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUILLVANE_DEB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
