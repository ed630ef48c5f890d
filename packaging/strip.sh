#!/bin/sh
# Strips the packaged programs as Debian's own packages are: the symbols, and the
# compiler's identification in .comment.
exec strip --remove-section=.comment --remove-section=.note "$@"
