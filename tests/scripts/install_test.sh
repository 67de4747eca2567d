#!/usr/bin/env bash
# cmake --install puts the program, its help, its icon and its menu entry where a desktop looks
# for them, and the entry is one the desktop accepts.
set -uo pipefail
build=$1
version=$2
prefix=$(mktemp -d /tmp/keyloom-install-test.XXXXXX)
trap 'rm -rf "$prefix"' EXIT
failures=0
check() {  # check DESCRIPTION COMMAND...
    if "${@:2}"; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi
}

if ! cmake --install "$build" --prefix "$prefix" >"$prefix/install.log" 2>&1; then
    echo "FAILED: cmake --install"
    sed 's/^/    /' "$prefix/install.log"
    exit 1
fi

share=$prefix/share
entry=$share/applications/keyloom.desktop
check "the program is installed in bin" test -x "$prefix/bin/keyloom"
check "the installed program runs and knows its version" \
    test "$(XDG_CONFIG_HOME="$prefix/config" "$prefix/bin/keyloom" --version 2>&1)" = "keyloom $version"
for page in Keyloom.html Keyloomfaq.html help.css; do
    check "the help's $page is installed" test -s "$share/keyloom/help/$page"
done
check "the icon is in the hicolor theme" \
    xmllint --noout "$share/icons/hicolor/scalable/apps/keyloom.svg"
check "the menu entry is installed" test -s "$entry"
check "desktop-file-validate accepts the menu entry" desktop-file-validate "$entry"
# The entry names the program and the icon by the names they are installed under.
check "the entry starts the installed program" grep -qx 'Exec=keyloom' "$entry"
check "the entry's icon is the installed one" grep -qx 'Icon=keyloom' "$entry"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "all install checks passed"
