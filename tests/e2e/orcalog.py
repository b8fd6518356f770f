#!/usr/bin/python3
"""Reads what Orca spoke from its debug output.

Usage:
  orcalog.py print LOG OFFSET [END]           prints every utterance from byte OFFSET of the
                                              debug file on (up to byte END)
  orcalog.py voices LOG OFFSET                prints the languages of the voices Orca spoke in
                                              from OFFSET on, each once
  orcalog.py transcript LOG KEYS              prints each key of the file KEYS (lines
                                              "OFFSET<TAB>SECOND<TAB>KEY", the key pressed
                                              when the debug file had OFFSET bytes) and what
                                              Orca said after it, its echo of the key left out
  orcalog.py wait LOG OFFSET SECONDS TEXT...  waits until Orca has said each TEXT, in this
                                              order (each within one utterance, after the one
                                              before in the same or a later one), from OFFSET on;
                                              prints the utterances then and exits 0, or
                                              after SECONDS with 1
  orcalog.py first LOG OFFSET SECONDS TEXT... waits until Orca has said any TEXT; prints the
                                              first utterance that holds one and exits 0, or
                                              after SECONDS exits 1

An utterance is printed a line: "say<TAB>words" for what Orca presents, "echo<TAB>words"
for its echo of the keys pressed (never matched by wait). Line breaks inside an utterance
are printed as " / ".

Orca writes each utterance as
    12:34:56.789012 - SPEECH OUTPUT: 'words'{voice}   (flat review: [{voice}])
(with " voice=NAME" before the voice for all but the default voice), and its key echo as
    12:34:56.789012 - SPEECH OUTPUT: 'tab ' {voice}
An utterance with line breaks goes on in lines indented to the text after the time.
"""
import re
import sys
import time

START = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - SPEECH OUTPUT: '")
# After handing an utterance to speech-dispatcher, Orca notes the voice's settings there.
VOICE = re.compile(r"^ +SD rate .*, language (\S+)$")
# The end of the words: the quote, then the voice (a dict, or a list of one for what flat
# review reads), after a space for an echo and after the name of any voice but the default
# one.
END = re.compile(r"'(?P<echo> )?( voice=\w+)?\[?\{.*\}\]?$")
INDENT = " " * 18


def utterances(text, voices=None):
    """The (kind, words) of every complete utterance in the text; the language of the voice
    each was spoken in goes into the list voices."""
    lines = text.split("\n")
    # The last line may still be being written.
    lines.pop()
    i = 0
    while i < len(lines):
        start = START.match(lines[i])
        i += 1
        if not start:
            continue
        parts = [lines[i - 1][start.end():]]
        while not END.search(parts[-1]) and i < len(lines) and lines[i].startswith(INDENT):
            parts.append(lines[i][len(INDENT):])
            i += 1
        end = END.search(parts[-1])
        if not end:
            continue
        parts[-1] = parts[-1][:end.start()]
        words = " / ".join(part.rstrip("\r") for part in parts).strip()
        if voices is not None:
            for line in lines[i:i + 4]:
                voice = VOICE.match(line)
                if voice:
                    voices.append(voice.group(1))
                    break
                if START.match(line):
                    break
        yield ("echo" if end.group("echo") else "say"), words


def read(path, offset, end=None):
    with open(path, "rb") as log:
        log.seek(offset)
        data = log.read() if end is None else log.read(end - offset) + b"\n"
    return list(utterances(data.decode("utf-8", "replace")))


def said_in_order(spoken, wanted):
    """Whether the texts were said in this order: each after the one before it, in the same
    utterance or a later one."""
    said = [words for kind, words in spoken if kind == "say"]
    line, column = 0, 0
    for text in wanted:
        while line < len(said) and text not in said[line][column:]:
            line, column = line + 1, 0
        if line == len(said):
            return False
        column = said[line].index(text, column) + len(text)
    return True


def transcript(path, keys):
    steps = [line.rstrip("\n").split("\t", 2) for line in open(keys, encoding="utf-8") if line.strip()]
    with open(path, "rb") as log:
        data = log.read()
    for number, (offset, second, key) in enumerate(steps):
        end = int(steps[number + 1][0]) if number + 1 < len(steps) else len(data)
        print("%s (at %s s)" % (key, second))
        # The part of the debug output up to the next key, to the end of its last line.
        said = [words for kind, words in utterances(data[int(offset):end].decode("utf-8", "replace") + "\n")
                if kind == "say"]
        for words in said or ["(nothing)"]:
            print("    " + (words if words == "(nothing)" else "'%s'" % words))


def main(args):
    if args and args[0] == "transcript":
        transcript(args[1], args[2])
        return 0
    command, path, offset = args[0], args[1], int(args[2])
    if command == "voices":
        with open(path, "rb") as log:
            log.seek(offset)
            voices = []
            list(utterances(log.read().decode("utf-8", "replace"), voices))
        for voice in sorted(set(voices)):
            print(voice)
        return 0
    if command == "print":
        spoken = read(path, offset, int(args[3]) if len(args) > 3 else None)
        found = True
    elif command == "wait":
        deadline = time.monotonic() + float(args[3])
        while True:
            spoken = read(path, offset)
            found = said_in_order(spoken, args[4:])
            if found or time.monotonic() > deadline:
                break
            time.sleep(0.1)
    elif command == "first":
        deadline = time.monotonic() + float(args[3])
        while True:
            for kind, words in read(path, offset):
                if kind == "say" and any(text in words for text in args[4:]):
                    print(words)
                    return 0
            if time.monotonic() > deadline:
                return 1
            time.sleep(0.1)
    else:
        sys.exit(__doc__)
    for kind, words in spoken:
        print("%s\t%s" % (kind, words))
    return 0 if found else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
