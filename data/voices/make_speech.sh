#!/usr/bin/env bash
# Writes spoken voice prompts into a folder, one wave file per shipped default file name, with the same names
# as the generated tone files, so the folder can replace them (orvix run --voices DIR).
#
#   make_speech.sh DIR      speak every prompt into DIR (needs espeak-ng)
#   make_speech.sh --list   print "file<TAB>words" for every prompt, without speaking
#
# The output is 16-bit mono PCM as espeak-ng writes it. ESPEAK_VOICE picks another espeak-ng voice (default
# "en"), ESPEAK_SPEED the speed in words a minute (default 160).
set -euo pipefail

units=(one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen sixteen
       seventeen eighteen nineteen)
tens=(twenty thirty forty fifty sixty seventy eighty ninety)

# file<TAB>words for every prompt, in voice table order.
prompts() {
    local n h words
    for ((n = 1; n <= 99; n++)); do
        if ((n < 20)); then
            words=${units[n - 1]}
        else
            words=${tens[n / 10 - 2]}
            ((n % 10 == 0)) || words+=" ${units[n % 10 - 1]}"
        fi
        printf '%02d.wav\t%s\n' "$n" "$words"
    done
    for ((h = 1; h <= 9; h++)); do
        printf '%shun.wav\t%s hundred\n' "${units[h - 1]}" "${units[h - 1]}"
    done
    for ((h = 1; h <= 9; h++)); do
        printf '%d00.wav\t%s hundred and\n' "$h" "${units[h - 1]}"
    done
    cat <<'EOF'
mouseon.wav	mouse mode on
mouseoff.wav	mouse mode off
shifton.wav	shift lock
shiftoff.wav	shift unlock
specmode.wav	special mode
normal.wav	normal mode
mute.wav	mute
trayin.wav	tray in
trayout.wav	tray out
welcome.wav	welcome
goodbye.wav	goodbye
appmenu.wav	application menu
orvixweb.wav	launching Orvix web
orvix_we.wav	Orvix web
prelink.wav	previous link
nextlink.wav	next link
pagedown.wav	page down
pageup.wav	page up
print.wav	print
reload.wav	reloading
savefile.wav	save file
leftclk.wav	left click
rightclk.wav	right click
midifile.wav	midi file
avifile.wav	A V I file
wavefile.wav	wave file
rmifile.wav	R M I file
m_cdint.wav	media is CD interactive
m_vmcdlg.wav	media is Vantorel multimedia CD
m_progcd.wav	media is program CD
m_cdextr.wav	media is CD extra
m_photcd.wav	media is photo CD
m_vidcd.wav	media is video CD
m_mxmode.wav	media is mixed mode CD
m_pregap.wav	media is pre-gap CD
m_audcd.wav	media is audio CD
plyempty.wav	play list is empty
file.wav	file
track.wav	track
stop.wav	stop
pause.wav	pause
resume.wav	resume
forwardi.wav	forwarding
rewindin.wav	rewinding
pretrack.wav	previous track
nextrack.wav	next track
cancel.wav	cancel
homepage.wav	home page
enter.wav	enter
nextfile.wav	next file
prefile.wav	previous file
EOF
}

if [[ $# -ne 1 || $1 == -h || $1 == --help ]]; then
    sed -n '2,9s/^# \{0,1\}//p' "$0" >&2
    exit 2
fi
if [[ $1 == --list ]]; then
    prompts
    exit 0
fi
if ! command -v espeak-ng >/dev/null 2>&1; then
    echo "make_speech.sh: espeak-ng is not installed (Debian package espeak-ng)" >&2
    exit 1
fi

out=$1
mkdir -p -- "$out"
count=0
while IFS=$'\t' read -r file words; do
    # -z: no pause after the last word, so a number follows "Track" without a gap.
    espeak-ng -v "${ESPEAK_VOICE:-en}" -s "${ESPEAK_SPEED:-160}" -z -w "$out/$file" -- "$words"
    count=$((count + 1))
done < <(prompts)
echo "make_speech.sh: wrote $count spoken prompts into $out"
