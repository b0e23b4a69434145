-- The array benchmark in Lua 5.4: the same numbers as arrays.src, sorted by
-- table.sort and by the same bottom-up merge sort. Prints one line per
-- sort: name, seconds (the sort alone), checksum of the sorted numbers.
local function fill(n)
  local data, x = {}, 12345
  for i = 1, n do
    x = (x * 1103515245 + 12345) & 2147483647
    data[i] = x
  end
  return data
end

local function checksum(data)
  local sum = 0
  for i = 1, #data do sum = (sum * 31 + data[i]) & 268435455 end
  return sum
end

local function merge_pass(src, dst, width, n)
  local lo = 0
  while lo < n do
    local mid = math.min(lo + width, n)
    local hi = math.min(mid + width, n)
    local i, j, k = lo, mid, lo
    while i < mid and j < hi do
      local a, b = src[i + 1], src[j + 1]
      if b < a then dst[k + 1] = b; j = j + 1 else dst[k + 1] = a; i = i + 1 end
      k = k + 1
    end
    while i < mid do dst[k + 1] = src[i + 1]; i = i + 1; k = k + 1 end
    while j < hi do dst[k + 1] = src[j + 1]; j = j + 1; k = k + 1 end
    lo = hi
  end
end

local function merge_sort(data, n)
  local work = {}
  for i = 1, n do work[i] = 0 end
  local src, dst, width = data, work, 1
  while width < n do
    merge_pass(src, dst, width, n)
    src, dst = dst, src
    width = width * 2
  end
  return src
end

local n = tonumber(arg[1]) or 1000000
local data = fill(n)
local t = os.clock()
table.sort(data)
print(string.format("native %.4f %d", os.clock() - t, checksum(data)))
data = fill(n)
t = os.clock()
data = merge_sort(data, n)
print(string.format("merge %.4f %d", os.clock() - t, checksum(data)))
