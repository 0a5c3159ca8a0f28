import calendar
import ctypes
import faulthandler
import os
import sys

import Palvemorquin
import pytest
from rig import Clock, Scanner, Settings

TERMINAL = pytest.StashKey[int]()


def pytest_configure(config):
    config.stash[TERMINAL] = os.dup(sys.stderr.fileno())  # output is not being captured just now


@pytest.fixture(autouse=True)
def workplace(tmp_path, monkeypatch, pytestconfig):
    """An empty working directory, and a watchdog that needs no interpreter lock to end a hang."""
    monkeypatch.chdir(tmp_path)
    faulthandler.dump_traceback_later(120, exit=True, file=pytestconfig.stash[TERMINAL])
    yield
    faulthandler.cancel_dump_traceback_later()


@pytest.fixture
def scanner(capfd):
    """The SDK, not started, beside a good config.yaml."""
    scanner = Scanner(capfd)
    Settings().write()
    Palvemorquin.init_device()  # gets the simulator's one notice out of the way
    Palvemorquin.sdk_destory()
    scanner.forget()
    scanner.library.simulator_set_hook(scanner.hook)
    yield scanner
    scanner.library.simulator_set_hook(None)
    Palvemorquin.sdk_destory()


@pytest.fixture
def opened(scanner):
    """The same, with the camera open."""
    assert Palvemorquin.init_device() == 0
    scanner.forget()
    return scanner


@pytest.fixture
def clock(monkeypatch):
    """The clock that get_pcd_file alone sees. It starts at 2031-02-03 23:05:06 UTC."""
    use_fake_clock = getattr(ctypes.CDLL(None), "use_fake_clock", None)
    assert use_fake_clock, "The fake clock is not preloaded: run the tests with scripts/test."
    clock = Clock(calendar.timegm((2031, 2, 3, 23, 5, 6)))
    get_pcd_file = Palvemorquin.get_pcd_file

    def on_the_fake_clock(directory):
        use_fake_clock(ctypes.byref(clock))
        try:
            return get_pcd_file(directory)
        finally:
            use_fake_clock(None)

    monkeypatch.setattr(Palvemorquin, "get_pcd_file", on_the_fake_clock)
    return clock
