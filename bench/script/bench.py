"""The script benchmark's programs in Python 3: the same algorithms, data
layouts and results as bench.src, classic.src and bench.lua. Each program
runs its rounds and prints one line with its best time: name, seconds,
result. A program name runs that one alone; a size after it runs it once at
that size (the tests' expected results come from there):

    python3 bench.py [program [size]]"""
import bisect
import math
import sys
import time

sys.setrecursionlimit(10000)


def fib(n):
    if n < 2:
        return n
    return fib(n - 1) + fib(n - 2)


# The script counts with "i += 1" here and with "i ++" in loopinc; Python
# has one form, its for over a range.
def loop(n):
    s = 0
    for i in range(n):
        s += i
    return s


def concat(n):
    # The text grown one piece at a time, as a user writes it.
    s = ""
    for _ in range(n):
        s += "x"
    return len(s)


def join(n):
    # Python's ordinary string builder.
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


# n-body: five bodies in a linked list, their coordinates, velocities and
# masses in fields; the energy after n steps.
PI = 3.141592653589793
SOLAR_MASS = 4 * PI * PI
DAYS_PER_YEAR = 365.24


class Body:
    __slots__ = ("x", "y", "z", "vx", "vy", "vz", "mass", "next")

    def __init__(self, x, y, z, vx, vy, vz, mass, nxt):
        self.x, self.y, self.z = x, y, z
        self.vx = vx * DAYS_PER_YEAR
        self.vy = vy * DAYS_PER_YEAR
        self.vz = vz * DAYS_PER_YEAR
        self.mass = mass * SOLAR_MASS
        self.next = nxt


def bodies():
    neptune = Body(15.3796971148509165, -25.9193146099879641, 0.179258772950371181,
                   0.00268067772490389322, 0.00162824170038242295, -0.0000951592254519715870,
                   0.0000515138902046611451, None)
    uranus = Body(12.8943695621391310, -15.1111514016986312, -0.223307578892655734,
                  0.00296460137564761618, 0.00237847173959480950, -0.0000296589568540237556,
                  0.0000436624404335156298, neptune)
    saturn = Body(8.34336671824457987, 4.12479856412430479, -0.403523417114321381,
                  -0.00276742510726862411, 0.00499852801234917238, 0.0000230417297573763929,
                  0.000285885980666130812, uranus)
    jupiter = Body(4.84143144246472090, -1.16032004402742839, -0.103622044471123109,
                   0.00166007664274403694, 0.00769901118419740425, -0.0000690460016972063023,
                   0.000954791938424326609, saturn)
    sun = Body(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, jupiter)
    px = py = pz = 0.0
    b = sun
    while b is not None:
        px += b.vx * b.mass
        py += b.vy * b.mass
        pz += b.vz * b.mass
        b = b.next
    sun.vx = -px / SOLAR_MASS
    sun.vy = -py / SOLAR_MASS
    sun.vz = -pz / SOLAR_MASS
    return sun


def advance(first, dt):
    sqrt = math.sqrt
    b = first
    while b is not None:
        c = b.next
        while c is not None:
            dx = b.x - c.x
            dy = b.y - c.y
            dz = b.z - c.z
            dsq = dx * dx + dy * dy + dz * dz
            mag = dt / (dsq * sqrt(dsq))
            bm = b.mass * mag
            cm = c.mass * mag
            b.vx -= dx * cm
            b.vy -= dy * cm
            b.vz -= dz * cm
            c.vx += dx * bm
            c.vy += dy * bm
            c.vz += dz * bm
            c = c.next
        b = b.next
    b = first
    while b is not None:
        b.x += dt * b.vx
        b.y += dt * b.vy
        b.z += dt * b.vz
        b = b.next


def energy(first):
    e = 0.0
    b = first
    while b is not None:
        e += 0.5 * b.mass * (b.vx * b.vx + b.vy * b.vy + b.vz * b.vz)
        c = b.next
        while c is not None:
            dx = b.x - c.x
            dy = b.y - c.y
            dz = b.z - c.z
            e -= b.mass * c.mass / math.sqrt(dx * dx + dy * dy + dz * dz)
            c = c.next
        b = b.next
    return e


def nbody(n):
    first = bodies()
    for _ in range(n):
        advance(first, 0.01)
    return energy(first)


# Spectral norm over lists of n floats.
def a(i, j):
    ij = i + j
    return 1.0 / (ij * (ij + 1) / 2 + i + 1)


def times(n, v, av):
    for i in range(n):
        total = 0.0
        for j in range(n):
            total += a(i, j) * v[j]
        av[i] = total


def times_transposed(n, v, atv):
    for i in range(n):
        total = 0.0
        for j in range(n):
            total += a(j, i) * v[j]
        atv[i] = total


def atimes(n, v, out, tmp):
    times(n, v, tmp)
    times_transposed(n, tmp, out)


def spectral(n):
    u, v, tmp = [1.0] * n, [0.0] * n, [0.0] * n
    for _ in range(10):
        atimes(n, u, v, tmp)
        atimes(n, v, u, tmp)
    vbv = vv = 0.0
    for i in range(n):
        vbv += u[i] * v[i]
        vv += v[i] * v[i]
    return math.sqrt(vbv / vv)


# Binary trees: nodes with two children, the leaves without; the collector
# frees what the script deletes.
class TreeNode:
    __slots__ = ("left", "right")

    def __init__(self, left, right):
        self.left = left
        self.right = right


def maketree(d):
    if d == 0:
        return TreeNode(None, None)
    return TreeNode(maketree(d - 1), maketree(d - 1))


def checktree(node):
    if node.left is None:
        return 1
    return 1 + checktree(node.left) + checktree(node.right)


def binarytrees(maxdepth):
    mindepth = 4
    total = checktree(maketree(maxdepth + 1))
    long = maketree(maxdepth)
    for d in range(mindepth, maxdepth + 1, 2):
        check = 0
        for _ in range(1 << (maxdepth - d + mindepth)):
            check += checktree(maketree(d))
        total += check
    return total + checktree(long)


# Fannkuch: every permutation of n in the counting order, the flips of
# each; the result is the checksum times 100 plus the most flips.
def fannkuch(n):
    perm, perm1, count = [0] * n, list(range(n)), [0] * n
    maxflips = checksum = permcount = 0
    r = n
    while True:
        while r != 1:
            count[r - 1] = r
            r -= 1
        for i in range(n):
            perm[i] = perm1[i]
        flips = 0
        k = perm[0]
        while k != 0:
            i, j = 0, k
            while i < j:
                perm[i], perm[j] = perm[j], perm[i]
                i += 1
                j -= 1
            flips += 1
            k = perm[0]
        if flips > maxflips:
            maxflips = flips
        if permcount % 2 == 0:
            checksum += flips
        else:
            checksum -= flips
        while True:
            if r == n:
                return checksum * 100 + maxflips
            perm0 = perm1[0]
            for i in range(r):
                perm1[i] = perm1[i + 1]
            perm1[r] = perm0
            count[r] -= 1
            if count[r] > 0:
                break
            r += 1
        permcount += 1


# Word count: n words made of syllables, joined into one text, split again
# and counted in a sorted vocabulary found by halving; the result is a
# checksum of the counts in the vocabulary's order.
SYLLABLES = ["ka", "lo", "mi", "ne", "su", "ta", "ri", "po"]


def wordcount(n):
    parts = []
    x = 12345
    for _ in range(n):
        x = (x * 1103515245 + 12345) & 2147483647
        w = SYLLABLES[x % 8] + SYLLABLES[(x >> 3) % 8]
        if (x >> 6) % 4 == 0:
            w += SYLLABLES[(x >> 8) % 8]
        parts.append(w)
    text = " ".join(parts)
    vocab, counts = [], []
    for w in text.split(" "):
        k = bisect.bisect_left(vocab, w)
        if k < len(vocab) and vocab[k] == w:
            counts[k] += 1
        else:
            vocab.insert(k, w)
            counts.insert(k, 1)
    total = 0
    for c in counts:
        total = (total * 31 + c) & 268435455
    return total


# Method dispatch: a base-class function calls a function that each of
# three derived classes overrides, on a ring of one object of each.
class Shape:
    def __init__(self, size):
        self.size = size
        self.next = None

    def area(self):
        return 0

    def measure(self, k):
        return self.area() + k


class Square(Shape):
    def area(self):
        return self.size * self.size


class Circle(Shape):
    def area(self):
        return 3 * self.size * self.size


class Triangle(Shape):
    def area(self):
        return (self.size * self.size) >> 1


def dispatch(n):
    s, c, t = Square(3), Circle(5), Triangle(7)
    s.next, c.next, t.next = c, t, s
    total = 0
    for i in range(n):
        total += s.measure(i & 7)
        s = s.next
    return total


PROGRAMS = [
    ("fib", fib, 27, 5),
    ("loop", loop, 10000000, 5),
    ("loopinc", loop, 10000000, 5),
    ("concat", concat, 100000, 5),
    ("join", join, 100000, 5),
    ("sort", sortbench, 200000, 5),
    ("sort20k", sortbench, 20000, 5),
    ("calls", calls, 1000000, 5),
    ("calls3", calls3, 1000000, 5),
    ("deep", deep, 20000, 5),
    ("nbody", nbody, 500000, 3),
    ("spectral", spectral, 500, 3),
    ("trees", binarytrees, 16, 3),
    ("fannkuch", fannkuch, 9, 3),
    ("words", wordcount, 200000, 5),
    ("dispatch", dispatch, 1000000, 5),
]


def show(name, seconds, r):
    if isinstance(r, float):
        print("%s %.4f %.9f" % (name, seconds, r))
    else:
        print("%s %.4f %d" % (name, seconds, r))


def run(name, f, arg, rounds):
    best = None
    for _ in range(rounds):
        t = time.perf_counter()
        r = f(arg)
        t = time.perf_counter() - t
        if best is None or t < best:
            best = t
    show(name, best, r)


for name, f, size, rounds in PROGRAMS:
    if len(sys.argv) > 2:
        if sys.argv[1] == name:
            run(name, f, int(sys.argv[2]), 1)
    elif len(sys.argv) < 2 or sys.argv[1] == name:
        run(name, f, size, rounds)
