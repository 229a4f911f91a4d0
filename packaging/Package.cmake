# The Debian package, built by `cpack -G DEB` (scripts/package). Its library
# dependencies are read from the binaries; the tools it drives are named here.

set(CPACK_PACKAGE_NAME quiresmith)
set(CPACK_PACKAGE_VERSION ${QS_RELEASE_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quiresmith developers")
set(CPACK_PACKAGE_CONTACT "The Quiresmith developers <developers@quiresmith.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "bind PDF files into one with a bookmark outline")
set(CPACK_PACKAGE_DESCRIPTION [[Quiresmith binds several PDF files into one and gives the result a
bookmark outline: one bookmark per source file at its first page, with that
file's own bookmarks nested under it. It has a window (quiresmith) and a
command-line program (quiresmith-bind); pdftk or MuPDF joins the pages.]])
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/COPYING.txt)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://quiresmith.example.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The assemblers are outside programs, so no binary names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "pdftk-java, mupdf-tools, img2pdf")
# Opening the finished file goes through the desktop's default viewer; Qt's own texts
# (its dialogs' buttons) in the user's language come with Qt's catalogues.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-translations-l10n")

include(CPack)
