#!/usr/bin/env bash
# The page that runs the engine in the browser.
#   scripts/web.sh build         builds the site into build-web/site/ (opens
#                                from the disk too) and the npm package into
#                                build-web/npm/
#   scripts/web.sh serve [PORT]  serves it on http://127.0.0.1:PORT/ (8000)
#   scripts/web.sh test          the module against the native command line,
#                                then the page in headless Chromium
# Installs what it needs from Debian (emscripten, chromium) and, for the page
# test, playwright-core from npm (it drives Debian's chromium; no browser is
# downloaded).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-web
site=$out/site

# emscripten's JavaScript tools find Debian's acorn here.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

install_debian() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# The page's files and the module.
build_site() {
  install_debian emscripten cmake ninja-build python3
  command -v node >/dev/null || install_debian nodejs
  emcmake cmake -S web -B "$out/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$out/cmake" -j "${SORIMAL_JOBS:-$(nproc)}"
  rm -rf "$site"
  mkdir -p "$site/Sys"
  cp web/index.html web/style.css web/app.js web/engine.js web/sheet.js "$out/cmake/sorimal.js" "$out/cmake/sorimal.wasm" "$site/"
  cp data/Sys/* "$site/Sys/"
  cp web/words.js web/words.css web/speech.js "$site/"
  echo "Site: $site"
}

build() {
  build_site
  app_files
  npm_package
  echo "npm package: $out/npm"
}

# What makes the site an app: the embedded module for the page opened from
# the disk, the manifest and its icons, and the service worker with the list
# of every file of the site and a version made from their contents. Runs
# after every file of the site is in place.
app_files() {
  cp web/report.js web/offline.js web/manifest.webmanifest "$out/cmake/sorimal-embedded.js" "$site/"
  python3 scripts/make_icons.py data/Sys/logo_8A.png "$site/icons" 192 512
  python3 - "$site" web/sw.js <<'EOF'
import hashlib, json, pathlib, sys
site, template = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
# The embedded module is for the page opened from the disk, which has no
# service worker; over http the page loads sorimal.wasm.
skip = {"sw.js", "sorimal-embedded.js"}
files = sorted(p.relative_to(site).as_posix() for p in site.rglob("*") if p.is_file() and p.name not in skip)
digest = hashlib.sha256()
for name in files:
    digest.update(name.encode() + b"\0" + (site / name).read_bytes())
text = template.read_text(encoding="utf-8")
text = text.replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", ", ".join(json.dumps(f) for f in files))
(site / "sw.js").write_text(text, encoding="utf-8")
EOF
}

# The npm package sorimal (not published): the module as an ES module with
# its WebAssembly, the JavaScript interface and its TypeScript declarations,
# at the project's version.
npm_package() {
  local pkg=$out/npm version
  version=$(sed -n 's/^project(sorimal VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
  rm -rf "$pkg"
  mkdir -p "$pkg"
  cp web/npm/index.js web/npm/index.d.ts web/npm/README.md "$out/cmake/sorimal_core.mjs" "$out/cmake/sorimal_core.wasm" "$pkg/"
  sed "s/@VERSION@/$version/" web/npm/package.json >"$pkg/package.json"
}

serve() {
  local port=${1:-8000}
  [ -f "$site/index.html" ] || build
  echo "Sorimal: http://127.0.0.1:$port/  (Ctrl+C to stop)"
  python3 - "$site" "$port" <<'EOF'
import functools, http.server, sys
site, port = sys.argv[1], int(sys.argv[2])
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=site)
handler.func.extensions_map.update({".wasm": "application/wasm", ".js": "text/javascript"})
http.server.ThreadingHTTPServer(("127.0.0.1", port), handler).serve_forever()
EOF
}

run_tests() {
  build
  install_debian chromium
  command -v npm >/dev/null || install_debian npm
  # The native command line the module is compared with.
  if [ ! -x build/cli/sorimal-cli ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build -j "${SORIMAL_JOBS:-$(nproc)}" --target sorimal-cli
  fi
  mkdir -p "$out/test-deps"
  cp web/test/package.json web/test/package-lock.json "$out/test-deps/"
  (cd "$out/test-deps" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
  local corpora=(bench/corpus.txt)
  # The evaluation corpus beside the clone, when there is one.
  local eval_dir=${SORIMAL_EVAL_DIR:-../shared/eval}
  [ -f "$eval_dir/corpus_dev.txt" ] && corpora+=("$eval_dir/corpus_dev.txt")
  SORIMAL_SITE=$site SORIMAL_CLI=$root/build/cli/sorimal-cli SORIMAL_CORPORA="${corpora[*]}" \
    node --test web/test/module_test.js
  SORIMAL_SITE=$site NODE_PATH=$out/test-deps/node_modules \
    node --test web/test/page_test.js
  SORIMAL_PACKAGE=$out/npm SORIMAL_CLI=$root/build/cli/sorimal-cli SORIMAL_CORPORA="${corpora[*]}" \
    node --test web/test/npm_test.mjs
}

case "${1:-}" in
  build) build ;;
  serve) serve "${2:-8000}" ;;
  test) run_tests ;;
  *)
    echo "usage: scripts/web.sh build | serve [PORT] | test" >&2
    exit 2
    ;;
esac
