"""Round trip of the exporters' files through an independent reader.

Usage: meshio_round_trip.py <octave-cli> <octave module directory>

Random coordinates of every kind (huge, tiny, subnormal, signed zero, integral,
random bit patterns) go to Octave as raw doubles; Octave writes them with
export_wavefront and export_geomfile; meshio reads both files back, parsing
every number correctly rounded, and every coordinate must come back with the
identical bit pattern and every face with the same vertex numbers.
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
FACE_COUNT = 4000


def double_of(pattern):
    return struct.unpack("<d", struct.pack("<Q", pattern))[0]


def random_pattern(rng, exponents):
    sign = rng.getrandbits(1) << 63
    return sign | (rng.choice(exponents) << 52) | rng.getrandbits(52)


def random_coordinate(rng):
    kind = rng.randrange(7)
    if kind == 0:  # huge: the top exponents
        return double_of(random_pattern(rng, [0x7FE, 0x7FD, 0x7C0]))
    if kind == 1:  # tiny normal
        return double_of(random_pattern(rng, [1, 2, 0x010]))
    if kind == 2:  # subnormal
        return double_of((rng.getrandbits(1) << 63) | (rng.getrandbits(52) or 1))
    if kind == 3:
        return rng.choice([0.0, -0.0])
    if kind == 4:
        return float(rng.randrange(-(2**53), 2**53))
    if kind == 5:  # short decimals, which the shortest form writes short
        return round(rng.uniform(-1000, 1000), rng.randrange(1, 6))
    return double_of(random_pattern(rng, range(0x7FF)))  # any finite value


def main():
    octave, module_dir = sys.argv[1], sys.argv[2]
    rng = random.Random(4711)
    vertices = np.array(
        [[random_coordinate(rng) for _ in range(3)] for _ in range(VERTEX_COUNT)]
    )
    vertices[0] = [5e-324, -0.0, -1.7976931348623157e308]
    faces = np.array(
        [rng.sample(range(1, VERTEX_COUNT + 1), 3) for _ in range(FACE_COUNT)],
        dtype=np.float64,
    )

    with tempfile.TemporaryDirectory() as scratch:
        vertex_path = os.path.join(scratch, "vertices.bin")
        face_path = os.path.join(scratch, "faces.bin")
        obj_path = os.path.join(scratch, "mesh.obj")
        off_path = os.path.join(scratch, "mesh.off")
        # Column-major raw doubles, as Octave's fread fills a matrix.
        vertices.T.astype("<f8").tofile(vertex_path)
        faces.T.astype("<f8").tofile(face_path)

        script = (
            f"addpath('{module_dir}');"
            f"fid = fopen('{vertex_path}', 'r'); V = fread(fid, [{VERTEX_COUNT}, 3], 'double', 0, 'ieee-le'); fclose(fid);"
            f"fid = fopen('{face_path}', 'r'); F = fread(fid, [{FACE_COUNT}, 3], 'double', 0, 'ieee-le'); fclose(fid);"
            f"export_wavefront('{obj_path}', V, F);"
            f"export_geomfile('{off_path}', V, F);"
            "exit(0)"
        )
        subprocess.run(
            [octave, "--norc", "--no-history", "--no-window-system", "--eval", script],
            check=True,
        )

        failures = 0
        for path in (obj_path, off_path):
            mesh = meshio.read(path)
            failures += compare(path, mesh, vertices, faces)
    if failures:
        sys.exit(f"{failures} mismatches")
    print("both files read back bit for bit")


def compare(path, mesh, vertices, faces):
    name = os.path.basename(path)
    failures = 0
    read_bits = np.ascontiguousarray(mesh.points, dtype=np.float64).view(np.uint64)
    expected_bits = vertices.view(np.uint64)
    if read_bits.shape != expected_bits.shape:
        print(f"{name}: {read_bits.shape} coordinates read, {expected_bits.shape} written")
        return 1
    for i, c in zip(*np.nonzero(read_bits != expected_bits)):
        failures += 1
        if failures <= 10:
            print(f"{name}: vertex {i} coordinate {c}: wrote {vertices[i, c]!r}, read {mesh.points[i, c]!r}")

    if len(mesh.cells) != 1 or mesh.cells[0].type != "triangle":
        print(f"{name}: expected one block of triangles, read {mesh.cells}")
        return failures + 1
    if not np.array_equal(mesh.cells[0].data, faces.astype(np.int64) - 1):
        print(f"{name}: faces differ")
        failures += 1
    return failures


if __name__ == "__main__":
    main()
