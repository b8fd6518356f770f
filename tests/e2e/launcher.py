#!/usr/bin/env python3
"""A launcher as a Wayland desktop has one: its own window (maximised, one plain colour)
and, once the player has clicked it, a program started with an activation token that
the compositor handed out for that click (xdg_activation_v1), as XDG_ACTIVATION_TOKEN.

Usage: launcher.py <colour RRGGBB> <program> [arguments...]
Prints "shown", then "token <token>" once it has one and "exit <code>" when the program
has ended; the window stays until the launcher is ended (SIGTERM), so that it is still
there, above or below, when a test looks.

It speaks the Wayland protocol itself, through the socket: Qt 6.4 keeps its token
request private, and the machine has neither the Wayland headers nor a binding for it.
"""
import os
import select
import signal
import socket
import struct
import subprocess
import sys


def u32(v):
    return struct.pack('<I', v & 0xFFFFFFFF)


def i32(v):
    return struct.pack('<i', v)


def string(s):
    b = s.encode() + b'\0'
    return u32(len(b)) + b + b'\0' * (-len(b) % 4)


def read_string(payload, at):
    length = struct.unpack_from('<I', payload, at)[0]
    text = payload[at + 4:at + 4 + length - 1].decode()
    return text, at + 4 + length + (-length % 4)


class Connection:
    def __init__(self):
        name = os.environ.get('WAYLAND_DISPLAY', 'wayland-0')
        path = name if name.startswith('/') else os.path.join(os.environ['XDG_RUNTIME_DIR'], name)
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(path)
        self.last_id = 1  # 1 is wl_display
        self.handlers = {1: self.on_display}
        self.pending = b''

    def new(self, handler=None):
        self.last_id += 1
        if handler:
            self.handlers[self.last_id] = handler
        return self.last_id

    def send(self, obj, opcode, payload=b'', fds=()):
        message = u32(obj) + u32((8 + len(payload)) << 16 | opcode) + payload
        if fds:
            socket.send_fds(self.sock, [message], list(fds))
        else:
            self.sock.sendall(message)

    def on_display(self, opcode, payload):
        if opcode == 0:  # error
            obj, code = struct.unpack_from('<II', payload)
            sys.exit(f'Wayland error on object {obj}, code {code}: {read_string(payload, 8)[0]}')

    def dispatch(self, timeout):
        if not select.select([self.sock], [], [], timeout)[0]:
            return
        data, fds, _, _ = socket.recv_fds(self.sock, 65536, 16)
        if not data:
            sys.exit('the compositor closed the connection')
        for fd in fds:  # only the keyboard's keymap comes with one, not needed here
            os.close(fd)
        self.pending += data
        while len(self.pending) >= 8:
            obj, word = struct.unpack_from('<II', self.pending)
            size = word >> 16
            if len(self.pending) < size:
                break
            payload, self.pending = self.pending[8:size], self.pending[size:]
            handler = self.handlers.get(obj)
            if handler:
                handler(word & 0xFFFF, payload)


def main():
    colour = int(sys.argv[1], 16)
    command = sys.argv[2:]
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    wl = Connection()
    globals_ = {}  # interface: (name, version)

    def on_global(op, p):
        if op == 0:
            interface, at = read_string(p, 4)
            globals_[interface] = (struct.unpack_from('<I', p)[0], struct.unpack_from('<I', p, at)[0])
    registry = wl.new(on_global)
    wl.send(1, 1, u32(registry))  # wl_display.get_registry
    done = []
    wl.send(1, 0, u32(wl.new(lambda op, p: done.append(1))))  # wl_display.sync
    while not done:
        wl.dispatch(5)

    def bind(interface, version, handler=None):
        if interface not in globals_:
            sys.exit(f'the compositor offers no {interface}')
        name, offered = globals_[interface]
        obj = wl.new(handler)
        wl.send(registry, 0, u32(name) + string(interface) + u32(min(version, offered)) + u32(obj))
        return obj

    compositor = bind('wl_compositor', 4)
    shm = bind('wl_shm', 1)
    wm_base = bind('xdg_wm_base', 1, lambda op, p: op == 0 and wl.send(wm_base, 3, p[:4]))  # ping: pong
    seat = bind('wl_seat', 5)
    activation = bind('xdg_activation_v1', 1)

    surface = wl.new()
    wl.send(compositor, 0, u32(surface))
    state = {'size': None, 'configured': None, 'click': None, 'token': None}
    xdg_surface = wl.new(lambda op, p: op == 0 and state.__setitem__('configured', struct.unpack_from('<I', p)[0]))
    wl.send(wm_base, 2, u32(xdg_surface) + u32(surface))

    def on_toplevel(op, p):
        if op == 0:
            state['size'] = struct.unpack_from('<ii', p)
    toplevel = wl.new(on_toplevel)
    wl.send(xdg_surface, 1, u32(toplevel))
    wl.send(toplevel, 2, string('Starter'))  # set_title
    wl.send(toplevel, 3, string('quaxel-e2e-launcher'))  # set_app_id
    wl.send(toplevel, 9)  # set_maximized
    wl.send(surface, 6)  # commit, asking for the first configure

    def on_pointer(op, p):
        if op == 3:  # button
            serial, _, _, pressed = struct.unpack_from('<IIII', p)
            if pressed and state['click'] is None:
                state['click'] = serial
    pointer = wl.new(on_pointer)
    wl.send(seat, 0, u32(pointer))  # get_pointer

    # Every configure is acknowledged, also those after the first (focus changes):
    # the window keeps its first buffer.
    def pump(timeout):
        wl.dispatch(timeout)
        serial, state['configured'] = state['configured'], None
        if serial is not None:
            wl.send(xdg_surface, 4, u32(serial))  # ack_configure
            wl.send(surface, 6)  # commit
        return serial

    # The first configure gives the maximised size (or none: then a size of its own).
    serial = None
    while serial is None:
        wl.dispatch(0.1)
        serial, state['configured'] = state['configured'], None
    wl.send(xdg_surface, 4, u32(serial))  # ack_configure
    width, height = state['size'] or (0, 0)
    width, height = width or 640, height or 480
    stride = width * 4
    fd = os.memfd_create('launcher')
    os.write(fd, struct.pack('<I', 0xFF000000 | colour) * (width * height))
    pool = wl.new()
    wl.send(shm, 0, u32(pool) + i32(stride * height), fds=[fd])  # create_pool
    os.close(fd)
    buffer = wl.new()
    wl.send(pool, 0, u32(buffer) + i32(0) + i32(width) + i32(height) + i32(stride) + u32(1))  # XRGB8888
    wl.send(surface, 1, u32(buffer) + i32(0) + i32(0))  # attach
    wl.send(surface, 2, i32(0) + i32(0) + i32(width) + i32(height))  # damage
    wl.send(surface, 6)  # commit
    print('shown', width, height, flush=True)

    # The token for the player's click, on this window, as a launcher asks for it.
    while state['click'] is None:
        pump(0.1)
    token = wl.new(lambda op, p: op == 0 and state.__setitem__('token', read_string(p, 0)[0]))
    wl.send(activation, 1, u32(token))  # get_activation_token
    wl.send(token, 0, u32(state['click']) + u32(seat))  # set_serial
    wl.send(token, 1, string('Quaxel'))  # set_app_id
    wl.send(token, 2, u32(surface))  # set_surface
    wl.send(token, 3)  # commit
    while state['token'] is None:
        pump(0.1)
    print('token', state['token'], flush=True)

    program = subprocess.Popen(command, env=dict(os.environ, XDG_ACTIVATION_TOKEN=state['token']))
    while program.poll() is None:
        pump(0.1)
    print('exit', program.returncode, flush=True)
    while True:
        pump(1)


if __name__ == '__main__':
    main()
