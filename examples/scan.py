"""Records one sweep into ./scans, with the settings in ./config.yaml."""

import sys
from pathlib import Path

import Palvemorquin

directory = Path("scans").resolve()
directory.mkdir(exist_ok=True)  # the module does not create it

try:
    if Palvemorquin.init_device() != 0:
        sys.exit("No camera could be opened.")
    path = Palvemorquin.get_pcd_file(str(directory))
    if not path:
        sys.exit("The scan failed.")
finally:
    Palvemorquin.sdk_destory()

print(path)
