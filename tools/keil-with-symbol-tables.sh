#!/usr/bin/env bash
# Makes a folder of real uVision projects in which each one also lies as a
# copy whose C listings end in an empty symbol table, as the compiler writes
# one for a module without symbols. Most projects are built without the
# listing option that writes the table, and Open stops at its absence; the
# copies open whole. Point the tests at DEST with -DVEXA_KEIL_FIXTURES=DEST.
#
#   tools/keil-with-symbol-tables.sh SRC DEST
#
# SRC holds one folder per project (the originals are linked, not copied);
# DEST gets them and, beside each, NAME-symtab/.
set -euo pipefail

if [ $# -ne 2 ] || [ ! -d "$1" ]; then
    echo "usage: $0 SRC DEST" >&2
    exit 2
fi
src=$(cd "$1" && pwd)
dest=$2
mkdir -p "$dest"

rule='====                                    =====   ======  ====    ======  ===='
head='NAME                                    CLASS   MSPACE  TYPE    OFFSET  SIZE'

for folder in "$src"/*/; do
    name=$(basename "$folder")
    ln -sfn "$src/$name" "$dest/$name"
    copy="$dest/$name-symtab"
    rm -rf "$copy"
    cp -a "$src/$name" "$copy"
    find "$copy" -type f -iname '*.lst' -print0 | while IFS= read -r -d '' listing; do
        head -c 12 "$listing" | grep -q '^C51 COMPILER' || continue
        grep -qF "$rule" "$listing" && continue
        if grep -q $'\r$' "$listing"; then e=$'\r\n'; else e=$'\n'; fi
        printf '%s' "$e$head$e$rule$e$e${e}MODULE INFORMATION:   STATIC OVERLAYABLE$e" >>"$listing"
    done
done
