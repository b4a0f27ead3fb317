#!/usr/bin/env python3
"""Prints each speed target of the toolbox, its measured ratio and whether it holds.

Reads the JSON that the benchmark executables wrote (Google Benchmark's
--benchmark_out format) and the Octave timing file. Every target is a ratio of
two measurements from the same run, since absolute times on a shared machine
mean little.
"""
import json
import sys
from pathlib import Path


def load_benchmarks(paths):
    """Real time in seconds of every benchmark run, by name."""
    times = {}
    unit = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    for path in paths:
        text = Path(path).read_text()
        if not text.strip():
            continue  # an executable none of whose benchmarks the filter chose
        for run in json.loads(text)["benchmarks"]:
            if run.get("run_type", "iteration") != "iteration":
                continue
            times[run["name"]] = run["real_time"] * unit[run["time_unit"]]
    return times


def speedup(times, fast, slow):
    """How many times faster `fast` ran than `slow` (slow time / fast time)."""
    if fast not in times or slow not in times:
        return None
    return times[slow] / times[fast]


def main():
    bench_dir = Path(sys.argv[1])
    times = load_benchmarks(sorted(bench_dir.glob("*.json")))
    octave_file = bench_dir / "octave_call.txt"
    octave = json.loads(octave_file.read_text()) if octave_file.exists() else None
    import_file = bench_dir / "octave_import.txt"
    octave_import = json.loads(import_file.read_text()) if import_file.exists() else None

    rows = []  # (target, measured text, holds)

    def ratio_target(description, fast, slow, at_least):
        value = speedup(times, fast, slow)
        if value is None:
            rows.append((description, "not measured", None))
        else:
            rows.append((description, f"{value:.2f}x", value >= at_least))

    for n in (1000000, 10000000):
        ratio_target(f"mass_properties >= 2.2x the scalar -O2 path, n = {n:.0e}",
                     f"BM_MassProperties/n:{n}/shuffled:0",
                     f"BM_MassPropertiesReference/n:{n}/shuffled:0", 2.2)

    if octave is not None:
        kernel = times.get("BM_MassProperties/n:1000000/shuffled:0")
        call = octave["octave_call_seconds"]
        if kernel is not None:
            overhead = call / kernel - 1.0
            rows.append(("Octave call adds <= 10% to the kernel, n = 1e6",
                         f"{overhead * 100:+.1f}%", overhead <= 0.10))
        rows.append(("mass_properties against vectorised m-code, n = 1e6 (no target)",
                     f"{octave['mcode_seconds'] / call:.1f}x faster", None))

    for V in (100000, 1000000):
        ratio_target(f"Jacobian pass >= 0.7x the division floor, V = {V:.0e}",
                     f"BM_JacobianPass/V:{V}/shuffled:0", f"BM_DivisionFloor/V:{V}", 0.7)
    natural = times.get("BM_JacobianPass/V:1000000/shuffled:0")
    shuffled = times.get("BM_JacobianPass/V:1000000/shuffled:1")
    if natural is None or shuffled is None:
        rows.append(("Jacobian pass shuffled <= 2x natural order, V = 1e6", "not measured", None))
    else:
        rows.append(("Jacobian pass shuffled <= 2x natural order, V = 1e6",
                     f"{shuffled / natural:.2f}x", shuffled / natural <= 2.0))
    additions = times.get("BM_BlockAdditions/V:1000000/shuffled:1")
    if natural is not None and additions is not None:
        rows.append(("Jacobian block additions alone, shuffled, over the natural-order pass, V = 1e6 "
                     "(the least the ratio above can be here)", f"{additions / natural:.2f}x", None))
    value = speedup(times, "BM_JacobianPass/V:1000000/shuffled:0",
                    "BM_JacobianPassReference/V:1000000/shuffled:0")
    if value is not None:
        rows.append(("Jacobian pass against its scalar -O2 reference, V = 1e6 (no target)",
                     f"{value:.2f}x", None))
    # The conversion works in place and is timed by hand, from a fresh copy.
    for operation, plain, suffix in (("clear", "BM_PlainWrite", ""),
                                     ("normalise", "BM_PlainReadWriteInPlace", "/manual_time"),
                                     ("project", "BM_PlainReadThenWrite", "")):
        value = speedup(times, f"BM_Jacobian{operation.capitalize()}/V:1000000{suffix}",
                        f"{plain}/V:1000000{suffix}")
        if value is not None:
            rows.append((f"Jacobian {operation} against plain traffic of its bytes, V = 1e6 (no target)",
                         f"{value:.2f}x", None))

    for module, writer, stream in (("export_wavefront", "BM_WriteOBJ", "BM_StreamOBJ17"),
                                   ("export_geomfile", "BM_WriteOFF", "BM_StreamOFF17")):
        ratio_target(f"{module} writer >= 10x the 17-digit stream writer, V = 1e6",
                     f"{writer}/1000000", f"{stream}/1000000", 10.0)
        raw = speedup(times, "BM_RawWrite/1000000", f"{writer}/1000000")
        if raw is not None:
            rows.append((f"{module} writer's time over a raw write of the OBJ file's bytes, V = 1e6 "
                         "(no target)", f"{raw:.2f}x", None))

    for module, reader, stream, writer in (("import_wavefront", "BM_ReadOBJ", "BM_StreamReadOBJ", "BM_WriteBesideReadOBJ"),
                                           ("import_geomfile", "BM_ReadOFF", "BM_StreamReadOFF", "BM_WriteBesideReadOFF")):
        ratio_target(f"{module} reader >= 3x the ifstream >> double reader, V = 1e6",
                     f"{reader}/1000000", f"{stream}/1000000", 3.0)
        ratio_target(f"{module} reader no slower than the exporter's writer on the same mesh, V = 1e6",
                     f"{reader}/1000000", f"{writer}/1000000", 1.0)
    if octave_import is not None:
        for module, mcode, exporter in (("import_wavefront", "mcode_obj_seconds", "export_wavefront"),
                                        ("import_geomfile", "mcode_off_seconds", "export_geomfile")):
            call = octave_import[f"{module}_seconds"]
            value = octave_import[mcode] / call
            rows.append((f"{module} call >= 20x a fgetl/sscanf m-code reader, V = 1e6", f"{value:.0f}x", value >= 20))
            write = octave_import[f"{exporter}_seconds"]
            rows.append((f"{module} call against the {exporter} call, V = 1e6 (no target; "
                         "includes the new matrices' first touch)", f"{write / call:.2f}x", None))

    width = max(len(r[0]) for r in rows)
    print(f"{'target':<{width}}  {'measured':>16}  holds")
    for description, measured, holds in rows:
        verdict = "-" if holds is None else ("yes" if holds else "NO")
        print(f"{description:<{width}}  {measured:>16}  {verdict}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
