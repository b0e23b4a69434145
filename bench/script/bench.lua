-- The script benchmark's programs in Lua 5.4: the same algorithms, data
-- layouts and results as bench.src, classic.src and bench.py. Each program
-- runs its rounds and prints one line with its best time: name, seconds,
-- result. A program name runs that one alone; a size after it runs it once
-- at that size (the tests' expected results come from there):
--
--   lua5.4 bench.lua [program [size]]

local function fib(n)
  if n < 2 then return n end
  return fib(n - 1) + fib(n - 2)
end

-- The script counts with "i += 1" here and with "i ++" in loopinc; Lua has
-- one form, its numeric for.
local function loop(n)
  local s = 0
  for i = 0, n - 1 do s = s + i end
  return s
end

-- The text grown one piece at a time, as a user writes it: ".." copies the
-- text each time.
local function concat(n)
  local s = ""
  for _ = 1, n do s = s .. "x" end
  return #s
end

-- Lua's ordinary string builder.
local function join(n)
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

-- n-body: five bodies in a linked list, their coordinates, velocities and
-- masses in fields; the energy after n steps.
local sqrt = math.sqrt
local PI = 3.141592653589793
local SOLAR_MASS = 4 * PI * PI
local DAYS_PER_YEAR = 365.24

local function body(x, y, z, vx, vy, vz, mass, nxt)
  return {x = x, y = y, z = z, vx = vx * DAYS_PER_YEAR, vy = vy * DAYS_PER_YEAR,
          vz = vz * DAYS_PER_YEAR, mass = mass * SOLAR_MASS, next = nxt}
end

local function bodies()
  local neptune = body(15.3796971148509165, -25.9193146099879641, 0.179258772950371181,
                       0.00268067772490389322, 0.00162824170038242295, -0.0000951592254519715870,
                       0.0000515138902046611451, nil)
  local uranus = body(12.8943695621391310, -15.1111514016986312, -0.223307578892655734,
                      0.00296460137564761618, 0.00237847173959480950, -0.0000296589568540237556,
                      0.0000436624404335156298, neptune)
  local saturn = body(8.34336671824457987, 4.12479856412430479, -0.403523417114321381,
                      -0.00276742510726862411, 0.00499852801234917238, 0.0000230417297573763929,
                      0.000285885980666130812, uranus)
  local jupiter = body(4.84143144246472090, -1.16032004402742839, -0.103622044471123109,
                       0.00166007664274403694, 0.00769901118419740425, -0.0000690460016972063023,
                       0.000954791938424326609, saturn)
  local sun = body(0, 0, 0, 0, 0, 0, 1, jupiter)
  local px, py, pz = 0, 0, 0
  local b = sun
  while b ~= nil do
    px = px + b.vx * b.mass
    py = py + b.vy * b.mass
    pz = pz + b.vz * b.mass
    b = b.next
  end
  sun.vx = -px / SOLAR_MASS
  sun.vy = -py / SOLAR_MASS
  sun.vz = -pz / SOLAR_MASS
  return sun
end

local function advance(first, dt)
  local b = first
  while b ~= nil do
    local c = b.next
    while c ~= nil do
      local dx = b.x - c.x
      local dy = b.y - c.y
      local dz = b.z - c.z
      local dsq = dx * dx + dy * dy + dz * dz
      local mag = dt / (dsq * sqrt(dsq))
      local bm = b.mass * mag
      local cm = c.mass * mag
      b.vx = b.vx - dx * cm
      b.vy = b.vy - dy * cm
      b.vz = b.vz - dz * cm
      c.vx = c.vx + dx * bm
      c.vy = c.vy + dy * bm
      c.vz = c.vz + dz * bm
      c = c.next
    end
    b = b.next
  end
  b = first
  while b ~= nil do
    b.x = b.x + dt * b.vx
    b.y = b.y + dt * b.vy
    b.z = b.z + dt * b.vz
    b = b.next
  end
end

local function energy(first)
  local e = 0
  local b = first
  while b ~= nil do
    e = e + 0.5 * b.mass * (b.vx * b.vx + b.vy * b.vy + b.vz * b.vz)
    local c = b.next
    while c ~= nil do
      local dx = b.x - c.x
      local dy = b.y - c.y
      local dz = b.z - c.z
      e = e - b.mass * c.mass / sqrt(dx * dx + dy * dy + dz * dz)
      c = c.next
    end
    b = b.next
  end
  return e
end

local function nbody(n)
  local first = bodies()
  for _ = 1, n do advance(first, 0.01) end
  return energy(first)
end

-- Spectral norm over arrays of n floats (indexes from 0, stored from 1).
local function a(i, j)
  local ij = i + j
  return 1.0 / (ij * (ij + 1) / 2 + i + 1)
end

local function times(n, v, av)
  for i = 0, n - 1 do
    local sum = 0.0
    for j = 0, n - 1 do sum = sum + a(i, j) * v[j + 1] end
    av[i + 1] = sum
  end
end

local function timestransposed(n, v, atv)
  for i = 0, n - 1 do
    local sum = 0.0
    for j = 0, n - 1 do sum = sum + a(j, i) * v[j + 1] end
    atv[i + 1] = sum
  end
end

local function atimes(n, v, out, tmp)
  times(n, v, tmp)
  timestransposed(n, tmp, out)
end

local function spectral(n)
  local u, v, tmp = {}, {}, {}
  for i = 1, n do u[i] = 1.0; v[i] = 0.0; tmp[i] = 0.0 end
  for _ = 1, 10 do
    atimes(n, u, v, tmp)
    atimes(n, v, u, tmp)
  end
  local vbv, vv = 0.0, 0.0
  for i = 1, n do
    vbv = vbv + u[i] * v[i]
    vv = vv + v[i] * v[i]
  end
  return sqrt(vbv / vv)
end

-- Binary trees: nodes with two children, the leaves without; the collector
-- frees what the script deletes.
local function maketree(d)
  if d == 0 then return {} end
  return {left = maketree(d - 1), right = maketree(d - 1)}
end

local function checktree(node)
  if node.left == nil then return 1 end
  return 1 + checktree(node.left) + checktree(node.right)
end

local function binarytrees(maxdepth)
  local mindepth = 4
  local total = checktree(maketree(maxdepth + 1))
  local long = maketree(maxdepth)
  for d = mindepth, maxdepth, 2 do
    local iterations = 1 << (maxdepth - d + mindepth)
    local check = 0
    for _ = 1, iterations do check = check + checktree(maketree(d)) end
    total = total + check
  end
  return total + checktree(long)
end

-- Fannkuch: every permutation of n in the counting order, the flips of
-- each; the result is the checksum times 100 plus the most flips.
local function fannkuch(n)
  local perm, perm1, count = {}, {}, {}
  for i = 0, n - 1 do perm[i] = 0; perm1[i] = i; count[i] = 0 end
  local maxflips, checksum, permcount, r = 0, 0, 0, n
  while true do
    while r ~= 1 do
      count[r - 1] = r
      r = r - 1
    end
    for i = 0, n - 1 do perm[i] = perm1[i] end
    local flips = 0
    local k = perm[0]
    while k ~= 0 do
      local i, j = 0, k
      while i < j do
        perm[i], perm[j] = perm[j], perm[i]
        i = i + 1
        j = j - 1
      end
      flips = flips + 1
      k = perm[0]
    end
    if flips > maxflips then maxflips = flips end
    if permcount % 2 == 0 then checksum = checksum + flips else checksum = checksum - flips end
    while true do
      if r == n then return checksum * 100 + maxflips end
      local perm0 = perm1[0]
      for i = 0, r - 1 do perm1[i] = perm1[i + 1] end
      perm1[r] = perm0
      count[r] = count[r] - 1
      if count[r] > 0 then break end
      r = r + 1
    end
    permcount = permcount + 1
  end
end

-- Word count: n words made of syllables, joined into one text, split again
-- and counted in a sorted vocabulary found by halving; the result is a
-- checksum of the counts in the vocabulary's order.
local syllables = {"ka", "lo", "mi", "ne", "su", "ta", "ri", "po"}

local function find(vocab, w)
  local lo, hi = 1, #vocab + 1
  while lo < hi do
    local mid = (lo + hi) // 2
    if vocab[mid] < w then lo = mid + 1 else hi = mid end
  end
  return lo
end

local function wordcount(n)
  local parts = {}
  local x = 12345
  for i = 1, n do
    x = (x * 1103515245 + 12345) & 2147483647
    local w = syllables[x % 8 + 1] .. syllables[(x >> 3) % 8 + 1]
    if (x >> 6) % 4 == 0 then w = w .. syllables[(x >> 8) % 8 + 1] end
    parts[i] = w
  end
  local text = table.concat(parts, " ")
  local vocab, counts = {}, {}
  for w in text:gmatch("%S+") do
    local k = find(vocab, w)
    if vocab[k] == w then
      counts[k] = counts[k] + 1
    else
      table.insert(vocab, k, w)
      table.insert(counts, k, 1)
    end
  end
  local sum = 0
  for k = 1, #counts do sum = (sum * 31 + counts[k]) & 268435455 end
  return sum
end

-- Method dispatch: a base-class function calls a function that each of
-- three derived classes overrides, on a ring of one object of each.
local Shape = {}
Shape.__index = Shape
function Shape:area() return 0 end
function Shape:measure(k) return self:area() + k end

local function derived(area)
  local class = setmetatable({area = area}, Shape)
  class.__index = class
  return class
end

local Square = derived(function(self) return self.size * self.size end)
local Circle = derived(function(self) return 3 * self.size * self.size end)
local Triangle = derived(function(self) return (self.size * self.size) >> 1 end)

local function dispatch(n)
  local t = setmetatable({size = 7}, Triangle)
  local c = setmetatable({size = 5, next = t}, Circle)
  local s = setmetatable({size = 3, next = c}, Square)
  t.next = s
  local total = 0
  for i = 0, n - 1 do
    total = total + s:measure(i & 7)
    s = s.next
  end
  return total
end

local programs = {
  {"fib", fib, 27, 5},
  {"loop", loop, 10000000, 5},
  {"loopinc", loop, 10000000, 5},
  {"concat", concat, 100000, 5},
  {"join", join, 100000, 5},
  {"sort", sortbench, 200000, 5},
  {"sort20k", sortbench, 20000, 5},
  {"calls", calls, 1000000, 5},
  {"calls3", calls3, 1000000, 5},
  {"deep", deep, 20000, 5},
  {"nbody", nbody, 500000, 3},
  {"spectral", spectral, 500, 3},
  {"trees", binarytrees, 16, 3},
  {"fannkuch", fannkuch, 9, 3},
  {"words", wordcount, 200000, 5},
  {"dispatch", dispatch, 1000000, 5},
}

local function show(name, seconds, r)
  if math.type(r) == "float" then
    print(string.format("%s %.4f %.9f", name, seconds, r))
  else
    print(string.format("%s %.4f %d", name, seconds, r))
  end
end

local function run(name, f, arg, rounds)
  local best, r
  for _ = 1, rounds do
    local t = os.clock()
    r = f(arg)
    t = os.clock() - t
    if best == nil or t < best then best = t end
  end
  show(name, best, r)
end

for _, p in ipairs(programs) do
  if arg[2] ~= nil then
    if arg[1] == p[1] then run(p[1], p[2], tonumber(arg[2]), 1) end
  elseif arg[1] == nil or arg[1] == p[1] then
    run(p[1], p[2], p[3], p[4])
  end
end
