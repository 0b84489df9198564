#!/usr/bin/env python3
"""Checks that every file of a library includes only headers of that library and of the
libraries it links, directly or through them.

usage: layercheck.py LAYERS_TXT SOURCE_ROOT [--matrix]

LAYERS_TXT is written by cmake/LayerCheck.cmake from the CMake declarations:
  folder <library>=<folder relative to the root>
  link <library>=<library it links>
--matrix prints, instead, how many include lines go from each game library to each other
(by folder below game/: the interface's four libraries are ui/root, ui/widgets, ui/labels
and ui/panels).
"""
import collections
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"((?:engine|game)/[^"]+)"')


def read_graph(path):
    folders, links = {}, collections.defaultdict(list)
    with open(path) as f:
        for line in f:
            kind, _, rest = line.strip().partition(' ')
            name, _, value = rest.partition('=')
            if kind == 'folder':
                folders[value.rstrip('/')] = name
            elif kind == 'link':
                links[name].append(value)
    return folders, links


def reachable(name, links):
    seen, stack = set(), [name]
    while stack:
        for dep in links.get(stack.pop(), []):
            if dep not in seen:
                seen.add(dep)
                stack.append(dep)
    return seen


def owner(rel, folders, flat):
    """The library whose folder holds rel: the longest folder that is a prefix of it; a flat
    library's folder holds its own files only."""
    best = None
    directory = os.path.dirname(rel)
    for folder, name in folders.items():
        inside = directory == folder if folder in flat else (directory == folder or directory.startswith(folder + '/'))
        if inside and (best is None or len(folder) > len(best[0])):
            best = (folder, name)
    return best[1] if best else None


def shown(name, folders):
    """A library as a reader knows it: its folder (game/course, engine/render)."""
    return ', '.join(sorted(folder for folder, n in folders.items() if n == name)) or name


def may_use(allowed, folders):
    """The folders a library may include, lowest first; "engine" when that is all of it."""
    engine = sorted(f for f, n in folders.items() if f.startswith('engine/'))
    mine = [f for f, n in folders.items() if n in allowed]  # declaration order: lowest first
    if engine and all(f in mine for f in engine):
        mine = ['engine'] + [f for f in mine if not f.startswith('engine/')]
    return ', '.join(mine)


def layered_files(root, folders):
    for top in ('engine', 'game'):
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for f in sorted(files):
                if f.endswith(('.h', '.cpp')):
                    yield os.path.relpath(os.path.join(dirpath, f), root)


def folder_key(rel, folders, flat):
    """A game file's library as the matrix names it: its folder below game/ (ui/panels)."""
    name = owner(rel, folders, flat)
    folder = next((f for f, n in folders.items() if n == name and f.startswith('game/')), None)
    if folder is None:
        parts = rel.split('/')
        return parts[1] if len(parts) > 2 else '(top)'
    return folder[len('game/'):] or '(top)'


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    folders, links = read_graph(argv[1])
    root = argv[2]
    # A folder that is an ancestor of another library's folder holds only its own files.
    flat = {f for f in folders if any(o != f and o.startswith(f + '/') for o in folders)}
    matrix = collections.Counter()
    errors = []
    for rel in sorted(layered_files(root, folders)):
        mine = owner(rel, folders, flat)
        allowed = ({mine} | reachable(mine, links)) if mine else None
        with open(os.path.join(root, rel), errors='replace') as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = m.group(1)
                if rel.startswith('game/') and target.startswith('game/'):
                    a, b = folder_key(rel, folders, flat), folder_key(target, folders, flat)
                    if a != b:
                        matrix[(a, b)] += 1
                if mine is None:
                    continue
                theirs = owner(target, folders, flat)
                if theirs is None or theirs in allowed:
                    continue
                errors.append(f'{rel}:{number}: {rel} includes {target}, but {shown(mine, folders)} may use only: '
                              + may_use(allowed, folders))
    if '--matrix' in argv:
        names = sorted({k for pair in matrix for k in pair} - {'(top)'})
        short = {n: n[:10] for n in names}
        print('from\\to'.ljust(12) + ''.join(short[n].rjust(11) for n in names))
        for a in names + ['(top)']:
            print(a.ljust(12) + ''.join((str(matrix[(a, b)]) if matrix[(a, b)] else '.').rjust(11) for b in names))
        pairs = sorted((a, b) for (a, b) in matrix if a < b and (b, a) in matrix and '(top)' not in (a, b))
        print(f'\ntwo-way pairs: {len(pairs)} ' + ' '.join(f'{a}<->{b}' for a, b in pairs))
        return 0
    for e in errors:
        print(e, file=sys.stderr)
    if errors:
        print(f'layering: {len(errors)} include(s) reach a library not linked; link it (if the '
              'order allows) or move the code so the direction holds', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
