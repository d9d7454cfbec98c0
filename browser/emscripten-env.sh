# Sourced before running emcc, emcmake or a build that calls them: Debian's emscripten runs its JavaScript
# optimiser under whatever node is on the path, and that optimiser imports Debian's Node modules (acorn),
# which a node from elsewhere does not see.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
