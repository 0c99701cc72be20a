#!/usr/bin/env bash
# A machine that has nothing but a minimal Debian bookworm: a chroot made with debootstrap
# --variant=minbase from the Debian mirror apt is configured with here (read from
# /etc/apt/sources.list and sources.list.d at every run), new for every run.
#   scripts/macchina_minima.sh                the README's commands, on a clone of this
#       checkout's commit (HEAD: what is not committed is not there): as root in it,
#       `./scripts/avvia.sh --codice ABC123 --pdf e.pdf` and then `./scripts/prove.sh`; then
#       `./scripts/prove.sh` once more as an unprivileged user without sudo, in a clone of theirs
#   scripts/macchina_minima.sh --autopkgtest [FOLDER]   the package's own test, debian/tests, run
#       by autopkgtest on the package in FOLDER (default out/debian, as scripts/pacchetto.sh
#       leaves it), installed with its test's dependencies into the chroot
# The chroot lives in a mount and PID namespace of its own: its mounts and every process started
# in it (schedulers, displays) end with the run, whatever way it ends, and the folder goes too.
# The downloaded packages stay in a cache outside it for the next run ($KTP_MINIMA_CACHE, default
# /var/cache/ktp0strv/minima). Each stage's log lands in out/macchina_minima/ (the package
# test's in out/macchina_minima_autopkgtest/). As root; a stage that lasts past
# $KTP_MINIMA_LIMITE seconds (default 2700) fails. KTP_MINIMA_TIENI=1 keeps the chroot's folder
# afterwards, to look into (its mounts and processes end all the same).
set -euo pipefail
radice=$(cd "$(dirname "$0")/.." && pwd)
cache=${KTP_MINIMA_CACHE:-/var/cache/ktp0strv/minima}
limite=${KTP_MINIMA_LIMITE:-2700}
registri="$radice/out/macchina_minima"
utente=ktp-utente
percorso=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin

# Each Debian bookworm source apt reads here, enabled and of type deb: "URI SUITE", one a line.
sorgenti_apt() {
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    awk '$1 == "deb" { sub(/^deb[ \t]+(\[[^]]*\][ \t]+)?/, ""); print $1, $2 }' "$file"
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    # deb822: stanzas between blank lines, continuation lines begin with a space.
    awk 'function stanza() {
           if (tipi ~ /(^| )deb( |$)/ && abilitato !~ /^(no|false)$/) {
             n = split(uri, u, " "); m = split(suite, s, " ")
             for (i = 1; i <= n; i++) for (j = 1; j <= m; j++) print u[i], s[j]
           }
           tipi = uri = suite = campo = ""; abilitato = "yes"
         }
         BEGIN { abilitato = "yes" }
         /^[ \t]*#/ { next }
         /^[ \t]*$/ { stanza(); next }
         /^[ \t]/ { valore[campo] = valore[campo] " " $0 }
         /^[A-Za-z-]+:/ {
           campo = tolower(substr($0, 1, index($0, ":") - 1)); v = substr($0, index($0, ":") + 1)
           if (campo == "types") tipi = v; else if (campo == "uris") uri = v
           else if (campo == "suites") suite = v; else if (campo == "enabled") abilitato = v
         }
         END { stanza() }' "$file" | sed 's/[[:space:]]\+/ /g; s/^ //'
  done
}

# SUITE: the first URI apt reads that suite from.
uri_di() { sorgenti_apt | awk -v s="$1" '$2 == s { print $1; exit }'; }

# The stage running now, and the signal that stops it with all it started (see interrompi).
in_corso=
segnale=TERM

# NAME LOG COMMAND...: one stage, its time, and its log's end when it fails. It runs in the
# background, so that a signal to this script is handled at once, not after the stage.
fase() {
  local nome=$1 registro=$2 inizio=$SECONDS esito=0
  shift 2
  timeout --kill-after=30 "$limite" "$@" >"$registro" 2>&1 &
  in_corso=$! segnale=TERM
  wait "$in_corso" || esito=$?
  in_corso=
  if [ $esito -eq 0 ]; then
    echo "macchina_minima: $nome: ok in $((SECONDS - inizio)) s"
  else
    tail -n 60 "$registro" | sed 's/^/    /'
    echo "macchina_minima: $nome: NON RIUSCITO (exit $esito) after $((SECONDS - inizio)) s; log: $registro"
    return 1
  fi
}

# On INT, TERM or HUP: the stage running stops (timeout passes TERM on to its command; unshare
# ignores TERM, and its KILL takes every process of the namespace with it), then the folder goes.
interrompi() {
  if [ -n "$in_corso" ]; then
    kill -"$segnale" "$in_corso" 2>/dev/null || true
    wait "$in_corso" 2>/dev/null || true
  fi
  exit 1
}

# Inside the namespaces: the chroot's file systems.
monta() {
  local r=$1
  mount -t proc proc "$r/proc"
  mount -t sysfs -o ro sysfs "$r/sys"
  mount --bind /dev "$r/dev"
  mount --bind /dev/pts "$r/dev/pts"
  mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$r/dev/shm"
}

# Inside the namespaces: the README's commands.
readme() {
  local r=$1
  local root=(chroot "$r" env -i PATH="$percorso" HOME=/root TERM=dumb bash -c)
  local come_utente=(chroot "$r" runuser -u "$utente" -- env -i PATH="$percorso"
    HOME="/home/$utente" USER="$utente" TERM=dumb bash -c)
  fase "avvia.sh come root" "$registri/avvia.log" "${root[@]}" \
    'cd /srv/ktp0strv && ./scripts/avvia.sh --codice ABC123 --pdf e.pdf && pdfinfo e.pdf' || return 1
  fase "prove.sh come root" "$registri/prove_root.log" "${root[@]}" \
    'cd /srv/ktp0strv && ./scripts/prove.sh' || {
    cp "$r/srv/ktp0strv/build/Testing/Temporary/LastTest.log" "$registri/LastTest_root.log" 2>/dev/null
    return 1
  }
  fase "prove.sh come $utente" "$registri/prove_utente.log" "${come_utente[@]}" \
    'cd ~/ktp0strv && ./scripts/prove.sh' || {
    cp "$r/home/$utente/ktp0strv/build/Testing/Temporary/LastTest.log" "$registri/LastTest_utente.log" 2>/dev/null
    return 1
  }
}

# Inside the namespaces: autopkgtest on the package, the tests from a tree of just debian/.
pacchetto() {
  local r=$1 deb=$2 fonte=$3
  fase "autopkgtest" "$registri/autopkgtest.log" \
    autopkgtest --output-dir "$registri/risultati" "$deb" "$fonte/" -- chroot "$r"
}

case "${1:-}" in
--dentro)
  cache=$2 registri=$3 r=$4
  monta "$r"
  shift 4
  if "$@"; then esito=0; else esito=$?; fi
  exit $esito
  ;;
--autopkgtest)
  [ $# -le 2 ] || { echo "uso: $0 [--autopkgtest [FOLDER]]" >&2; exit 2; }
  pacchetti=$(realpath -m "${2:-$radice/out/debian}")
  deb=$(ls "$pacchetti"/ktp0strv_*.deb 2>/dev/null | head -n 1 || true)
  [ -n "$deb" ] || { echo "macchina_minima.sh: no ktp0strv_*.deb in $pacchetti (scripts/pacchetto.sh)" >&2; exit 1; }
  registri="$radice/out/macchina_minima_autopkgtest"
  ;;
"") deb= ;;
*)
  echo "uso: $0 [--autopkgtest [FOLDER]]" >&2
  exit 2
  ;;
esac
[ "$(id -u)" -eq 0 ] || { echo "macchina_minima.sh: debootstrap and chroot need root" >&2; exit 1; }
for comando in debootstrap unshare git ${deb:+autopkgtest}; do
  command -v "$comando" >/dev/null || { echo "macchina_minima.sh: $comando is missing (scripts/setup.sh --ci)" >&2; exit 1; }
done
specchio=$(uri_di bookworm)
if [ -z "$specchio" ]; then
  echo "macchina_minima.sh: apt reads bookworm from no mirror here (/etc/apt/sources.list, sources.list.d)" >&2
  exit 1
fi
if [ -z "$deb" ] && [ -n "$(git -C "$radice" status --porcelain --untracked-files=no)" ]; then
  echo "macchina_minima: what is not committed is not in the chroot (it clones HEAD)"
fi

# What a run that was killed left behind goes first (never across a mount: --one-file-system).
for vecchia in /var/tmp/ktp-minima.*; do
  [ -d "$vecchia" ] || continue
  pid=$(cat "$vecchia/pid" 2>/dev/null || true)
  if [ -z "$pid" ] || ! kill -0 "$pid" 2>/dev/null; then
    grep -q " $vecchia/" /proc/self/mountinfo || rm -rf --one-file-system "$vecchia"
  fi
done
lavoro=$(mktemp -d /var/tmp/ktp-minima.XXXXXX)
r="$lavoro/radice"
echo $$ >"$lavoro/pid"
# The packages the chroot's apt downloaded join the cache (hard links where they can), whether
# the run passed or not; what no run has read for 30 days leaves it.
nella_cache() {
  local file_deb
  for file_deb in "$r"/var/cache/apt/archives/*.deb; do
    [ -e "$file_deb" ] && [ ! -e "$cache/apt/${file_deb##*/}" ] || continue
    ln "$file_deb" "$cache/apt/" 2>/dev/null || cp "$file_deb" "$cache/apt/" || true
  done
  find "$cache/apt" -maxdepth 1 -name '*.deb' -atime +30 -delete || true
}
pulisci() {
  nella_cache
  # The mounts were the namespace's own; should any show here, the folder stays.
  if [ "${KTP_MINIMA_TIENI:-}" = 1 ]; then
    echo "macchina_minima: the chroot stays in $r (KTP_MINIMA_TIENI=1)"
  elif grep -q " $lavoro/" /proc/self/mountinfo; then
    echo "macchina_minima: $lavoro still has mounts; left in place" >&2
  else
    rm -rf --one-file-system "$lavoro"
  fi
}
trap pulisci EXIT
trap 'echo "macchina_minima.sh: failed at line $LINENO" >&2' ERR
trap interrompi INT TERM HUP
rm -rf "$registri"
mkdir -p "$registri" "$cache/debootstrap" "$cache/apt"

inizio=$SECONDS
# Two runs at once share the cache: one debootstrap fills it at a time. A download that breaks
# off gets a second try, on a new folder.
debootstrap_minimo=(flock "$cache/debootstrap.lock" debootstrap --variant=minbase
  --cache-dir="$cache/debootstrap" bookworm "$r" "$specchio")
fase "debootstrap da $specchio" "$registri/debootstrap.log" "${debootstrap_minimo[@]}" || {
  rm -rf --one-file-system "$r"
  fase "debootstrap, second try" "$registri/debootstrap_2.log" "${debootstrap_minimo[@]}"
}
# The chroot's apt reads from the same mirrors as this machine's, with the updates.
for suite in bookworm bookworm-updates bookworm-security; do
  uri=$(uri_di "$suite")
  [ -z "$uri" ] || echo "deb $uri $suite main"
done >"$r/etc/apt/sources.list"
cp /etc/resolv.conf "$r/etc/resolv.conf"
# The cached packages, as the chroot's own copies (hard links where they can): each run's apt
# holds its own lock, so runs at the same time do not stop each other.
for file_deb in "$cache"/apt/*.deb; do
  [ -e "$file_deb" ] && [ ! -e "$r/var/cache/apt/archives/${file_deb##*/}" ] || continue
  ln "$file_deb" "$r/var/cache/apt/archives/" 2>/dev/null || cp "$file_deb" "$r/var/cache/apt/archives/"
done
# A chroot thrown away after the run needs no fsync after every file dpkg unpacks.
echo force-unsafe-io >"$r/etc/dpkg/dpkg.cfg.d/ktp-senza-fsync"
# A mirror that drops a connection now and then fails no run.
echo 'Acquire::Retries "3";' >"$r/etc/apt/apt.conf.d/ktp-riprova"
if [ -n "$deb" ]; then
  mkdir -p "$lavoro/fonte"
  cp -r "$radice/debian" "$lavoro/fonte/"
  compito=(pacchetto "$r" "$deb" "$lavoro/fonte")
  cosa="the package's test"
else
  chroot "$r" useradd --create-home --shell /bin/bash "$utente"
  git clone -q --no-hardlinks "$radice" "$r/srv/ktp0strv"
  git clone -q --no-hardlinks "$radice" "$r/home/$utente/ktp0strv"
  chroot "$r" chown -R "$utente:" "/home/$utente/ktp0strv"
  compito=(readme "$r")
  cosa="what the README says"
fi

unshare --mount --propagation private --pid --fork --kill-child \
  "$0" --dentro "$cache" "$registri" "$r" "${compito[@]}" &
in_corso=$! segnale=KILL
if wait "$in_corso"; then
  echo "macchina_minima: $cosa passes on a minimal bookworm; $((SECONDS - inizio)) s in all"
else
  echo "macchina_minima: NON RIUSCITO after $((SECONDS - inizio)) s; logs in $registri" >&2
  exit 1
fi
