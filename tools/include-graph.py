#!/usr/bin/env python3
"""The include graph of the folders of src/, and the check that it has no cycle.

    tools/include-graph.py [SRC] [--pairs]

A folder is the first path component under src/ (src/platform/<x> counts as a folder of its own only
where such subfolders exist). An edge a -> b means a file of a includes a header of b. Prints every
folder with the folders it includes, then the pairs of folders in a cycle (each reaches the other)
with the includes that close each cycle, and exits 1 if there is any. With --pairs, prints only the
pairs, one "a b" per line (tools/inside-figures.sh counts them).
"""
import itertools
import os
import re
import sys

INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+)"')


def folder(path):
    parts = path.split('/')
    if parts[0] == 'platform' and len(parts) > 2:
        return '/'.join(parts[:2])
    return parts[0]


def graph(root):
    """edges[a][b] = ["file -> header", ...] for the includes from folder a into folder b."""
    edges = {}
    nodes = set()
    for directory, _, files in os.walk(root):
        for name in sorted(files):
            if not name.endswith(('.h', '.cpp')):
                continue
            full = os.path.join(directory, name)
            path = os.path.relpath(full, root).replace(os.sep, '/')
            a = folder(path)
            nodes.add(a)
            with open(full, encoding='utf-8', errors='replace') as f:
                for line in f:
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    # Headers are named from src/ ("grid/mouse.h"), or beside the file that includes them.
                    for candidate in (os.path.join(root, m.group(1)), os.path.join(directory, m.group(1))):
                        if os.path.isfile(candidate):
                            b = folder(os.path.relpath(os.path.normpath(candidate), root).replace(os.sep, '/'))
                            if a != b:
                                edges.setdefault(a, {}).setdefault(b, []).append(f'{path} -> {m.group(1)}')
                            break
    return sorted(nodes), edges


def reachable(nodes, edges):
    reach = {n: set() for n in nodes}
    for n in nodes:
        stack = list(edges.get(n, {}))
        while stack:
            x = stack.pop()
            if x not in reach[n]:
                reach[n].add(x)
                stack.extend(edges.get(x, {}))
    return reach


def main(argv):
    args = [a for a in argv if not a.startswith('--')]
    pairs_only = '--pairs' in argv
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'src')
    if not os.path.isdir(root):
        print(f'include-graph: no folder {root}', file=sys.stderr)
        return 2
    nodes, edges = graph(root)
    reach = reachable(nodes, edges)
    pairs = [(a, b) for a, b in itertools.combinations(nodes, 2) if b in reach[a] and a in reach[b]]
    if pairs_only:
        for a, b in pairs:
            print(a, b)
        return 0

    for n in nodes:
        print(f'{n} -> {" ".join(sorted(edges.get(n, {})))}')
    print(f'\n{len(pairs)} pairs of folders in a cycle')
    if not pairs:
        return 0
    for a, b in pairs:
        print(f'  {a} <-> {b}')
    # The includes between folders of one cycle: removing enough of them breaks it.
    print('\nincludes within cycles:')
    for a in nodes:
        for b, lines in sorted(edges.get(a, {}).items()):
            if a in reach[b]:
                for line in lines:
                    print(f'  {a} -> {b}: {line}')
    return 1


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
