#!/usr/bin/env bash
# What building needs is written twice, for two readers: scripts/setup.sh (per_costruire) for a
# developer's machine, debian/control (Build-Depends) for a package builder's. The two lists
# hold the same packages, and every library setup.sh installs is one of them or one only the
# tests use (solo_prove); and each package is named once in setup.sh.
# Usage: dipendenze.sh SOURCE_FOLDER
set -euo pipefail
setup="$1/scripts/setup.sh"
control="$1/debian/control"

# The words of a bash array's definition in setup.sh, one a line.
parole_di() {
  awk -v nome="$1=(" 'index($0, nome) == 1 { dentro = 1; sub(/^[^(]*\(/, "") }
    dentro { fine = /\)/; sub(/\).*/, ""); sub(/#.*/, ""); print; if (fine) exit }' "$setup" |
    tr -s ' ' '\n' |
    { grep -v '^\(\$\|"\|$\)' || true; } | sort -u
}
costruzione=$(sed -n '/^Build-Depends:/,/^[^ ]/p' "$control" | sed -e 's/^Build-Depends://' -e '/^[A-Z]/d' |
  tr ',' '\n' | sed -e 's/(.*)//' -e 's/\[.*\]//' -e 's/[[:space:]]//g' | grep -v '^\(debhelper-compat\|\)$' | sort -u)
per_costruire=$(parole_di per_costruire)
solo_prove=$(parole_di solo_prove)
esito=0
if [ "$costruzione" != "$per_costruire" ]; then
  echo "debian/control's Build-Depends and setup.sh's per_costruire differ (< Build-Depends, > per_costruire):"
  diff <(echo "$costruzione") <(echo "$per_costruire") | grep '^[<>]' || true
  esito=1
fi
# Every group of packages in setup.sh, by the name of its array.
gruppi=$(sed -n 's/^\([a-z_]*\)=($/\1/p; s/^\([a-z_]*\)=([^)][^)]*)$/\1/p' "$setup")
tutti=$(for gruppo in $gruppi; do parole_di "$gruppo"; done | sort)
# Each package is named once: a second name of it in another group hides where it belongs.
doppi=$(uniq -d <<<"$tutti")
if [ -n "$doppi" ]; then
  echo "named more than once in setup.sh:" $doppi
  esito=1
fi
# dpkg-dev is the packaging tools, not a library.
for libreria in $(grep -- '-dev$' <<<"$tutti" | grep -vx dpkg-dev); do
  if ! grep -qx -- "$libreria" <<<"$per_costruire"$'\n'"$solo_prove"; then
    echo "$libreria: in setup.sh, but neither in per_costruire (and Build-Depends) nor in solo_prove"
    esito=1
  fi
done
[ $esito -eq 0 ] && echo "$(wc -l <<<"$costruzione") build dependencies, the same in both lists"
exit $esito
