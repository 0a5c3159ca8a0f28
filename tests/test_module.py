"""The module as Python and the loader see it."""

import shutil
import subprocess

import Palvemorquin
import pytest
from rig import MODULE, run_python


def symbols(which):
    listing = subprocess.check_output(["nm", "-D", which, MODULE], text=True)
    return [line.split()[-1] for line in listing.splitlines()]


def test_it_has_four_functions_and_no_doc_text():
    assert Palvemorquin.__doc__ is None
    assert [f.__doc__ for name, f in vars(Palvemorquin).items() if not name.startswith("__")] == [
        "set_config() -> None\n",
        "get_pcd_file(arg0: str) -> str\n",
        "init_device() -> int\n",
        "sdk_destory() -> None\n",
    ]


def test_it_exports_its_entry_alone_and_imports_the_sdk_by_name():
    assert symbols("--defined-only") == ["PyInit_Palvemorquin"]
    assert sum(name.startswith("VzNL_") for name in symbols("--undefined-only")) == 33


def test_the_import_is_silent():
    result = run_python("")
    assert (result.returncode, result.stdout, result.stderr) == (0, b"", b"")


def test_the_import_fails_without_the_sdk_library():
    shutil.copy(MODULE, ".")
    assert b"ImportError: libVzNLDetect.so" in run_python("").stderr


@pytest.mark.parametrize(
    ("name", "args"),
    [
        ("get_pcd_file", ()),
        ("get_pcd_file", (7,)),
        ("get_pcd_file", (None,)),
        ("get_pcd_file", ("\udc80",)),
        ("init_device", (0,)),
    ],
)
def test_wrong_arguments_reach_no_sdk_call(scanner, name, args):
    with pytest.raises(TypeError):
        getattr(Palvemorquin, name)(*args)
    assert scanner.calls == []
