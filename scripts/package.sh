#!/usr/bin/env bash
# Sets up, builds and packs the program as a Debian package:
# build-package/emissor-gps_<version>_<architecture>.deb. Install it with
#   sudo apt install ./build-package/emissor-gps_*.deb
#
# The package names as its maintainer whoever builds it, as Debian's own
# tools find them: DEBFULLNAME and DEBEMAIL, else EMAIL. The project has no
# mail address of its own: without either the package names the team alone,
# which installs but which lintian refuses.
#
#   package.sh [folder]    build in that folder instead of build-package
#
# The package's build has a folder of its own: the program it holds is built
# for /usr, where it keeps its register in each user's data folder, while the
# one in build/ keeps it next to itself.
set -euo pipefail
if [[ -z ${DEBEMAIL:-} && -z ${EMAIL:-} ]]; then
  echo "package.sh: no maintainer's mail address (DEBEMAIL or EMAIL): the package installs, but" >&2
  echo "            Debian's checks (lintian) refuse it until DEBEMAIL names yours." >&2
fi
project=$(cd "$(dirname "$0")/.." && pwd)
folder=$(realpath -m "${1:-$project/build-package}")
cd "$project"

bash scripts/setup.sh

# Debian's hardening flags, as a package built by Debian's own tools gets
# them. The path maps are left out: they differ from one clone to the next,
# and would keep the compiler cache from serving the next one.
export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
flags() { dpkg-buildflags --get "$1" | sed -E 's/ ?-f(file|debug|macro)-prefix-map=[^ ]*//g'; }
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DGPS_BUILD_TESTS=OFF -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" >/dev/null
# Only the package's name goes to standard output.
cmake --build "$folder" -j "$(nproc)" >&2
rm -f "$folder"/emissor-gps_*.deb
(cd "$folder" && cpack -G DEB >/dev/null)
ls "$folder"/emissor-gps_*.deb
