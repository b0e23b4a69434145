#!/usr/bin/env python3
"""Writes setups for the setup stub's tests: the stub followed by payloads,
made here from the layout alone (independently of the maker's code), both
sound ones and every kind of damage.

    make_setups.py <setupstub.exe> <output folder>

Each case becomes <name>.exe in the output folder; the files the sound
install cases hold are also written under <name>.files/ for comparison.
"""
import os
import random
import struct
import sys
import zlib


def text(value):
    data = value.encode('cp1252') if isinstance(value, str) else value
    return data + b'\0'


def u32(value):
    return struct.pack('<I', value & 0xFFFFFFFF)


BASE = dict(name='Demo', version='1.0', author='Tester', copyright='(c) Tester & co',
            program='demo.exe', folder='', start_menu=1, desktop=1,
            files=[('demo.exe', b'MZ demo program'), ('data\\readme.txt', b'hello')])


def payload(case):
    out = b''.join(text(case[k]) for k in
                   ('name', 'version', 'author', 'copyright', 'program', 'folder'))
    out += bytes([case['start_menu'], case['desktop']])
    files = case['files']
    out += u32(case.get('count', len(files)))
    for i, (path, content) in enumerate(files):
        size = case.get('sizes', {}).get(i, len(content))
        out += u32(size) + text(path) + content
    return out + case.get('tail', b'')


def setup(stub, **changes):
    case = dict(BASE)
    case.update(changes)
    body = case['raw'] if 'raw' in case else payload(case)
    offset = case.get('offset', len(stub))
    return stub + body + u32(offset)


def checked_setup(stub, **changes):
    """A setup with the check record between the stub and the payload: the
    tag, the whole file's size and zlib's CRC-32 of the payload (from the
    payload offset to the end)."""
    case = dict(BASE)
    case.update(changes)
    body = payload(case) + u32(len(stub) + 12)
    return stub + b'MVSC' + u32(len(stub) + 12 + len(body)) + u32(zlib.crc32(body)) + body


# Relative paths the stub must refuse: each escapes, names a device, or
# is no plain name.
REFUSED_PATHS = [
    '', '\\a.txt', '/a.txt', 'a/b.txt', 'C:a.txt', 'C:\\a.txt', 'a:b.txt',
    '..\\a.txt', 'a\\..\\..\\b.txt', '.\\a.txt', 'a\\.\\b.txt', 'a\\\\b.txt', 'a\\',
    '..', '.', 'CON', 'con.txt', 'NUL', 'aux.dat', 'PRN', 'COM1', 'lpt9.log', 'nul .txt',
    'a.txt.', 'a.txt ', 'dir \\a.txt', 'a\x01b.txt', 'a*b.txt', 'a?b.txt', 'a"b.txt',
    '\\\\server\\share\\a.txt',
]


def cases(stub):
    out = {}
    out['valid'] = setup(stub)
    out['bare_stub'] = stub + u32(0)
    out['offset_past_end'] = setup(stub, offset=len(stub) + 100000)
    out['offset_in_image'] = setup(stub, offset=100)
    out['offset_at_field'] = setup(stub, offset=len(setup(stub)) - 4)
    out['not_an_image'] = b'XY' + setup(stub)[2:]
    out['too_short'] = b'MZ'
    out['text_without_nul'] = setup(stub, raw=b'Demo')
    limits = [('name', 63), ('version', 31), ('author', 63), ('copyright', 127),
              ('program', 63), ('folder', 259)]
    for field, limit in limits:
        out['%s_over_limit' % field] = setup(stub, **{field: 'x' * (limit + 1)})
    out['count_huge'] = setup(stub, count=0x7FFFFFFF)
    out['count_missing'] = setup(stub, raw=payload(BASE)[:46])
    out['size_past_end'] = setup(stub, sizes={0: 0xFFFFFFF0})
    out['cut_last_file'] = setup(stub, sizes={1: 6})
    out['trailing_bytes'] = setup(stub, tail=b'xx')
    out['path_over_limit'] = setup(stub, files=BASE['files'] + [('p' * 260, b'')])
    for i, path in enumerate(REFUSED_PATHS):
        out['path_%02d' % i] = setup(stub, files=BASE['files'] + [(path, b'bad')])
    out['program_missing'] = setup(stub, program='other.exe')
    out['program_escapes'] = setup(stub, program='..\\demo.exe')
    out['no_files'] = setup(stub, files=[])
    out['name_dot'] = setup(stub, name='.')
    out['name_dots'] = setup(stub, name='..')
    out['name_empty'] = setup(stub, name='')
    out['name_device'] = setup(stub, name='CON')
    out['program_empty'] = setup(stub, program='')
    out['folder_escapes'] = setup(stub, folder='..\\Windows')
    out['folder_absolute'] = setup(stub, folder='C:\\Windows')
    # Sound setups whose names are made into path parts.
    out['author_escapes'] = setup(stub, author='..\\..\\Startup')
    out['author_empty'] = setup(stub, author='')
    out['name_with_separators'] = setup(stub, name='a/b:c')
    out['folder_set'] = setup(stub, folder='Acme\\Demo')
    # With the check record: sound, and damaged in its program, its texts,
    # its record and its length.
    checked = checked_setup(stub)
    out['checked_valid'] = checked
    program_at = checked.index(b'MZ demo program')
    out['checked_program_flipped'] = flip(checked, program_at + 3)
    out['checked_name_flipped'] = flip(checked, len(stub) + 12 + 1)
    out['checked_sum_flipped'] = flip(checked, len(stub) + 9)
    out['checked_tag_flipped'] = flip(checked, len(stub))
    out['checked_offset_moved'] = checked[:-4] + u32(len(stub) + 13)
    out['checked_cut'] = checked[:-10]
    return out


def flip(data, at):
    return data[:at] + bytes([data[at] ^ 0x04]) + data[at + 1:]


def install_cases(stub, folder):
    rnd = random.Random(56)
    big = bytes(rnd.getrandbits(8) for _ in range(5 * 1024 * 1024))
    files = [('demo.exe', b'MZ demo program'), ('empty.txt', b''),
             ('a\\b\\c\\deep.txt', b'three folders deep'), ('big.bin', big)]
    made = {
        'install': setup(stub, files=files),
        'install_no_shortcuts': setup(stub, files=files[:1], start_menu=0, desktop=0),
    }
    for name in made:
        for path, content in (files if name == 'install' else files[:1]):
            target = os.path.join(folder, name + '.files', *path.split('\\'))
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, 'wb') as f:
                f.write(content)
    return made


def main():
    stub_path, folder = sys.argv[1], sys.argv[2]
    with open(stub_path, 'rb') as f:
        stub = f.read()
    os.makedirs(folder, exist_ok=True)
    everything = cases(stub)
    everything.update(install_cases(stub, folder))
    for name, data in everything.items():
        with open(os.path.join(folder, name + '.exe'), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
