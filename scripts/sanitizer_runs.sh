# Sourced by setup.sh and test.sh. Sets `sanitized_run` (a command prefix) and `sanitized_retry` (ctest
# options) for programs built with the sanitizers; both stay empty for other builds.
#
# This compiler's sanitizer runtimes put their shadow memory where a kernel with more than 28 address
# randomisation bits may already have mapped something, and then a run dies before main. Without
# randomisation the layout is the one they expect. Only where a container refuses that on such a
# kernel do failed tests get two more tries, and the run says so.
sanitized_run=()
sanitized_retry=()
if [ "${SANITIZE:-0}" = 1 ]; then
    if setarch "$(uname -m)" --addr-no-randomize true 2>/dev/null; then
        sanitized_run=(setarch "$(uname -m)" --addr-no-randomize)
    elif [ "$(cat /proc/sys/vm/mmap_rnd_bits 2>/dev/null || echo 0)" -gt 28 ]; then
        echo "sanitizers: WARNING: address randomisation cannot be turned off here; failed tests are retried"
        sanitized_retry=(--repeat until-pass:3)
    fi
fi
