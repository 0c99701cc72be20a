#!/usr/bin/env bash
# The build refuses an include from a layer above: the fixture in costruzione/ is configured
# with the program's layer trees, its file within its layer must compile and its file that
# includes the window must fail for that include alone.
#   costruzione.sh CMAKE FIXTURE SOURCES BUILD-FOLDER
set -u
cmake=$1 fixture=$2 radice=$3 cartella=$4
rm -rf "$cartella"
"$cmake" -S "$fixture" -B "$cartella" -DKTP_RADICE="$radice" >/dev/null || {
  echo "the fixture did not configure"
  exit 1
}
"$cmake" --build "$cartella" --target giusto >/dev/null 2>&1 || {
  echo "an include within its layer did not compile"
  exit 1
}
if uscita=$("$cmake" --build "$cartella" --target sbagliato 2>&1); then
  echo "an include from a layer above compiled"
  exit 1
fi
if ! grep -q "ui/KTF0STRV.h: No such file or directory" <<<"$uscita"; then
  echo "$uscita"
  echo "the build failed, but not for the include from above"
  exit 1
fi
echo "an include from a layer above does not compile"
