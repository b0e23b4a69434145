# The array benchmark in Python 3: the same numbers as arrays.src, sorted by
# list.sort and by the same bottom-up merge sort. Prints one line per sort:
# name, seconds (the sort alone), checksum of the sorted numbers.
import sys
import time


def fill(n):
    data, x = [0] * n, 12345
    for i in range(n):
        x = (x * 1103515245 + 12345) & 2147483647
        data[i] = x
    return data


def checksum(data):
    total = 0
    for v in data:
        total = (total * 31 + v) & 268435455
    return total


def merge_pass(src, dst, width, n):
    lo = 0
    while lo < n:
        mid = min(lo + width, n)
        hi = min(mid + width, n)
        i, j, k = lo, mid, lo
        while i < mid and j < hi:
            a, b = src[i], src[j]
            if b < a:
                dst[k] = b
                j += 1
            else:
                dst[k] = a
                i += 1
            k += 1
        while i < mid:
            dst[k] = src[i]
            i += 1
            k += 1
        while j < hi:
            dst[k] = src[j]
            j += 1
            k += 1
        lo = hi


def merge_sort(data, n):
    src, dst, width = data, [0] * n, 1
    while width < n:
        merge_pass(src, dst, width, n)
        src, dst = dst, src
        width *= 2
    return src


n = int(sys.argv[1]) if len(sys.argv) > 1 else 1000000
data = fill(n)
t = time.perf_counter()
data.sort()
print(f"native {time.perf_counter() - t:.4f} {checksum(data)}")
data = fill(n)
t = time.perf_counter()
data = merge_sort(data, n)
print(f"merge {time.perf_counter() - t:.4f} {checksum(data)}")
