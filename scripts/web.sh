#!/usr/bin/env bash
# The page that runs the engine in the browser.
#   scripts/web.sh build         builds the site into build-web/site/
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

build() {
  install_debian emscripten cmake ninja-build python3
  command -v node >/dev/null || install_debian nodejs
  emcmake cmake -S web -B "$out/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$out/cmake" -j "$(nproc)"
  rm -rf "$site"
  mkdir -p "$site/Sys"
  cp web/index.html web/style.css web/app.js web/engine.js web/sheet.js "$out/cmake/sorimal.js" "$out/cmake/sorimal.wasm" "$site/"
  cp data/Sys/* "$site/Sys/"
  cp web/words.js web/words.css web/speech.js "$site/"
  echo "Site: $site"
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
    cmake --build build -j "$(nproc)" --target sorimal-cli
  fi
  mkdir -p "$out/npm"
  cp web/test/package.json web/test/package-lock.json "$out/npm/"
  (cd "$out/npm" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
  local corpora=(bench/corpus.txt)
  # The evaluation corpus beside the clone, when there is one.
  local eval_dir=${SORIMAL_EVAL_DIR:-../shared/eval}
  [ -f "$eval_dir/corpus_dev.txt" ] && corpora+=("$eval_dir/corpus_dev.txt")
  SORIMAL_SITE=$site SORIMAL_CLI=$root/build/cli/sorimal-cli SORIMAL_CORPORA="${corpora[*]}" \
    node --test web/test/module_test.js
  SORIMAL_SITE=$site NODE_PATH=$out/npm/node_modules \
    node --test web/test/page_test.js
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
