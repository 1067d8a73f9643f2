# The sizes of the themed icons desktops and software centres pick from, in pixels: what the install lays out, what
# the packaging tests expect, and what assets/make_assets.py must draw (assets_are_what_the_generator_writes checks).
set(KORVELIN_ICON_SIZES 16 24 32 48 64 128 256)
