"""The script benchmark's programs in Python 3: the same algorithms and
results as bench.src and bench.lua. Each runs five times and prints one line
with its best time: name, seconds, result."""
import sys
import time

sys.setrecursionlimit(10000)


def fib(n):
    if n < 2:
        return n
    return fib(n - 1) + fib(n - 2)


def loop(n):
    s = 0
    for i in range(n):
        s += i
    return s


def concat(n):
    # Python's ordinary string builder: += may copy the text each time.
    parts = []
    for _ in range(n):
        parts.append("x")
    return len("".join(parts))


class Node:
    __slots__ = ("v", "next")

    def __init__(self, v, nxt):
        self.v = v
        self.next = nxt


sentinel = Node(0, None)


def merge(a, b):
    tail = sentinel
    while a is not None and b is not None:
        if b.v < a.v:
            tail.next = b
            tail = b
            b = b.next
        else:
            tail.next = a
            tail = a
            a = a.next
    tail.next = a if a is not None else b
    return sentinel.next


def sort(head, n):
    if n < 2:
        head.next = None
        return head
    half = n // 2
    mid = head
    for _ in range(half - 1):
        mid = mid.next
    rest = mid.next
    mid.next = None
    return merge(sort(head, half), sort(rest, n - half))


def sortbench(n):
    x = 12345
    head = None
    for _ in range(n):
        x = (x * 1103515245 + 12345) & 2147483647
        head = Node(x, head)
    head = sort(head, n)
    total = 0
    while head is not None:
        total = (total * 31 + head.v) & 268435455
        head = head.next
    return total


class Counter:
    def __init__(self):
        self.total = 0

    def add(self, n):
        self.total += n


def calls(n):
    c = Counter()
    for i in range(n):
        c.add(i)
    return c.total


class Picker:
    def __init__(self):
        self.seen = 0

    def pick(self, a, b, c):
        self.seen += 1
        if (a + b) % c == 0:
            return "yes"
        return "no"


def calls3(n):
    p = Picker()
    hits = 0
    for i in range(n):
        s = p.pick(i, 3, 7)
        if s == "yes":
            hits += 1
    return hits + p.seen


def depth(d):
    if d == 0:
        return 0
    return depth(d - 1) + 1


def deep(n):
    s = 0
    for _ in range(n):
        s += depth(90)
    return s


def run(name, f, arg):
    best = None
    for _ in range(5):
        t = time.perf_counter()
        r = f(arg)
        t = time.perf_counter() - t
        if best is None or t < best:
            best = t
    print("%s %.4f %d" % (name, best, r))


run("fib", fib, 27)
run("loop", loop, 10000000)
run("concat", concat, 100000)
run("sort", sortbench, 200000)
run("calls", calls, 1000000)
run("calls3", calls3, 1000000)
run("deep", deep, 20000)
