#!/usr/bin/env python3
"""Tests of check_common_subset.py: it reports each Octave-only construct
planted in an m-file, and nothing in code both hosts run.

    check_common_subset_test.py TOOLBOX_DIR
"""

import pathlib
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import check_common_subset  # noqa: E402

CHECKER = pathlib.Path(__file__).resolve().parent / 'check_common_subset.py'
TOOLBOX = None

# Code both hosts run, and what the checker must not take for Octave's.
COMMON = [
    "x = x + y;",
    "ok = a ~= b && ~c;",
    "y = A' * B.' + [a' b'];",
    "z = V * rotation' + offset;",
    "s = [a 'text' b];",
    "c = {'a', 'b'}; d = c{1}(2);",
    "fprintf ('%d # %% !x += 1 \"q\"\\n', k);",
    "s = 'it''s';",
    "f = @(x) (x + 1); g = @(x)(x + 1);",
    "m = [f(1) (2)];",
    "t = s(2).name(3);",
    "hold on; axis equal;",
    "switch k\n  case 'a'\n    x = 1;\n  otherwise\n    x = 2;\nend",
    "x = [1 2 ...  + still a comment\n     3];",
    "%{\nx += 1;\n%}",
    "% rows (x) # \"comment\"\n%!test\n%! assert (rows (x) != 2);",
    "x = s.rows + s.printf;",
    "[~, k] = max (x);",
    "if (exist ('OCTAVE_VERSION', 'builtin'))\n  graphics_toolkit ('gnuplot');\n"
    "  warning ('off', 'x:y', 'local');\n  print (h, f, '-dpngcairo', '-S900,640');\nend",
    "if (~exist ('OCTAVE_VERSION', 'builtin'))\n  print (h, f, '-dpng');\nelse\n"
    "  fflush (stdout);\nend",
    "function f ()\n  if (isOctave ())\n    confirm_recursive_rmdir (false, 'local');\n  end\nend\n"
    "function yes = isOctave ()\n  yes = exist ('OCTAVE_VERSION', 'builtin') ~= 0;\nend",
]

# Octave-only code, and a word the finding must contain.
OCTAVE_ONLY = [
    ("x += 1;", "'+='"),
    ("x -= 1;", "'-='"),
    ("x *= 2;", "'*='"),
    ("x ./= n;", "'./='"),
    ("k++;", "'++'"),
    ("y = x ** 2;", "'**'"),
    ("if (a != b) x = 1; end", "'!='"),
    ("if (!a) x = 1; end", "'!'"),
    ("x = 1;  # note", "'#'"),
    ("#{\nx = 1;\n#}", "'#{'"),
    ('s = "text";', 'double-quoted'),
    ('parts = strsplit (s, "\\n");', 'double-quoted'),
    ("if (a)\n  x = 1;\nendif", "'endif'"),
    ("function f ()\nendfunction", "'endfunction'"),
    ("unwind_protect\n  x = 1;\nunwind_protect_cleanup\n  y = 2;\nend_unwind_protect",
     "'unwind_protect'"),
    ("do\n  x = x + 1;\nuntil (x > 3)", "'do ... until'"),
    ("printf ('%d\\n', 3);", "'printf'"),
    ("n = rows (V);", "'rows'"),
    ("n = columns (V);", "'columns'"),
    ("puts ('x');", "'puts'"),
    ("unlink (file);", "'unlink'"),
    ("graphics_toolkit ('gnuplot');", "'graphics_toolkit'"),
    ("n = size (x)(1);", 'indexing the result'),
    ("n = size (x) (1);", 'indexing the result'),
    ("v = [1 2 3](2);", 'indexing the result'),
    ("v = f(x){1};", 'indexing the result'),
    ("warning ('off', 'x:y', 'local');", "'local'"),
    ("print (h, f, '-dpngcairo');", "'-dpngcairo'"),
    ("print (h, f, '-dpng', '-S900,640');", "'-S900,640'"),
    # Guards: only the branch that runs in Octave alone may use its functions.
    ("if (exist ('OCTAVE_VERSION', 'builtin'))\n  x = 1;\nelse\n  fflush (stdout);\nend",
     "'fflush'"),
    ("if (~exist ('OCTAVE_VERSION', 'builtin'))\n  fflush (stdout);\nend", "'fflush'"),
    ("if (exist ('OCTAVE_VERSION', 'builtin'))\n  x = 1;\nend\nfflush (stdout);", "'fflush'"),
    ("if (isOctave ())\n  unlink (f);\nend", "'unlink'"),  # no such function in the file
    # Syntax is never guarded: MATLAB parses the whole file.
    ("if (exist ('OCTAVE_VERSION', 'builtin'))\n  x += 1;\nend", "'+='"),
]


def findingsIn(code):
    with tempfile.TemporaryDirectory() as folder:
        path = pathlib.Path(folder) / 'sample.m'
        path.write_text(code + '\n')
        return check_common_subset.check(path)


class CommonSubsetTest(unittest.TestCase):
    def test_code_both_hosts_run_is_not_reported(self):
        for code in COMMON:
            with self.subTest(code=code):
                self.assertEqual(findingsIn(code), [])

    def test_each_octave_only_construct_is_reported_on_its_line(self):
        for code, word in OCTAVE_ONLY:
            with self.subTest(code=code):
                findings = findingsIn('x = 0;\n' + code)
                self.assertTrue(any(word in message for _, message in findings), findings)
                self.assertTrue(all(line >= 2 for line, _ in findings), findings)

    def test_a_fault_planted_in_a_copy_of_the_toolbox_fails_the_run(self):
        # The command line as CTest runs it, on a copy of the toolbox with one
        # local function holding '+=' appended to the demo: status 1, and that
        # line reported besides whatever the toolbox itself gives.
        run = lambda folder: subprocess.run([sys.executable, str(CHECKER), '.'], cwd=folder,
                                            capture_output=True, text=True)
        with tempfile.TemporaryDirectory() as folder:
            for source in pathlib.Path(TOOLBOX).glob('*.m'):
                (pathlib.Path(folder) / source.name).write_text(source.read_text())
            before = run(folder)
            demo = pathlib.Path(folder) / 'meshprops_demo.m'
            text = demo.read_text()
            plantedLine = text.count('\n') + 3
            demo.write_text(text + '\nfunction planted ()\n  shown += 1;\nend\n')
            after = run(folder)
        self.assertEqual(after.returncode, 1)
        self.assertEqual(after.stdout.splitlines(),
                         before.stdout.splitlines()
                         + ["meshprops_demo.m:%d: '+=': Octave's; write x = x + y" % plantedLine])


if __name__ == '__main__':
    TOOLBOX = sys.argv.pop(1)
    unittest.main()
