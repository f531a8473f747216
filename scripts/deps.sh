# Sourced by the scripts: makes sure the Debian packages the build needs are there.
TVL_PACKAGES="build-essential cmake qtbase5-dev qtscript5-dev qttools5-dev qttools5-dev-tools libqt5sql5-sqlite \
p7zip-full xvfb xauth libbenchmark-dev fonts-dejavu-core clang-14 libclang-rt-14-dev"

tvl_ensure_packages() {
    local missing=""
    for p in $TVL_PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
    done
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing:$missing"
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
    else
        echo "These Debian packages are missing. Install them, then run this again:"
        echo "  sudo apt-get install -y$missing"
        exit 1
    fi
}
