#!/usr/bin/env python3
"""Prints each speed target of the toolbox, its measured ratio and whether it holds.

Reads the JSON that the benchmark executables wrote (Google Benchmark's
--benchmark_out format) and the Octave timing file. Every target is a ratio of
two measurements from the same run, since absolute times on a shared machine
mean little.
"""
import json
import statistics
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


def load_exporter_runs(path):
    """The export benchmark's runs: median real time in seconds over the repetitions, and the
    label (folder and filesystem) of each, by name; and the run's context."""
    path = Path(path)
    if not path.exists() or not path.read_text().strip():
        return {}, {}, {}
    data = json.loads(path.read_text())
    unit = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    repetitions, labels = {}, {}
    for run in data["benchmarks"]:
        if run.get("run_type", "iteration") != "iteration" or run.get("error_occurred"):
            continue
        name = run.get("run_name", run["name"])
        repetitions.setdefault(name, []).append(run["real_time"] * unit[run["time_unit"]])
        labels[name] = run.get("label", "")
    return {name: statistics.median(values) for name, values in repetitions.items()}, labels, data.get("context", {})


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
        if "indexed_call_seconds" in octave:
            indexed = octave["gather_and_call_seconds"] / octave["indexed_call_seconds"]
            rows.append(("mass_properties(V, F) >= 4x the corner gather plus mass_properties(P0, P1, P2), "
                         "n = 1e6, in Octave", f"{indexed:.2f}x", indexed >= 4.0))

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

    # The exporters at V = 1e6, F = 2e6 on the disk's filesystem and on a tmpfs, each ratio from
    # the medians of the repetitions of one run (tools/bench.sh interleaves them); under a target
    # that is missed, what the time went to: the conversion alone (into /dev/null) and a raw
    # write of the same bytes.
    export_times, export_labels, export_context = load_exporter_runs(bench_dir / "mesh_export_bench.json")
    notes, reasons = [], []
    for module, fmt in (("export_wavefront", "OBJ"), ("export_geomfile", "OFF")):
        writer, stream, raw = f"BM_Write{fmt}", f"BM_Stream{fmt}17", f"BM_RawWrite{fmt}Bytes"
        for place in ("disk", "tmpfs"):
            def time(benchmark, where=place):
                return export_times.get(f"{benchmark}/{where}/1000000")
            targets = [(f"{module} writer >= 12x the 17-digit stream writer, V = 1e6, F = 2e6, {place}",
                        stream, 12.0)]
            if place == "disk":
                targets.append((f"{module} writer >= 0.3x a raw write of the same bytes, V = 1e6, {place}",
                                raw, 0.3))
            else:
                targets.append((f"{module} writer against a raw write of the same bytes, V = 1e6, {place} "
                                "(no target)", raw, None))
            for description, reference, at_least in targets:
                if time(writer) is None or time(reference) is None:
                    rows.append((description, "not measured", None))
                    continue
                value = time(reference) / time(writer)
                holds = None if at_least is None else value >= at_least
                rows.append((description, f"{value:.2f}x", holds))
                conversion = time(writer, "null")
                if holds is False and conversion is not None and time(raw) is not None:
                    allowed = time(reference) / at_least
                    reasons.append(f"{description}: missed. Of the {allowed * 1e3:.1f} ms it allows the writer "
                                   f"({time(writer) * 1e3:.1f} ms), a raw write of the same bytes takes "
                                   f"{time(raw) * 1e3:.1f} ms and the conversion alone (into /dev/null) "
                                   f"{conversion * 1e3:.1f} ms.")
    for place in ("disk", "tmpfs", "null"):
        label = export_labels.get(f"BM_WriteOBJ/{place}/1000000")
        if label:
            notes.append(f"exporters' {place}: {label}")

    if "vector width" in export_context:
        print(f"vector width: {export_context['vector width']}")
    for note in notes:
        print(note)
    width = max(len(r[0]) for r in rows)
    print(f"{'target':<{width}}  {'measured':>16}  holds")
    for description, measured, holds in rows:
        verdict = "-" if holds is None else ("yes" if holds else "NO")
        print(f"{description:<{width}}  {measured:>16}  {verdict}")
    for reason in reasons:
        print(reason)
    return 0


if __name__ == "__main__":
    sys.exit(main())
