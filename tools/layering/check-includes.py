#!/usr/bin/env python3
"""Lists the includes under src/ that go against the layering of src/README.md ("What may use what").

A folder of the core uses the folders below it in the order here and never one above; the table modules (ledger,
chart, families, users) use one another only downwards in the order of the source map, securities only the folders
below the table modules. A ui/ folder may use anything; gui/, xlsx/ and net/ folders anything of the core but not one
another nor ui/; the core none of them. The exceptions src/README.md lists are in EXCEPTIONS (file, folder it may
include). Prints one line per include that breaks the rule; the exit code is 1 when there is one.

Usage: tools/layering/check-includes.py [source root, default src]
"""
import os
import re
import sys

# Rank of each folder of the core: a folder may include folders of a lower rank (and its own).
RANKS = {
    "platform": 0,
    "app": 1,
    "db": 2,
    "ledger": 3,
    "securities": 3,  # a table module beside the others: it uses platform, app and db only
    "chart": 4,
    "families": 5,
    "users": 6,
    "pickers": 7,
    "update": 8,
    "report": 9,
    "output": 10,
    "engines": 11,
}
# Folders of the same rank that may not use one another.
SIDE_BY_SIDE = {("securities", "ledger"), ("ledger", "securities")}
LIBRARY_FOLDERS = ("gui", "xlsx", "net")

# (file under src/, folder it may include): the exceptions src/README.md lists, with their reasons there.
EXCEPTIONS = [
    (r"platform/ErrorBox\.cpp", "app"),
    (r"platform/ui/QtUiService\.cpp", "app"),
    (r"app/CommonArea\.(h|cpp)", "report|db|users|update"),
    (r"app/Startup\.(h|cpp)", "report|db|users|update"),
    (r"db/(EntityOperations|EntityRowsCopy|EntityBackup|SchemaUpgrade|UpgradeFamilySteps)\.(h|cpp)",
     "ledger|chart|families|users"),
    (r"db/EntityLookups\.cpp", "families|users"),
    (r"ledger/Legacy\w+\.(h|cpp)", "chart"),
    (r"report/(ReportRun|ReportHeading|GridPreparation|RunContext)\.cpp", "output"),
    (r"securities/SecuritiesEditor\.cpp", "users"),
    (r"securities/ReferenceFiles\.cpp", "update"),
    (r"report/BuiltInEngines\.cpp", "engines"),
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_parts(path):
    parts = path.split("/")
    top = parts[0]
    kind = next((p for p in parts[1:-1] if p in LIBRARY_FOLDERS + ("ui",)), None)
    return top, kind


def allowed(src_file, target):
    src_top, src_kind = folder_parts(src_file)
    dst_top, dst_kind = folder_parts(target)
    if dst_top not in RANKS or src_top not in RANKS:
        return True
    if src_kind == "ui":
        return True
    if dst_kind == "ui":
        return False
    if dst_kind in LIBRARY_FOLDERS:
        # A gui/, xlsx/ or net/ file is used only by its own kind of folder, of its own folder or one above it.
        return src_kind == dst_kind and RANKS[dst_top] <= RANKS[src_top]
    if src_top == dst_top:
        return True
    if (src_top, dst_top) in SIDE_BY_SIDE:
        return False
    return RANKS[dst_top] < RANKS[src_top]


def excepted(src_file, target):
    dst_top = target.split("/")[0]
    return any(re.fullmatch(f, src_file) and re.fullmatch(d, dst_top) for f, d in EXCEPTIONS)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "src"
    bad = []
    for base, _, files in os.walk(root):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp", ".inc")):
                continue
            path = os.path.join(base, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(1)
                    if "/" not in target or allowed(rel, target) or excepted(rel, target):
                        continue
                    bad.append(f"src/{rel}:{number}: {target}")
    for line in sorted(bad):
        print(line)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
