#!/usr/bin/env bash
# The opening movie's chime, made with sox: silence while the title card rises, then three bell
# notes struck in turn over a soft low fifth, ringing out towards the movie's end (moviegen cuts
# or pads it to the pictures' length).
# Usage: make_chime.sh OUTPUT.raw   (raw 22050 Hz 16-bit little-endian mono)
set -euo pipefail
out="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fmt=(-r 22050 -b 16 -c 1 -e signed-integer)
s() { sox -R -D -n "${fmt[@]}" "$@"; }

# A bell: the note (G5, B5, D6) with its slightly sharp overtones, struck and dying away.
bell() { s "$1" synth "$5" sine "$2" sine "$3" sine "$4" remix - vol 0.30 fade l 0.004 "$5" "$6"; }
bell "$tmp/n1.wav" 783.99 1575.8 2367.6 3.2 3.15
bell "$tmp/n2.wav" 987.77 1985.4 2983.1 3.0 2.95
bell "$tmp/n3.wav" 1174.66 2361.1 3547.5 2.8 2.75
s "$tmp/pad.wav" synth 3.3 sine 196 sine 293.66 remix - vol 0.16 fade h 0.3 3.3 1.6

sox -R -D -m \
  "|sox -R -D $tmp/n1.wav -p pad 1.55" \
  "|sox -R -D $tmp/n2.wav -p pad 1.75" \
  "|sox -R -D $tmp/n3.wav -p pad 1.95" \
  "|sox -R -D $tmp/pad.wav -p pad 1.6" \
  "$tmp/mix.wav" reverb 35 norm -3
sox -R -D "$tmp/mix.wav" "${fmt[@]}" -L -t raw "$out"
