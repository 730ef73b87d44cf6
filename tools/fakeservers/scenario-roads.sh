# Sourced by play-login and scripts/run: which road a scenario's player
# walks from the main city, told by what the scenario expects.
#   scenario_roads <scenario>        the player's login-input lines of the road
#                                    ("road=..." and what the road takes)
#   scenario_battle_road <scenario>  status 0 when the road plays a battle
#                                    whose frame --battle-frame can ask for
scenario_roads() {
  local chat
  # A scenario that expects a campaign battle has the player walk the first
  # battle road from the city to that battle's result, its battles seeded as
  # the scenario's expected settlement was made (seed 7).
  ! grep -q '^expect 102301 ' "$1" || printf 'road=first-battle\nbattle-seed=7\n'
  # One that expects an arena battle walks the arena's road from the city,
  # one that expects an expedition battle the expedition's, seeded alike.
  ! grep -q '^expect 102302 ' "$1" || printf 'road=arena\nbattle-seed=7\n'
  # One whose channel answers the member service walks the member centre.
  ! grep -q '^answer open/member/ ' "$1" || printf 'road=member-centre\n'
  ! grep -q '^expect 102304 ' "$1" || printf 'road=expedition\nbattle-seed=7\n'
  # One that expects a star box claimed walks the campaign's screens.
  ! grep -q '^expect 103302 ' "$1" || printf 'road=campaign-screens\n'
  # One that expects a level upgrade (101308) walks the fighters' road: the
  # generals' screen from the city's menu, a pill fed, the one-key put-on, a
  # skill raised, a recruit and its received view, and the totems' screen
  # with a totem's promotion panel and its stones' chip box.
  ! grep -q '^expect 101308 ' "$1" || printf 'road=fighters\n'
  # One that expects a goods use (103904) walks the inventory's road: the
  # backpack from the city's menu, a pill used, chips composed, a goods sold.
  ! grep -q '^expect 103904 ' "$1" || printf 'road=inventory\n'
  # One that expects a chat post (105301) walks the chat road: the city's
  # chat button, the world channel's lines, that post, the close button and
  # the ticker's notice, which the reminder's poll brings 40 seconds into the
  # game (after the post; the next comes past the run's end).
  chat="$(sed -n 's/^expect 105301 [0-9]* "\(.*\)" [0-9]*L[[:space:]]*$/\1/p' "$1" | head -1)"
  [ -z "$chat" ] || printf 'road=chat\nchat=%s\n' "$chat"
  # One that expects a purchase (104203) walks the shops' road: the city's
  # shop building, an offer bought, the treasure-box building, a free draw,
  # the totem battle (seeded as the first battle's).
  ! grep -q '^expect 104203 ' "$1" || printf 'road=shops\nbattle-seed=7\n'
  ! grep -q '^expect 106403 ' "$1" || printf 'road=mail\n'
  # One that expects a put-on of a ware (105207) walks the ware road: the
  # ware screen from the city's menu, the crown put on, strengthened at one
  # key and enchanted.
  ! grep -q '^expect 105207 ' "$1" || printf 'road=ware\n'
  # One that expects a guild founded (106601) walks the guild's road: the
  # city's guild building, the guild list, a guild founded, its tabs, a
  # member's card, a donation, the war and one castle repaired.
  ! grep -q '^expect 106601 ' "$1" || printf 'road=guild\n'
  # One that expects the arena's records (104706) walks the arena's screens:
  # the arena building, the rankings' two tabs, a ranked player's card, the
  # records, one shared to the world channel, and the rules.
  ! grep -q '^expect 104706' "$1" || printf 'road=arena-screens\n'
  # One that expects a guide step reported (100109) plays a new player's
  # first minutes: each line of the opening story tapped, its battle watched,
  # the name typed, and in the city the guide's pointer tapped.
  ! grep -q '^expect 100109 ' "$1" || printf 'road=new-player\n'
  # One that expects a trial family asked for (104901) walks the activity
  # road: the city's activity icon, the hub's first-charge button and that
  # screen, then the hunting building's trial screen and an award preview.
  ! grep -q '^expect 104901 ' "$1" || printf 'road=activities\n'
}

scenario_battle_road() {
  # grep reads every line: one that stopped at the first match would cut the
  # writer short, and a pipe's fault would fail the pipeline.
  scenario_roads "$1" | grep -E '^road=(first-battle|arena|expedition)$' > /dev/null
}
