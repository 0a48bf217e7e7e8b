# The pictures in docs/ that feeder-export makes, made the same way by scripts/make-screenshot
# and checked by tests/docs against the current build. Source it, then call
#   export_doc_pictures FEEDER_EXPORT FOLDER
# to write FOLDER/screenshot.png (the drawing area after 700 frames, 17.5 s, the sweep filled)
# and FOLDER/export/waves.gif (524 frames, every 4th), and
#   pixel_digest FILE
# to print a digest of a picture's pixels: every frame of a GIF with its delay, so two files
# that differ only in how they are compressed have the same digest.
export_doc_pictures() {
  local exporter=$1 folder=$2
  mkdir -p "$folder/export"
  "$exporter" --quiet --frames 700 --png "$folder/screenshot.png" &&
    "$exporter" --quiet --frames 524 --every 4 --gif "$folder/export/waves.gif"
}

pixel_digest() {
  local file=$1
  {
    identify -format '%w x %h, %T cs\n' "$file"
    convert "$file" -coalesce rgba:- | md5sum
  } | md5sum | cut -d' ' -f1
}
