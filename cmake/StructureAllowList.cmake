# What the structure check (cmake/CheckStructure.cmake) still lets pass while
# the main window is taken apart. Each entry goes when its cause does; the
# check fails on an entry that is no longer needed.

# Files outside shell/ and tests/ that still reach into the main window.
set(STRUCTURE_UNIT1_INCLUDERS
)

# Vocabularies every part uses that still live in the folder of their first
# user; they move below the core's folders in one step.
set(STRUCTURE_PENDING_HEADERS
  # The classification window asks it whether a lane is in use; that rule
  # moves beside the lane panel's layout (race/LanePanelLayout.h).
  shell/MainWindowLayout.h
)
