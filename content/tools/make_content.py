"""Builds the generated content: prop templates, the ten courses and the mission environments.

    python3 content/tools/make_content.py           # write them
    python3 content/tools/make_content.py --check   # exit 1 naming any file that differs from its plans
"""

import sys

import make_courses
import make_missions
import make_props
import scenekit

if __name__ == "__main__":
    make_props.main()
    make_courses.main()
    make_missions.main()
    if scenekit.CHECK and scenekit.STALE:
        print("generated content differs from its plans (run python3 content/tools/make_content.py): " +
              ", ".join(scenekit.STALE))
        sys.exit(1)
