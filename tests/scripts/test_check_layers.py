#!/usr/bin/env python3
"""scripts/check_layers.py: each include form caught on a small planted tree, and the real tree clean.

usage: test_check_layers.py [repository root]
"""
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(ROOT, "scripts", "check_layers.py")
sys.path.insert(0, os.path.dirname(SCRIPT))
import check_layers  # noqa: E402

# (what it shows, file planted, its text, whether the check must fail)
CASES = [
    ("engine upward, quotes", "engine/render/Bad.cpp", '#include "engine/scene/Stage.h"\n', True),
    ("engine upward, angle brackets", "engine/base/Bad.h", "#include <engine/render/Renderer.h>\n", True),
    ("engine upward, relative", "engine/node/Bad.cpp", '#include "../scene/Stage.h"\n', True),
    ("engine upward, .hpp header", "engine/render/Bad.hpp", '#include "engine/sprites/Sprite.h"\n', True),
    ("engine upward, spaced directive", "engine/actions/Bad.cc", '  #  include "engine/events/Touch.h"\n', True),
    ("engine into game, angle brackets", "engine/base/Bad.cpp", "#include <game/GameCatalog.h>\n", True),
    ("game upward, angle brackets", "game/level/Bad.cpp", "#include <game/levels/LevelOneLayer.h>\n", True),
    ("game upward, relative", "game/hand/Bad.cpp", '#include "../../game/level/LevelBaseLayer.h"\n', True),
    ("game upward, .hpp header", "game/shell/Bad.hpp", '#include "game/hand/Hand.h"\n', True),
    ("toolkit into platform, relative", "guilib/Classes/gui/Bad.cpp", '#include "../../../platform/x.h"\n', True),
    ("engine folder without a rank", "engine/newarea/Thing.h", "#pragma once\n", True),
    (
        "engine downward, every form",
        "engine/scene/Good.cpp",
        '#include "engine/render/Renderer.h"\n#include <engine/base/Log.h>\n#include "../node/Node.h"\n'
        '#include "Stage.h"\n#include <vector>\n',
        False,
    ),
    ("game siblings", "game/levels/Good.cpp", '#include "game/screens/FinishLayer.h"\n', False),
    ("commented-out include", "engine/base/Good.cpp", '// #include "game/GameCatalog.h"\n', False),
    ("app includes everything", "app/Good.cpp", '#include <game/GameCatalog.h>\n#include "../engine/scene/Stage.h"\n', False),
]


def plant(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)


class PlantedIncludes(unittest.TestCase):
    def test_each_form(self):
        for what, path, text, fails in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                plant(root, "engine/scene/Stage.h", "#pragma once\n")  # for the include found beside
                plant(root, path, text)
                found = list(check_layers.violations(root))
                if fails:
                    self.assertEqual(len(found), 1, found)
                    self.assertIn(path.rsplit("/", 1)[0], found[0])
                else:
                    self.assertEqual(found, [])

    def test_exit_status_and_report(self):
        with tempfile.TemporaryDirectory() as root:
            plant(root, "engine/render/Bad.cpp", '#include "engine/scene/Stage.h"\n')
            run = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
            self.assertEqual(run.returncode, 1)
            self.assertIn("engine/render/Bad.cpp includes engine/scene/Stage.h", run.stdout)
            os.remove(os.path.join(root, "engine/render/Bad.cpp"))
            self.assertEqual(subprocess.run([sys.executable, SCRIPT, root]).returncode, 0)


class RealTree(unittest.TestCase):
    def test_passes(self):
        self.assertEqual(list(check_layers.violations(ROOT)), [])

    def test_every_engine_folder_is_ranked(self):
        self.assertEqual(check_layers.unranked_engine_folders(ROOT), [])


if __name__ == "__main__":
    unittest.main()
