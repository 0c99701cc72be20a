#!/usr/bin/env bash
# The build refuses an include of a folder that the file's folder does not use: the fixture in
# costruzione/ is configured with the program's include trees, its file that includes a folder
# its folder uses must compile and its file that includes another must fail for that include
# alone.
#   costruzione.sh CMAKE FIXTURE SOURCES BUILD-FOLDER GOOD-TARGET BAD-TARGET BAD-HEADER
set -u
cmake=$1 fixture=$2 radice=$3 cartella=$4 giusto=$5 sbagliato=$6 intestazione=$7
rm -rf "$cartella"
"$cmake" -S "$fixture" -B "$cartella" -DKTP_RADICE="$radice" >/dev/null || {
  echo "the fixture did not configure"
  exit 1
}
"$cmake" --build "$cartella" --target "$giusto" >/dev/null 2>&1 || {
  echo "$giusto: an include of a folder its folder uses did not compile"
  exit 1
}
if uscita=$("$cmake" --build "$cartella" --target "$sbagliato" 2>&1); then
  echo "$sbagliato: the include of $intestazione compiled"
  exit 1
fi
if ! grep -qF "$intestazione: No such file or directory" <<<"$uscita"; then
  echo "$uscita"
  echo "$sbagliato: the build failed, but not for the include of $intestazione"
  exit 1
fi
grep -F "$intestazione: No such file or directory" <<<"$uscita"
echo "$sbagliato: the include of $intestazione does not compile"
