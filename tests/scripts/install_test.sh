#!/usr/bin/env bash
# cmake --install puts the program, its help, its icon, its menu entry, its manual page and its
# software-centre entry where a desktop looks for them, and each is one its readers accept.
set -uo pipefail
build=$1
version=$2
source=$3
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
check "the installed program runs and knows its version (its first line)" \
    test "$(XDG_CONFIG_HOME="$prefix/config" "$prefix/bin/keyloom" --version 2>&1 | head -n 1)" = "keyloom $version"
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

page=$share/man/man1/keyloom.1
check "the manual page is installed" test -s "$page"
check "man finds the page by its name in the installed manual folder" \
    test "$(man -M "$share/man" -w keyloom 2>/dev/null)" = "$page"
# man -l formats it with groff's warnings on: any warning is a fault of the page.
formatted() { LC_ALL=C.UTF-8 MANWIDTH=200 man --warnings -l "$page"; }
check "man formats the manual page without a warning" test -z "$(formatted 2>&1 >/dev/null)"
check "lexgrog finds the manual page's name and summary" lexgrog "$page"
# Every switch that --help lists is described in the manual page.
switches=$(XDG_CONFIG_HOME="$prefix/config" "$prefix/bin/keyloom" --help 2>/dev/null |
    awk -F'  +' '/^  [^ ]/ { print $2 }' | tr ',' '\n')
check "--help lists switches" test -n "$switches"
for switch in $switches; do
    check "the manual page describes $switch" grep -qF -- "$switch" <(formatted 2>/dev/null)
done

info=$share/metainfo/io.github.keyloom.Keyloom.metainfo.xml
check "the AppStream entry is installed" test -s "$info"
check "appstreamcli validates the AppStream entry" appstreamcli validate --no-net "$info"
launchable=$(xmllint --xpath 'string(//launchable[@type="desktop-id"])' "$info" 2>/dev/null)
check "the AppStream entry launches the installed menu entry" \
    test -n "$launchable" -a -s "$share/applications/$launchable"
# Its screenshots are the repository's own pictures, at its raw address.
images=$(xmllint --xpath '//screenshot/image/text()' "$info" 2>/dev/null)
check "the AppStream entry has screenshots" test -n "$images"
for image in $images; do
    check "$image is a picture of the repository" test -s "$source/${image#*/keyloom/main/}"
done

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "all install checks passed"
