# Sourced by the test scripts: stages that print their start and their time, and a table of them.
# stage NAME ends the stage running (if any) and starts NAME; stage_end ends it; stage_summary prints
# one line of every stage ended with its time, and the total.

stage_name=""
stage_started=$SECONDS
stage_times=()
stage_prefix=${stage_prefix:-==}

duration() {  # seconds -> "42 s" or "3 min 07 s"
  if (($1 < 60)); then echo "$1 s"; else printf '%d min %02d s\n' $(($1 / 60)) $(($1 % 60)); fi
}

stage_end() {
  [[ -n "$stage_name" ]] || return 0
  local took=$((SECONDS - stage_started))
  stage_times+=("$stage_name $(duration "$took")")
  echo "$stage_prefix $stage_name: $(duration "$took")"
  stage_name=""
}

stage() {
  stage_end
  stage_name=$1
  stage_started=$SECONDS
  echo "$stage_prefix $1 (at $(duration "$SECONDS"))"
}

stage_summary() {  # [WHAT]: the stages' times on one line
  local line="" t
  for t in "${stage_times[@]}"; do line+="${line:+, }$t"; done
  echo "$stage_prefix ${1:-stage} times: $line; total $(duration "$SECONDS")"
}
