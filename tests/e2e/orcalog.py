#!/usr/bin/python3
"""Reads what Orca spoke from its debug output.

Usage: orcalog.py LOG [OFFSET]

Prints every utterance the screen reader sent to speech from byte OFFSET of its debug
file on, one a line: "say<TAB>words" for what it presents, "echo<TAB>words" for its echo
of the keys pressed. Line breaks inside an utterance are printed as " / ".

Orca writes each utterance as
    12:34:56.789012 - SPEECH OUTPUT: 'words'{voice}
and its key echo as
    12:34:56.789012 - SPEECH OUTPUT: 'tab ' {voice}
An utterance with line breaks continues on lines indented to the text after the time.
"""
import re
import sys

START = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - SPEECH OUTPUT: '")
# The end of the words: the quote, then the voice (a dict), after a space for an echo and
# after the name of any voice but the default one.
END = re.compile(r"'(?P<echo> )?( voice=\w+)?\{.*\}$")
INDENT = " " * 18


def utterances(text):
    lines = text.split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        i += 1
        start = START.match(line)
        if not start:
            continue
        parts = [line[start.end():]]
        # The words end at the line that closes the quote with the voice.
        while not END.search(parts[-1]) and i < len(lines) and lines[i].startswith(INDENT):
            parts.append(lines[i][len(INDENT):])
            i += 1
        words = "\n".join(parts)
        end = None
        for end in END.finditer(words):
            pass
        if end is None:
            yield "say", words.replace("\n", " / ")
            continue
        echo = end.group("echo") is not None
        yield ("echo" if echo else "say"), words[:end.start()].replace("\n", " / ").strip()


def main(args):
    path = args[0]
    offset = int(args[1]) if len(args) > 1 else 0
    with open(path, "rb") as log:
        log.seek(offset)
        text = log.read().decode("utf-8", "replace")
    for kind, words in utterances(text):
        print("%s\t%s" % (kind, words))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
