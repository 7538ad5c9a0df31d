#!/bin/sh
# Starts a program beside the launcher, so that the launcher carries on at once.
# Usage: run.sh PROGRAM [ARGUMENT...]
"$@" >/dev/null 2>&1 &
