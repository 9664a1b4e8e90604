#!/usr/bin/env python3
"""A bot outside the process: it drives `vaderez --script -` through a pipe, reads `screen`
and taps as the seeded in-process bot does (close a result, dismiss a hint, search each object
of a room once, else the first enabled of action0, action1, action3); from the safe house it
sets out again for the same area by the door.

    bench/pipe_bot.py BINARY settle|poll [rooms] [area]

`settle` answers every tap with `settle`; `poll` waits in steps of `wait 0.1` as bots had to
before. Prints rooms, wall seconds and rooms per second."""
import re
import subprocess
import sys
import time


def main():
    binary, mode = sys.argv[1], sys.argv[2]
    rooms_wanted = int(sys.argv[3]) if len(sys.argv) > 3 else 200
    area = sys.argv[4] if len(sys.argv) > 4 else "0"
    proc = subprocess.Popen([binary, "--script", "-", "--memory", "--scene", "Main", "--area", area,
                             "--seed", "5", "--lang", "en", "--clock", "2026-12-22T10:00:00"],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
    send = proc.stdin.write
    for n in range(5):
        send(f"setpref Tyutoreal{n} int 1\n")
    advance = "settle\n" if mode == "settle" else "wait 0.1\n"
    room_re = re.compile(r"Progress level (\d+)")
    rooms, last_room, searched, idle = 0, None, set(), 0
    t0 = time.monotonic()
    while rooms < rooms_wanted:
        send(advance + "screen\npref __end\n")
        proc.stdin.flush()
        targets, enabled, room, scene = [], set(), None, None
        for line in proc.stdout:
            line = line.rstrip("\n")
            if line == "__end absent":
                break
            if line.startswith("scene "):
                scene = line[len("scene "):]
            m = room_re.search(line)
            if m:
                room = int(m.group(1))
            m = re.match(r"[\[<]([^\]>]+)[\]>]", line)
            if m:
                targets.append(m.group(1))
                if not line.endswith("(disabled)"):
                    enabled.add(m.group(1))
        else:
            break  # the program ended
        if room is not None and room != last_room:
            if last_room is not None:
                rooms += 1
            last_room, searched = room, set()
        pick = None
        if scene == "Home":
            # Back into a run of the same area the way a player goes: past the login bonus, through
            # the door and the floor list, answering the question with yes.
            for name in ("bonus.close", "alert.close", "result.continue", "yes", f"floor{area}", "door"):
                if name in enabled:
                    pick = name
                    break
        # Windows first: what is on top is all that is listed, so the first that acts wins.
        for name in ("result.continue", "hint", "alert.close", "video.close", "list.close",
                     "page.main", "page.close", "dialog.close", "no"):
            if pick is None and name in enabled:
                pick = name
                break
        if pick is None:
            for name in targets:
                if re.fullmatch(r"obj\d", name) and name not in searched:
                    searched.add(name)
                    pick = name
                    break
        if pick is None:
            for name in ("action0", "action1", "action3"):
                if name in enabled:
                    pick = name
                    break
        if pick:
            send(f"tap {pick}\n")
            idle = 0
        else:
            idle += 1
            if idle > 2000:
                sys.exit(f"{mode}: nothing to tap for {idle} screens in scene {scene}: {sorted(enabled)}")
    wall = time.monotonic() - t0
    send("quit\n")
    proc.stdin.close()
    proc.wait()
    print(f"{mode}: {rooms} rooms in {wall:.2f} s wall = {rooms / wall:.0f} rooms/s")


if __name__ == "__main__":
    main()
