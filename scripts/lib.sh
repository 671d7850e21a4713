# Shared steps of the scripts. Sourced, not run.

PAKETE=(
  cmake ninja-build g++ ccache pkg-config libssl-dev
  qt6-base-dev qt6-httpserver-dev qt6-pdf-dev qt6-charts-dev qcoro-qt6-dev qtkeychain-qt6-dev
  qt6-image-formats-plugins qt6-translations-l10n fonts-dejavu-core
  libsimdjson-dev libbenchmark-dev
  dbus-daemon gnome-keyring libsecret-1-0
  xvfb xauth
)

installiere_pakete() {
  local fehlend=()
  for p in "${PAKETE[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || fehlend+=("$p")
  done
  if [ ${#fehlend[@]} -gt 0 ]; then
    echo "Installiere: ${fehlend[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${fehlend[@]}" >/dev/null
  fi
}

baue() {
  local ordner="$1"
  export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/quorvel-ccache}"
  export CCACHE_BASEDIR="$PWD"
  export CCACHE_NOHASHDIR=1
  export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
  cmake -S . -B "$ordner" -G Ninja \
    -DCMAKE_BUILD_TYPE="${QUORVEL_BUILD_TYPE:-Debug}" \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
    -DCMAKE_UNITY_BUILD=ON \
    ${QUORVEL_CMAKE_ARGS:-} >/dev/null
  cmake --build "$ordner" -j"${QUORVEL_JOBS:-$(nproc)}"
}
