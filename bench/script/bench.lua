-- The script benchmark's five programs in Lua 5.4: the same algorithms and
-- results as bench.src and bench.py. Prints one line per program:
-- name, seconds, result.

local function fib(n)
  if n < 2 then return n end
  return fib(n - 1) + fib(n - 2)
end

local function loop(n)
  local s = 0
  for i = 0, n - 1 do s = s + i end
  return s
end

local function concat(n)
  local s = ""
  for i = 1, n do s = s .. "x" end
  return #s
end

-- The sort runs on a linked list of nodes, as the script version must:
-- top-down merge sort with an iterative merge.
local sentinel = {v = 0, next = nil}

local function merge(a, b)
  local tail = sentinel
  while a ~= nil and b ~= nil do
    if b.v < a.v then
      tail.next = b; tail = b; b = b.next
    else
      tail.next = a; tail = a; a = a.next
    end
  end
  if a ~= nil then tail.next = a else tail.next = b end
  return sentinel.next
end

local function sort(head, n)
  if n < 2 then
    head.next = nil
    return head
  end
  local half = n // 2
  local mid = head
  for _ = 1, half - 1 do mid = mid.next end
  local rest = mid.next
  mid.next = nil
  local a = sort(head, half)
  local b = sort(rest, n - half)
  return merge(a, b)
end

local function sortbench(n)
  local x = 12345
  local head = nil
  for _ = 1, n do
    x = (x * 1103515245 + 12345) & 2147483647
    head = {v = x, next = head}
  end
  head = sort(head, n)
  local sum = 0
  while head ~= nil do
    sum = (sum * 31 + head.v) & 268435455
    head = head.next
  end
  return sum
end

local Counter = {}
Counter.__index = Counter
function Counter.new() return setmetatable({total = 0}, Counter) end
function Counter:add(n) self.total = self.total + n end

local function calls(n)
  local c = Counter.new()
  for i = 0, n - 1 do c:add(i) end
  return c.total
end

local function run(name, f, arg)
  local t = os.clock()
  local r = f(arg)
  print(string.format("%s %.4f %d", name, os.clock() - t, r))
end

run("fib", fib, 27)
run("loop", loop, 10000000)
run("concat", concat, 100000)
run("sort", sortbench, 200000)
run("calls", calls, 1000000)
