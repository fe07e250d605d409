#!/bin/sh
# Rewrites firefox_export.html with what Debian's firefox-esr writes: a fresh profile imports
# firefox_input.html at its first start (browser.places.importBookmarksHTML) and exports its
# bookmarks to bookmarks.html when it quits (browser.bookmarks.autoExportHTML). Firefox runs
# headless and is asked to quit through its Marionette port on 127.0.0.1:2828.
# With two names, reads the first and writes the second instead:
#   make_firefox_export.sh bookmark_shapes.html firefox_shapes_export.html
set -eu
here=$(cd "$(dirname "$0")" && pwd)
input=${1:-firefox_input.html}
output=${2:-firefox_export.html}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/profile"
cp "$here/$input" "$work/profile/bookmarks.html"
cat > "$work/profile/user.js" <<'PREFS'
user_pref("browser.bookmarks.autoExportHTML", true);
user_pref("browser.places.importBookmarksHTML", true);
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
PREFS
HOME="$work" firefox-esr --headless --no-remote --marionette --profile "$work/profile" \
    about:blank > "$work/firefox.log" 2>&1 &
firefox=$!
python3 - <<'QUIT'
import json, socket, time
def receive(s):
    head = b''
    while not head.endswith(b':'):
        head += s.recv(1)
    body = b''
    while len(body) < int(head[:-1]):
        body += s.recv(int(head[:-1]) - len(body))
    return json.loads(body)
def send(s, message):
    data = json.dumps(message).encode()
    s.sendall(str(len(data)).encode() + b':' + data)
for _ in range(60):
    try:
        s = socket.create_connection(('127.0.0.1', 2828))
        break
    except OSError:
        time.sleep(1)
receive(s)
send(s, [0, 1, "WebDriver:NewSession", {}]); receive(s)
time.sleep(3)  # let the import finish
send(s, [0, 2, "Marionette:Quit", {"flags": ["eAttemptQuit"]}]); receive(s)
QUIT
wait "$firefox" || true
cp "$work/profile/bookmarks.html" "$here/$output"
