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

# Reads a player's output and prints its first line that reports a problem:
# a manager made from code that the data should hold, a load that failed, an
# error, or a behaviour whose script class the player does not know (only a
# warning on load). Status 0 when it found one.
#   ludra_player_problem < output
ludra_player_problem() {
  # The driver's extension list (GL_...) names words like "error" itself.
  grep -v '^GL_' | grep -m 1 -iE 'creating from code|could not|error|failed|script on this Behaviour is missing'
}
