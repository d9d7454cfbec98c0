#!/usr/bin/env python3
"""Every game source of the Android app compiled as an Android build sees it, without the NDK (-fsyntax-only).

    android_compile.py ROOT BUILD       # BUILD: the NDK project configured on the host (ndk_project.sh)

The sources and their flags come from BUILD's compile_commands.json, with what tells an Android build apart:
__ANDROID__, which also makes SDL's headers take SDL's Android configuration (from the include folder of the
SDL source BUILD was configured with, in place of the host's generated configuration); Android's jni.h and log.h from Debian (android-libnativehelper-dev, android-liblog-dev) in place of the
JDK's; and the one source the host leaves out, engine/platform_android.cpp. Each is compiled for aarch64 with
clang and LLVM's libc++ and with GCC, warnings as errors, SORTMATCH_JOBS at a time (default 2). Prints each
failure; exits 1 when there is one.
"""
import concurrent.futures
import json
import os
import shlex
import subprocess
import sys

ANDROID_INCLUDES = ["-isystem", "/usr/include/android/nativehelper", "-isystem", "/usr/include/android"]
COMPILERS = {
    "clang++ and libc++": ["clang++", "--target=aarch64-linux-gnu", "-stdlib=libc++"],
    "g++": ["aarch64-linux-gnu-g++"],
}
# Sources that only the Android build compiles, and a source whose flags they share.
ANDROID_ONLY = {"engine/platform_android.cpp": "engine/platform.cpp"}
OUR_LIBRARIES = ("engine", "ads", "app", "levels", "screens", "play")


def flags_of(command, build_dir, sdl_include):
    """The definitions, include folders and language flags of one compile command, made Android's."""
    args = shlex.split(command)[1:]
    out, skip = [], False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ("-o", "-c"):
            skip = True
            continue
        if a == "-isystem":  # the JDK's jni.h: Android has its own
            skip = True
            continue
        if a.startswith("-I") and a[2:].startswith(os.path.join(build_dir, "SDL2")):
            continue  # SDL's configuration for the host
        out.append(a)
    return ["-I" + sdl_include] + out


def main():
    root, build_dir = (os.path.realpath(a) for a in sys.argv[1:3])
    jobs = int(os.environ.get("SORTMATCH_JOBS", "2"))
    with open(os.path.join(build_dir, "CMakeCache.txt")) as cache:
        sdl = next(line.split("=", 1)[1].strip() for line in cache if line.startswith("SORTMATCH_SDL2:"))
    sdl_include = os.path.join(sdl, "include")
    with open(os.path.join(build_dir, "compile_commands.json")) as commands:
        entries = json.load(commands)
    # Ours: the sources in the clone, and those our build files generate (into their folders of the build).
    generated = tuple(os.path.join(build_dir, lib) + os.sep for lib in OUR_LIBRARIES)
    sources = {}
    for e in entries:
        path = os.path.realpath(e["file"])
        in_clone = not os.path.relpath(path, root).startswith("..") and not path.startswith(build_dir + os.sep)
        if in_clone or path.startswith(generated):
            sources[path] = flags_of(e["command"], build_dir, sdl_include)
    for only, like in ANDROID_ONLY.items():
        sources[os.path.join(root, only)] = sources[os.path.join(root, like)]

    def check(item):
        (name, compiler), (path, flags) = item
        cmd = compiler + ["-fsyntax-only", "-D__ANDROID__"] + ANDROID_INCLUDES + flags + [path]
        run = subprocess.run(cmd, capture_output=True, text=True)
        return name, path, cmd, run

    work = [(c, s) for c in COMPILERS.items() for s in sorted(sources.items())]
    failures = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for name, path, cmd, run in pool.map(check, work):
            if run.returncode != 0 or run.stderr.strip():
                failures += 1
                print(f"FAILED ({name}): {os.path.relpath(path, root)}\n  {shlex.join(cmd)}\n{run.stderr}")
    print(f"{len(sources)} sources, {len(COMPILERS)} compilers: {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
