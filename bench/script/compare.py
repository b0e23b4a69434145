"""Puts the script engine's times beside Lua's and Python's (bench/run-script.sh,
bench/run-arrays.sh). Reads the files lua, python and script of a folder, one
line per program: name, seconds, result; a program named on several lines
(one per process of a run) counts with its best time. Prints one row per program named on
the command line (name or name:label) with both ratios, a MISMATCH with the
three results (script/Lua/Python) where they differ, and what misses the goal
(over Lua's time, or not ahead of Python's). --lua-goal=n (the diagnostic
build) allows n times Lua's time and sets no goal against Python's.

    python3 compare.py [--lua-goal=n] <folder> <program[:label]>..."""
import sys


def read(path):
    rows = {}
    for line in open(path):
        parts = line.split()
        if len(parts) != 3:
            continue
        seconds, result = float(parts[1]), parts[2]
        kept = rows.get(parts[0])
        if kept is None:
            rows[parts[0]] = (seconds, result)
            continue
        # Results that differ between processes show joined, so that they
        # can never match the other languages' one result.
        if result not in kept[1].split("|"):
            result = kept[1] + "|" + result
        else:
            result = kept[1]
        rows[parts[0]] = (min(seconds, kept[0]), result)
    return rows


def ratio(a, b, width):
    if a is None or b is None or b[0] <= 0:
        return f"{'-':>{width}}"
    return f"{a[0] / b[0]:{width}.2f}"


def main():
    arguments = sys.argv[1:]
    lua_goal = None
    if arguments and arguments[0].startswith("--lua-goal="):
        lua_goal = float(arguments.pop(0).partition("=")[2])
    folder, programs = arguments[0], arguments[1:]
    lua, py, script = (read(f"{folder}/{name}") for name in ("lua", "python", "script"))
    if all(step in script for step in ("load", "compile", "start")):
        print(f"script engine: read {script['load'][0] * 1000:.1f} ms, "
              f"compile {script['compile'][0] * 1000:.1f} ms, start {script['start'][0] * 1000:.1f} ms")
    print(f"{'program':<10} {'script s':>9} {'lua s':>8} {'python s':>9} {'script/lua':>11} "
          f"{'script/python':>14}  result")
    for entry in programs:
        name, _, label = entry.partition(":")
        s, l, p = script.get(name), lua.get(name), py.get(name)
        times = [f"{row[0]:{w}.4f}" if row else f"{'failed':>{w}}" for row, w in ((s, 9), (l, 8), (p, 9))]
        results = {row[1] for row in (s, l, p) if row}
        same = s is not None and l is not None and p is not None and len(results) == 1
        shown = l[1] if l else (s[1] if s else "-")
        notes = []
        if not same:
            notes.append("MISMATCH " + "/".join(row[1] if row else "-" for row in (s, l, p)))
        if lua_goal is not None:
            if s and l and s[0] > lua_goal * l[0]:
                notes.append(f"over {lua_goal:g}x Lua")
        else:
            if s and l and s[0] > l[0]:
                notes.append("over Lua")
            if s and p and s[0] >= p[0]:
                notes.append("behind Python")
        print(f"{label or name:<10} {' '.join(times)} {ratio(s, l, 11)} {ratio(s, p, 14)}  {shown}"
              f"{'  ' + ', '.join(notes) if notes else ''}")


main()
