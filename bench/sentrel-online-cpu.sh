#!/usr/bin/env bash
# Sentrel's processor time while online, on a desktop under Xvfb with
# openbox: the online benchmark's figure is the share of one core.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x build/bench/sentrel_online_bench ] || bash scripts/build.sh build
# shellcheck source=scripts/desktop-session.sh
source scripts/desktop-session.sh
build/bench/sentrel_online_bench "$@"
