#!/usr/bin/env python3
"""The figures of one game by ear (bench/orca_game.sh), from the keys it
pressed and Orca's debug log: keys and seconds of speech per card, the
seconds to the win and where they went by kind of utterance, the most words
after a move and after the praise box closed, and the delay from a key to its
message.

A key's speech is what Orca logged from the key to the next one. The player
hears it one utterance after the other, each from when Orca logged it or
when the one before has ended, until it presses on (less its reaction time);
what is still to be said then is cut off. The seconds of a key are the
silence before and between what it heard (the program and Orca at work),
what it heard, and its reaction."""

import argparse
import re
import statistics
import subprocess
import sys

SPEECH = re.compile(
    r"^(\d\d):(\d\d):(\d\d)\.(\d{6}) - .*SPEECH OUTPUT: '(.*)'( voice=[^ {]*)? *\{[^{}]*\}$")
WARNING = re.compile(r"^(.*?)(\. nog \d+ seconden?)\.?$")
MISS = re.compile(r"^(.+?, geen paar met [^.]+)(\..+?)\.?$")
SHORT_MISS = re.compile(r"^([^ ,]+, [^ ,]+)(, beurt om)\.?$")
OLD_PLACE = re.compile(r"^rij \d+, kolom \d+")
PLACE = re.compile(r"^\d+,? \d+\b")
BOX_PARTS = re.compile(r"^((alert )?duovak|alert|OK push button|goedzo je hebt er een!|"
                       r"Helaas, de tijd is om|Gefeliciteerd.*)\.?$")
FOCUS_RETURN = re.compile(r"^(duovak frame|Speelveld( panel)?)\.?$")
SINGLE = re.compile(r"^[^ ,.:]+\.?$")


class Voice:
    """How long espeak-ng takes to say a text, in microseconds."""

    def __init__(self, voice, wpm):
        self.voice, self.wpm, self.known = voice, wpm, {}

    def us(self, text):
        if text not in self.known:
            wav = subprocess.run(["espeak-ng", "-v", self.voice, "-s", str(self.wpm), "--stdout", text],
                                 capture_output=True, check=False).stdout
            # 22050 samples of 16 bits a second after a 44-byte header.
            self.known[text] = max(0, len(wav) - 44) * 1000000 // 44100
        return self.known[text]


def box_kinds(texts):
    """For each utterance, the kind of box it would read: the box whose text
    comes next ("alert duovak" and the box's text, its button after it)."""
    kinds, current = [], "praise box"
    for i, text in enumerate(texts):
        for later in texts[i:]:
            if "Helaas, de tijd is om" in later:
                current = "time-out box"
            elif "Gefeliciteerd" in later:
                current = "win box"
            elif "goedzo" in later:
                current = "praise box"
            else:
                continue
            break
        kinds.append(current)
    return kinds


def parts(text, key_kind, box):
    """The utterance's parts as (kind, the utterance up to the part's end)."""
    if text.endswith(" "):
        return [("key echo", text)]
    body, warning = text, None
    if m := WARNING.match(text):
        body, warning = m.group(1), m.group(2)
    plain = body.rstrip(".")
    if re.match(r"^nog \d+ seconden?$", plain):
        found = [("clock warning", body)]
    elif plain.startswith("Spel begonnen"):
        found = [("start", body)]
    elif BOX_PARTS.match(body):
        found = [(box, body)]
    elif FOCUS_RETURN.match(body):
        found = [("focus return: frame and panel", body)]
    elif key_kind == "enter" and (OLD_PLACE.match(body) or PLACE.match(body) or SINGLE.match(body)
                                  or plain.startswith("gevonden ")):
        found = [("focus return: the cell again", body)]
    elif OLD_PLACE.match(body):
        found = [("place and role", body)]
    elif PLACE.match(body):
        found = [("place and state", body)]
    elif plain.startswith("gevonden:") or (plain == "gevonden" and key_kind == "second"):
        found = [("found", body)]
    elif m := MISS.match(body) or SHORT_MISS.match(body):
        found = [("miss: the two names", m.group(1)), ("miss: tail", body)]
    elif ", geen paar met " in body:
        found = [("miss: the two names", body)]
    elif key_kind == "end" and plain == "dicht":
        found = [("turn over (dicht)", body)]
    elif key_kind in ("open", "second") and SINGLE.match(body):
        found = [("picture opened", body)]
    elif key_kind != "open" and (SINGLE.match(body) or plain.startswith("gevonden ")):
        found = [("state", body)]
    else:
        found = [("other", body)]
    if warning:
        found.append(("clock warning", text))
    return found


def words(text):
    return len(re.findall(r"\w+", text))


def seconds(us):
    return us / 1e6


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--keys", required=True)
    ap.add_argument("--log", required=True)
    ap.add_argument("--boxes", required=True)
    ap.add_argument("--voice", required=True)
    ap.add_argument("--wpm", type=int, required=True)
    ap.add_argument("--reaction-us", type=int, required=True)
    ap.add_argument("--title", required=True)
    ap.add_argument("--played", type=int, required=True)
    ap.add_argument("--won", required=True)
    ap.add_argument("--won-at", type=int, required=True)
    args = ap.parse_args()
    voice = Voice(args.voice, args.wpm)

    speech = {}
    with open(args.log, encoding="utf-8", errors="replace") as log:
        for number, line in enumerate(log, 1):
            if m := SPEECH.match(line.rstrip("\n")):
                h, mi, s, us = (int(g) for g in m.groups()[:4])
                speech[number] = ((h * 3600 + mi * 60 + s) * 1000000 + us, m.group(5))
    boxes = []
    with open(args.boxes, encoding="utf-8", errors="replace") as log:
        for line in log:
            if m := re.match(r"^DUOVAK-BOX open caption=\[.*?\] text=\[(.*)\]$", line.rstrip("\n")):
                boxes.append(m.group(1))
    keys = []
    with open(args.keys, encoding="utf-8") as table:
        for row in table:
            kind, name, cell, line, at, ready, message_line = row.rstrip("\n").split("\t")
            keys.append(dict(kind=kind, name=name, cell=int(cell), line=int(line), at=int(at),
                             ready=int(ready), message_line=int(message_line)))
    seconds_known = [k for k in keys if k["kind"] == "second"]
    found_keys = [k for k in seconds_known if speech.get(k["message_line"], (0, ""))[1].startswith("gevonden")]
    if len(found_keys) < 17:
        sys.exit(f"only {len(found_keys)} pairs found in the keys' table")
    win = found_keys[16]
    played = keys[: keys.index(win) + 1]

    by_kind = {}
    said_us = 0
    heard_us = 0
    silence_us = 0
    reaction_us = 0
    most_after_move = (0, "")
    most_after_praise = (0, "")
    move_delays, message_delays = [], []
    lines = sorted(speech)
    digit_words = (0, "")
    for i, key in enumerate(played):
        upto = keys[i + 1]["line"] if i + 1 < len(keys) else max(lines, default=0) + 1
        utterances = [speech[n] for n in lines if key["line"] <= n < upto]
        texts = [text for _, text in utterances]
        # The last key's seconds end with the word that finds the last pair.
        listened = args.won_at if key is win else key["ready"] - args.reaction_us
        end = key["at"]
        heard_here = 0
        for (at, text), box in zip(utterances, box_kinds(texts)):
            start = max(at, end)
            whole = voice.us(text)
            said_us += whole
            heard = max(0, min(whole, listened - start))
            done = 0
            for kind, upto_text in parts(text, key["kind"], box):
                length = max(0, (voice.us(upto_text) if upto_text != text else whole) - done)
                part_heard = max(0, min(length, heard - done))
                entry = by_kind.setdefault(kind, [0, 0])
                entry[0] += part_heard
                entry[1] += 1
                done += length
            heard_here += heard
            end = start + whole
        heard_us += heard_here
        silence_us += max(0, listened - key["at"] - heard_here)
        if key is not win:
            reaction_us += args.reaction_us
        # A cell's words, without key echo, the warnings of the time left and a
        # box that opens meanwhile.
        cell_texts = [t for t in texts
                      if not re.match(r"^(nog \d+ seconden?\.?|.* )$", t) and not BOX_PARTS.match(t)]
        said = " | ".join(t.strip() for t in cell_texts)
        count = sum(words(WARNING.sub(r"\1", t)) for t in cell_texts)
        # A jump is its row's digit and the column's.
        if key["kind"] == "digit":
            digit_words = (count, said)
            continue
        if key["kind"] == "move":
            if i and played[i - 1]["kind"] == "digit":
                count += digit_words[0]
                said = f"{digit_words[1]} || {said}"
            if count > most_after_move[0]:
                most_after_move = (count, said)
        if key["kind"] == "enter" and 0 < key["cell"] <= len(boxes) and \
                boxes[key["cell"] - 1].startswith("goedzo") and count > most_after_praise[0]:
            most_after_praise = (count, said)
        if key["message_line"] in speech:
            delay = speech[key["message_line"]][0] - key["at"]
            where = f"key {i + 1}, {key['name']} ({key['kind']})"
            (move_delays if key["kind"] == "move" else message_delays).append((delay, where))

    total_us = silence_us + heard_us + reaction_us
    # What the bench itself took between a key's end and the next key.
    bench_us = sum(max(0, later["at"] - key["ready"]) for key, later in zip(played, played[1:]))
    count = {kind: sum(1 for k in played if k["kind"] == kind)
             for kind in ("start", "digit", "move", "open", "second", "end", "enter", "taken")}
    print(f"one game by ear: {args.title}")
    print(f"keys: {len(played)} to the win, {len(played) / 34:.1f} a card ({count['digit']} row digits, "
          f"{count['move']} moves, "
          f"{count['open'] + count['second']} openings, {count['end']} ends of a turn, "
          f"{count['enter']} Enters on a box, {count['start']} start, "
          f"{count['taken']} taken by the time-out box and pressed again)")
    print(f"seconds of speech per card: {seconds(said_us) / 34:.2f} "
          f"({seconds(said_us):.1f} s said, {seconds(heard_us):.1f} s of it heard)")
    print(f"seconds to the win: {seconds(total_us):.1f}")
    print("where they went:")
    rows = [(us, kind, n) for kind, (us, n) in by_kind.items()]
    rows.append((silence_us, "silence: the program and Orca at work", None))
    rows.append((reaction_us, "reaction", len(played) - 1))
    for us, kind, n in sorted(rows, reverse=True):
        times = f" ({n}x)" if n is not None else ""
        print(f"  {seconds(us):7.1f} s  {kind}{times}")
    print("without key echo, warnings of the time left and boxes that open meanwhile:")
    print(f"most words after a move (a jump's two keys together): {most_after_move[0]} ({most_after_move[1]})")
    print(f"most words after the praise box closed, before the next key: {most_after_praise[0]} "
          f"({most_after_praise[1]})")
    for name, delays in (("a move to its cell", move_delays), ("a key to its message", message_delays)):
        if delays:
            worst = max(delays)
            print(f"delay from {name}: median {seconds(statistics.median(d for d, _ in delays)):.2f} s, "
                  f"most {seconds(worst[0]):.2f} s ({worst[1]})")
    unheard = [f"key {i + 1} ({k['kind']})" for i, k in enumerate(played)
               if k["kind"] in ("start", "open", "second", "end") and not k["message_line"]]
    print(f"keys whose message never came: {len(unheard)}" + (f" ({', '.join(unheard)})" if unheard else ""))
    print(f"on the game's own clock: {args.won}; the bench played {args.played} s, "
          f"{seconds(bench_us):.1f} s of them its own work between keys")


if __name__ == "__main__":
    main()
