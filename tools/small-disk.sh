#!/usr/bin/env bash
# A small disk of its own for the tests of a nearly full volume: a tmpfs of 1 MiB mounted on
# the folder, and taken off again. Needs root (or sudo).
#
#   tools/small-disk.sh mount FOLDER | tools/small-disk.sh unmount FOLDER
set -u
action=${1:?mount or unmount}
folder=${2:?folder}
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
# Every mount on the folder, also one stacked on another; a busy one is detached lazily.
unmount_all() {
  while mountpoint -q "$folder"; do
    $SUDO umount "$folder" || $SUDO umount -l "$folder" || exit 1
  done
}
case "$action" in
  mount)
    mkdir -p "$folder" || exit 1
    unmount_all  # a mount that an interrupted run left behind
    $SUDO mount -t tmpfs -o size=1m,mode=1777 tmpfs "$folder"
    ;;
  unmount)
    unmount_all
    ;;
  *)
    echo "usage: $0 mount|unmount FOLDER" >&2
    exit 2
    ;;
esac
