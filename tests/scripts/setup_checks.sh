#!/usr/bin/env bash
# scripts/setup.sh on a machine it must not touch: dpkg-query, apt-get, sudo, id and cmake are stand-ins
# on PATH that record what they were asked. Cases: apt's lock held for a while, then free; neither root
# nor sudo.
set -euo pipefail
setup="$(cd "$(dirname "$0")/../.." && pwd)/scripts/setup.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A fake system: every package missing, apt-get answers from $work/apt-answers (one status a call, the
# lock message with 100), the user id from $FAKE_UID, sudo only when $work/bin/sudo exists.
make_system() {
    rm -rf "$work/bin" "$work/calls"
    mkdir -p "$work/bin"
    touch "$work/calls"
    printf '#!/bin/bash\nexit 1\n' > "$work/bin/dpkg-query"
    cat > "$work/bin/apt-get" <<'SH'
#!/bin/bash
echo "apt-get $*" >> "$FAKE_WORK/calls"
answer="$(head -n 1 "$FAKE_WORK/apt-answers")"
sed -i 1d "$FAKE_WORK/apt-answers"
if [ "${answer:-0}" = 100 ]; then
    echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)" >&2
    exit 100
fi
exit "${answer:-0}"
SH
    printf '#!/bin/bash\n[ "$1" = -u ] && echo "$FAKE_UID" || /usr/bin/id "$@"\n' > "$work/bin/id"
    printf '#!/bin/bash\necho "cmake $*" >> "$FAKE_WORK/calls"\n' > "$work/bin/cmake"
    chmod +x "$work"/bin/*
}
# Runs setup.sh --play with only the fake system and the shell's basic tools on PATH.
run_setup() {
    local status=0
    mkdir -p "$work/tools"
    for tool in bash env grep sed head cat sleep nproc dirname mkdir rm touch; do
        ln -sf "$(command -v "$tool")" "$work/tools/$tool"
    done
    FAKE_WORK="$work" PATH="$work/bin:$work/tools" APT_LOCK_RETRY_SECONDS=0 \
        bash "$setup" --play "$work/build" > "$work/out.txt" 2> "$work/err.txt" || status=$?
    return "$status"
}

# Root, apt's lock held for three tries of update and one of install: setup waits, says so once, and
# installs everything.
make_system
printf '100\n100\n100\n0\n100\n0\n' > "$work/apt-answers"
FAKE_UID=0 run_setup || fail "setup failed while waiting for the lock: $(cat "$work/out.txt" "$work/err.txt")"
[ "$(grep -c "apt's lock is held" "$work/out.txt")" -eq 1 ] || fail "the wait was not said exactly once: $(cat "$work/out.txt")"
[ "$(grep -c "^apt-get .*install" "$work/calls")" -eq 2 ] || fail "install was not retried: $(cat "$work/calls")"
grep -q "installing .*libsdl2-dev" "$work/out.txt" || fail "setup did not say what it installs"
grep -q "^cmake " "$work/calls" || fail "setup stopped after installing"

# Another apt failure is not a lock: setup stops with apt's own message and its status.
make_system
printf '0\n42\n' > "$work/apt-answers"
status=0
FAKE_UID=0 run_setup || status=$?
[ "$status" -eq 42 ] || fail "a failed install ended with status $status, not apt's 42"

# Neither root nor sudo: the one command to run as root, a clear last line, no apt-get, no build.
make_system
: > "$work/apt-answers"
status=0
FAKE_UID=1000 run_setup || status=$?
[ "$status" -ne 0 ] || fail "setup went on without root or sudo"
grep -q "^    apt-get update && apt-get install -y --no-install-recommends .*libsdl2-dev" "$work/out.txt" \
    || fail "no command to run as root: $(cat "$work/out.txt")"
grep -q "not root and no sudo" "$work/err.txt" || fail "no clear last line: $(cat "$work/err.txt")"
[ ! -s "$work/calls" ] || fail "setup ran something: $(cat "$work/calls")"

# A user with sudo: apt-get goes through it.
make_system
printf '#!/bin/bash\necho "sudo $*" >> "$FAKE_WORK/calls"\n"$@"\n' > "$work/bin/sudo"
chmod +x "$work/bin/sudo"
printf '0\n0\n' > "$work/apt-answers"
FAKE_UID=1000 run_setup || fail "setup failed with sudo: $(cat "$work/err.txt")"
[ "$(grep -c "^sudo .*apt-get" "$work/calls")" -eq 2 ] || fail "apt-get did not go through sudo: $(cat "$work/calls")"
echo "setup checks passed"
