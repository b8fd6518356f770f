#!/usr/bin/python3
"""Reads the running game through the accessibility bus, the way a screen reader does.

Usage:
  atspi.py tree                      prints every object of the game: role, name, value
  atspi.py find ROLE NAME            exits 0 when the game has an object of that role and name
  atspi.py showing ROLE NAME         the same, for an object that is showing
  atspi.py value NAME                prints the value of the object of that name
  atspi.py description NAME          prints the description of the object of that name
  atspi.py unnamed                   prints every focusable object without a name
  atspi.py dialog                    prints the role and name of each showing dialog or
                                     alert, then its texts and buttons (* marks the default)
  atspi.py listen FILE               writes announcements to FILE, a line each, until killed

Names are compared whole; a NAME ending in "*" matches every name that begins with it.
"""
import sys

import pyatspi

APP = "Quaxel"


def game():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == APP:
            return app
    sys.exit("the game is not on the accessibility bus")


def walk(acc, depth=0):
    yield acc, depth
    for child in acc:
        if child is not None:
            yield from walk(child, depth + 1)


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def value_of(acc):
    try:
        return acc.queryValue().currentValue
    except NotImplementedError:
        return None


def matches(name, wanted):
    if wanted.endswith("*"):
        return name.startswith(wanted[:-1])
    return name == wanted


def describe(acc):
    value = value_of(acc)
    states = acc.getState()
    marks = [mark for state, mark in ((pyatspi.STATE_FOCUSABLE, "focusable"), (pyatspi.STATE_CHECKED, "checked"),
                                       (pyatspi.STATE_IS_DEFAULT, "default")) if states.contains(state)]
    text = '%s "%s"' % (acc.getRoleName(), acc.name.replace("\n", " / "))
    if acc.description:
        text += ' (%s)' % acc.description.replace("\n", " / ")
    if value is not None:
        text += " = %g" % value
    if marks:
        text += " [%s]" % ", ".join(marks)
    return text


def main(args):
    command = args[0]
    if command == "listen":
        out = open(args[1], "a", buffering=1)

        def note(event):
            source = event.source
            try:
                role, name = source.getRoleName(), source.name
            except Exception:  # gone meanwhile
                return
            out.write("%s|%s|%s|%s\n" % (event.type, event.detail1, role, name.replace("\n", " / ")))

        pyatspi.Registry.registerEventListener(
            note, "object:state-changed:showing", "object:property-change:accessible-value",
            "object:property-change:accessible-description", "window:activate")
        out.write("listening\n")
        pyatspi.Registry.start()
        return 0

    app = game()
    if command == "tree":
        for acc, depth in walk(app):
            print("  " * depth + describe(acc))
        return 0
    if command in ("find", "showing"):
        role, name = args[1], args[2]
        found = any(acc.getRoleName() == role and matches(acc.name, name) and (command == "find" or showing(acc))
                    for acc, _ in walk(app))
        return 0 if found else 1
    if command in ("value", "description"):
        for acc, _ in walk(app):
            if matches(acc.name, args[1]):
                print(value_of(acc) if command == "value" else acc.description)
                return 0
        return 1
    if command == "unnamed":
        for acc, _ in walk(app):
            if acc.getState().contains(pyatspi.STATE_FOCUSABLE) and not acc.name.strip():
                print(describe(acc))
        return 0
    if command == "dialog":
        for acc, _ in walk(app):
            if acc.getRoleName() in ("dialog", "alert") and showing(acc):
                print("%s|%s" % (acc.getRoleName(), acc.name))
                for inner, _ in walk(acc):
                    if inner is acc or not showing(inner):
                        continue
                    if inner.getRoleName() == "label":
                        print("text|%s" % inner.name.replace("\n", " / "))
                    elif inner.getRoleName() == "push button":
                        default = inner.getState().contains(pyatspi.STATE_IS_DEFAULT)
                        print("button|%s%s" % (inner.name, "*" if default else ""))
        return 0
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
