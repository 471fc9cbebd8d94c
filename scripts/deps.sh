# Installs the Debian packages the project needs, only those that are missing (sourced by run.sh, test.sh).
BRASK_BUILD_PACKAGES="cmake g++ make pkg-config libsdl2-dev libinih-dev libcli11-dev"
BRASK_TEST_PACKAGES="nlohmann-json3-dev libgtest-dev libgmock-dev ffmpeg imagemagick netpbm clang libclang-rt-14-dev desktop-file-utils appstream xvfb xdotool x11-apps"

ensure_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}
