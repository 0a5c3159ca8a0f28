"""The two sides from which tests surround the module: the simulated SDK, and the clock."""

import ctypes
import struct
import subprocess
import sys
import textwrap
from collections import namedtuple
from ctypes import CFUNCTYPE, POINTER, c_bool, c_char_p, c_int, c_int64, c_ssize_t, string_at
from pathlib import Path
from typing import NamedTuple

import Palvemorquin

MODULE = Path(Palvemorquin.__file__)
SIMULATOR = MODULE.with_name("libVzNLDetect.so")
CONFIG = Path("config.yaml")
DEV = 0xCA3E7A  # the simulator's device handle
FILE = 0xF11E  # the laser-file handle of a scripted sweep

Hook = CFUNCTYPE(c_bool, c_char_p, POINTER(c_ssize_t), c_int, POINTER(c_ssize_t))
StatusCallback = CFUNCTYPE(None, c_int, c_ssize_t)
DataCallback = CFUNCTYPE(None, c_int, c_ssize_t, c_ssize_t)

# With `fields_differ`, a camera whose flag is 0 needs binding.
Camera = namedtuple("Camera", "address flag fields_differ", defaults=(1, False))


def poke(address, data):
    ctypes.memmove(address, data, len(data))


def poke_int(address, value):
    poke(address, struct.pack("i", value))


def int_at(address):
    return c_int.from_address(address).value


def rect_at(address):
    return struct.unpack("4i", string_at(address, 16))


def address_at(record):
    return string_at(record + 72, 418).split(b"\0")[0].decode()


# How the log shows pointer arguments, by position. Records are read by their byte offsets, not
# through our header, so that a slip in the header shows.
READERS = {
    "Init": {0: lambda param: string_at(param, 4)},
    "GetErrorInfo": {1: lambda text: string_at(text, 256)},
    "GetEyeCBDeviceInfo": {0: bool, 1: int_at},
    "GetEthernetEyeConfigInfo": {0: address_at, 1: bool},
    "BindEthernetEye": {0: address_at},
    "OpenDevice": {0: address_at, 1: lambda param: string_at(param, 12), 2: int_at},
    "FormatDetectROI": {1: rect_at, 2: rect_at},
    "ConfigDetectROI": {1: rect_at, 2: rect_at},
    "GetSwingAngleSpeed": {1: bool},
    "SetDeviceStatusNotify": {1: bool},
    "QueryParamRange": {2: int_at, 3: int_at},
    "GetDeviceInfo": {1: int_at},
    "StartAutoDetectEx": {3: bool},
    "OpenLaserFile": {1: string_at},
}


class Scanner:
    """Logs the SDK's calls as (name, *arguments), without the "VzNL_", and scripts the answers.

    `answers[name]` is a result, or a function of the raw arguments that gives one. With None,
    the simulator answers.
    """

    def __init__(self, capfd):
        self.calls = []
        self.answers = {}
        self.library = ctypes.CDLL(str(SIMULATOR))
        self.hook = Hook(self._on_call)
        self._capfd = capfd
        self._last_args = {}

    def _on_call(self, name, words, count, result):
        name = name.decode().removeprefix("VzNL_")
        args = self._last_args[name] = words[:count]
        readers = READERS.get(name, {})
        self.calls.append((name, *(readers.get(i, int)(arg) for i, arg in enumerate(args))))
        answer = self.answers.get(name)
        if callable(answer):
            answer = answer(*args)
        result[0] = answer or 0
        return answer is not None

    def names(self):
        return [name for name, *_ in self.calls]

    def args_of(self, name):
        return [call[1:] for call in self.calls if call[0] == name]

    def console(self):
        """Standard output and standard error since the last look."""
        return tuple(self._capfd.readouterr())

    def forget(self):
        self.calls.clear()
        self.console()

    def send_status(self, status):
        StatusCallback(self._last_args["SetDeviceStatusNotify"][1])(status, 0)

    def send_block(self, block, kind=3):
        """`block` is any number: only for a test that answers WriteLaserFile itself."""
        DataCallback(self._last_args["StartAutoDetectEx"][3])(kind, block, 0)

    def script_searches(self, *searches):
        """One list of cameras for each search; the last stands for all later ones."""

        def found():
            return searches[min(self.names().count("ResearchDevice"), len(searches)) - 1]

        def report(records, count):
            for i, camera in enumerate(found() if records else []):
                # The last byte is free, and carries `fields_differ` to the network query.
                fields = camera.address.encode(), camera.flag, camera.fields_differ
                poke(records + 492 * i, struct.pack("72x418sBB", *fields))
            poke_int(count, len(found()))
            return 0

        def describe_network(record, info):
            differ = string_at(record + 491, 1)[0]
            poke(info, b"a" * 168 + b"b" * 168)
            poke(info + 14, bytes([0, 2, 3, 4]))
            poke(info + 312, bytes([0, 2, 3, 4 + differ]))
            return 0

        self.answers.update(GetEyeCBDeviceInfo=report, GetEthernetEyeConfigInfo=describe_network)


class Clock(ctypes.Structure):
    """Time for the calling thread, which passes only when that thread sleeps (fake_clock.cpp)."""

    OnSleep = CFUNCTYPE(None, c_int64)
    _fields_ = [("ns", c_int64), ("calendar", c_int64), ("on_sleep", OnSleep)]

    def __init__(self, calendar):
        super().__init__(0, calendar, self.OnSleep(self._sleep))
        self.at_ms = {}  # what happens when a sleep ends at that millisecond
        self.calendar_runs = True

    @property
    def ms(self):
        return self.ns // 10**6

    def _sleep(self, ns):
        if self.calendar_runs:
            self.calendar += (self.ns + ns) // 10**9 - self.ns // 10**9
        self.ns += ns
        if action := self.at_ms.get(self.ms):
            action()


def run_python(code, **options):
    """Runs `code` in a new interpreter, with os and Palvemorquin imported."""
    code = "import os, Palvemorquin\n" + textwrap.dedent(code)
    command = [sys.executable, "-E", "-c", code]  # -E: PYTHONUNBUFFERED would hide a missing flush
    return subprocess.run(command, capture_output=True, timeout=60, **options)


class Settings(NamedTuple):
    """Unless changed, values that differ from the defaults and from each other."""

    exposure: int = 1000
    left: tuple = (1, 2, 3, 4)
    right: tuple = (5, 6, 7, -8)
    gains: tuple = (9, 10)
    speed: int = 11
    angles: tuple = (30, 32)

    def text(self):
        return f"""camera:
  exposureValue: {self.exposure}
  roi: {{left: {list(self.left)}, right: {list(self.right)}}}
  gainValue: {{left: {self.gains[0]}, right: {self.gains[1]}}}
  angleSpeed: {self.speed}
  motorAngle: {{start: {self.angles[0]}, end: {self.angles[1]}}}
"""

    def write(self):
        CONFIG.write_text(self.text())

    def calls(self):
        """What the SDK receives when it takes them all."""
        return [
            ("FormatDetectROI", DEV, self.left, self.right, True),
            ("ConfigDetectROI", DEV, self.left, self.right),
            ("ConfigEyeExpose", DEV, 0, self.exposure),
            ("SetCameraGain", DEV, 1, self.gains[0]),
            ("SetCameraGain", DEV, 2, self.gains[1]),
            ("GetSwingAngleSpeed", DEV, True),
            ("SetSwingAngleSpeed", DEV, self.speed),
            ("SetSwingMotorAngle", DEV, *self.angles),
        ]
