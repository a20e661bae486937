#!/usr/bin/env bash
# The figures of the inside of the code: how much state is shared across folders, how much the core
# runs by control name, the designer names in the logic, the include cycles between folders, the
# size of the source files. Each figure says how it was counted.
#
#   tools/inside-figures.sh [--base REV]
#
# With --base, each figure is also counted on src/ of REV (a commit), side by side, and the lists
# below the summary are given for both.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
base=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --base) base="$2"; shift ;;
    *) echo "usage: tools/inside-figures.sh [--base REV]" >&2; exit 2 ;;
  esac
  shift
done

trees=("$root/src")
labels=("worktree")
if [[ -n "$base" ]]; then
  scratch="$(mktemp -d)"
  trap 'rm -rf "$scratch"' EXIT
  git -C "$root" archive "$base" src | tar -x -C "$scratch"
  trees+=("$scratch/src")
  labels+=("$base")
fi

python3 - "$root/tools/include-graph.py" "${#trees[@]}" "${trees[@]}" "${labels[@]}" <<'PY'
import importlib.util
import os
import re
import subprocess
import sys

graph_script, count = sys.argv[1], int(sys.argv[2])
trees = sys.argv[3:3 + count]
labels = sys.argv[3 + count:3 + 2 * count]

VIEW = {'win32', 'memory', 'platform/win32', 'platform/memory'}  # the desktop and the program, not logic


# The folder a file of src/ belongs to, as the include graph counts it.
_spec = importlib.util.spec_from_file_location('include_graph', graph_script)
_include_graph = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_include_graph)
folder = _include_graph.folder


def strip_comments(text):
    """The text with comments blanked; string and character literals kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            i = n if j < 0 else j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            i = n if j < 0 else j + 2
            out.append(' ')
        elif c in '"\'':
            j = i + 1
            while j < n and text[j] != c and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            out.append(text[i:j + 1])
            i = j + 1
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def sources(tree):
    files = {}
    for directory, _, names in os.walk(tree):
        for name in names:
            if name.endswith(('.cpp', '.h')):
                full = os.path.join(directory, name)
                rel = os.path.relpath(full, tree).replace(os.sep, '/')
                with open(full, encoding='utf-8', errors='replace') as f:
                    files[rel] = f.read()
    return dict(sorted(files.items()))


def code_of(files):
    return {rel: strip_comments(text) for rel, text in files.items()}


def state_fields(codes):
    """(struct, field, defining file) for every data member of the state records."""
    fields = []
    for rel, code in codes.items():
        base = rel.rsplit('/', 1)[-1]
        if folder(rel) in VIEW or base not in ('state.h', 'panel_state.h', 'context.h'):
            continue
        for m in re.finditer(r'\bstruct\s+(\w*State|Context)\s*\{', code):
            name, i = m.group(1), m.end()
            depth, statement, in_function = 1, '', False
            while i < len(code) and depth > 0:
                c = code[i]
                i += 1
                if c == '{':
                    if depth == 1 and '(' in statement:
                        in_function = True
                    depth += 1
                    if depth > 2 or in_function:
                        continue
                elif c == '}':
                    depth -= 1
                    if depth == 1 and in_function:
                        statement, in_function = '', False
                    continue
                if depth > 1:
                    continue
                if c != ';':
                    statement += c
                    continue
                s = re.sub(r'^\s*(public|private|protected)\s*:', '', statement).strip()
                statement = ''
                if not s or re.match(r'(using|friend|static|enum|struct|class|typedef)\b', s):
                    continue
                head = re.split(r'[={]', s, 1)[0]
                if '(' in head:
                    continue
                ident = re.findall(r'(\w+)\s*$', head)
                if ident:
                    fields.append((name, ident[0], rel))
    return fields


def figure_shared_fields(codes):
    result = []
    for struct, field, defined in state_fields(codes):
        pattern = re.compile(r'(?:\.|->)' + field + r'\b')
        folders = sorted({folder(rel) for rel, code in codes.items() if rel != defined and pattern.search(code)})
        if len(folders) > 1:
            result.append(f'{defined} {struct}.{field}: {" ".join(folders)}')
    return result


CALL = re.compile(r'\bpanel\.(?:Click|Run|KeyPress)\(|\.(?:Click|Run)\("')


def framework(rel):
    return folder(rel) in VIEW or folder(rel) == 'panel' or rel.rsplit('/', 1)[-1] in ('panel.h', 'panel.cpp')


def figure_calls(codes):
    result = []
    for rel, code in codes.items():
        if framework(rel):
            continue
        hits = len(CALL.findall(code))
        if hits:
            result.append((rel, hits))
    return result


LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
DESIGNER = re.compile(r'^(?:mipForm|Panel|Memo|ListB|ListBox|l|tip|CheckBox|Timer|DBGrid|Button|Edit|Image|'
                      r'RadioButton|Label|ShockwaveFlash|PopupMenu|TrayComp|ImageList|DataSource|Query)\d+$')


def designer_names(codes):
    """The names of the control table: its name fields, its helpers' name arguments, its name constants."""
    names = set()
    for rel, code in codes.items():
        if rel.rsplit('/', 1)[-1] != 'layout.cpp':
            continue
        names |= set(re.findall(r'\.name\s*=\s*"(\w+)"', code))
        names |= set(re.findall(r'\b(?:Key|Tip|GreenLabel|SymbolKey|List|ListKey)\(\s*\d+\s*,\s*"(\w+)"', code))
        names |= set(re.findall(r'\b(?:TimerComponent|MenuItem)\(\s*"(\w+)"', code))
        names |= set(re.findall(r'constexpr\s+const\s+char\s*\*\s*k\w+\s*=\s*"(\w+)"', code))
        names |= {n for n in re.findall(r'\{\s*"(mipForm\d+)"', code)}
    return {n for n in names if not re.match(r'^\d', n)}


def figure_names(codes):
    names = designer_names(codes)
    result = []
    for rel, code in codes.items():
        if folder(rel) in VIEW or rel.endswith('/layout.cpp') or rel == 'layout/roles.h':
            continue
        for m in LITERAL.finditer(code):
            if m.group(1) in names or DESIGNER.match(m.group(1)):
                result.append(f'{rel}: "{m.group(1)}"')
    return result


def figure_cycles(tree):
    out = subprocess.run([sys.executable, graph_script, tree, '--pairs'], capture_output=True, text=True, check=True)
    return [line.replace(' ', ' <-> ') for line in out.stdout.splitlines() if line.strip()]


def figure_sizes(files):
    sizes = sorted((text.count('\n') + (0 if text.endswith('\n') or not text else 1), rel)
                   for rel, text in files.items())
    largest = sizes[-1]
    median = sizes[(len(sizes) - 1) // 2]
    return len(sizes), largest, median


results = []
for tree in trees:
    files = sources(tree)
    codes = code_of(files)
    results.append({
        'fields': figure_shared_fields(codes),
        'calls': figure_calls(codes),
        'names': figure_names(codes),
        'cycles': figure_cycles(tree),
        'sizes': figure_sizes(files),
    })

rows = [
    ('state fields touched from more than one folder', lambda r: str(len(r['fields']))),
    ('internal calls by control name', lambda r: str(sum(h for _, h in r['calls']))),
    ('raw designer names in logic', lambda r: str(len(r['names']))),
    ('pairs of folders in an include cycle', lambda r: str(len(r['cycles']))),
    ('source files of src/', lambda r: str(r['sizes'][0])),
    ('largest source file, lines', lambda r: f"{r['sizes'][1][0]} ({r['sizes'][1][1]})"),
    ('median source file, lines', lambda r: f"{r['sizes'][2][0]} ({r['sizes'][2][1]})"),
]
width = max(len(label) for label, _ in rows) + 2
columns = [[get(r) for r in results] for _, get in rows]
column_width = [max(len(labels[i]), *(len(c[i]) for c in columns)) + 2 for i in range(len(results))]
print(' ' * width + ''.join(labels[i].ljust(column_width[i]) for i in range(len(results))).rstrip())
for (label, _), values in zip(rows, columns):
    print(label.ljust(width) + ''.join(values[i].ljust(column_width[i]) for i in range(len(results))).rstrip())

print('''
How each figure is counted:
- state fields: every data member of each struct named ...State or Context in a state.h,
  panel_state.h or context.h of src/; a field counts when the .cpp/.h files of more than one folder
  of src/ (the defining header left out) mention ".Field" or "->Field". The view and the desktop
  (win32, memory) are left out of the records, not of the mentions.
- internal calls by control name: occurrences of panel.Click(, panel.Run(, panel.KeyPress(,
  .Click(" and .Run(" (one per call) in src/ outside win32, memory and the framework (panel/, or the
  files panel.h and panel.cpp where the framework lived before).
- raw designer names: string literals equal to a name of the control table (layout.cpp) or shaped
  like one (Panel12, l20, tip3, mipForm2 ...) in src/ outside layout.cpp, layout/roles.h, win32 and
  memory. Comments are left out of every count.
- include cycles: tools/include-graph.py --pairs: pairs of folders each of which includes the other,
  directly or through others.
- sizes: lines of every .cpp and .h of src/; the median is the middle file (the lower of two).''')

for label, r in zip(labels, results):
    print(f'\n== {label}')
    print(f'state fields touched from more than one folder ({len(r["fields"])}):')
    for line in r['fields']:
        print('  ' + line)
    print(f'internal calls by control name, by file ({sum(h for _, h in r["calls"])}):')
    for rel, hits in r['calls']:
        print(f'  {rel}: {hits}')
    print(f'raw designer names in logic ({len(r["names"])}):')
    for line in r['names']:
        print('  ' + line)
    print(f'pairs of folders in an include cycle ({len(r["cycles"])}):')
    for line in r['cycles']:
        print('  ' + line)
PY
