#!/usr/bin/env python3
"""Writes .MAP files of the game's format 7 (scrambled, closed by their CRC)
from rooms given as polygons, for the end-to-end tests and for trying the
map page by hand on a directory of maps:

    mapwriter.py DIRECTORY [COUNT]

fills DIRECTORY with COUNT maps of a few rooms each (default 12), a damaged
one, an episode file that lists some of them and one map's own episode file
with its title.

    mapwriter.py --demo DIRECTORY

writes the maps of the demo game directory (demo/ of the project): the same
maps every time.
"""

import random
import struct
import sys
import zlib
from pathlib import Path

MONSTER_STATUS = 6
PLAYER_START = 1
CULTIST = 201


def scramble(data, key):
    return bytes(b ^ ((key + i) & 0xFF) for i, b in enumerate(data))


def write_map(rooms, monsters=(), start=(0, 0), revision=3, links=(), floors=(), skies=(),
              start_angle=0):
    """rooms: list of polygons [(x, y), ...]; monsters: (x, y, skill_mask);
    links: pairs ((room, wall), (room, wall)) of walls shared by two rooms;
    floors: each room's floor z (z grows downward, 0 when not given), its
    ceiling 16384 above it; skies: the rooms whose floor is open sky;
    start_angle: where the start faces, 2048 a turn, 0 towards growing x."""
    sectors, walls = [], []
    for i, room in enumerate(rooms):
        first = len(walls)
        sectors.append((first, len(room), floors[i] if i < len(floors) else 0, i in skies))
        for k, (x, y) in enumerate(room):
            walls.append([x, y, first + (k + 1) % len(room), -1, -1])
    for (ra, wa), (rb, wb) in links:
        a, b = sectors[ra][0] + wa, sectors[rb][0] + wb
        walls[a][3], walls[a][4] = b, rb
        walls[b][3], walls[b][4] = a, ra
    sprites = [(start[0], start[1], 0, PLAYER_START, None, start_angle)]
    sprites += [(x, y, MONSTER_STATUS, CULTIST, mask, 0) for x, y, mask in monsters]

    out = b"BLM\x1a" + bytes([0, 7])
    header = struct.pack("<iiihhhiiBihhh", start[0], start[1], 0, 512, 0, 1, 0, 0, 0, revision,
                         len(sectors), len(walls), len(sprites))
    out += scramble(header, 0x7474614D)
    second = b"x" * 64 + struct.pack("<iii", 56, 24, 60) + bytes(52)
    out += scramble(second, len(walls))
    out += scramble(bytes(4), 4)  # two sky tiles
    for first, count, floor, sky in sectors:
        record = struct.pack("<hhiihh", first, count, floor - 16384, floor, 0, 1 if sky else 0)
        out += scramble(record + bytes(24), revision * 40)
    wall_key = (revision * 40) | 0x7474614D
    for x, y, point2, next_wall, next_sector in walls:
        record = struct.pack("<iihhh", x, y, point2, next_wall, next_sector) + bytes(18)
        out += scramble(record, wall_key)
    sprite_key = (revision * 44) | 0x7474614D
    for x, y, status, kind, mask, angle in sprites:
        record = struct.pack("<iii", x, y, 0) + bytes(12) + struct.pack("<hhh", 0, status, angle)
        record += bytes(8) + struct.pack("<hhh", kind, 0, 0 if mask is None else 1)
        out += scramble(record, sprite_key)
        if mask is not None:
            extra = bytearray(56)
            for d in range(5):
                if mask >> d & 1:
                    n = 119 + d
                    extra[n // 8] |= 1 << (n % 8)
            out += bytes(extra)
    return out + struct.pack("<I", zlib.crc32(out))


def rooms_in_a_row(count, size=1024):
    """`count` square rooms side by side, each sharing its right wall with
    the next one's left wall."""
    rooms = [[(i * size, 0), ((i + 1) * size, 0), ((i + 1) * size, size), (i * size, size)]
             for i in range(count)]
    # Wall 1 of room i (its right side) is wall 3 of room i + 1 (its left).
    links = [((i, 1), (i + 1, 3)) for i in range(count - 1)]
    return rooms, links


def demo_map(seed):
    rng = random.Random(seed)
    rooms, links = rooms_in_a_row(rng.randint(1, 4), size=rng.choice([512, 1024, 2048]))
    # An outer courtyard of its own, an odd shape.
    w = rng.randint(2, 6) * 512
    rooms.append([(0, 3000), (w, 3000), (w + 1024, 4000), (w, 5000), (0, 5000)])
    monsters = [(rng.randint(0, w), rng.randint(3000, 5000), rng.choice([0, 0, 1, 3, 7]))
                for _ in range(rng.randint(0, 30))]
    # The rooms in a row step up and down; the courtyard is open to the sky
    # on every other map.
    floors = [rng.choice([0, -4096, -8192]) for _ in rooms]
    skies = {len(rooms) - 1} if seed % 2 else set()
    return write_map(rooms, monsters, start=(200, 200), links=links, floors=floors, skies=skies,
                     start_angle=rng.choice([0, 512, 1024, 1536]))


# Skill masks: bit d set leaves the monster out at difficulty d (0 easiest).
EVERY_DIFFICULTY = 0
HARD_ONLY = 0b00111     # from Well Done on
NOT_HARDEST = 0b10000   # all but Extra Crispy
EASY_ONLY = 0b11100     # Still Kicking and Pink On The Inside


def demo_level(rooms_in_row, size, yard, monsters, floors=(), sky=False, angle=0):
    """Rooms side by side and a courtyard under them; `monsters` a list of
    (count, mask), spread over the rooms in a fixed pattern."""
    rooms, links = rooms_in_a_row(rooms_in_row, size)
    top = size + 512
    rooms.append([(0, top), (yard, top), (yard + 1024, top + 1000), (yard, top + 2000),
                  (0, top + 2000)])
    placed = []
    n = 0
    for count, mask in monsters:
        for _ in range(count):
            room = n % rooms_in_row
            placed.append((room * size + 128 + (n * 97) % (size - 256),
                           128 + (n * 211) % (size - 256), mask))
            n += 1
    skies = {len(rooms) - 1} if sky else set()
    return write_map(rooms, placed, start=(size // 2, size // 2), links=links,
                     floors=list(floors), skies=skies, start_angle=angle)


DEMO_MAPS = {
    "ARENA.MAP": lambda: demo_level(3, 1024, 2048, [(4, EVERY_DIFFICULTY), (3, HARD_ONLY),
                                                    (2, EASY_ONLY)],
                                    floors=[0, -2048, 0], angle=512),
    "CASTLE.MAP": lambda: demo_level(4, 1024, 3072, [(6, EVERY_DIFFICULTY), (6, HARD_ONLY),
                                                     (2, NOT_HARDEST)],
                                     floors=[0, -4096, -8192, -4096], sky=True),
    "CHAPEL.MAP": lambda: demo_level(2, 2048, 1024, [(3, EVERY_DIFFICULTY), (1, HARD_ONLY)],
                                     angle=1024),
    "CRYPT.MAP": lambda: demo_level(3, 512, 2048, [(5, EVERY_DIFFICULTY), (4, HARD_ONLY),
                                                   (3, EASY_ONLY)],
                                    floors=[0, 4096, 8192]),
    "DOCKS.MAP": lambda: demo_level(2, 1024, 4096, [(8, EVERY_DIFFICULTY), (2, NOT_HARDEST)],
                                    sky=True, angle=1536),
    "SEWER.MAP": lambda: demo_level(4, 512, 1536, [(10, EVERY_DIFFICULTY), (10, HARD_ONLY)],
                                    floors=[0, 1024, 2048, 3072]),
    "TOWER.MAP": lambda: demo_level(1, 2048, 1024, [(2, EVERY_DIFFICULTY), (2, HARD_ONLY)],
                                    floors=[-8192], sky=True),
    "NEWBOARD.MAP": lambda: write_map([[(0, 0), (1024, 0), (1024, 1024), (0, 1024)]],
                                      start=(512, 512)),
    "The Haunted Lighthouse.map": lambda: demo_level(3, 1024, 2560, [(5, EVERY_DIFFICULTY),
                                                                     (5, HARD_ONLY)],
                                                     floors=[0, -2048, -4096], sky=True),
}


def write_demo(directory):
    directory.mkdir(parents=True, exist_ok=True)
    for name, level in DEMO_MAPS.items():
        (directory / name).write_bytes(level())
    damaged = bytearray(demo_level(2, 1024, 2048, [(3, EVERY_DIFFICULTY)]))
    damaged[-1] ^= 0xFF  # the check fails: the game refuses it
    (directory / "BROKEN.MAP").write_bytes(bytes(damaged))
    (directory / "NIGHT.INI").write_bytes(
        b"; An episode of three demo maps\r\n"
        b"[Episode1]\r\nTitle = A Night at the Castle\r\n"
        b"Map1 = CASTLE\r\nMap2 = CHAPEL\r\nMap3 = CRYPT\r\n\r\n"
        b"[CASTLE]\r\nTitle = The Castle Gate\r\nAuthor = The Demo\r\n\r\n"
        b"[CHAPEL]\r\nTitle = The Chapel\r\nAuthor = The Demo\r\n\r\n"
        b"[CRYPT]\r\nTitle = Down in the Crypt\r\nAuthor = The Demo\r\n")


def main():
    if sys.argv[1] == "--demo":
        write_demo(Path(sys.argv[2]))
        return
    directory = Path(sys.argv[1])
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 12
    directory.mkdir(parents=True, exist_ok=True)
    for i in range(1, count + 1):
        (directory / f"MAP{i:04d}.MAP").write_bytes(demo_map(i))
    damaged = bytearray(demo_map(99))
    damaged[-1] ^= 0xFF
    (directory / "BROKEN.MAP").write_bytes(bytes(damaged))
    (directory / "CRYPTIC.INI").write_text(
        "[Episode1]\nTitle=Cryptic Passage\nMap1=MAP0001\nMap2=MAP0003.MAP\nMap3=MAP0004\n"
        "[MAP0001]\nTitle=Down the Stairs\n[MAP0003.MAP]\nTitle=Crypt Gate\n"
        "[MAP0004]\nTitle=Out Again\nAuthor=Somebody Else\n")
    (directory / "MAP0003.INI").write_text(
        "[Episode1]\nMap1=MAP0003\n[MAP0003]\nTitle=The Crypt\nAuthor=Somebody\n")


if __name__ == "__main__":
    main()
