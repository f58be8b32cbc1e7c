#!/usr/bin/env bash
# The parlour's own sound: two raps of a knuckle on the table's oak rail, the old way of
# saying "I'm in" at a card table. Made with sox: 22050 Hz, 16-bit, mono PCM.
# Usage: make_knock.sh OUTPUT.wav
set -euo pipefail
out="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fmt=(-r 22050 -b 16 -c 1 -e signed-integer)
s() { sox -R -D -n "${fmt[@]}" "$@"; }

# One rap: the hollow body of the wood (a low, quickly dying tone with an overtone) and the
# click of the knuckle meeting it (a burst of band-limited noise).
rap() {
  local name=$1 level=$2
  # Three linear fades one over the other make the fast, rounded decay of a struck board.
  local decay=(fade l 0.001 0.12 0.119 fade l 0 0.12 0.12 fade l 0 0.12 0.12)
  s "$tmp/$name-body.wav" synth 0.12 sine 165 sine 392 remix - vol "$level" "${decay[@]}" lowpass 900
  s "$tmp/$name-click.wav" synth 0.03 whitenoise vol "$level" fade l 0.0005 0.03 0.029 \
    fade l 0 0.03 0.03 bandpass 1500 1000 gain 2
  sox -R -D -m "$tmp/$name-body.wav" "$tmp/$name-click.wav" "$tmp/$name.wav" pad 0.01
}
rap a 0.9
rap b 0.75
s "$tmp/gap.wav" trim 0 0.1
# A small panelled room: short, dry reverberation.
sox -R -D "$tmp/a.wav" "$tmp/gap.wav" "$tmp/b.wav" "$out" pad 0 0.3 reverb 22 50 40 \
  lowpass 5000 reverse silence 1 0.005 0.05% reverse norm -3
