#!/usr/bin/env bash
# Builds the fuzz targets with clang and the sanitizers and runs each a while.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-20}
# The libraries get coverage instrumentation too, so the fuzzers see inside them.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DQV_FUZZ=ON -DQV_SANITIZE=ON -DQV_BENCH=OFF \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
targets=()
for src in fuzz/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]}"
shopt -s nullglob
for target in build-fuzz/fuzz/*_fuzz; do
  name=$(basename "$target")
  corpus=$PWD/build-fuzz/corpus/$name  # absolute: some targets change directory
  mkdir -p "$corpus"
  [ -d "fuzz/corpus/$name" ] && cp -n fuzz/corpus/"$name"/* "$corpus"/ 2>/dev/null || true
  echo "fuzzing $name for ${seconds}s"
  ASAN_OPTIONS=detect_leaks=0 "$target" -max_total_time="$seconds" -max_len=4096 "$corpus" >"build-fuzz/$name.log" 2>&1 &
  pid=$!
  wait "$pid" || { tail -50 "build-fuzz/$name.log"; exit 1; }
  tail -1 "build-fuzz/$name.log"
  # Scratch files are named after the fuzzer's process; none may stay behind.
  tmp=${TMPDIR:-/tmp}
  left=$(find "$tmp" -maxdepth 1 -regextype posix-extended -regex ".*/[^/]*[-_]${pid}([^0-9][^/]*)?" 2>/dev/null || true)
  if [ -n "$left" ]; then echo "$name left scratch files behind: $left"; exit 1; fi
done
