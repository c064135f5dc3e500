"""Builds the generated content: prop templates, the ten courses and the mission environments.

    python3 content/tools/make_content.py
"""

import make_courses
import make_missions
import make_props

if __name__ == "__main__":
    make_props.main()
    make_courses.main()
    make_missions.main()
