#!/bin/sh
# Runs the page tests in Chromium from the repository root; exit 77 (skipped) when the npm
# packages have not been installed.
cd "$(dirname "$0")/../.." || exit 1
if [ ! -d node_modules/playwright-core ]; then
  echo "node_modules ausente: rode 'npm ci' na raiz do projeto; testes das páginas pulados."
  exit 77
fi
exec node --test tests/paginas/
