"""Building against a real SDK, for which a copy of the simulator's library stands in."""

import os
import shutil
import subprocess
import sys
from pathlib import Path

import pytest
from rig import SIMULATOR, run_python


def install(sdk_dir):
    """Into the working directory, which comes first on the path of run_python()."""
    pip = [sys.executable, "-m", "pip", "install", "--target", ".", Path(__file__).parents[1]]
    options = ["--no-build-isolation", "--config-settings", f"cmake.define.VZNL_SDK_DIR={sdk_dir}"]
    return subprocess.run(pip + options, capture_output=True, text=True)


def test_the_named_library_is_linked_and_the_simulator_left_out(tmp_path):
    sdk_dir = tmp_path / "the sdk"
    sdk_dir.mkdir()
    library = shutil.copy(SIMULATOR, sdk_dir)
    result = install(sdk_dir)
    assert result.returncode == 0, result.stderr
    assert SIMULATOR.name not in os.listdir()
    assert library.encode() in run_python("print(open('/proc/self/maps').read())").stdout


@pytest.mark.parametrize("sdk_dir", ["nowhere", ""])
def test_a_missing_library_stops_the_build(sdk_dir):
    result = install(sdk_dir)
    assert result.returncode != 0
    assert "The library VzNLDetect is not in VZNL_SDK_DIR" in result.stderr
