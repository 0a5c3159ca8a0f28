# Sourced by the other scripts: leaves them in the project's root with .venv on the PATH.
# WARNINGS_AS_ERRORS=ON makes every build below strict.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD
strict=CMAKE_COMPILE_WARNING_AS_ERROR=${WARNINGS_AS_ERRORS:-OFF}

say() { echo "$*" >&2; }
die() { say "$*"; exit 1; }

# Installs those of the named Debian packages that are missing.
apt_install() {
    local package missing=() apt=(env DEBIAN_FRONTEND=noninteractive apt-get -qq)
    for package; do
        dpkg-query -W -f '${Status}' "$package" 2>/dev/null | grep -q 'ok installed' || missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    ((EUID == 0)) || apt=(sudo -n "${apt[@]}")
    say "Installing ${missing[*]}"
    if command -v apt-get >/dev/null; then
        "${apt[@]}" update >&2 || true # an unrelated source may be down
        "${apt[@]}" install -y --no-install-recommends "${missing[@]}" >/dev/null && return
    fi
    say "Could not install them. On Debian, run: sudo apt-get install ${missing[*]}"
    return 1
}

# Runs it, because a pyenv shim can be on the PATH and still refuse to.
is_python39() {
    "$1" -c 'import sys; sys.exit(sys.version_info[:2] != (3, 9) or sys.implementation.name != "cpython")' 2>/dev/null
}

find_python39() {
    local candidate pyenv_root=${PYENV_ROOT:-$(pyenv root 2>/dev/null || echo ~/.pyenv)}
    if [[ -n ${PYTHON:-} ]]; then
        is_python39 "$PYTHON" || die "PYTHON=$PYTHON is not a CPython 3.9 that runs."
        echo "$PYTHON"
        return
    fi
    while read -r candidate; do
        is_python39 "$candidate" && echo "$candidate" && return
    done < <(type -ap python3.9 python3 python || true; printf '%s\n' "$pyenv_root"/versions/3.9*/bin/python)
    die "No CPython 3.9 found. Install one (say, 'pyenv install 3.9') or set PYTHON to its path."
}

make_venv() {
    local python
    is_python39 .venv/bin/python && [[ $(cat .venv/made-in 2>/dev/null) == "$root" ]] && return
    python=$(find_python39)
    say "Making .venv with $python"
    "$python" -m venv --clear .venv || die "$python can't make a virtual environment. Install its venv package."
    .venv/bin/python -m pip install -q 'pip>=25.1' >&2 # for --group
    echo "$root" >.venv/made-in # it would not work from a moved or copied clone
}

# Installs one of pyproject.toml's dependency groups.
install_group() { python -m pip install -q --group "$1" >&2; }

install_build_needs() {
    command -v "${CXX:-c++}" >/dev/null || apt_install g++ || die "A C++17 compiler is needed."
    "${CXX:-c++}" -E -x c++ -include yaml-cpp/dll.h /dev/null &>/dev/null ||
        apt_install libyaml-cpp-dev || say "Going on: CMake will try to download yaml-cpp."
}

# Builds the module into .venv, unless it was built from these very sources.
install_module() {
    local sources
    sources=$({ echo "$strict"; cksum CMakeLists.txt pyproject.toml cmake/* sdk/* simulator/* src/*; } | cksum)
    [[ $(cat .venv/built-from 2>/dev/null) == "$sources" ]] && return
    install_build_needs
    say "Building Palvemorquin"
    python -m pip install -q . --config-settings "cmake.define.$strict" >&2
    echo "$sources" >.venv/built-from
}

# build_native NAME TARGET [CMAKE OPTION...] builds a program without Python in build/NAME.
build_native() {
    install_group native
    cmake -S . -B "build/$1" -G Ninja --log-level=WARNING "-D$strict" "${@:3}" >&2
    cmake --build "build/$1" --target "$2" >&2
}

# Makes the named folder anew and goes there.
enter_empty() { rm -rf "$1" && mkdir -p "$1" && cd "$1"; }

make_venv
export PATH=$root/.venv/bin:$PATH
