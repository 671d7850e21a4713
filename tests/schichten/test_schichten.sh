#!/usr/bin/env bash
# The layer check on small trees: one file with one include line per case.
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
exit "$fehlgeschlagen"
