"""get_pcd_file. On the fake clock, a scripted sweep's events fall on exact milliseconds."""

import os
import threading
import time
from pathlib import Path

import Palvemorquin
import pytest
from rig import DEV, FILE, poke_int

PATH = "./pcd_20310203_230506.pcd"
BEGUN = "Successfully created laser line detection tool\r\n\r\n"
STARTED = "Open flow successfully\r\n\r\n"
STOPPED = "Received stop signal\r\n"
TIMED_OUT = "Capture timed out waiting for the stop signal\r\n"

ROAD = [
    ("CoverCamera", DEV, False),
    ("SetOutputImageFormat", 1),
    ("EnableRGB", DEV, True),
    ("SetDeviceStatusNotify", DEV, True, 0),
    ("BeginDetectLaser", DEV),
    ("QueryParamRange", DEV, 1, 0, 0),
    ("SetFrameRate", DEV, 1000),
    ("EnableCalibROI", DEV, False),
    ("EnableSwingMotor", DEV, True),
    ("GetDeviceInfo", DEV, 1084),
    ("CreateLaserFile", 3),
    ("OpenLaserFile", FILE, PATH.encode(), 2, 3),
    ("StartAutoDetectEx", DEV, 3, 0, True, 0),
    ("CloseLaserFile", FILE),
    ("CoverCamera", DEV, True),
]
SET_UP = "QueryParamRange SetFrameRate EnableCalibROI EnableSwingMotor GetDeviceInfo"
RECORDING = "CreateLaserFile OpenLaserFile StartAutoDetectEx CloseLaserFile"


def road_without(names):
    return [call for call in ROAD if call[0] not in names.split()]


def road_taken(scanner):
    return [call for call in scanner.calls if call[0] not in ("GetErrorInfo", "WriteLaserFile")]


def failed(path=PATH):
    return f"Failed to record point cloud {path}\r\n"


def stamped(second):
    return f"./pcd_20310203_2305{second:02}.pcd"


@pytest.fixture
def sweep(opened, clock):
    """An open camera whose sweep delivers nothing and stops at 5 ms. The close writes one byte."""

    def close(_):
        with open(opened.args_of("OpenLaserFile")[-1][1], "w") as file:
            file.write("x")
        return 0

    opened.answers.update(
        CreateLaserFile=FILE, StartAutoDetectEx=0, WriteLaserFile=0, CloseLaserFile=close
    )
    clock.at_ms[5] = lambda: opened.send_status(10)
    return opened


@pytest.fixture
def east_of_greenwich(monkeypatch):
    with monkeypatch.context() as patch:
        patch.setenv("TZ", "EAST-8")
        time.tzset()
        yield
    time.tzset()


def test_a_capture_call_for_call(sweep, clock, east_of_greenwich):
    for ms, status in enumerate([0, 9, 11], start=1):
        clock.at_ms[ms] = lambda status=status: sweep.send_status(status)
    assert Palvemorquin.get_pcd_file(".") == PATH
    assert sweep.calls == ROAD
    assert sweep.console() == (BEGUN + STARTED + STOPPED, "")
    assert clock.ms == 5


@pytest.mark.parametrize(
    ("answers", "skipped", "result", "output"),
    [
        (
            {"BeginDetectLaser": 4},
            SET_UP,
            PATH,
            "Create a tool for detecting laser lines [4] unknown error\r\n" + STARTED + STOPPED,
        ),
        ({"QueryParamRange": 0}, "SetFrameRate", PATH, BEGUN + STARTED + STOPPED),
        (
            {"QueryParamRange": lambda dev, kind, low, high: poke_int(high, -1) or 0},
            "SetFrameRate",
            PATH,
            BEGUN + STARTED + STOPPED,
        ),
        (
            {"StartAutoDetectEx": -4},
            "",
            "",
            BEGUN + "Open flow failed [-4] unknown error\r\n" + failed(),
        ),
        (
            # Somebody else's file turns up at the path.
            {"CreateLaserFile": lambda _: Path(PATH).write_text("theirs") and 0},
            "OpenLaserFile CloseLaserFile",
            "",
            BEGUN + STARTED + STOPPED + failed(),
        ),
        ({"CloseLaserFile": 0}, "", "", BEGUN + STARTED + STOPPED + failed()),
        (
            # As on a full disk.
            {"CloseLaserFile": lambda _: Path(PATH).touch() or 0},
            "",
            "",
            BEGUN + STARTED + STOPPED + failed(),
        ),
    ],
    ids=[
        "no detection",
        "no rate",
        "bad rate",
        "no start",
        "no laser file",
        "nothing written",
        "empty file",
    ],
)
def test_the_path_is_returned_only_for_a_recorded_sweep(sweep, answers, skipped, result, output):
    sweep.answers.update(answers)
    assert Palvemorquin.get_pcd_file(".") == result
    assert road_taken(sweep) == road_without(skipped)
    assert sweep.console() == (output, "")


def test_with_no_camera_open_the_road_runs_and_fails_at_once(sweep, clock):
    Palvemorquin.sdk_destory()
    sweep.forget()
    assert Palvemorquin.get_pcd_file(".") == ""
    road = road_without(SET_UP + " StartAutoDetectEx")
    assert road_taken(sweep) == [tuple(0 if x == DEV else x for x in call) for call in road]
    assert sweep.console()[0].endswith("no camera is open under this handle\r\n" + failed())
    assert clock.ms == 0
    assert os.path.exists(PATH)


@pytest.mark.parametrize(("during", "waited"), [("OpenLaserFile", 5), ("StartAutoDetectEx", 0)])
def test_a_stop_signal_counts_from_the_start_of_the_sweep(sweep, clock, during, waited):
    sweep.answers[during] = lambda *_: sweep.send_status(10) or 0
    assert Palvemorquin.get_pcd_file(".") == PATH
    assert clock.ms == waited


def test_blocks_of_type_3_are_written_between_the_open_and_the_close(sweep, clock):
    clock.at_ms[1] = lambda: [sweep.send_block(kind, kind) for kind in (2, 3, 4)]
    clock.at_ms[5] = lambda: [sweep.send_status(10), sweep.send_block(31)]
    assert Palvemorquin.get_pcd_file(".")
    sweep.send_block(32)

    # The first sweep's callback is still live during the second capture.
    sweep.answers["OpenLaserFile"] = lambda *_: sweep.send_block(33)
    sweep.answers["StartAutoDetectEx"] = lambda *_: (
        sweep.send_block(34) or sweep.send_status(10) or 0
    )
    sweep.answers["CloseLaserFile"] = lambda _: sweep.send_block(35)
    Palvemorquin.get_pcd_file(".")
    assert sweep.args_of("WriteLaserFile") == [(FILE, 3), (FILE, 31), (FILE, 34)]


def test_the_close_waits_for_a_write_that_is_under_way(sweep, clock):
    writer = threading.Thread(target=sweep.send_block, args=[1])
    writing, may_finish = threading.Event(), threading.Event()
    sweep.answers["WriteLaserFile"] = lambda *_: writing.set() or may_finish.wait()
    closed_early = []

    def finish_the_write():
        closed_early.append("CloseLaserFile" in sweep.names())
        may_finish.set()
        writer.join()

    clock.at_ms[1] = lambda: [writer.start(), writing.wait()]
    clock.at_ms[50] = finish_the_write
    try:
        assert Palvemorquin.get_pcd_file(".") == PATH
    finally:
        may_finish.set()
    assert closed_early == [False]


@pytest.mark.parametrize(
    ("blocks", "stop", "ends"),  # in seconds
    [([], None, 60), ([30], None, 90), ([59, 118], 177, 177), (range(1, 700), None, 600)],
    ids=["no data", "camera lost", "slow sweep", "endless sweep"],
)
def test_the_wait_is_bounded_and_the_next_capture_works(sweep, clock, blocks, stop, ends):
    # A block of any type shows that the camera is alive.
    clock.at_ms = {second * 1000: lambda: sweep.send_block(1, kind=2) for second in blocks}
    if stop:
        clock.at_ms[stop * 1000] = lambda: sweep.send_status(10)
    assert Palvemorquin.get_pcd_file(".") == (PATH if stop else "")
    assert clock.ms == ends * 1000
    assert sweep.calls == ROAD
    assert sweep.console()[0] == BEGUN + STARTED + (STOPPED if stop else TIMED_OUT + failed())
    assert os.path.exists(PATH)

    clock.at_ms = {clock.ms + 5: lambda: sweep.send_status(10)}
    assert Palvemorquin.get_pcd_file(".")


def test_whatever_is_at_the_path_makes_the_capture_wait_for_a_new_name(sweep, clock):
    Path(stamped(6)).touch()
    Path(stamped(7)).mkdir()
    Path(stamped(8)).symlink_to("nothing")
    Path(stamped(9)).touch()
    clock.at_ms = {4005: clock.at_ms[5]}
    assert Palvemorquin.get_pcd_file(".") == stamped(10)
    assert [args[1] for args in sweep.args_of("OpenLaserFile")] == [stamped(10).encode()]


@pytest.mark.parametrize(
    ("fault", "last_tried"),
    [
        ({}, stamped(10)),
        ({"calendar_runs": False}, stamped(6)),
        ({"calendar": -1}, "./pcd_.pcd"),
        ({"calendar": 2**62}, "./pcd_.pcd"),
    ],
    ids=["five taken", "clock stands still", "clock unreadable", "clock beyond the calendar"],
)
def test_without_a_free_name_nothing_is_recorded(sweep, clock, fault, last_tried):
    for second in range(6, 11):
        Path(stamped(second)).touch()
    clock.at_ms.clear()
    for name, value in fault.items():
        setattr(clock, name, value)
    assert Palvemorquin.get_pcd_file(".") == ""
    assert sweep.calls == road_without(RECORDING)
    assert sweep.console()[0] == BEGUN + failed(last_tried)


def test_a_nul_in_the_directory_is_refused_before_any_sdk_call(opened):
    assert Palvemorquin.get_pcd_file("config.yaml\0") == ""
    assert opened.calls == []
    assert opened.console() == ("Invalid output directory\r\n", "")


@pytest.mark.parametrize("directory", ["", "missing/", "%s" * 5000], ids=len)
def test_the_directory_is_taken_as_given(sweep, directory):
    sweep.answers["CloseLaserFile"] = 0
    assert Palvemorquin.get_pcd_file(directory) == ""
    path = directory + PATH[1:]
    assert sweep.args_of("OpenLaserFile")[0][1] == path.encode()
    assert sweep.console()[0].endswith(STOPPED + failed(path))


def test_bytes_that_are_not_utf8_raise_after_a_good_capture(opened):
    os.mkdir(b"\xff")
    with pytest.raises(UnicodeDecodeError):
        Palvemorquin.get_pcd_file(b"\xff")
    assert len(os.listdir(b"\xff")) == 1


def test_captures_in_a_row_on_the_real_clock_each_keep_their_file(opened):
    os.mkdir("größe")
    paths = [Palvemorquin.get_pcd_file(name) for name in ("größe", "größe".encode(), "größe")]
    assert paths == sorted(str(path) for path in Path("größe").iterdir())
