#!/usr/bin/env python3
"""Finds what, in m-files, one of MATLAB and Octave does not accept.

    check_common_subset.py PATH...

Each PATH is an m-file or a folder whose *.m files are checked. Prints one
line "file:line: what" per finding and exits with status 1 if there are any.

Comments, Octave's %! test blocks among them, are not checked: MATLAB never
runs them. Everything else must parse in both hosts, so syntax only Octave
has is reported wherever it stands: '#', double-quoted strings, '!' and '!=',
'+=' and its kin, '++' and '--', '**', Octave's own block ends
(endif, end_unwind_protect, ...), and indexing a call's or a bracket's
result, as in size (x)(1).

Functions, variables and options only Octave has are reported unless they
stand in a branch that runs only in Octave: the then-branch of an if whose
condition is exist ('OCTAVE_VERSION', 'builtin'), or a call of a function of
the same file that returns just that, or the else-branch when that condition
is negated.
"""

import pathlib
import re
import sys

OCTAVE_BLOCK_ENDS = {
    'endfunction', 'endif', 'endwhile', 'endfor', 'endparfor', 'endswitch',
    'end_try_catch', 'end_unwind_protect', 'endclassdef', 'endmethods',
    'endproperties', 'endevents', 'endenumeration',
}
OCTAVE_KEYWORDS = {'unwind_protect', 'unwind_protect_cleanup', 'until'}
BLOCK_STARTS = {
    'if', 'for', 'parfor', 'while', 'switch', 'try', 'function',
    'unwind_protect', 'classdef', 'methods', 'properties', 'events',
    'enumeration', 'spmd',
}
KEYWORDS = BLOCK_STARTS | OCTAVE_BLOCK_ENDS | OCTAVE_KEYWORDS | {
    'end', 'else', 'elseif', 'case', 'otherwise', 'catch', 'return', 'break',
    'continue', 'global', 'persistent', 'do',
}

# Functions and variables that Octave has and MATLAB has not. A name here is
# reported even where it is a variable's, so that no code leans on it.
OCTAVE_ONLY_NAMES = {
    'printf', 'puts', 'fputs', 'fdisp', 'rows', 'columns', 'unlink',
    'confirm_recursive_rmdir', 'graphics_toolkit', 'available_graphics_toolkits',
    'print_usage', 'nthargout', 'isargout', 'postpad', 'prepad', 'sumsq',
    'fflush', 'stdout', 'stderr', 'argv', 'program_name', 'program_invocation_name',
    'merge', 'ifelse', 'lookup', 'index', 'rindex', 'ostrsplit', 'substr',
    'isdigit', 'toascii', 'do_string_escapes', 'undo_string_escapes',
    'is_function_handle', 'issquare', 'vech', 'putenv', 'unsetenv',
    'tilde_expand', 'canonicalize_file_name', 'make_absolute_filename',
    'is_absolute_filename', 'file_in_loadpath', 'file_in_path', 'dir_in_loadpath',
    'octave_config_info', 'OCTAVE_HOME', 'OCTAVE_VERSION', 'page_screen_output',
    'pkg', 'mkoctfile', 'yes_or_no', 'kbhit', 'usleep', 'getpid', 'nproc',
    'print_empty_dimensions', 'split_long_rows', 'output_precision',
    'fixed_point_format', 'isguirunning', 'have_window_system',
    'is_valid_file_id', 'freport', 'popen', 'pclose', 'popen2', 'fork',
    'waitpid', 'dup2', 'symlink', 'readlink', 'lstat',
}

# Options that Octave's functions take and MATLAB's refuse: print's cairo
# devices and -S size, and warning's 'local' state.
OCTAVE_ONLY_PRINT_OPTION = re.compile(
    r"^(-d(png|pdf|eps|ps)cairo|-d(eps|ps|pdf)?latex(standalone)?|-dtikz|-S\d+,\d+)$")

TWO_CHAR_OPERATORS = {
    '==', '~=', '!=', '<=', '>=', '&&', '||', '.*', './', '.\\', '.^', ".'",
    '++', '--', '+=', '-=', '*=', '/=', '^=', '|=', '&=', '**',
}
THREE_CHAR_OPERATORS = {'.*=', './=', '.^=', '.**', '...'}
IDENTIFIER = re.compile(r'[A-Za-z_]\w*')
NUMBER = re.compile(r'(\d+\.?\d*|\.\d+)([eEdD][+-]?\d+)?[ij]?')


class Token:
    def __init__(self, kind, text, line, spaced):
        self.kind = kind        # ident number string dqstring op open close sep
        self.text = text
        self.line = line
        self.spaced = spaced    # whitespace before it on its line
        self.closes_anonymous_parameters = False
        self.context_after = None  # for closers: the bracket still open around it


def tokenize(text, report):
    """The tokens of the code outside comments, with ';' ',' and the ends of
    lines outside brackets as 'sep' tokens."""
    tokens = []
    stack = []              # open brackets: '(' '[' '{' or '@(' for parameters
    statement_start = 0     # index in tokens of the statement's first token
    block_comment = 0
    for number, line in enumerate(text.splitlines(), 1):
        stripped = line.strip()
        if stripped in ('%{', '#{'):
            if stripped == '#{':
                report(number, "'#{' block comment: Octave's; use '%{'")
            block_comment += 1
            continue
        if block_comment:
            if stripped in ('%}', '#}'):
                block_comment -= 1
            continue
        pos = 0
        spaced = True           # a line's start separates as a space does
        continued = False

        def emit(kind, text_):
            tokens.append(Token(kind, text_, number, spaced))

        while pos < len(line):
            ch = line[pos]
            if ch in ' \t':
                spaced = True
                pos += 1
                continue
            if ch == '%':
                break
            if ch == '#':
                report(number, "'#': Octave's comment character; use '%'")
                break
            if line.startswith('...', pos):
                continued = True
                break
            previous = tokens[-1] if len(tokens) > statement_start else None
            if ch == "'" and isTranspose(previous, spaced, stack, len(tokens) - 1 == statement_start):
                emit('op', "'")
                pos += 1
            elif ch == "'" or ch == '"':
                end = stringEnd(line, pos, ch)
                if end < 0:
                    report(number, 'unterminated string')
                    break
                if ch == '"':
                    report(number, 'double-quoted string: Octave\'s character array but MATLAB\'s '
                           "string object; use single quotes, and sprintf for escapes")
                emit('string' if ch == "'" else 'dqstring', line[pos + 1:end])
                pos = end + 1
            elif IDENTIFIER.match(line, pos):
                word = IDENTIFIER.match(line, pos).group()
                emit('ident', word)
                pos += len(word)
            elif NUMBER.match(line, pos):
                value = NUMBER.match(line, pos).group()
                emit('number', value)
                pos += len(value)
            elif ch in '([{':
                anonymous = ch == '(' and bool(tokens) and tokens[-1].text == '@'
                stack.append('@(' if anonymous else ch)
                emit('open', ch)
                pos += 1
            elif ch in ')]}':
                opened = stack.pop() if stack else None
                emit('close', ch)
                tokens[-1].closes_anonymous_parameters = opened == '@('
                tokens[-1].context_after = stack[-1] if stack else None
                pos += 1
            elif ch in ',;' and not stack:
                emit('sep', ch)
                statement_start = len(tokens)
                pos += 1
            else:
                for size, operators in ((3, THREE_CHAR_OPERATORS), (2, TWO_CHAR_OPERATORS)):
                    if line[pos:pos + size] in operators:
                        emit('op', line[pos:pos + size])
                        pos += size
                        break
                else:
                    emit('op', ch)
                    pos += 1
            spaced = False
        if not continued and not stack:
            tokens.append(Token('sep', '\n', number, False))
            statement_start = len(tokens)
    return tokens


def isTranspose(previous, spaced, stack, previousStartsStatement):
    """Whether a quote after `previous` is the transpose operator rather than
    the start of a string: right after a value, or after a value and a space
    outside brackets unless that value is a command word (hold 'on')."""
    if previous is None:
        return False
    value = (previous.kind in ('number', 'close') or previous.text in ("'", ".'")
             or (previous.kind == 'ident' and previous.text not in KEYWORDS))
    if not spaced:
        return value
    if stack and stack[-1] in '[{':
        return False
    return value and not (previous.kind == 'ident' and previousStartsStatement)


def stringEnd(line, start, quote):
    pos = start + 1
    while pos < len(line):
        if line[pos] == '\\' and quote == '"':
            pos += 2
            continue
        if line[pos] == quote:
            if line[pos + 1:pos + 2] == quote:
                pos += 2
                continue
            return pos
        pos += 1
    return -1


def statements(tokens):
    current = []
    for token in tokens:
        if token.kind == 'sep':
            if current:
                yield current
            current = []
        else:
            current.append(token)
    if current:
        yield current


def sourceText(tokens):
    return ' '.join("'" + t.text.replace("'", "''") + "'" if t.kind == 'string' else t.text
                    for t in tokens)


HOST_TEST = r"exist \( 'OCTAVE_VERSION' , 'builtin' \)"


def hostTestFunctions(allStatements):
    """Names of the file's functions whose whole body is out = exist
    ('OCTAVE_VERSION', 'builtin'), perhaps compared ~= 0."""
    names = set()
    for i, statement in enumerate(allStatements[:-1]):
        header = re.fullmatch(r'function (\w+) = (\w+)( \( \))?', sourceText(statement))
        if not header:
            continue
        body = sourceText(allStatements[i + 1])
        following = allStatements[i + 2][0].text if i + 2 < len(allStatements) else 'end'
        if (re.fullmatch(re.escape(header.group(1)) + ' = ' + HOST_TEST + r'( ~= 0)?', body)
                and following in ('end', 'function')):
            names.add(header.group(2))
    return names


def octaveBranch(condition, hostTests):
    """'then' or 'else' for a condition that tests for Octave, else None."""
    text = sourceText(condition)
    pattern = HOST_TEST
    if hostTests:
        pattern += '|(' + '|'.join(map(re.escape, sorted(hostTests))) + r')\b( \( \))?'
    match = re.search(pattern, text)
    if not match:
        return None
    negated = (re.search(r'~( \()*\s*$', text[:match.start()])
               or re.match(r'( \))* == 0', text[match.end():]))
    return 'else' if negated else 'then'


class Block:
    def __init__(self, kind, octaveBranch=None):
        self.kind = kind
        self.octaveBranch = octaveBranch
        self.inOctaveOnly = octaveBranch == 'then'


def check(path):
    findings = []

    def report(line, message):
        if (line, message) not in findings:
            findings.append((line, message))

    tokens = tokenize(pathlib.Path(path).read_text(), report)
    allStatements = list(statements(tokens))
    hostTests = hostTestFunctions(allStatements)
    blocks = []
    for statement in allStatements:
        first = statement[0]
        if first.kind == 'ident':
            if first.text == 'if':
                blocks.append(Block('if', octaveBranch(statement[1:], hostTests)))
            elif first.text == 'elseif' and blocks:
                blocks[-1].inOctaveOnly = octaveBranch(statement[1:], hostTests) == 'then'
            elif first.text == 'else' and blocks:
                blocks[-1].inOctaveOnly = blocks[-1].octaveBranch == 'else'
            elif first.text in BLOCK_STARTS:
                blocks.append(Block(first.text))
            elif (first.text == 'end' or first.text in OCTAVE_BLOCK_ENDS) and blocks:
                blocks.pop()
            if first.text == 'do' and len(statement) == 1:
                report(first.line, "'do ... until': Octave's; use a while loop")
        checkStatement(statement, any(b.inOctaveOnly for b in blocks), report)
    return findings


def checkStatement(statement, octaveOnly, report):
    for i, token in enumerate(statement):
        following = statement[i + 1] if i + 1 < len(statement) else None
        previous = statement[i - 1] if i > 0 else None
        if token.kind == 'op':
            if token.text in ('!', '!='):
                report(token.line, "'%s': Octave's; use '~' or '~='" % token.text)
            elif token.text in ('+=', '-=', '*=', '/=', '^=', '|=', '&=', '.*=', './=', '.^='):
                report(token.line, "'%s': Octave's; write x = x %s y" % (token.text, token.text[:-1]))
            elif token.text in ('++', '--'):
                report(token.line, "'%s': Octave's; write x = x %s 1" % (token.text, token.text[0]))
            elif token.text in ('**', '.**'):
                report(token.line, "'%s': Octave's power; use '%s'" % (token.text, token.text.replace('**', '^')))
        elif token.kind == 'ident' and not (previous and previous.text == '.'):
            if token.text in OCTAVE_BLOCK_ENDS:
                report(token.line, "'%s': Octave's; use 'end'" % token.text)
            elif token.text in OCTAVE_KEYWORDS:
                report(token.line, "'%s': Octave's" % token.text)
            elif token.text in OCTAVE_ONLY_NAMES and not octaveOnly:
                report(token.line, "'%s': Octave's only; use another, or test for Octave first"
                       % token.text)
        elif token.kind == 'string' and not octaveOnly:
            if OCTAVE_ONLY_PRINT_OPTION.match(token.text):
                report(token.line, "'%s': an option only Octave's print takes; test for Octave first"
                       % token.text)
            elif token.text == 'local' and statement[0].text == 'warning':
                report(token.line, "warning (..., 'local'): Octave's; test for Octave first")
        elif (token.kind == 'close' and token.text in ')]' and following is not None
              and following.kind == 'open' and following.text in '({'
              and not token.closes_anonymous_parameters
              and (not following.spaced or token.context_after not in ('[', '{'))):
            report(token.line, "indexing the result of '%s': Octave's; "
                   "assign it to a variable first" % {')': '(...)', ']': '[...]'}[token.text])


def mFiles(paths):
    for path in map(pathlib.Path, paths):
        if path.is_dir():
            yield from sorted(path.glob('*.m'))
        else:
            yield path


def main(paths):
    if not paths:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    count = 0
    for path in mFiles(paths):
        for line, message in check(path):
            print('%s:%d: %s' % (path, line, message))
            count += 1
    return 1 if count else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
