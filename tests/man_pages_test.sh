#!/usr/bin/env bash
# The man pages cannot fall behind the programs: every option and command that --help prints is in
# the page, an option --help shows in brackets is optional in the page's synopsis too (and one it
# shows bare is not), every exit status the programs' sources name is listed, and voxtangle(6)
# names every file of the player's data folder that the README's table lists.
# $1: the folder of the executables, $2: the source folder.
. "$(dirname "$0")/script_checks.sh"
src=$2
command -v python3 >/dev/null || { echo "skip: python3 is not installed"; exit 77; }
"$bin/voxtangle" --help >"$tmp/voxtangle.help" 2>&1
"$bin/voxtangle-levels" --help >"$tmp/voxtangle-levels.help" 2>&1
python3 - "$src" "$tmp" <<'PY'
import re, sys
src, tmp = sys.argv[1], sys.argv[2]
failed = False

def report(ok, what):
    global failed
    print(("ok: " if ok else "FAIL: ") + what)
    failed |= not ok

def page(name):
    """The page's text with roff's escapes and font changes undone, and its sections."""
    text = open(f"{src}/data/man/{name}.6").read()
    text = re.sub(r"\\f[BIRP]", "", text).replace("\\-", "-").replace('"', "")
    sections, current = {}, None
    for line in text.splitlines():
        if line.startswith(".SH "):
            current = line[4:].strip()
            sections[current] = ""
        elif current:
            sections[current] += re.sub(r"^\.[A-Z]+ ?", "", line) + "\n"
    return text, sections

def options(text):
    return set(re.findall(r"(?<![\w-])--[a-z][a-z-]*", text))

def brackets(text):
    """Each option of a synopsis with whether it stands inside [ ]."""
    depth, found = 0, {}
    for token in re.findall(r"\[|\]|--[a-z][a-z-]*", text):
        if token == "[": depth += 1
        elif token == "]": depth = max(0, depth - 1)
        else: found.setdefault(token, depth > 0)
    return found

for prog in ("voxtangle", "voxtangle-levels"):
    helptext = open(f"{tmp}/{prog}.help").read()
    text, sections = page(prog)
    for opt in sorted(options(helptext)):
        report(re.search(r"(?<![\w-])" + opt + r"(?![\w-])", text) is not None, f"{prog}(6) describes {opt}")
    sources = open(f"{src}/app/{'main' if prog == 'voxtangle' else 'voxtangle_levels'}.cpp").read()
    statuses = set(re.findall(r"\breturn ([0-9]);", sources)) | set(re.findall(r"kAlreadyRunning = ([0-9]);", sources))
    listed = set(re.findall(r"^([0-9])$", sections.get("EXIT STATUS", ""), re.M))
    for status in sorted(statuses):
        report(status in listed, f"{prog}(6) lists exit status {status}")

# voxtangle-levels: every command of --help in the synopsis, with its options as optional as --help shows them.
helptext = open(f"{tmp}/voxtangle-levels.help").read()
text, sections = page("voxtangle-levels")
synopsis = sections.get("SYNOPSIS", "")
commands = re.findall(r"^  ([a-z]+)\b(.*)$", helptext.split("Commands:")[1].split("Options:")[0], re.M)
for command, usage in commands:
    if not usage.strip() or usage.startswith("  "):
        continue  # a line of explanation, not a command's usage
    report(re.search(r"(?<![\w-])" + command + r"(?![\w-])", synopsis) is not None, f"the synopsis has the command {command}")
    shown = brackets(synopsis.split(command, 1)[1].split("voxtangle-levels")[0] if command in synopsis else "")
    for opt, optional in brackets(usage).items():
        report(shown.get(opt) == optional,
               f"{command} {opt} is {'optional' if optional else 'required'} in the synopsis as in --help")

# The player's files: every row of the README's table is in voxtangle(6).
readme = open(f"{src}/README.md").read().split("## Where data is kept")[1].split("\n## ")[0]
text, sections = page("voxtangle")
for name in re.findall(r"^\| `([^`]+)` \|", readme, re.M):
    report(name in sections.get("FILES", ""), f"voxtangle(6) names the data file {name}")
sys.exit(1 if failed else 0)
PY
rc=$?
check "the man pages match --help" "[ $rc -eq 0 ]"
exit $fail
