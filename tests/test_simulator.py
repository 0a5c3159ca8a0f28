"""What a user of the simulated scanner gets."""

from pathlib import Path

import numpy as np
import Palvemorquin
import pytest
from pypcd4 import PointCloud
from rig import CONFIG, SIMULATOR, Settings, run_python


def scan():
    assert Palvemorquin.init_device() == 0
    return Path(Palvemorquin.get_pcd_file("."))


def test_a_scan_shows_a_box_and_a_ball_on_a_floor(scanner):
    CONFIG.unlink()
    path = scan()
    assert path.read_bytes().startswith(b"# SIMULATED")
    cloud = PointCloud.from_path(path)
    assert cloud.metadata.version == "0.7"
    assert cloud.points >= 10_000

    points, colours = cloud.numpy(("x", "y", "z")), cloud.pc_data["rgb"].view(np.uint32)
    box, floor, ball = (points[colours == colour] for colour in np.unique(colours))
    assert floor[:, 2] == pytest.approx(1000, abs=0.01)
    assert np.linalg.norm(ball - (250, 0, 880), axis=1) == pytest.approx(120, abs=0.01)
    assert box.min(axis=0) == pytest.approx((-350, -150, 800), abs=10)
    assert box.max(axis=0)[:2] == pytest.approx((-100, 150), abs=10)


@pytest.mark.parametrize(("start", "end"), [(20, 30), (30, 20), (40, 40)])
def test_a_sweep_runs_from_the_start_angle_to_the_end_angle(scanner, start, end):
    Settings(angles=(start, end)).write()
    x, z = PointCloud.from_path(scan()).numpy(("x", "z")).T
    lines = np.linspace(start, end, 2 * abs(end - start) + 1)
    assert np.degrees(np.arctan2(x, z)) + 37 == pytest.approx(lines.repeat(128), abs=0.01)


def test_it_says_once_that_it_is_simulated():
    result = run_python("""
        for _ in range(2):
            Palvemorquin.init_device()
            Palvemorquin.sdk_destory()
    """)
    assert result.stderr.count(b"SIMULATED") == 1


def test_it_survives_any_order_of_calls_and_an_exit_in_mid_sweep():
    result = run_python(f"""
        import ctypes, random
        sdk = ctypes.CDLL({str(SIMULATOR)!r})
        device, file, buffer = 0xCA3E7A, 1, ctypes.create_string_buffer(492)
        calls = [
            (sdk.VzNL_Init, buffer),
            (sdk.VzNL_OpenDevice, buffer, buffer, buffer),
            (sdk.VzNL_StartAutoDetectEx, device, 3, 0, None, None),
            (sdk.VzNL_EndDetectLaser, device),
            (sdk.VzNL_CloseDevice, device),
            (sdk.VzNL_Destroy,),
            (sdk.VzNL_CreateLaserFile, 3),
            (sdk.VzNL_OpenLaserFile, file, b"file.pcd", 2, 3),
            (sdk.VzNL_CloseLaserFile, file),
        ]
        for function, *args in random.Random(0).choices(calls, k=2000) + calls[:3]:
            function(*args)
    """)
    assert result.returncode == 0, result.stderr
