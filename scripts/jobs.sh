# Sourced by the build scripts: how many jobs the machine can take at once.
# A translation unit can take up to 2 GB here (most far less), so free memory bounds the compile jobs as much
# as the cores do; VORN_JOBS overrides both.
#   vorn_jobs MB   -> the smaller of the cores and the available memory over MB, at least 1
vorn_jobs() {
  local per_job_mb=$1 cores avail_kb by_memory
  if [ -n "${VORN_JOBS:-}" ]; then echo "$VORN_JOBS"; return; fi
  cores=$(nproc)
  avail_kb=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || true)
  if [ -z "$avail_kb" ]; then echo "$cores"; return; fi
  by_memory=$((avail_kb / 1024 / per_job_mb))
  [ "$by_memory" -lt 1 ] && by_memory=1
  [ "$by_memory" -lt "$cores" ] && echo "$by_memory" || echo "$cores"
}
