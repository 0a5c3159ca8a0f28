"""init_device and sdk_destory: finding, binding, opening and closing the camera."""

import Palvemorquin
import pytest
from rig import DEV, Camera, Settings, poke, poke_int, run_python

ADDRESS = "192.0.2.10"
LISTING = "Display currently available cameras\r\n\r\n"
ADVICE = "Please check if you have network and administrator permissions\r\n\r\n"
SDK_BUSY = "Check if there are any other programs using the SDK?"


def announced(address):
    return f"{'-' * 22}Get ready to open it {address}{'-' * 23}\r\n\r\n"


def success(address):
    return f"Successfully opened camera{address}\r\n\r\nCurrent swing angle speed is: 12\n"


def test_opening_and_closing_call_for_call(scanner):
    for _ in range(2):
        scanner.forget()
        assert Palvemorquin.init_device() == 0
        assert Palvemorquin.sdk_destory() is None
        Palvemorquin.sdk_destory()
        assert scanner.calls == [
            ("Init", bytes(4)),
            ("SetLogLevel", 4, 2),
            ("ResearchDevice", 16),
            ("GetEyeCBDeviceInfo", False, 0),
            ("GetEyeCBDeviceInfo", True, 1),
            ("OpenDevice", ADDRESS, bytes(8) + b"\1\0\0\0", 0),
            *Settings().calls(),
            ("EndDetectLaser", DEV),
            ("CloseDevice", DEV),
            ("Destroy",),
            ("Destroy",),
        ]
        output = f"DevIP: {ADDRESS}\n" + LISTING + announced(ADDRESS) + success(ADDRESS)
        assert scanner.console() == (output, "")


def test_with_a_camera_open_only_the_settings_are_reloaded(opened):
    Settings(exposure=7).write()
    assert Palvemorquin.init_device() == 0
    assert opened.calls == Settings(exposure=7).calls()


@pytest.mark.parametrize("sdk_text", ["", "100%s %n", "x" * 256], ids=["none", "percent", "no NUL"])
def test_an_sdk_that_does_not_start_is_reported_in_its_own_words(scanner, sdk_text):
    scanner.answers["Init"] = -3
    scanner.answers["GetErrorInfo"] = lambda _, text: poke(text, sdk_text.encode()) or 0
    assert Palvemorquin.init_device() == -1
    assert scanner.calls == [("Init", bytes(4)), ("GetErrorInfo", -3, bytes(256))]
    assert scanner.console() == (f"{SDK_BUSY} [-3] {sdk_text}\r\n", "")


@pytest.mark.parametrize("found", [0, -1])
def test_no_camera_is_a_silent_failure(scanner, found):
    scanner.answers["GetEyeCBDeviceInfo"] = lambda _, count: poke_int(count, found) or 0
    assert Palvemorquin.init_device() == -1
    assert scanner.names() == ["Init", "SetLogLevel", "ResearchDevice", "GetEyeCBDeviceInfo"]
    assert scanner.console() == ("", "")


@pytest.mark.parametrize(("code", "handle", "end"), [(5, DEV, " [5] unknown error"), (0, 0, "")])
def test_a_failed_open_leaves_no_camera_open_and_can_be_retried(scanner, code, handle, end):
    scanner.answers["OpenDevice"] = lambda record, param, out: poke_int(out, code) or handle
    assert Palvemorquin.init_device() == -1
    assert scanner.console()[0].endswith(f"{announced(ADDRESS)}Failed to open device{end}\r\n")
    assert not {"FormatDetectROI", "CloseDevice", "Destroy"} & set(scanner.names())

    scanner.answers.clear()
    assert Palvemorquin.init_device() == 0
    assert scanner.names().count("Init") == 2


A, B = "192.0.2.1", "192.0.2.2"
FOUND_A, FOUND_B = f"DevIP: {A}\n", f"DevIP: {B}\n"
UNBOUND, BOUND = Camera(A, 0, fields_differ=True), Camera(A, 0)
NO_BIND = "Failed to bind camera [9] unknown error\r\n"
NO_QUERY = "Failed to obtain network information [9] unknown error\r\n"

# What each search finds, the SDK's other answers, the passes, the binds, what the passes print
BINDINGS = {
    "not needed": ([[BOUND]], {}, 1, 0, FOUND_A + ADVICE),
    "works": ([[UNBOUND], [BOUND]], {}, 2, 1, FOUND_A * 2 + ADVICE),
    "has no effect": ([[UNBOUND]], {}, 5, 5, FOUND_A * 5),
    "fails": ([[UNBOUND]], {"BindEthernetEye": 9}, 5, 5, (FOUND_A + NO_BIND) * 5),
    "loses the camera": ([[UNBOUND], []], {}, 5, 5, FOUND_A),
    "is for one of two": (
        [[UNBOUND, Camera(B, 0)], [BOUND]],
        {},
        2,
        1,
        FOUND_A + FOUND_B + ADVICE + FOUND_A + ADVICE,
    ),
    "is skipped after a failed query": (
        [[UNBOUND, Camera(B, 0, True)]],
        {"GetEthernetEyeConfigInfo": 9},
        1,
        0,
        FOUND_A + FOUND_B + NO_QUERY * 2,
    ),
}


@pytest.mark.parametrize("case", BINDINGS)
def test_binding(scanner, case):
    searches, answers, passes, binds, output = BINDINGS[case]
    scanner.script_searches(*searches)
    # What the SDK writes into the record that it binds must not reach the one that is opened.
    scanner.answers["BindEthernetEye"] = lambda record: poke(record + 72, b"spoilt")
    scanner.answers.update(answers)
    assert Palvemorquin.init_device() == 0
    assert scanner.names().count("ResearchDevice") == passes
    assert scanner.args_of("BindEthernetEye") == [(A,)] * binds
    assert scanner.console()[0] == output + LISTING + success(A)


@pytest.mark.parametrize(("second_count", "lines"), [(2, 2), (1, 1), (3, 2), (-1, 0)])
def test_flagged_cameras_are_announced_and_the_first_is_opened(scanner, second_count, lines):
    scanner.script_searches([BOUND, Camera(B, 255)])
    report = scanner.answers["GetEyeCBDeviceInfo"]

    def report_another_count(records, count):
        report(records, count)
        poke_int(count, second_count if records else 2)
        return 0

    scanner.answers["GetEyeCBDeviceInfo"] = report_another_count
    assert Palvemorquin.init_device() == 0
    assert [args[0] for args in scanner.args_of("OpenDevice")] == [A]
    found = "".join([FOUND_A, FOUND_B][:lines])
    assert scanner.console()[0] == found + ADVICE + LISTING + announced(B) + success(A)


def test_an_address_without_a_nul_is_printed_whole_and_no_further(scanner):
    address = "%s" * 209
    scanner.script_searches([Camera(address, 1, True)])
    assert Palvemorquin.init_device() == 0
    output = f"DevIP: {address}\n" + LISTING + announced(address) + success(address)
    assert scanner.console()[0] == output


def test_lines_through_a_pipe_survive_a_kill():
    result = run_python("Palvemorquin.init_device(); os.kill(os.getpid(), 9)")
    assert result.stdout.endswith(success(ADDRESS).encode())
