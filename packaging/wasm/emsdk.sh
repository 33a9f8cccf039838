# SPDX-License-Identifier: GPL-3.0-or-later
# emsdk.sh, sourced: Debian's emscripten as the emsdk layout that Qt's configure and its CMake
# files look for, and the environment Debian's emcc needs.
#
# sent_emsdk DIR makes DIR an emsdk (a .emscripten file and upstream/emscripten/emcc) and prints it.
sent_emsdk() {
    local dir=$1
    mkdir -p "$dir/upstream/emscripten"
    for tool in emcc em++ emar emranlib emcmake emconfigure em-config; do
        ln -sf "/usr/bin/$tool" "$dir/upstream/emscripten/$tool"
    done
    printf '%s\n' "import os" \
        "emsdk_path = os.path.dirname(os.environ.get('EM_CONFIG', os.path.abspath(__file__)))" \
        "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'" >"$dir/.emscripten"
    echo "$dir"
}
# Debian's emcc finds its JavaScript modules only among Debian's own, even under another node.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
