# Sourced by the road tests: what a road's player printed, as a person reads
# it and as its log keeps it (tools/fakeservers/play-login).
#   player_console_problem <console> <log> <scenario> [<expected error>]
# Prints what is wrong and returns 1 when the console holds more than 40
# lines from the fakes' ports on, shows an error of the game's loggers
# ("[E]..."), does not name the player's log, when the log shows the channel
# refusing one of our signatures, or when the log holds such an
# error that the scenario does not expect on a "# the player logs: <text>"
# line. An error that matches the extended regular expression given after
# the scenario is expected on both.
player_console_problem() {
  local console="$1" log="$2" scenario="$3" expected="${4:-}" lines unexpected
  [ -f "$log" ] || { echo "the player wrote no log"; return 1; }
  lines="$(sed -n '/^fake servers: /,$p' "$console" | wc -l)"
  [ "$lines" -le 40 ] || { echo "the console held $lines lines from the fakes' ports on, 40 at most"; return 1; }
  unexpected="$(grep '^\[E\]' "$console" | { [ -z "$expected" ] && cat || grep -vE "$expected"; } | head -5)"
  if [ -n "$unexpected" ]; then
    echo "the console showed errors:"
    echo "$unexpected"
    return 1
  fi
  grep -qxF "The player's log: $log" "$console" || { echo "the console did not name the player's log $log"; return 1; }
  # A box the channel SDK shows for a refused signature is our own fault on
  # every road, never the scenario's.
  unexpected="$(grep -E "^Message box: the .*signature is wrong" "$log" | head -5)"
  if [ -n "$unexpected" ]; then
    echo "the channel refused a signature of ours:"
    echo "$unexpected"
    return 1
  fi
  unexpected="$(grep '^\[E\]' "$log" | grep -vF -f <(sed -n 's/^# the player logs: //p' "$scenario") |
    { [ -z "$expected" ] && cat || grep -vE "$expected"; } | head -5)"
  if [ -n "$unexpected" ]; then
    echo "the player logged errors the scenario does not expect:"
    echo "$unexpected"
    return 1
  fi
  return 0
}

# What a city building's red dot did on the road, from the player's log:
# its changes in order, comma-separated ("shows,goes").
#   red_dots <log> <building>
red_dots() {
  sed -n "s/^Red dot: the $2 building's dot //p" "$1" | paste -sd, -
}
