"""set_config: from the file to the camera."""

import os
from pathlib import Path

import Palvemorquin
import pytest
from rig import CONFIG, Settings, poke_int, run_python

GOOD = Settings()
DEFAULTS = Settings(500, (0, 1216, 0, 1920), (0, 1216, 0, 1920), (1, 1), 12, (0, 74))
SPEED = "Current swing angle speed is: 11\n"
INVALID = "invalid input.\n"
INVALID_GAIN = "Invalid gain value. Gain value should be between 0 and 255.\n"


def edited(old, new):
    return lambda: CONFIG.write_text(GOOD.text().replace(old, new))


@pytest.mark.parametrize(
    "settings",
    [
        GOOD._replace(angles=(74, 0)),
        Settings(exposure=0, gains=(0, 255), speed=65535, angles=(0, 360)),
        Settings(exposure=65535, gains=(255, 0), speed=0, angles=(360, 0)),
    ],
)
def test_the_first_document_is_read_anew_and_sent_in_order(opened, settings):
    CONFIG.write_text(settings.text() + "  extra: key\n---\ncamera: 0\n")
    assert Palvemorquin.set_config() is None
    assert opened.calls == settings.calls()
    assert opened.console() == (SPEED, "")


def test_the_example_file_holds_the_defaults(opened):
    CONFIG.write_text((Path(__file__).parents[1] / "examples/config.yaml").read_text())
    Palvemorquin.set_config()
    assert opened.calls == DEFAULTS.calls()
    assert opened.console() == (SPEED, "")


BAD_FILES = {
    "missing": lambda: None,
    "empty": CONFIG.touch,
    "directory": CONFIG.mkdir,
    "named pipe": lambda: os.mkfifo(CONFIG),
    "read error": lambda: CONFIG.symlink_to("/proc/self/mem"),
    "not YAML": edited("4]", "4"),
    "nested without end": lambda: CONFIG.write_text("[" * 100_000),
    "scalar for a mapping": lambda: CONFIG.write_text("camera: 5"),
    "last key missing": edited("end", "End"),
    "no value": edited("1000", ""),
    "fraction": edited("1000", "12.5"),
    "beyond 32 bits": edited("1000", "4294967796"),
    "three items": edited("3, 4", "3"),
    "five items": edited("3, 4", "3, 4, 5"),
    "text item": edited("-8", "x"),
    "mapping for a rectangle": edited("[1, 2, 3, 4]", "{0: 1, 1: 2, 2: 3, 3: 4}"),
}


@pytest.mark.parametrize("fault", BAD_FILES)
def test_any_bad_file_gives_one_line_and_all_the_defaults(opened, fault):
    CONFIG.unlink()
    BAD_FILES[fault]()
    Palvemorquin.set_config()
    assert opened.calls == DEFAULTS.calls()
    assert opened.console() == (SPEED, "can not find config.yaml\n")


@pytest.mark.parametrize(
    ("key", "values", "unsent", "output"),
    [
        ("exposure", [-1, 65536], "ConfigEyeExpose", INVALID + SPEED),
        ("gains", [(256, 1), (-1, 1), (1, 256), (1, -1)], "SetCameraGain", INVALID_GAIN + SPEED),
        ("speed", [-1, 65536], "SetSwingAngleSpeed", SPEED + INVALID),
        ("angles", [(361, 1), (-1, 1), (1, 361), (1, -1)], "SetSwingMotorAngle", SPEED + INVALID),
    ],
)
def test_a_value_out_of_range_holds_back_its_own_setting_only(opened, key, values, unsent, output):
    for value in values:
        opened.forget()
        Settings(**{key: value}).write()
        Palvemorquin.set_config()
        assert opened.calls == [call for call in GOOD.calls() if call[0] != unsent]
        assert opened.console() == (output, "")


@pytest.mark.parametrize(
    ("failing", "skipped", "output"),  # the calls by their place in Settings.calls()
    [
        (0, 1, "Failed to format ROI, error code: -7\n" + SPEED),
        (1, None, "Failed to configure ROI, error code: -7\n" + SPEED),
        (2, None, "Failed to configure exposure, error code: -7\n" + SPEED),
        (3, 4, "Failed to set left camera gain, error code: -7\n" + SPEED),
        (4, None, "Failed to set right camera gain, error code: -7\n" + SPEED),
        (5, 6, "Failed to get swing angle speed, error code: -7\n"),
        (6, None, SPEED + "Failed to set swing angle speed, error code: -7\n"),
        (7, None, SPEED + "Failed to set swing motor angle, error code: -7\n"),
    ],
)
def test_an_sdk_failure_ends_its_own_setting_only(opened, failing, skipped, output):
    calls = GOOD.calls()
    opened.answers[calls[failing][0]] = lambda *_: -7 if opened.calls[-1] == calls[failing] else 0
    Palvemorquin.set_config()
    assert opened.calls == [call for i, call in enumerate(calls) if i != skipped]
    assert opened.console() == (output, "")


def test_rectangles_are_configured_as_the_sdk_rewrote_them(opened):
    opened.answers["FormatDetectROI"] = lambda _, left, right, flag: poke_int(right, 99)
    Palvemorquin.set_config()
    assert opened.args_of("ConfigDetectROI")[0][1:] == ((1, 2, 3, 4), (99, 6, 7, -8))


def test_with_no_camera_open_the_settings_go_to_a_null_handle(scanner):
    Palvemorquin.set_config()
    assert [call[1] for call in scanner.calls] == [0] * 5
    assert scanner.console()[0].count("error code: 1\n") == 5


@pytest.mark.parametrize("make_file", [GOOD.write, CONFIG.mkdir], ids=["good", "directory"])
def test_reloading_does_not_grow(make_file):
    make_file()
    result = run_python("""
        def resident_after(reloads):
            for _ in range(reloads):
                Palvemorquin.set_config()
            return int(open("/proc/self/statm").read().split()[1]) * os.sysconf("SC_PAGESIZE")
        first = resident_after(1)
        assert resident_after(3000) - first < 1_000_000
    """)
    assert result.returncode == 0, result.stderr[-300:]


def test_running_out_of_memory_is_not_taken_for_a_bad_file():
    CONFIG.write_text("- 0\n" * 2_000_000)
    result = run_python("""
        import resource
        size = int(open("/proc/self/statm").read().split()[0]) * os.sysconf("SC_PAGESIZE")
        resource.setrlimit(resource.RLIMIT_AS, (size + 20_000_000,) * 2)
        Palvemorquin.set_config()
    """)
    assert b"MemoryError" in result.stderr
    assert result.stdout == b""
