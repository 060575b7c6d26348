"""Runs the commands the README shows, as it shows them, and fails naming a command no test runs.

    readme-commands.py README BUILD runs      the build/daraduvov lines, build/ standing for BUILD
    readme-commands.py README BUILD others    every other command, each as below

A command is an indented code line or an inline code span that names an executable file of the
repository, or whose program (after `cd DIR &&` and VAR=value words) is a build folder's program
(build/NAME) or ctest; VAR=value words before the program are left to its way of running,
which sets what the run needs. `others` fails naming each command it has no way to run, so that a command
added to the README comes with its run here. The ways:
  - build/daraduvov ARGS: in a fresh home (the `runs` test);
  - ctest ARGS: in a scratch folder that stands for BUILD (it takes BUILD's tests, and keeps its
    own Testing/ so that the run around this one keeps its logs), after a run in which
    test_framework_util failed;
  - scripts/run ARGS: on a virtual X server over BUILD, stopped after ten frames;
  - scripts/screen-tour ARGS: over BUILD, one short segment of the tour ([OUTDIR] a scratch folder);
  - scripts/setup, scripts/layers: as shown;
  - scripts/test and .ci/run, without arguments: what CI runs (.ci/run must run scripts/test);
    scripts/release-syntax, without arguments: a step of scripts/test (which must run it).
"""
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD_PROGRAM = re.compile(r"^build[\w-]*/[\w.-]+$")
# The binary whose failure the ctest commands start from: cheap, and one the README names.
FAILED_BEFORE = "test_framework_util"
TOUR_SEGMENT = "damaged-save.txt"


def shown_commands(readme):
    """The README's code lines and inline code spans, in order, each as the words a shell reads."""
    lines = open(readme, encoding="utf-8").read().split("\n")
    code, prose = [], []
    previous_blank = True
    in_block = False
    for line in lines:
        if line.startswith("    ") and (in_block or previous_blank) and line.strip():
            in_block = True
            code.append(re.sub(r"\s+#.*", "", line.strip()))
        else:
            if line.strip():
                in_block = False
            prose.append(line)
        previous_blank = not line.strip()
    spans = re.findall(r"`([^`]+)`", " ".join(prose))
    return list(dict.fromkeys(text for text in code + spans if is_command(text)))


def words_of(text):
    """The working folder (from a leading `cd DIR &&`), and the program and its arguments."""
    words = shlex.split(text)
    folder = None
    if len(words) > 2 and words[0] == "cd" and words[2] == "&&":
        folder, words = words[1], words[3:]
    while words and re.match(r"^[A-Za-z_][A-Za-z0-9_]*=", words[0]):
        words = words[1:]
    return folder, words


def is_command(text):
    try:
        _, words = words_of(text)
    except ValueError:
        return False
    if not words:
        return False
    if words[0] == "ctest" or BUILD_PROGRAM.match(words[0]):
        return True
    return any(os.path.isfile(os.path.join(ROOT, w)) and os.access(os.path.join(ROOT, w), os.X_OK)
               for w in words if not w.startswith("-"))


class Runs:
    def __init__(self, build, work):
        self.build = build
        self.work = work

    def environment(self, **extra):
        env = dict(os.environ, DARADUVOV_README_NESTED="1")
        env.update(extra)
        return env

    def fresh(self, name):
        path = os.path.join(self.work, name)
        shutil.rmtree(path, ignore_errors=True)
        os.makedirs(path)
        return path

    def run(self, argv, **kwargs):
        """Runs argv; returns its status and its output (both streams)."""
        done = subprocess.run(argv, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True, errors="replace", **kwargs)
        return done.returncode, done.stdout

    def fill(self, args):
        """The README's [PLACEHOLDER] arguments, each a scratch folder."""
        return [os.path.join(self.work, a[1:-1].lower()) if re.match(r"^\[\w+\]$", a) else a
                for a in args]

    def program(self, folder, words):
        argv = [os.path.join(self.build, words[0].split("/", 1)[1])]
        # build/ in an argument (an output folder) stands for the build too.
        argv += [os.path.join(self.build, w[len("build/"):]) if w.startswith("build/") else w
                 for w in words[1:]]
        return self.run(argv, cwd=ROOT, env=self.environment(DARADUVOV_HOME=self.fresh("home")))

    def ctest(self, folder, words):
        scratch = self.fresh("ctest")
        with open(os.path.join(scratch, "CTestTestfile.cmake"), "w") as f:
            f.write('subdirs("%s")\n' % self.build)
        status, listing = self.run(["ctest", "-N", "-R", "^%s$" % FAILED_BEFORE], cwd=scratch)
        number = re.search(r"Test +#(\d+): " + FAILED_BEFORE, listing)
        if status != 0 or not number:
            return 1, "this build has no test %s:\n%s" % (FAILED_BEFORE, listing)
        temporary = os.path.join(scratch, "Testing", "Temporary")
        os.makedirs(temporary, exist_ok=True)
        with open(os.path.join(temporary, "LastTestsFailed.log"), "w") as f:
            f.write("%s:%s\n" % (number.group(1), FAILED_BEFORE))
        status, output = self.run(words, cwd=scratch, env=self.environment())
        if status == 0 and "No tests were found" in output:
            status = 1
        if status == 0 and not re.search(r"Total Tests: [1-9]" if "-N" in words else
                                         r"tests passed, 0 tests failed", output):
            status = 1
        if status == 0 and "--rerun-failed" in words and not re.search(
                r"^1/1 Test +#\d+: %s " % FAILED_BEFORE, output, re.M):
            output += "\n(it did not run just the test that failed before)"
            status = 1
        return status, output

    def script(self, folder, words):
        return self.run([os.path.join(ROOT, words[0])] + self.fill(words[1:]), cwd=ROOT,
                        env=self.environment())

    def window(self, folder, words):
        xvfb = shutil.which("xvfb-run")
        if not xvfb:
            return 1, "no xvfb-run (scripts/setup installs it)"
        env = self.environment(
            DARADUVOV_BUILD=self.build, DARADUVOV_HOME=self.fresh("home"), SDL_AUDIODRIVER="dummy",
            LSAN_OPTIONS="suppressions=" + os.path.join(ROOT, "tests/support/WindowLeaks.supp"))
        return self.run([xvfb, "-a", "-s", "-screen 0 1280x1024x24", os.path.join(ROOT, words[0])]
                        + words[1:] + ["--frames", "10"], cwd=ROOT, env=env)

    def tour(self, folder, words):
        args = self.fill(words[1:])
        status, output = self.run([os.path.join(ROOT, words[0]), "--segment", TOUR_SEGMENT] + args,
                                  cwd=ROOT, env=self.environment(DARADUVOV_BUILD=self.build))
        out = args[-1] if args else os.path.join(self.build, "tour")
        if status == 0 and not os.path.isfile(os.path.join(out, "contact-sheet.png")):
            status, output = 1, output + "\n(no contact sheet in %s)" % out
        return status, output

    def ci(self, folder, words):
        ci = open(os.path.join(ROOT, ".ci/run")).read()
        if "scripts/test" not in ci:
            return 1, ".ci/run does not run scripts/test"
        if words[0] not in ("scripts/test", ".ci/run"):
            test = open(os.path.join(ROOT, "scripts/test")).read()
            if '"$root/%s"' % words[0] not in test:
                return 1, "scripts/test does not run %s" % words[0]
        return 0, ""


def way_to_run(words):
    """The kind of the command (runs or others) and how it is run, or None."""
    program = words[0]
    if program == "build/daraduvov":
        return "runs", Runs.program
    if program in ("scripts/test", ".ci/run", "scripts/release-syntax"):
        return ("others", Runs.ci) if len(words) == 1 else None
    ways = {"ctest": Runs.ctest, "scripts/run": Runs.window, "scripts/screen-tour": Runs.tour,
            "scripts/setup": Runs.script, "scripts/layers": Runs.script}
    return ("others", ways[program]) if program in ways else None


def main():
    readme, build, kind = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3]
    if os.environ.get("DARADUVOV_README_NESTED"):
        print("a run of the README's commands inside another: nothing to do")
        return 0
    commands = shown_commands(readme)
    if not any(words_of(c)[1][0] == "build/daraduvov" for c in commands):
        print("the README shows no run of build/daraduvov")
        return 1
    status = 0
    with tempfile.TemporaryDirectory() as work:
        runs = Runs(build, work)
        for command in commands:
            folder, words = words_of(command)
            way = way_to_run(words)
            if way is None:
                print("FAILED: the README shows `%s`, which no test runs (give it a way in %s)"
                      % (command, os.path.relpath(__file__, ROOT)))
                status = 1
                continue
            if way[0] != kind:
                continue
            print(("run by CI: " if way[1] is Runs.ci else "run: ") + command, flush=True)
            code, output = way[1](runs, folder, words)
            if code != 0:
                print(output.rstrip())
                print("FAILED (%d): %s" % (code, command))
                status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
