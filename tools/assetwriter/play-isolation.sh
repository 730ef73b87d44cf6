# Sourced by the player tests. Each run gets preference, cache and document
# folders of its own beside its data folder, so that player tests running side
# by side (or a developer's own runs) never read or write one another's files.
#   ludra_isolate_player <data folder>
ludra_isolate_player() {
  local home
  home="$(realpath -m "$1").home"
  rm -rf "$home"
  mkdir -p "$home"
  export XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" XDG_DATA_HOME="$home/data"
  # Sound goes to SDL's dummy device unless the caller picked a driver: no
  # test reaches (or waits for) the machine's own audio.
  export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
}
