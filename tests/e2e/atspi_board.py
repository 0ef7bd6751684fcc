#!/usr/bin/python3
"""Reads the running game through AT-SPI, as a screen reader does.

  atspi_board.py dump           one line per object: the window (and whether
                                it is active), the board, its 34 cells and
                                the clock
  atspi_board.py watch FILE     writes the board's accessibility events to
                                FILE, one a line, until it is stopped
"""
import sys

import pyatspi

STATES = [("focused", pyatspi.STATE_FOCUSED), ("pressed", pyatspi.STATE_PRESSED),
          ("checked", pyatspi.STATE_CHECKED)]


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == "duovak":
            return app
    raise SystemExit("no application named duovak on the accessibility bus")


def find(node, test, depth=0):
    if test(node):
        return node
    if depth > 12:
        return None
    for child in node:
        if child is None:
            continue
        found = find(child, test, depth + 1)
        if found is not None:
            return found
    return None


def board_window(app):
    for window in app:
        if window is not None and window.getRole() == pyatspi.ROLE_FRAME:
            board = find(window, lambda n: n.name == "Speelveld")
            if board is not None:
                return window, board
    raise SystemExit("no window with the board (Speelveld)")


def states(node):
    s = node.getState()
    return ",".join(name for name, state in STATES if s.contains(state))


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def dump():
    window, board = board_window(application())
    active = "active" if window.getState().contains(pyatspi.STATE_ACTIVE) else ""
    print(f"window|{window.name}|{active}")
    print(f"board|{board.name}|{board.description}|{board.childCount}")
    for i, child in enumerate(board):
        if child.getRole() == pyatspi.ROLE_FILLER:
            print(f"cell|{i + 1}|{child.name}|{states(child)}")
        else:
            print(f"clock|{child.name}|{text_of(child)}|{child.description}")


def watch(path):
    out = open(path, "w", buffering=1)

    def seen(event):
        source = event.source
        try:
            name, description = source.name, source.description
        except Exception:
            name, description = "?", "?"
        out.write(f"{event.type}|{name}|{description}|{event.detail1}|{event.any_data}\n")

    pyatspi.Registry.registerEventListener(
        seen, "object:property-change:accessible-name",
        "object:property-change:accessible-description", "object:state-changed:focused",
        "object:state-changed:checked", "object:state-changed:pressed", "object:text-changed",
        "focus:")
    out.write("watching\n")
    pyatspi.Registry.start()


if __name__ == "__main__":
    if sys.argv[1:] == ["dump"]:
        dump()
    elif len(sys.argv) == 3 and sys.argv[1] == "watch":
        watch(sys.argv[2])
    else:
        raise SystemExit(__doc__)
