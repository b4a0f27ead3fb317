"""Files of an independent writer read by the importers.

Usage: meshio_import.py <octave-cli> <octave module directory>

meshio writes a random mesh as OBJ (triangles and quads) and OFF
(triangles), its coordinates of every kind (huge, tiny, subnormal, signed
zero, integral, infinite, NaN, random bit patterns) in Python's shortest
round-trip form; import_wavefront and import_geomfile read the files in
Octave, which hands the matrices back as raw doubles. Every coordinate must
come back with the identical bit pattern (a NaN as a NaN: the text keeps no
sign for it), and every face with the same vertex numbers, padded with NaN.
"""

import os
import random
import struct
import subprocess
import sys
import tempfile

import meshio
import numpy as np

VERTEX_COUNT = 3000
TRIANGLE_COUNT = 3000
QUAD_COUNT = 1000


def double_of(pattern):
    return struct.unpack("<d", struct.pack("<Q", pattern))[0]


def random_coordinate(rng):
    kind = rng.randrange(8)
    if kind == 0:  # huge
        return double_of((rng.getrandbits(1) << 63) | (rng.choice([0x7FE, 0x7C0]) << 52) | rng.getrandbits(52))
    if kind == 1:  # subnormal
        return double_of((rng.getrandbits(1) << 63) | (rng.getrandbits(52) or 1))
    if kind == 2:
        return rng.choice([0.0, -0.0, float("inf"), float("-inf"), float("nan")])
    if kind == 3:
        return float(rng.randrange(-(2**53), 2**53))
    if kind == 4:
        return round(rng.uniform(-1000, 1000), rng.randrange(1, 6))
    pattern = rng.getrandbits(64)
    value = double_of(pattern)
    return value if value == value else float("nan")  # any finite value, or NaN


def read_in_octave(octave, module_dir, reader, path, scratch):
    vertex_path = os.path.join(scratch, "V.bin")
    face_path = os.path.join(scratch, "F.bin")
    script = (
        f"addpath('{module_dir}');"
        f"[V, F] = {reader}('{path}');"
        f"fid = fopen('{vertex_path}', 'w'); fwrite(fid, V, 'double', 0, 'ieee-le'); fclose(fid);"
        f"fid = fopen('{face_path}', 'w'); fwrite(fid, F, 'double', 0, 'ieee-le'); fclose(fid);"
        f"disp(size(F, 2));"
        "exit(0)"
    )
    run = subprocess.run(
        [octave, "--norc", "--no-history", "--no-window-system", "--eval", script],
        check=True,
        capture_output=True,
        text=True,
    )
    columns = int(run.stdout.split()[-1])
    V = np.fromfile(vertex_path, dtype="<f8").reshape(3, -1).T
    F = np.fromfile(face_path, dtype="<f8").reshape(columns, -1).T
    return V, F


def compare(name, V, F, points, faces):
    failures = 0
    if V.shape != points.shape:
        print(f"{name}: {V.shape} coordinates read, {points.shape} written")
        return 1
    both_nan = np.isnan(V) & np.isnan(points)
    differ = (V.view(np.uint64) != points.view(np.uint64)) & ~both_nan
    for i, c in zip(*np.nonzero(differ)):
        failures += 1
        if failures <= 10:
            print(f"{name}: vertex {i} coordinate {c}: wrote {points[i, c]!r}, read {V[i, c]!r}")
    if F.shape != faces.shape or not np.array_equal(np.isnan(F), np.isnan(faces)) or not np.array_equal(
        np.nan_to_num(F), np.nan_to_num(faces)
    ):
        print(f"{name}: faces differ: read {F.shape}, wrote {faces.shape}")
        failures += 1
    return failures


def main():
    octave, module_dir = sys.argv[1], sys.argv[2]
    rng = random.Random(1618)
    points = np.array([[random_coordinate(rng) for _ in range(3)] for _ in range(VERTEX_COUNT)])
    triangles = np.array([rng.sample(range(VERTEX_COUNT), 3) for _ in range(TRIANGLE_COUNT)])
    quads = np.array([rng.sample(range(VERTEX_COUNT), 4) for _ in range(QUAD_COUNT)])

    failures = 0
    with tempfile.TemporaryDirectory() as scratch:
        obj_path = os.path.join(scratch, "mesh.obj")
        off_path = os.path.join(scratch, "mesh.off")
        meshio.write(obj_path, meshio.Mesh(points, [("triangle", triangles), ("quad", quads)]))
        meshio.write(off_path, meshio.Mesh(points, [("triangle", triangles)]))

        # The OBJ faces as F holds them: the triangles, then the quads, in
        # one-based numbers, the triangles' fourth column NaN.
        padded = np.column_stack([triangles + 1.0, np.full(TRIANGLE_COUNT, np.nan)])
        obj_faces = np.vstack([padded, quads + 1.0])
        V, F = read_in_octave(octave, module_dir, "import_wavefront", obj_path, scratch)
        failures += compare("mesh.obj", V, F, points, obj_faces)
        V, F = read_in_octave(octave, module_dir, "import_geomfile", off_path, scratch)
        failures += compare("mesh.off", V, F, points, triangles + 1.0)
    if failures:
        sys.exit(f"{failures} mismatches")
    print("both meshio files read back bit for bit")


if __name__ == "__main__":
    main()
