#!/usr/bin/env bash
# Runs a command that must meet the file system's permission bits, as an
# ordinary user's process does: without the capabilities that let a process
# pass over them (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH), which root holds.
#
#   respect-file-permissions.sh COMMAND [ARGUMENT...]
#
# Both go from the inheritable set and, where this process may change it
# (CAP_SETPCAP, as root has), from the bounding set; the command then starts
# without them in its permitted and effective sets too. An ordinary user
# holds neither: the command runs as it is. Where they cannot be dropped,
# the command still runs, and a test that needs the bits must see that they
# did not take, and fail.
set -euo pipefail

dropped="-dac_override,-dac_read_search"
effective="$(awk '/^CapEff:/ { print $2 }' /proc/self/status)"
setpcap=8

if (( (16#${effective:-0} >> setpcap) & 1 )); then
    exec setpriv --inh-caps="$dropped" --bounding-set="$dropped" -- "$@"
fi

exec setpriv --inh-caps="$dropped" -- "$@"
