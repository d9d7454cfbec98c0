# Debian's source packages without changing the system's apt set-up: the source entries and package lists
# live in a private folder. Sourced by the scripts that build from Debian's sources (web/deps.sh, the Android
# host check in tests/android/):
#
#   debian_source_setup "$CACHE/apt"         # the private set-up there; reads the lists the first time
#   debian_source_version libsdl2            # the version apt would unpack
#   debian_source_get "$DIR" libsdl2 ...     # unpacks them into DIR (log in DIR/source.log, shown on failure)
#   debian_source_dir "$DIR" libsdl2         # the folder a package unpacked into

debian_source_setup() {
  local apt_dir="$1"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sourceparts"
  # The system's Debian entries, as source entries.
  sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$apt_dir/sourceparts/debian-src.sources"
  DEBIAN_SOURCE_APT=(-o Dir::Etc::SourceParts="$apt_dir/sourceparts" -o Dir::Etc::SourceList=/dev/null
                     -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" -o Debug::NoLocking=1)
  if [[ -z "$(debian_source_version libsdl2)" ]]; then
    printf '== %s\n' "Reading Debian's source package lists" >&2
    apt-get "${DEBIAN_SOURCE_APT[@]}" update >&2
  fi
}

debian_source_version() {
  apt-cache "${DEBIAN_SOURCE_APT[@]}" showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | head -1
}

debian_source_get() {
  local dir="$1"; shift
  mkdir -p "$dir"
  (cd "$dir" && apt-get "${DEBIAN_SOURCE_APT[@]}" source "$@" >"$dir/source.log" 2>&1) || {
    cat "$dir/source.log" >&2; return 1; }
}

debian_source_dir() {
  find "$1" -maxdepth 1 -mindepth 1 -type d -name "$2-[0-9]*" | head -1
}
