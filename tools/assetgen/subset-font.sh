#!/bin/sh
# Makes assets/embeddedFontData.ttf: DejaVu Sans Bold (Debian package fonts-dejavu-core) cut down
# to the characters the program can draw: printable ASCII, Latin-1, the Cyrillic block and
# typographic punctuation. Needs python3-fonttools from Debian (/usr/bin/python3).
# Run from the repository root: tools/assetgen/subset-font.sh
set -eu
SOURCE_FONT=${SOURCE_FONT:-/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf}
OUT=assets/embeddedFontData.ttf
# U+0020-007E printable ASCII, U+00A0-00FF Latin-1, U+0400-04FF Cyrillic,
# U+2010-2027 dashes, quotes, bullets and ellipsis, U+2030-203A per mille and angle quotes,
# U+2116 numero sign.
/usr/bin/python3 -m fontTools.subset "$SOURCE_FONT" \
  --unicodes="U+0020-007E,U+00A0-00FF,U+0400-04FF,U+2010-2027,U+2030-203A,U+2116" \
  --layout-features='kern,liga' \
  --name-IDs='*' --name-languages='*' \
  --notdef-outline \
  --output-file="$OUT"
# The face's licence travels with it.
{
  echo "The typeface in embeddedFontData.ttf is a subset of DejaVu Sans Bold,"
  echo "taken from the Debian package fonts-dejavu-core ($SOURCE_FONT)"
  echo "and cut down with tools/assetgen/subset-font.sh. Its licence follows."
  echo
  cat /usr/share/doc/fonts-dejavu-core/copyright
} > assets/embeddedFontData-LICENSE.txt
