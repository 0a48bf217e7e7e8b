# The pictures of the help document: each a name, then the feeder-export options that draw it.
# The desktop build draws them with feeder-export (Help.cmake); the page's build draws the same
# frames with its own code and carries them inside the page (web/CMakeLists.txt).
# 1100 frames fill the sweep: a point every 8 frames, 125 points across it.
set(FEEDER_HELP_PICTURES
    "start|--frames 1100"
    "d-0|--frames 1100 --d 0"
    "d-0.125|--frames 1100 --d 0.125"
    "d-0.25|--frames 1100 --d 0.25"
    "direction|--frames 1500 --d 0.125 --direction 200-"
    "only-u|--frames 1100 --hide Uf,Ur,Us,Ub"
    "ur-0|--frames 1100 --ur 0 --hide Uf,Ur,Us,Ub"
    "standing-d-0|--frames 1100 --uf 90 --ur 90 --d 0 --hide Us,Ub"
    "standing-d-0.25|--frames 1100 --uf 90 --ur 90 --d 0.25 --hide Us,Ub")
