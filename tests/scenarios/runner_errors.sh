#!/usr/bin/env bash
# quorvin-script refuses a script it cannot follow: exit status 2 and a message that
# names the line. A snap or an output it cannot write makes the run fail (status 1) and
# removes nothing that was there before. Usage: runner_errors.sh QUORVIN_SCRIPT
set -uo pipefail
runner="$1"
work="$(mktemp -d)"
small="$work/small"
trap 'mountpoint -q "$small" && umount "$small"; rm -rf "$work"' EXIT
cd "$work"
failures=0

expect_refusal() { # SCRIPT LINE WHAT
    local out err status
    out=$(printf '%b' "$1" | timeout 30 "$runner" - 2> err)
    status=$?
    err=$(cat err)
    if [ "$status" -ne 2 ] || [[ "$err" != *"line $2"* ]] || [[ "$out" == *"exit"* ]]; then
        echo "FAIL ($3): status $status, stderr '$err', stdout '$out'"
        failures=$((failures + 1))
    fi
}

expect_refusal 'dump\nfly away\n' 2 "unknown command"
expect_refusal '# comment\n\nclick IDC_NOPE\n' 3 "unknown control name"
expect_refusal 'key Ctrl+F13\n' 1 "unknown key"
expect_refusal 'choose first\n' 1 "choose without a number"
expect_refusal 'dump\nclick IDC_METRIC\n' 2 "a name with no control in the window"
expect_refusal 'choose 7\n' 1 "an item the list does not have"

# A byte-order mark begins no command; within a line its bytes are shown, not hidden.
out=$(printf '\xEF\xBB\xBFdump\n' | timeout 30 "$runner" - 2> err)
if [ $? -ne 0 ] || [ -s err ] || [[ "$out" != *"exit"* ]]; then
    echo "FAIL (a byte-order mark before the first command): stderr '$(cat err)'"
    failures=$((failures + 1))
fi
printf 'dump\n\xEF\xBB\xBFdump\n' | timeout 30 "$runner" - > /dev/null 2> err
if ! grep -qF "line 2: unknown command '\xEF\xBB\xBFdump'" err; then
    echo "FAIL (a byte-order mark within the script): stderr '$(cat err)'"
    failures=$((failures + 1))
fi

if "$runner" > /dev/null 2>&1; then
    echo "FAIL: no script given, but exit status 0"
    failures=$((failures + 1))
fi

for script in "$work" -; do # a directory, named or as standard input
    out=$(timeout 30 "$runner" "$script" < "$work" 2> err)
    status=$?
    if [ "$status" -ne 2 ] || [[ "$(cat err)" != *"Is a directory"* ]] || [ -n "$out" ]; then
        echo "FAIL (a directory as the script $script): status $status, stderr '$(cat err)'"
        failures=$((failures + 1))
    fi
done

# snap PATH fails: its line is named, the script runs on to its end, and the run fails.
expect_snap_failure() { # PATH WHAT
    local out err status
    out=$(printf 'snap %s\ndump\n' "$1" | timeout 30 "$runner" - 2> err)
    status=$?
    err=$(cat err)
    if [ "$status" -ne 1 ] || [[ "$err" != "quorvin-script: line 1: cannot write $1: "* ]] ||
        [[ "$out" != *$'\nend\n'*$'\nexit\t0' ]]; then
        echo "FAIL ($2): status $status, stderr '$err', stdout '${out: -20}'"
        failures=$((failures + 1))
    fi
}

# A device node of its own that is always full (as /dev/full): it is written to, and must
# still be there afterwards.
if mknod "$work/full" c 1 7 2> /dev/null; then
    expect_snap_failure "$work/full" "a full device"
    [ -c "$work/full" ] || { echo "FAIL: the device node was removed"; failures=$((failures + 1)); }
    rm -f "$work/full"
else
    echo "skipped: a snap to a full device (making a device node takes root)"
fi
expect_snap_failure "$work/nowhere/snap.png" "a missing folder"
# A small file system that the picture does not fit on: the file the snap made goes again.
mkdir "$small"
if mount -t tmpfs -o size=4k quorvin-test "$small" 2> /dev/null; then
    expect_snap_failure "$small/snap.png" "a full disk"
    [ -e "$small/snap.png" ] && { echo "FAIL: a half-written snap was left"; failures=$((failures + 1)); }
    umount "$small"
else
    echo "skipped: a snap to a full disk (mounting a small file system takes root)"
fi
# A snap over a file that is there replaces its contents.
echo old > "$work/there.png"
if ! printf 'snap %s\n' "$work/there.png" | timeout 30 "$runner" - > /dev/null ||
    [ "$(head -c 4 "$work/there.png" | tail -c 3)" != PNG ]; then
    echo "FAIL: a snap over a file that is there"
    failures=$((failures + 1))
fi

# What the runner prints must arrive: a full output is an error.
printf 'dump\n' | timeout 30 "$runner" - > /dev/full 2> err
status=$?
if [ "$status" -ne 1 ] || [ "$(cat err)" != "quorvin-script: cannot write the output: No space left on device" ]; then
    echo "FAIL (a full output): status $status, stderr '$(cat err)'"
    failures=$((failures + 1))
fi

[ -e Quorvin.ini ] && { echo "FAIL: a settings file was written"; failures=$((failures + 1)); }
exit $((failures > 0))
