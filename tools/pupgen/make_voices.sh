#!/usr/bin/env bash
# Speaks every phrase variant of one puppet with espeak-ng in the puppet's own voice, trims the
# silence, evens the loudness and writes 11025 Hz 8-bit mono clips named by their resource id
# (5000 + phrase + variant), the words exactly as the phrase text says them.
# Usage: make_voices.sh PUPPET.ini PHRASES.txt OUTPUT_DIR
set -euo pipefail
ini="$1"
phrases="$2"
out="$3"
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The [voice] section: voice, pitch and speed.
setting() {
  awk -F'=' -v key="$1" '
    /^\[/ { section = $0 }
    section == "[voice]" && $1 ~ "^[ \t]*" key "[ \t]*$" { v = $2; gsub(/^[ \t]+|[ \t]+$/, "", v); print v; exit }
  ' "$ini"
}
voice=$(setting voice)
pitch=$(setting pitch)
speed=$(setting speed)
if [[ -z "$voice" || ! "$pitch" =~ ^[0-9]+$ || ! "$speed" =~ ^[0-9]+$ ]]; then
  echo "make_voices.sh: $ini needs voice, pitch and speed in [voice]" >&2
  exit 1
fi

phrase=""
variant=0
count=0
while IFS= read -r line || [[ -n "$line" ]]; do
  line="${line%$'\r'}"
  text="$(sed -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' <<<"$line")"
  [[ -z "$text" || "$text" == \#* ]] && continue
  if [[ "$text" =~ ^\[(-?[0-9]+)\] ]]; then
    phrase="${BASH_REMATCH[1]}"
    variant=0
    continue
  fi
  if [[ -z "$phrase" ]]; then
    echo "make_voices.sh: $phrases: text before the first [id]" >&2
    exit 1
  fi
  id=$((5000 + phrase + variant))
  variant=$((variant + 1))
  printf '%s' "$text" | espeak-ng -v "$voice" -p "$pitch" -s "$speed" --stdin -w "$tmp/raw.wav"
  sox -D "$tmp/raw.wav" -r 11025 -b 8 -c 1 "$tmp/$id.wav" \
    silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse norm -1 pad 0.01 0.04
  mv "$tmp/$id.wav" "$out/$id.wav"
  count=$((count + 1))
done <"$phrases"
echo "make_voices.sh: $count clips in $out"
