#!/usr/bin/env bash
# The game as a web page (WebAssembly + WebGL), built with Debian's emscripten.
#   bash scripts/web.sh [serve] [ADDRESS]  build, then serve on ADDRESS (default 127.0.0.1; 0.0.0.0 for a
#                                          tablet on the same network) and print the addresses to open
#   bash scripts/web.sh build    only build; prints the folder that holds the page (plain static files)
#   bash scripts/web.sh test     build, then play the page in headless Chromium (tests/web/smoke.mjs)
#   bash scripts/web.sh measure  build, then measure its weight and start on a throttled network and its
#                                frame rate at several drawing resolutions (tests/web/measure.mjs)
#   bash scripts/web.sh tools    only install emscripten, Chromium and the test's npm packages
# The web libraries are built once from Debian's source packages (pinned below) into a cache folder outside
# the clone: $NAILSPA_WEB_CACHE, else $XDG_CACHE_HOME/nailspa-web, else ~/.cache/nailspa-web.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mode="${1:-serve}"
# An address alone is the serve mode's.
case "$mode" in
*.* | *:*) set -- serve "$@" && mode=serve ;;
esac
address="${2:-${WEB_ADDRESS:-127.0.0.1}}"
build="${WEB_BUILD_DIR:-$root/build-web}"
cache="${NAILSPA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/nailspa-web}"
jobs="${WEB_JOBS:-$(nproc)}"
port="${WEB_PORT:-8765}"

# Source package = version. A suite keeps only its newest version, and a mirror may not serve all its index
# names yet: when the pinned one cannot be fetched the newest of the same upstream release that can be is
# used, else the newest of any. The cache stamp names the versions actually fetched: a changed one rebuilds
# the libraries.
sources=(
    zlib=1:1.2.13.dfsg-1
    libpng1.6=1.6.39-2+deb12u5
    libjpeg-turbo=1:2.1.5-2
    freetype=2.12.1+dfsg-5+deb12u4
    harfbuzz=6.0.0+dfsg-3
    tinyxml2=9.0.0+dfsg-3.1
    libsdl2=2.26.5+dfsg-1
    libsdl2-mixer=2.6.2+dfsg-2
    curl=7.88.1-10+deb12u15
)

case "$cache/" in
"$root"/*)
    echo "web: the cache folder must be outside the clone ($cache)" >&2
    exit 2
    ;;
esac

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

install_missing() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "web: installing ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        as_root apt-get update -qq
        as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

# Debian's emcc needs its node modules and a writable cache of system libraries.
setup_emscripten() {
    install_missing emscripten nodejs dpkg-dev xz-utils cmake ninja-build pkg-config nlohmann-json3-dev \
        python3 python3-cairo python3-numpy python3-fonttools sox pngquant fonts-wqy-microhei fonts-dejavu-core fontconfig
    export NODE_PATH=/usr/share/nodejs
    if [ ! -w /usr/share/emscripten/cache ]; then
        if [ ! -d "$cache/emcache" ]; then
            mkdir -p "$cache" && cp -a /usr/share/emscripten/cache "$cache/emcache.tmp" && mv "$cache/emcache.tmp" "$cache/emcache"
        fi
        export EM_CACHE="$cache/emcache"
    fi
}

# apt-get through a private configuration: deb-src lines for the suites the machine already uses.
apt_opts=()
setup_apt() {
    local apt="$cache/apt"
    mkdir -p "$apt/lists/partial" "$apt/etc/sources.list.d"
    : >"$apt/etc/sources.list"
    local f
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] && sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' "$f" >>"$apt/etc/sources.list"
    done
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && grep -q debian "$f" && sed 's/^Types: deb$/Types: deb-src/' "$f" >"$apt/etc/sources.list.d/$(basename "$f")"
    done
    apt_opts=(-o "Dir::Etc::sourcelist=$apt/etc/sources.list" -o "Dir::Etc::sourceparts=$apt/etc/sources.list.d"
        -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache=")
    apt-get "${apt_opts[@]}" update -qq
}

# The versions to try for name=pinned, best first: the pinned one, then the archive's others of the same
# upstream release (epoch and upstream part equal), then the rest, each newest first.
candidates() {
    local name="${1%%=*}" pinned="${1#*=}" v
    local -a same=() rest=()
    echo "$pinned"
    while read -r v; do
        [ "$v" = "$pinned" ] && continue
        if [ "${v%-*}" = "${pinned%-*}" ]; then same+=("$v"); else rest+=("$v"); fi
    done < <(apt-cache "${apt_opts[@]}" showsrc --only-source "$name" 2>/dev/null |
        awk -v n="$name" '/^Package: /{p=$2} /^Version: /{if (p==n) print $2}' | sort -u)
    newest_first "${same[@]}"
    newest_first "${rest[@]}"
}

# Prints Debian versions in dpkg's order, newest first (a handful, so an insertion sort).
newest_first() {
    local -a out=()
    local v i j
    for v in "$@"; do
        out+=("$v")
        for ((i = ${#out[@]} - 1; i > 0; i--)); do
            j=$((i - 1))
            dpkg --compare-versions "${out[i]}" gt "${out[j]}" || break
            v="${out[i]}" && out[i]="${out[j]}" && out[j]="$v"
        done
    done
    [ ${#out[@]} -eq 0 ] || printf '%s\n' "${out[@]}"
}

# Fetches and unpacks each source into the folder, filling `fetch` with the name=version of each.
fetch_sources() {
    local src="$1" s v c
    fetch=()
    mkdir -p "$src"
    for s in "${sources[@]}"; do
        v=""
        while read -r c; do
            if (cd "$src" && apt-get "${apt_opts[@]}" source -qq "${s%%=*}=$c" >>fetch.log 2>&1); then
                v="$c"
                break
            fi
        done < <(candidates "$s")
        if [ -z "$v" ]; then
            echo "web: cannot fetch any version of the source package ${s%%=*}" >&2
            fail_log "$src/fetch.log"
        fi
        [ "$v" = "${s#*=}" ] || echo "web: ${s#*=} of ${s%%=*} cannot be fetched; fetched $v" >&2
        fetch+=("${s%%=*}=$v")
    done
}

cmake_dep() { # folder, extra cmake args...
    local dir="$1"
    shift
    emcmake cmake -S "$dir" -B "$dir/web-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" \
        -DBUILD_SHARED_LIBS=OFF "$@" >"$dir/web-configure.log" 2>&1 || fail_log "$dir/web-configure.log"
    cmake --build "$dir/web-build" -j "$jobs" >"$dir/web-build.log" 2>&1 || fail_log "$dir/web-build.log"
    cmake --install "$dir/web-build" >/dev/null
}

fail_log() {
    tail -40 "$1" >&2
    echo "web: failed, see $1" >&2
    exit 1
}

# Sets deps (the cache folder of one set of sources) and prefix for name=version arguments.
use_deps() {
    stamp_text="$(printf '%s\n' "$@" "$(emcc --version | head -1)")"
    deps="$cache/deps-$(printf '%s' "$stamp_text" | sha1sum | cut -c1-12)"
    prefix="$deps/prefix"
}

build_deps() {
    local stamp_text
    # Built from the pinned sources before, or from what was fetched for these pins when some had gone:
    # then the archive is not asked again.
    use_deps "${sources[@]}"
    [ -f "$deps/done" ] && return
    local fetched_for="$cache/fetched-${deps##*/deps-}"
    if [ -f "$fetched_for" ]; then
        mapfile -t fetch <"$fetched_for"
        use_deps "${fetch[@]}"
        [ -f "$deps/done" ] && return
    fi
    setup_apt
    local src="$cache/src.tmp"
    rm -rf "$src"
    fetch_sources "$src"
    printf '%s\n' "${fetch[@]}" >"$fetched_for"
    use_deps "${fetch[@]}"
    if [ -f "$deps/done" ]; then
        rm -rf "$src"
        return
    fi
    echo "web: building the web libraries into $deps (once)"
    rm -rf "$deps"
    mkdir -p "$deps"
    mv "$src" "$deps/src"
    src="$deps/src"
    export EM_PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
    (cd "$src"/zlib-*/ && CHOST= emconfigure ./configure --static --prefix="$prefix" >web-configure.log 2>&1 &&
        emmake make -j "$jobs" libz.a >web-build.log 2>&1 && emmake make install >/dev/null 2>&1) ||
        fail_log "$(echo "$src"/zlib-*/)web-build.log"
    cmake_dep "$(echo "$src"/libpng1.6-*/)" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DZLIB_ROOT="$prefix"
    cmake_dep "$(echo "$src"/libjpeg-turbo-*/)" -DWITH_SIMD=OFF -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF
    cmake_dep "$(echo "$src"/freetype-*/)" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON \
        -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON
    cmake_dep "$(echo "$src"/harfbuzz-*/)" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_HAVE_GLIB=OFF \
        -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF
    cmake_dep "$(echo "$src"/tinyxml2-*/)" -Dtinyxml2_BUILD_TESTING=OFF -DBUILD_TESTING=OFF
    cmake_dep "$(echo "$src"/libsdl2-2*/)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
    cmake_dep "$(echo "$src"/libsdl2-mixer-*/)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
        -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
        -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_DEPS_SHARED=OFF \
        -DSDL2MIXER_BUILD_SHARED_LIBS=OFF -DBUILD_SHARED_LIBS=OFF
    # Only its URL parser is used in the page (the browser fetches): no TLS, no threads, http only.
    cmake_dep "$(echo "$src"/curl-*/)" -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DHTTP_ONLY=ON \
        -DCURL_USE_OPENSSL=OFF -DCURL_USE_LIBSSH2=OFF -DCURL_USE_LIBPSL=OFF -DCURL_ZLIB=OFF -DUSE_NGHTTP2=OFF \
        -DENABLE_THREADED_RESOLVER=OFF -DCURL_DISABLE_SOCKETPAIR=ON -DCURL_CA_PATH=none -DCURL_CA_BUNDLE=none \
        -DUSE_LIBIDN2=OFF -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF
    # SDL2_mixer's CMake writes no pkg-config file for a static build.
    [ -f "$prefix/lib/pkgconfig/SDL2_mixer.pc" ] || cat >"$prefix/lib/pkgconfig/SDL2_mixer.pc" <<PC
prefix=$prefix
Name: SDL2_mixer
Description: audio mixer library for SDL
Version: 2.6.2
Requires: sdl2
Libs: -L\${prefix}/lib -lSDL2_mixer
Cflags: -I\${prefix}/include/SDL2
PC
    # Header-only; copied so the cross build never looks into the machine's own include folder.
    mkdir -p "$prefix/include"
    cp -r /usr/include/nlohmann "$prefix/include/"
    mkdir -p "$prefix/share/cmake"
    cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
    rm -rf "$src"
    printf '%s\n' "$stamp_text" >"$deps/done"
}

build_game() {
    # Found libraries stay in CMake's cache: a build folder made for another set of them starts afresh.
    if [ -f "$build/CMakeCache.txt" ] && [ "$(cat "$build/web-prefix" 2>/dev/null)" != "$prefix" ]; then
        rm -f "$build/CMakeCache.txt"
    fi
    mkdir -p "$build"
    printf '%s\n' "$prefix" >"$build/web-prefix"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/WebToolchain.cmake" -DNAILSPA_WEB_PREFIX="$prefix" \
        -DNAILSPA_BUILD_TESTS=OFF -DNAILSPA_BUILD_BENCH=OFF -DNAILSPA_WERROR=OFF >/dev/null
    cmake --build "$build" -j "$jobs" --target nailspa
}

install_test_tools() {
    install_missing chromium
    command -v npm >/dev/null || install_missing npm
    (cd "$root/tests/web" && [ -d node_modules ] || npm ci --no-audit --no-fund --loglevel=error)
}

setup_emscripten
if [ "$mode" = tools ]; then
    install_test_tools
    exit 0
fi
build_deps
build_game
page="$build/app"
case "$mode" in
build)
    echo "$page"
    ;;
serve)
    exec python3 "$root/app/web/serve.py" "$page" --bind "$address" --port "$port"
    ;;
test)
    install_test_tools
    node "$root/tests/web/smoke.mjs" "$page" "${WEB_SHOTS_DIR:-$root/out/web}"
    exec node "$root/tests/web/album_reload.mjs" "$page" "${WEB_SHOTS_DIR:-$root/out/web}"
    ;;
measure)
    install_test_tools
    exec node "$root/tests/web/measure.mjs" "$page" "${WEB_SHOTS_DIR:-$root/out/web}/measure"
    ;;
*)
    echo "usage: scripts/web.sh [serve [ADDRESS]|build|test|measure|tools]" >&2
    exit 2
    ;;
esac
