-- The script benchmark's programs in Lua 5.4: the same algorithms and
-- results as bench.src and bench.py. Each runs five times and prints one
-- line with its best time: name, seconds, result.

local function fib(n)
  if n < 2 then return n end
  return fib(n - 1) + fib(n - 2)
end

local function loop(n)
  local s = 0
  for i = 0, n - 1 do s = s + i end
  return s
end

-- Lua's ordinary string builder: repeated ".." would copy the text each time.
local function concat(n)
  local parts = {}
  for i = 1, n do parts[i] = "x" end
  return #table.concat(parts)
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

local Picker = {}
Picker.__index = Picker
function Picker.new() return setmetatable({seen = 0}, Picker) end
function Picker:pick(a, b, c)
  self.seen = self.seen + 1
  if (a + b) % c == 0 then return "yes" end
  return "no"
end

local function calls3(n)
  local p = Picker.new()
  local hits = 0
  for i = 0, n - 1 do
    local s = p:pick(i, 3, 7)
    if s == "yes" then hits = hits + 1 end
  end
  return hits + p.seen
end

local function depth(d)
  if d == 0 then return 0 end
  return depth(d - 1) + 1
end

local function deep(n)
  local s = 0
  for _ = 1, n do s = s + depth(90) end
  return s
end

local function run(name, f, arg)
  local best, r
  for _ = 1, 5 do
    local t = os.clock()
    r = f(arg)
    t = os.clock() - t
    if best == nil or t < best then best = t end
  end
  print(string.format("%s %.4f %d", name, best, r))
end

run("fib", fib, 27)
run("loop", loop, 10000000)
run("concat", concat, 100000)
run("sort", sortbench, 200000)
run("calls", calls, 1000000)
run("calls3", calls3, 1000000)
run("deep", deep, 20000)
