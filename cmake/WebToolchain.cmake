# Cross build for the web page with Debian's emscripten. scripts/web.sh passes NAILSPA_WEB_PREFIX, the
# folder its libraries were installed into.
set(_em_root "$ENV{EMSCRIPTEN_ROOT}")
if(NOT _em_root)
    set(_em_root /usr/share/emscripten)
endif()
include(${_em_root}/cmake/Modules/Platform/Emscripten.cmake)

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES NAILSPA_WEB_PREFIX)
if(NOT NAILSPA_WEB_PREFIX)
    message(FATAL_ERROR "NAILSPA_WEB_PREFIX must name the web libraries' folder (scripts/web.sh sets it)")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${NAILSPA_WEB_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${NAILSPA_WEB_PREFIX})
set(ENV{PKG_CONFIG_LIBDIR} ${NAILSPA_WEB_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
# Configure-time checks run under node; its fetch support gets in their way.
find_program(_node node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${_node};--no-experimental-fetch" CACHE STRING "" FORCE)
