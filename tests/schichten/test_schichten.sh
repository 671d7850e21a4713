#!/usr/bin/env bash
# The layer check on small trees: one file with one include line per case, then trees of
# feature folders that include each other.
# Usage: tests/schichten/test_schichten.sh <path of scripts/schichten>
set -uo pipefail
pruefer="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# file | include line | expected exit code of the check
faelle=(
  'core/api/a.cpp|#include "core/storage/b.h"|0'
  'core/api/a.cpp|#include "features/auth/presentation/c.h"|1'
  'core/ui/a.h|#include <navigation/ziel.h>|1'
  'core/a.cpp|  #  include "shell/shell.h"|1'
  'navigation/a.cpp|#include "features/projekte/models/projekt.h"|0'
  'navigation/a.cpp|#include "features/projekte/presentation/projekt_providers.h"|1'
  'navigation/a.h|#include "shell/seiten.h"|1'
  'navigation/a.h|#include "core/providers/provider.h"|0'
  'features/auth/presentation/a.cpp|#include "navigation/navigationcontroller.h"|0'
  'features/auth/presentation/a.cpp|#include "shell/shell.h"|1'
  'features/auth/presentation/a.cpp|#include "../../../shell/shell.h"|1'
  'shell/a.cpp|#include "features/verwaltung/presentation/mitrecht.h"|0'
  'features/unterlagen/presentation/a.cpp|#include "features/kosten/presentation/bausteine.h"|1'
  'features/kunden/presentation/a.cpp|#include "features/verwaltung/presentation/verwaltung_teile.h"|1'
  'features/kosten/presentation/a.cpp|#include "features/kosten/presentation/bausteine.h"|0'
  'features/projekte/presentation/a.cpp|#include "features/belege/presentation/belege_aktion.h"|0'
  'root_screen.cpp|#include "shell/shell.h"|0'
  'core/a.cpp|// #include "features/x.h" was here|0'
  'shell/a.cpp|#include "a.cpp"|0'
  'shell/a.cpp|#include "main.h"|1'
  'core/ui/a.cpp|#include <QWidget>|0'
)

fehlgeschlagen=0
for fall in "${faelle[@]}"; do
  IFS='|' read -r datei zeile erwartet <<<"$fall"
  rm -rf "$tmp/app" && mkdir -p "$tmp/app/$(dirname "$datei")"
  printf '%s\n' "$zeile" >"$tmp/app/$datei"
  bash "$pruefer" "$tmp" >/dev/null
  ergebnis=$?
  if [ "$ergebnis" != "$erwartet" ]; then
    echo "FEHLER: $datei mit «$zeile»: erwartet $erwartet, bekommen $ergebnis"
    fehlgeschlagen=1
  fi
done
# Circles between feature folders, on trees of several folders:
# includes (folder>folder it includes) | listed directions (comma-separated) | exit code | text the report names
kreisfaelle=(
  'a>b b>a||1|a → b → a'
  'a>b b>c c>a||1|a → b → c → a'
  'a>b b>c a>c||0|'
  'a>a||0|'
  'a>b b>a|a → b,b → a|0|'
  'a>b b>a|a → b|1|b → a → b'
  'a>b b>c c>a|a → b,b → c,c → a,c → b|1|c → b schließt keinen Kreis mehr'
  'a>b|a → b|1|a → b schließt keinen Kreis mehr'
)
for fall in "${kreisfaelle[@]}"; do
  IFS='|' read -r kanten liste erwartet text <<<"$fall"
  rm -rf "$tmp/app" "$tmp/scripts" && mkdir -p "$tmp/scripts"
  for kante in $kanten; do
    von=${kante%%>*} nach=${kante##*>}
    mkdir -p "$tmp/app/features/$von/presentation"
    printf '#include "features/%s/models/x.h"\n' "$nach" >>"$tmp/app/features/$von/presentation/$nach.cpp"
  done
  [ -n "$liste" ] && tr ',' '\n' <<<"# known circles
$liste" >"$tmp/scripts/schichten.kreise"
  bericht=$(bash "$pruefer" "$tmp")
  ergebnis=$?
  if [ "$ergebnis" != "$erwartet" ] || ! grep -qF -- "$text" <<<"$bericht"; then
    echo "FEHLER: Kreise «$kanten», gelistet «$liste»: erwartet $erwartet mit «$text», bekommen $ergebnis:"
    echo "$bericht"
    fehlgeschlagen=1
  fi
done

exit "$fehlgeschlagen"
