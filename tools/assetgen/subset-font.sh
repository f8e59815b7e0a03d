#!/bin/sh
# Makes assets/embeddedFontData.ttf: PT Sans Narrow Bold (Debian package fonts-paratype) cut down
# to the characters the program can draw: printable ASCII, Latin-1, the Cyrillic block and
# typographic punctuation. Needs python3-fonttools from Debian (/usr/bin/python3).
# Run from the repository root: tools/assetgen/subset-font.sh
#
# A narrow bold face, because the captions' boxes and heights are fixed: a wide face breaks
# words in the middle or squeezes them.
#
# The ParaType licence lets modified copies travel only under a name other than the original
# one, so the subset is renamed "Tarnwick Narrow" (copyright, trademark and licence records
# stay as ParaType wrote them).
set -eu
SOURCE_FONT=${SOURCE_FONT:-/usr/share/fonts/truetype/paratype/PTN77F.ttf}
OUT=assets/embeddedFontData.ttf
FAMILY="Tarnwick Narrow"
# U+0020-007E printable ASCII, U+00A0-00FF Latin-1, U+0400-04FF Cyrillic,
# U+2010-2027 dashes, quotes, bullets and ellipsis, U+2030-203A per mille and angle quotes,
# U+2116 numero sign. Hinting instructions are dropped: the program draws the outlines unhinted.
/usr/bin/python3 -m fontTools.subset "$SOURCE_FONT" \
  --unicodes="U+0020-007E,U+00A0-00FF,U+0400-04FF,U+2010-2027,U+2030-203A,U+2116" \
  --layout-features='kern,liga' \
  --name-IDs='0,1,2,3,4,5,6,7,8,9,11,12,13,14' --name-languages='*' \
  --notdef-outline --no-hinting \
  --output-file="$OUT"
/usr/bin/python3 - "$OUT" "$FAMILY" <<'EOF'
import sys
from fontTools.ttLib import TTFont
path, family = sys.argv[1], sys.argv[2]
font = TTFont(path, recalcTimestamp=False)
names = font["name"]
ours = {
    1: family,
    2: "Bold",
    3: family + " Bold subset",
    4: family + " Bold",
    6: family.replace(" ", "") + "-Bold",
}
for record in list(names.names):
    if record.nameID in ours:
        names.removeNames(nameID=record.nameID)
for nameID, text in ours.items():
    names.setName(text, nameID, 3, 1, 0x409)
    names.setName(text, nameID, 1, 0, 0)
# A fixed timestamp, so running the script again reproduces the file byte for byte.
font["head"].modified = font["head"].created
font.save(path, reorderTables=True)
EOF
# The face's licence travels with it.
{
  echo "The typeface in embeddedFontData.ttf (internal name \"$FAMILY\") is a subset of"
  echo "PT Sans Narrow Bold by ParaType Ltd, taken from the Debian package fonts-paratype"
  echo "($SOURCE_FONT), cut down and renamed with tools/assetgen/subset-font.sh."
  echo "Its copyright notice and licence follow."
  echo
  cat /usr/share/doc/fonts-paratype/copyright
} > assets/embeddedFontData-LICENSE.txt
