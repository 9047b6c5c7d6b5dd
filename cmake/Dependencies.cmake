find_package(Qt6 6.4 REQUIRED COMPONENTS Core DBus Gui HttpServer Network Sql Svg Test WebSockets Widgets)
find_package(ICU REQUIRED COMPONENTS i18n uc)
find_package(nlohmann_json REQUIRED)
find_package(OpenSSL REQUIRED)

find_package(PkgConfig REQUIRED)
pkg_check_modules(espeak REQUIRED IMPORTED_TARGET espeak-ng)
pkg_check_modules(fontconfig REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(opus REQUIRED IMPORTED_TARGET opus)
pkg_check_modules(pocketsphinx REQUIRED IMPORTED_TARGET pocketsphinx)
pkg_check_modules(pulse REQUIRED IMPORTED_TARGET libpulse)
pkg_check_modules(secret REQUIRED IMPORTED_TARGET libsecret-1)
pkg_check_modules(tesseract REQUIRED IMPORTED_TARGET tesseract)
pkg_check_modules(x11 REQUIRED IMPORTED_TARGET x11 xcb xext xfixes xi xkbcommon xres xtst)

# Debian's pocketsphinx.pc names an include folder that does not exist, which CMake refuses.
list(REMOVE_ITEM pocketsphinx_INCLUDE_DIRS /usr/include/sphinxbase)
set_property(TARGET PkgConfig::pocketsphinx PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${pocketsphinx_INCLUDE_DIRS})

# Not OpenMP::OpenMP_CXX, whose compiler flag would set a target apart from the shared precompiled header.
add_library(OpenMP::runtime INTERFACE IMPORTED)
target_link_libraries(OpenMP::runtime INTERFACE gomp)
