# The files on one way through the code, from the tracer's calls named by addr2line ("PART\tNAME\t
# PLACE\tCALLER\tCALLER_PLACE" lines): prints the counts on one line, and writes the files with the
# functions that ran in each (with --files) to WAY.list.
#
#   way_files.py WAY SRC_DIR LISTING(0|1)
import collections, re, sys
way, src, listing = sys.argv[1], sys.argv[2], sys.argv[3] == '1'
def source(place):
    path = re.sub(r':[0-9?]+( \(discriminator \d+\))?$', '', place)
    return path[len(src):] if path.startswith(src) else None
# Each part's calls: the function (name, file) and its caller's.
calls = {1: [], 2: []}
for line in open(way, encoding='utf-8', errors='replace'):
    part, name, place, caller, caller_place = line.rstrip('\n').split('\t', 4)
    calls[int(part)].append(((name, source(place)), (caller, source(caller_place))))
# The desktop's: a function of memory/, and one that only the desktop's functions called.
functions = {1: collections.defaultdict(set), 2: collections.defaultdict(set)}
for part, part_calls in calls.items():
    callers = collections.defaultdict(set)
    for function, caller in part_calls:
        callers[function].add(caller)
    desktop = {f for f in callers if f[1] and f[1].startswith('memory/')}
    grown = True
    while grown:
        grown = False
        for f, by in callers.items():
            if f not in desktop and f[1] and all(c in desktop for c in by):
                desktop.add(f)
                grown = True
    for f in callers:
        if f[1]:
            own = f[1].startswith('memory/') or f not in desktop
            functions[part][f[1] if own else 'memory/ (called by it) ' + f[1]].add(f[0])
def split(part):
    return (sorted(f for f in functions[part] if not f.startswith('memory/')),
            sorted(f for f in functions[part] if f.startswith('memory/')))
core, desktop = split(1)
after, after_desktop = split(2)
after_new = [f for f in after if f not in functions[1]]
folders = sorted({f.rsplit('/', 1)[0] for f in core})
after_folders = sorted({f.rsplit('/', 1)[0] for f in after_new} - set(folders))
with open(way + '.list', 'w', encoding='utf-8') as out:
    parts = (('the way to the paste, from the click\'s event until the paste\'s keys are up', 1, core, desktop),
             ('after the paste, until the output queue is empty', 2, after, after_desktop))
    for title, part, files, desktop_files in parts:
        out.write(f'{title}:\n')
        for group, group_files in (('the core', files),
                                   ('the in-memory desktop (standing in for the view and the system)', desktop_files)):
            out.write(f'  {group}: {len(group_files)} files\n')
            for f in group_files:
                mark = ' (not on the way to the paste)' if part == 2 and f not in functions[1] else ''
                out.write(f'    {f}{mark}\n')
                if listing:
                    for name in sorted(functions[part][f]):
                        out.write(f'        {name}\n')
    out.write(f'folders of the core on the way to the paste ({len(folders)}): {" ".join(folders)}\n')
    out.write(f'folders of the core reached only after the paste ({len(after_folders)}): {" ".join(after_folders)}\n')
print(len(core), len(folders), len(desktop), sum(' ' in f for f in desktop), sum(f.endswith('.cpp') for f in core), len(after), len(after_new),
      len(after_folders), way + '.list')
